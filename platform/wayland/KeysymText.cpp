#include "KeysymText.h"

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

namespace nuvela::platform {

namespace {

uint32_t keysymOf(char32_t character)
{
    if (character == U'\n')
        return XKB_KEY_Return;
    if (character == U'\t')
        return XKB_KEY_Tab;
    return xkb_utf32_to_keysym(character);
}

} // namespace

std::variant<QList<uint32_t>, QString> keysymsOf(const QString& text)
{
    QList<uint32_t> keysyms;
    for (char32_t character : text.toUcs4()) {
        const uint32_t keysym =
            character == U'\t' || character == U'\n' || character >= 0x20 ? keysymOf(character) : XKB_KEY_NoSymbol;
        if (keysym == XKB_KEY_NoSymbol)
            return QStringLiteral("U+%1").arg(quint32(character), 4, 16, QLatin1Char('0')).toUpper();
        keysyms.append(keysym);
    }
    return keysyms;
}

} // namespace nuvela::platform

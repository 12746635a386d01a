#include "Characters.h"

namespace nuvela::japanese {

QList<QStringView> charactersOf(QStringView text)
{
    QList<QStringView> characters;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        characters.append(text.mid(i, length));
        i += length;
    }
    return characters;
}

} // namespace nuvela::japanese

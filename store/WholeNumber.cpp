#include "WholeNumber.h"

namespace nuvela {

std::optional<int> toWholeNumber(const QString& text)
{
    // Qt's conversion stops at a NUL character and would read "1\0x" as 1.
    if (text.contains(QChar(0)))
        return std::nullopt;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace nuvela

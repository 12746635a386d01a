#include "store/WholeNumber.h"

namespace nuvela {

std::optional<int> toWholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace nuvela

#include "PostalCode.h"

#include "Conversion.h"

#include <QRegularExpression>

namespace nuvela::postal {

std::optional<QString> postalCodeDigits(QStringView typed)
{
    static const QRegularExpression code(QStringLiteral("^([0-9]{3})-?([0-9]{4})$"));
    const QString halfwidth = japanese::convert(japanese::Conversion::Halfwidth, typed);
    const QRegularExpressionMatch match = code.match(halfwidth);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1) + match.captured(2);
}

} // namespace nuvela::postal

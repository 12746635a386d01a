// Checks the numeric-option parser against a plain reading: optional blanks around an optional
// sign and ASCII digits, whose value fits an int.
#include "WholeNumber.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The value of a sign and digits, or nothing when the text is not of that form or overflows.
std::optional<long long> plainValue(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > (1LL << 32))
            return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<int> parsed = nuvela::toWholeNumber(text);
    const std::optional<long long> expected = plainValue(text.trimmed());
    const bool fits = expected && *expected >= INT32_MIN && *expected <= INT32_MAX;
    check(parsed.has_value() == fits);
    if (parsed)
        check(*parsed == *expected);
    return 0;
}

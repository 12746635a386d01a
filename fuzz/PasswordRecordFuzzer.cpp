// Input: the typed entry, a line feed, then the stored value. Checks the record parser against a
// plain reading of the record form, and the verifier against what it must answer.
#include "PasswordRecord.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

// The count a fuzz input may ask for: a record may ask for up to 999999999 iterations, and one
// input must not run for minutes.
constexpr int CountCap = 64;

bool allOf(const QString& text, bool (*accept)(QChar))
{
    for (const QChar c : text) {
        if (!accept(c))
            return false;
    }
    return true;
}
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool isHex(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Four parts joined by "$": the scheme, a count of 1 to 9 digits above 0, 32 and 64 hex digits.
bool hasRecordForm(const QString& stored)
{
    const QStringList parts = stored.split(u'$');
    return parts.size() == 4 && parts[0] == u"pbkdf2-sha256" && parts[1].size() >= 1 && parts[1].size() <= 9 &&
           allOf(parts[1], isDigit) && parts[1].toInt() > 0 && parts[2].size() == 32 && allOf(parts[2], isHex) &&
           parts[3].size() == 64 && allOf(parts[3], isHex);
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

// The password module is found from the program's folder.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static const QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\n');
    const QString entry = QString::fromUtf8(split < 0 ? input : input.left(split));
    QString stored = split < 0 ? QString() : QString::fromUtf8(input.mid(split + 1));

    const bool form = hasRecordForm(stored);
    check(nuvela::password::isRecord(stored) == form);
    if (!form) {
        check(!nuvela::password::isDamagedRecord(stored));
        // Plain text: only the very same, non-empty text opens.
        check(nuvela::password::verify(entry, stored) == (!entry.isEmpty() && entry == stored));
        return 0;
    }

    QStringList parts = stored.split(u'$');
    const bool damaged = parts[1].toInt() > nuvela::password::MaximumIterations;
    check(nuvela::password::isDamagedRecord(stored) == damaged);
    if (damaged) {
        check(!nuvela::password::verify(entry, stored));
        return 0;
    }
    parts[1] = QString::number(std::min(parts[1].toInt(), CountCap));
    stored = parts.join(u'$');
    const bool matches = nuvela::password::verify(entry, stored);
    check(!entry.isEmpty() || !matches);

    // A record made from the entry with the same salt and count must verify it.
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const auto digest =
        nuvela::password::deriveKey(entry.toUtf8(), salt, parts[1].toInt(), nuvela::password::DigestLength);
    check(digest.has_value());
    parts[3] = QString::fromLatin1(digest->toHex());
    check(nuvela::password::verify(entry, parts.join(u'$')) == !entry.isEmpty());
    // Either case of hex digits is the same record.
    parts[3] = parts[3].toUpper();
    check(nuvela::password::verify(entry, parts.join(u'$')) == !entry.isEmpty());
    return 0;
}

#include "PasswordRecord.h"

#include "CryptoModule.h"

#include <QRegularExpression>
#include <QStringList>

namespace nuvela::password {

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");

struct Record {
    int iterations;
    QByteArray salt;
    QByteArray digest;
};

// Leading zeros are allowed here: only the value must be above 0, and at most 9 digits keep it in an int.
const QRegularExpression& recordPattern()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(Scheme) +
                                            QStringLiteral("\\$([0-9]{1,9})\\$([0-9a-fA-F]{32})\\$([0-9a-fA-F]{64})")));
    return pattern;
}

std::optional<Record> parseRecord(const QString& stored)
{
    const QRegularExpressionMatch match = recordPattern().match(stored);
    if (!match.hasMatch())
        return std::nullopt;
    const int iterations = match.capturedView(1).toInt();
    if (iterations <= 0)
        return std::nullopt;
    return Record{iterations, QByteArray::fromHex(match.captured(2).toLatin1()),
                  QByteArray::fromHex(match.captured(3).toLatin1())};
}

} // namespace

std::optional<QString> recordProblem()
{
    CryptoModule& module = CryptoModule::shipped();
    if (module.functions())
        return std::nullopt;
    return module.error();
}

std::optional<QByteArray> deriveKey(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    const crypto::CryptoFunctions* crypto = CryptoModule::shipped().functions();
    if (!crypto)
        return std::nullopt;
    return crypto->pbkdf2Sha256(password, salt, iterations, length);
}

std::optional<QString> makeRecord(const QString& password)
{
    const crypto::CryptoFunctions* crypto = CryptoModule::shipped().functions();
    const std::optional<QByteArray> salt = crypto ? crypto->randomBytes(SaltLength) : std::nullopt;
    if (!salt)
        return std::nullopt;
    const std::optional<QByteArray> digest = deriveKey(password.toUtf8(), *salt, RecordIterations, DigestLength);
    if (!digest)
        return std::nullopt;
    const QStringList parts{Scheme, QString::number(RecordIterations), QString::fromLatin1(salt->toHex()),
                            QString::fromLatin1(digest->toHex())};
    return parts.join(QLatin1Char('$'));
}

bool isRecord(const QString& stored)
{
    return parseRecord(stored).has_value();
}

bool isDamagedRecord(const QString& stored)
{
    const std::optional<Record> record = parseRecord(stored);
    return record && record->iterations > MaximumIterations;
}

bool verify(const QString& entry, const QString& stored)
{
    if (entry.isEmpty())
        return false;
    const std::optional<Record> record = parseRecord(stored);
    if (!record)
        return entry == stored;
    if (record->iterations > MaximumIterations)
        return false;
    const std::optional<QByteArray> digest = deriveKey(entry.toUtf8(), record->salt, record->iterations, DigestLength);
    // A digest was made, so the module's functions are there.
    return digest && CryptoModule::shipped().functions()->sameBytes(*digest, record->digest);
}

} // namespace nuvela::password

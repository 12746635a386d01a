#include "PasswordRecord.h"

#include <QRegularExpression>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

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

std::optional<QByteArray> deriveKey(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    if (length <= 0)
        return std::nullopt;
    QByteArray key(length, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                     iterations, EVP_sha256(), length, reinterpret_cast<unsigned char*>(key.data()));
    if (ok != 1)
        return std::nullopt;
    return key;
}

std::optional<QString> makeRecord(const QString& password)
{
    QByteArray salt(SaltLength, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltLength) != 1)
        return std::nullopt;
    const std::optional<QByteArray> digest = deriveKey(password.toUtf8(), salt, RecordIterations, DigestLength);
    if (!digest)
        return std::nullopt;
    const QStringList parts{Scheme, QString::number(RecordIterations), QString::fromLatin1(salt.toHex()),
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
    return digest && CRYPTO_memcmp(digest->constData(), record->digest.constData(), DigestLength) == 0;
}

} // namespace nuvela::password

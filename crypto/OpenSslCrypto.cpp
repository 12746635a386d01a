/*
 * Wraps OpenSSL's key derivation, random generator and constant-time comparison in Qt types. The
 * methods share no state, and the two that produce bytes return nullopt when OpenSSL reports
 * failure, so no partly filled buffer gets out.
 */
#include "OpenSslCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace nuvela::crypto {

std::optional<QByteArray> OpenSslCrypto::pbkdf2Sha256(QByteArrayView password, QByteArrayView salt, int iterations,
                                                      int length) const
{
    if (length <= 0)
        return std::nullopt;
    QByteArray key(length, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(password.data(), int(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.data()), int(salt.size()), iterations,
                                     EVP_sha256(), length, reinterpret_cast<unsigned char*>(key.data()));
    // OpenSSL returns 1 on success.
    if (ok != 1)
        return std::nullopt;
    return key;
}

std::optional<QByteArray> OpenSslCrypto::randomBytes(int length) const
{
    QByteArray bytes(length, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), length) != 1)
        return std::nullopt;
    return bytes;
}

bool OpenSslCrypto::sameBytes(QByteArrayView a, QByteArrayView b) const
{
    // Sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both; only the
    // contents are compared in constant time.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

} // namespace nuvela::crypto

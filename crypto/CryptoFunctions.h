#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtPlugin>

#include <optional>

namespace nuvela::crypto {

// What the password record needs of OpenSSL. The module libnuvela_crypto offers it as a Qt plugin.
class CryptoFunctions {
public:
    virtual ~CryptoFunctions() = default;

    // PBKDF2 with HMAC-SHA-256, length bytes; nothing when OpenSSL refuses (a count below 1, say).
    virtual std::optional<QByteArray> pbkdf2Sha256(QByteArrayView password, QByteArrayView salt, int iterations,
                                                   int length) const = 0;
    // Bytes from OpenSSL's random generator; nothing when it has none to give.
    virtual std::optional<QByteArray> randomBytes(int length) const = 0;
    // Equal bytes of the same length, compared in a time that does not tell where they differ.
    virtual bool sameBytes(QByteArrayView a, QByteArrayView b) const = 0;
};

} // namespace nuvela::crypto

#define NuvelaCryptoFunctions_iid "org.nuvela.CryptoFunctions/1"
Q_DECLARE_INTERFACE(nuvela::crypto::CryptoFunctions, NuvelaCryptoFunctions_iid)

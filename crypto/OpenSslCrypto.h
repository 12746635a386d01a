/*
 * Declares the Qt plugin object that implements CryptoFunctions with OpenSSL.
 */
#pragma once

#include "CryptoFunctions.h"

#include <QObject>

namespace nuvela::crypto {

// QObject must stay the first base, as moc requires; Q_INTERFACES lets qobject_cast find
// CryptoFunctions on the plugin instance.
class OpenSslCrypto final : public QObject, public CryptoFunctions {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NuvelaCryptoFunctions_iid)
    Q_INTERFACES(nuvela::crypto::CryptoFunctions)

public:
    std::optional<QByteArray> pbkdf2Sha256(QByteArrayView password, QByteArrayView salt, int iterations,
                                           int length) const override;
    std::optional<QByteArray> randomBytes(int length) const override;
    bool sameBytes(QByteArrayView a, QByteArrayView b) const override;
};

} // namespace nuvela::crypto

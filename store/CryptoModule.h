#pragma once

#include "CryptoFunctions.h"

#include <QPluginLoader>
#include <QString>

namespace nuvela::password {

// The module with OpenSSL's functions, loaded from its file when they are first asked for. A file
// that is missing, cannot be loaded or is not our module leaves it without functions, and says why.
class CryptoModule {
public:
    explicit CryptoModule(const QString& filePath);

    // The programs' own module, in their private folder (../lib/nuvela from the programs' folder,
    // installed and in the build tree).
    static CryptoModule& shipped();

    // Null when the module could not be had; error() then says why.
    const crypto::CryptoFunctions* functions();
    QString error() const { return error_; }

private:
    QString filePath_;
    QPluginLoader loader_;
    bool tried_ = false;
    const crypto::CryptoFunctions* functions_ = nullptr;
    QString error_;
};

} // namespace nuvela::password

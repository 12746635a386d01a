#pragma once

#include "CryptoFunctions.h"
#include "PluginModule.h"

namespace nuvela::password {

// The module with OpenSSL's functions, loaded when a password is first made or checked.
class CryptoModule : public modules::PluginModule<crypto::CryptoFunctions> {
public:
    explicit CryptoModule(const QString& filePath);

    // The programs' own module, in their private folder.
    static CryptoModule& shipped();
};

} // namespace nuvela::password

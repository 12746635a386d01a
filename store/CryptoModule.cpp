#include "CryptoModule.h"

namespace nuvela::password {

CryptoModule::CryptoModule(const QString& filePath)
    : PluginModule(filePath, QStringLiteral("Nuvela's module for passwords"),
                   QStringLiteral("passwords can be neither set nor checked"))
{
}

CryptoModule& CryptoModule::shipped()
{
    static CryptoModule module(modules::shippedModulePath(NUVELA_CRYPTO_MODULE_FROM_PROGRAMS));
    return module;
}

} // namespace nuvela::password

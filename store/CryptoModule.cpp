#include "CryptoModule.h"

#include <QCoreApplication>
#include <QDir>

namespace nuvela::password {

CryptoModule::CryptoModule(const QString& filePath)
    : filePath_(filePath)
{
}

CryptoModule& CryptoModule::shipped()
{
    static CryptoModule module(QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(NUVELA_CRYPTO_MODULE_FROM_PROGRAMS))));
    return module;
}

const crypto::CryptoFunctions* CryptoModule::functions()
{
    if (tried_)
        return functions_;
    tried_ = true;
    const QString shown = QDir::toNativeSeparators(filePath_);
    loader_.setFileName(filePath_);
    // Qt has no words of its own for a file that is not there.
    if (loader_.fileName().isEmpty()) {
        error_ = QStringLiteral("%1: no such file").arg(shown);
    } else if (QObject* instance = loader_.instance()) {
        functions_ = qobject_cast<crypto::CryptoFunctions*>(instance);
        if (!functions_)
            error_ = QStringLiteral("%1 is not Nuvela's module for passwords").arg(shown);
    } else {
        error_ = loader_.errorString();
    }
    if (!functions_)
        qWarning("passwords can be neither set nor checked: %s", qPrintable(error_));
    return functions_;
}

} // namespace nuvela::password

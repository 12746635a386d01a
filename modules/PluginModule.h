#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QString>

namespace nuvela::modules {

// The programs' private folder for their modules, from the folder they run from; the same in the
// build tree and installed.
inline QString shippedModulePath(const char* fromPrograms)
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(fromPrograms)));
}

// A module of ours, a Qt plugin offering Interface, loaded from its file when it is first asked for:
// what only some runs need costs the others nothing at start-up. A file that is missing, cannot be
// loaded or is not this module leaves it without functions, and says why.
template <typename Interface> class PluginModule {
public:
    // named: the module as its errors name it; withoutIt: what a run without it cannot do.
    PluginModule(const QString& filePath, QString named, QString withoutIt)
        : filePath_(filePath)
        , named_(std::move(named))
        , withoutIt_(std::move(withoutIt))
    {
    }

    // Null when the module could not be had; error() then says why.
    Interface* functions()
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
            functions_ = qobject_cast<Interface*>(instance);
            if (!functions_)
                error_ = QStringLiteral("%1 is not %2").arg(shown, named_);
        } else {
            error_ = loader_.errorString();
        }
        if (!functions_)
            qWarning("%s: %s", qPrintable(withoutIt_), qPrintable(error_));
        return functions_;
    }
    QString error() const { return error_; }

private:
    QString filePath_;
    QString named_;
    QString withoutIt_;
    QPluginLoader loader_;
    bool tried_ = false;
    Interface* functions_ = nullptr;
    QString error_;
};

} // namespace nuvela::modules

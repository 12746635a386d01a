#include "RunningCopyLock.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>

namespace nuvela::remote {

RunningCopyLock::RunningCopyLock(const QString& socketPath)
    : lock_(socketPath + QStringLiteral(".lock"))
{
    // Held for the copy's whole run: only a holder that no longer runs makes a lock stale.
    lock_.setStaleLockTime(0);
}

RunningCopyLock::Take RunningCopyLock::take()
{
    if (lock_.tryLock(0))
        return Take::Taken;
    return lock_.error() == QLockFile::LockFailedError ? Take::HeldByAnother : Take::Unusable;
}

QString RunningCopyLock::error() const
{
    switch (lock_.error()) {
    case QLockFile::NoError:
    case QLockFile::LockFailedError:
        return {};
    case QLockFile::PermissionError:
        return QStringLiteral("%1: permission denied").arg(lock_.fileName());
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("%1: cannot be created").arg(lock_.fileName());
}

bool RunningCopyLock::heldByAnother() const
{
    qint64 pid = 0;
    QString host;
    QString program;
    return lock_.getLockInfo(&pid, &host, &program) && pid != QCoreApplication::applicationPid() && processRuns(pid);
}

bool processRuns(qint64 pid)
{
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readLine();
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName < 0 || line.mid(afterName + 2, 1) != "Z";
}

} // namespace nuvela::remote

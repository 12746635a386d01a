#include "HandOver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace nuvela::remote {

namespace {

const char* const DetachedStartVariable = "NUVELA_DETACHED_START";

bool processRuns(qint64 pid)
{
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    // A copy that ended but is not reaped yet (under a subreaper) is no running copy.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readLine();
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName < 0 || line.mid(afterName + 2, 1) != "Z";
}

} // namespace

HandOverResult handOver(const QString& path, const Request& request)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(2000))
        return HandOverResult::NoRunningCopy;
    socket.write(encode(request));
    if (!socket.waitForBytesWritten(5000))
        return HandOverResult::Lost;
    // No limit: the running copy may be waiting for its start-up password; it answers, or it ends.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(-1))
            return HandOverResult::Lost;
    }
    const std::optional<Reply> reply = decodeReply(socket.readLine(MaxLineLength));
    if (!reply)
        return HandOverResult::Lost;
    return *reply == Reply::Done ? HandOverResult::Done : HandOverResult::Refused;
}

std::optional<qint64> startDetachedCopy(bool inTray)
{
    QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.setProgram(program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(DetachedStartVariable),
                       inTray ? QStringLiteral("tray") : QStringLiteral("normal"));
    process.setProcessEnvironment(environment);
    // Nothing of the command's own: "$(nuvela --copy KMail)" must see its output end with it.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return std::nullopt;
    return pid;
}

DetachedStart takeDetachedStart()
{
    const QByteArray value = qgetenv(DetachedStartVariable);
    qunsetenv(DetachedStartVariable);
    if (value == "tray")
        return DetachedStart::InTray;
    if (value == "normal")
        return DetachedStart::Normal;
    return DetachedStart::No;
}

bool waitUntilListening(const QString& path, qint64 pid)
{
    // The copy listens once it has its display, before it asks for a password.
    QDeadlineTimer deadline(std::chrono::seconds(30));
    while (!deadline.hasExpired()) {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(100)) {
            probe.disconnectFromServer();
            return true;
        }
        if (!processRuns(pid))
            return false;
        QThread::msleep(5);
    }
    return false;
}

} // namespace nuvela::remote

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>

// A program killed while it reads the store must leave no copy of the profiles anywhere: not in
// the temporary folder, not in the runtime folder, not beside the store. strace kills a reader at
// each system call it makes from its first look at the store to its end, one run per call.
class KilledReadTest : public QObject {
    Q_OBJECT

private slots:
    void killedReadLeavesNoCopy();
};

namespace {

struct Call {
    QString name;
    int ordinal; // the how-many-th call of that name in the process
};

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The calls of the reader's main thread from the first that names the store, in order.
QList<Call> callsFromStoreOn(const QString& trace, const QString& store)
{
    QFile log(trace);
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression line(QStringLiteral("^(\\d+) +([a-z0-9_]+)\\("));
    QList<Call> calls;
    QHash<QString, int> seen;
    QString mainThread;
    bool storeSeen = false;
    for (const QString& text : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        if (mainThread.isEmpty())
            mainThread = match.captured(1);
        if (match.captured(1) != mainThread)
            continue;
        const QString name = match.captured(2);
        const int ordinal = ++seen[name];
        storeSeen = storeSeen || (name != QLatin1String("execve") && text.contains(store));
        if (storeSeen)
            calls.append({name, ordinal});
    }
    return calls;
}

} // namespace

void KilledReadTest::killedReadLeavesNoCopy()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed (scripts/install-deps installs it)");

    QTemporaryDir root;
    const QString config = root.filePath(QStringLiteral("config"));
    const QString temporary = root.filePath(QStringLiteral("tmp"));
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    for (const QString& folder : {config, temporary, runtime}) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    const QString store = config + QStringLiteral("/Nuvela.conf");
    {
        QFile file(store);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("[Data0]\nNamae=secret\n[Setting]\nPassword=plain\n") > 0);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    bool killed = false;
    const auto run = [&](const QStringList& straceArguments) {
        QProcess reader;
        reader.setProcessEnvironment(environment);
        reader.start(strace, QStringList{QStringLiteral("-f"), QStringLiteral("-qq")} + straceArguments +
                                 QStringList{QStringLiteral(READER_PATH), store});
        reader.waitForFinished(30000);
        // strace ends by the signal that ended the reader.
        killed = reader.exitStatus() == QProcess::CrashExit;
        return reader.readAllStandardOutput();
    };

    const QString trace = root.filePath(QStringLiteral("trace.txt"));
    if (run({QStringLiteral("-o"), trace}) != "secret\n")
        QSKIP("strace cannot trace here (no ptrace permission)");
    const QList<Call> calls = callsFromStoreOn(trace, store);
    QVERIFY2(calls.size() > 3, "the reader made no calls on the store");
    QFile::remove(trace);

    for (const Call& call : calls) {
        const QString injection = QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(call.name).arg(call.ordinal);
        run({QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"), injection});
        const QString where = QStringLiteral(" after a kill at %1 #%2").arg(call.name).arg(call.ordinal);
        QVERIFY2(killed, qPrintable(QStringLiteral("the reader was not killed") + where));
        QVERIFY2(entriesOf(temporary).isEmpty(), qPrintable(entriesOf(temporary).join(u' ') + where));
        QVERIFY2(entriesOf(runtime).isEmpty(), qPrintable(entriesOf(runtime).join(u' ') + where));
        QVERIFY2(entriesOf(config) == QStringList{QStringLiteral("Nuvela.conf")},
                 qPrintable(entriesOf(config).join(u' ') + where));
    }
}

QTEST_GUILESS_MAIN(KilledReadTest)
#include "KilledReadTest.moc"

#include "ChildProcess.h"
#include "ProfileVersions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace nuvela::test;

// The wizard saving profile 3 while the main program saves profile 1 and writes options, round
// after round, on one store: no write of either may be lost.
class ConcurrentProgramsTest : public QObject {
    Q_OBJECT

private slots:
    void noWriteOfEitherProgramIsLost_data();
    void noWriteOfEitherProgramIsLost();
    void stalledSaveLosesNothing_data();
    void stalledSaveLosesNothing();
};

namespace {

// Both programs' rounds are logged in the file; what is missing of them, or the empty text.
QString missingRounds(const QString& path, const QString& directory, int rounds)
{
    const QString copy = directory + QStringLiteral("/check.conf");
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        return QStringLiteral("no store file");
    QSettings file(copy, QSettings::IniFormat);
    QStringList missing;
    for (int round = 0; round < rounds; ++round) {
        const QString mainTag = QStringLiteral("m%1").arg(round);
        const QString wizardTag = QStringLiteral("w%1").arg(round);
        if (file.value(QStringLiteral("MainLog/S%1").arg(round)).toString() != mainTag)
            missing.append(QStringLiteral("main program's save %1").arg(round));
        if (file.value(QStringLiteral("MainLog/O%1").arg(round)).toString() != mainTag)
            missing.append(QStringLiteral("main program's options %1").arg(round));
        if (file.value(QStringLiteral("WizardLog/S%1").arg(round)).toString() != wizardTag)
            missing.append(QStringLiteral("wizard's save %1").arg(round));
    }
    return missing.join(QStringLiteral(", "));
}

} // namespace

void ConcurrentProgramsTest::noWriteOfEitherProgramIsLost_data()
{
    QTest::addColumn<bool>("wizardThroughLink");
    QTest::newRow("one path") << false;
    QTest::newRow("the wizard through a link to the file") << true;
}

void ConcurrentProgramsTest::noWriteOfEitherProgramIsLost()
{
    QFETCH(bool, wizardThroughLink);
    constexpr int Rounds = 60;
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("Nuvela.conf"));
    const QString rounds = QString::number(Rounds);
    QString wizardPath = path;
    if (wizardThroughLink) {
        QVERIFY(QDir().mkpath(directory.filePath(QStringLiteral("linked"))));
        wizardPath = directory.filePath(QStringLiteral("linked/Nuvela.conf"));
        QVERIFY(QFile::link(QStringLiteral("../Nuvela.conf"), wizardPath));
    }

    ChildProcess mainProgram;
    ChildProcess wizard;
    QVERIFY(mainProgram.start(QStringLiteral(SAVER_PATH), {QStringLiteral("main-rounds"), path, rounds}));
    QVERIFY(wizard.start(QStringLiteral(SAVER_PATH), {QStringLiteral("wizard-rounds"), wizardPath, rounds}));
    QCOMPARE(mainProgram.wait(90000), 0);
    QCOMPARE(wizard.wait(90000), 0);

    const QString copy = directory.filePath(QStringLiteral("view.conf"));
    QVERIFY(QFile::copy(path, copy));
    QSettings file(copy, QSettings::IniFormat);
    QCOMPARE(file.status(), QSettings::NoError);
    // Every round's save and option write is logged in the same flush as the write itself.
    for (int round = 0; round < Rounds; ++round) {
        const QString mainTag = QStringLiteral("m%1").arg(round);
        QCOMPARE(file.value(QStringLiteral("MainLog/S%1").arg(round)).toString(), mainTag);
        QCOMPARE(file.value(QStringLiteral("MainLog/O%1").arg(round)).toString(), mainTag);
        QCOMPARE(file.value(QStringLiteral("WizardLog/S%1").arg(round)).toString(), QStringLiteral("w%1").arg(round));
    }
    const QString lastMain = QStringLiteral("m%1").arg(Rounds - 1);
    const QString lastWizard = QStringLiteral("w%1").arg(Rounds - 1);
    for (const QString& key : profileKeys()) {
        QCOMPARE(file.value(QStringLiteral("Data1/") + key).toString(), versionValue(lastMain, key));
        QCOMPARE(file.value(QStringLiteral("Data3/") + key).toString(), versionValue(lastWizard, key));
    }
    QCOMPARE(file.value(QStringLiteral("Setting/Mes")).toString(), lastMain);
    QCOMPARE(file.value(QStringLiteral("Setting/Ichi")).toString(), QString::number((Rounds - 1) % 4 + 1));
}

void ConcurrentProgramsTest::stalledSaveLosesNothing_data()
{
    // strace's injections, in microseconds, for the main program's first save and the wizard's.
    QTest::addColumn<QString>("mainStall");
    QTest::addColumn<QString>("wizardStall");
    QTest::newRow("main program stalls between creating its lock and taking it, wizard before its rename")
        << QStringLiteral("flock:delay_enter=2500000:when=1") << QStringLiteral("rename:delay_enter=3000000:when=1");
    QTest::newRow("main program stalls holding its lock, before its rename")
        << QStringLiteral("rename:delay_enter=2500000:when=1") << QString();
}

// A save stalled at the worst moment (a stopped process, a swapped-out one) is never taken for a
// dead one: the other program waits for it instead of saving from the same old file beside it.
void ConcurrentProgramsTest::stalledSaveLosesNothing()
{
    QFETCH(QString, mainStall);
    QFETCH(QString, wizardStall);
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed (scripts/install-deps installs it)");
    {
        QProcess probe;
        probe.start(strace, {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("true")});
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
            QSKIP("strace cannot trace here (no ptrace permission)");
    }

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("Nuvela.conf"));
    const auto stalled = [&](const QString& stall, const QString& mode) {
        // LeakSanitizer cannot work under ptrace: in a sanitizer build the traced saver would fail on it.
        QStringList arguments{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                              QStringLiteral("/dev/null"), QStringLiteral("-E"),
                              QStringLiteral("ASAN_OPTIONS=detect_leaks=0")};
        if (!stall.isEmpty())
            arguments << QStringLiteral("-e") << QStringLiteral("inject=") + stall;
        return arguments << QStringLiteral(SAVER_PATH) << mode << path << QStringLiteral("1");
    };
    ChildProcess mainProgram;
    QVERIFY(mainProgram.start(strace, stalled(mainStall, QStringLiteral("main-rounds"))));
    // The wizard starts its save once the main program's save has its lock file.
    const QString lock = path + QStringLiteral(".lock");
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(lock) || mainProgram.wait(0) != -1; }, 30000));
    QVERIFY2(mainProgram.running(), "the main program ended before it took its lock");
    ChildProcess wizard;
    QVERIFY(wizard.start(strace, stalled(wizardStall, QStringLiteral("wizard-rounds"))));
    QCOMPARE(mainProgram.wait(60000), 0);
    QCOMPARE(wizard.wait(60000), 0);
    QCOMPARE(missingRounds(path, directory.path(), 1), QString());
}

QTEST_GUILESS_MAIN(ConcurrentProgramsTest)
#include "ConcurrentProgramsTest.moc"

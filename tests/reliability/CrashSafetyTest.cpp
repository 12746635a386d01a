#include "ChildProcess.h"
#include "ProfileVersions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <future>
#include <random>
#include <sys/wait.h>
#include <vector>

using namespace nuvela::test;

// A saver killed at a random moment, again and again, must always leave a store that parses and
// whose every profile holds one complete version: the old one or the new one, never a mix.
class CrashSafetyTest : public QObject {
    Q_OBJECT

private slots:
    void killedSaverLeavesCompleteVersions_data();
    void killedSaverLeavesCompleteVersions();
    void leftoversOfKilledSaveDoNotBlockTheNext();
};

namespace {

constexpr int Slots = 8;
constexpr int KillsPerSlot = 25;

struct SlotResult {
    QString failure;
    int killedWhileRunning = 0;
};

QString describeFolder(const QString& path)
{
    QStringList entries;
    for (const QFileInfo& entry : QDir(path).entryInfoList(QDir::Files | QDir::Hidden)) {
        QString text = entry.fileName() + QLatin1Char(' ') + QString::number(entry.size());
        if (entry.fileName().endsWith(QLatin1String(".lock"))) {
            QFile lock(entry.filePath());
            lock.open(QIODevice::ReadOnly);
            text += QLatin1String(" [") + QString::fromLatin1(lock.readAll().toPercentEncoding()) + QLatin1Char(']');
        }
        entries.append(text);
    }
    return entries.join(QLatin1String(", "));
}

// One store of its own, saved into by one child after another, each killed at a random moment.
SlotResult runSlot(const QString& program, unsigned seed)
{
    SlotResult result;
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("Nuvela.conf"));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pauseUs(0, 15000);
    // All five profiles saved once, so that a kill that lost one of them would show.
    ChildProcess first;
    if (!first.start(QStringLiteral(SAVER_PATH), {program, path, QStringLiteral("5")}) || first.wait(20000) != 0) {
        result.failure = QStringLiteral("the first five saves failed");
        return result;
    }
    for (int kill = 0; kill < KillsPerSlot; ++kill) {
        ChildProcess saver;
        if (!saver.start(QStringLiteral(SAVER_PATH), {program, path, QStringLiteral("0")})) {
            result.failure = QStringLiteral("the saver did not start");
            return result;
        }
        // The first save completes before the kill, so the file always exists afterwards.
        if (!saver.readLine(20000)) {
            result.failure = QStringLiteral("the saver made no save (status %1) in %2")
                                 .arg(saver.wait(5000))
                                 .arg(describeFolder(directory.path()));
            return result;
        }
        ::usleep(useconds_t(pauseUs(random)));
        saver.kill(SIGKILL);
        const int status = saver.wait(10000);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            ++result.killedWhileRunning;
        const QString wrong = checkCompleteVersions(path, {QStringLiteral("A"), QStringLiteral("BB")});
        if (!wrong.isEmpty()) {
            result.failure = QStringLiteral("after kill %1 (seed %2): %3").arg(kill).arg(seed).arg(wrong);
            return result;
        }
    }
    // A save that runs to its end clears what the killed ones left.
    ChildProcess last;
    if (!last.start(QStringLiteral(SAVER_PATH), {program, path, QStringLiteral("1")}) || last.wait(20000) != 0)
        result.failure = QStringLiteral("the save after the kills failed in %1").arg(describeFolder(directory.path()));
    else if (QDir(directory.path()).entryList(QDir::Files | QDir::Hidden) != QStringList{QStringLiteral("Nuvela.conf")})
        result.failure = QStringLiteral("left behind: %1").arg(describeFolder(directory.path()));
    return result;
}

} // namespace

void CrashSafetyTest::killedSaverLeavesCompleteVersions_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("main window's save") << QStringLiteral("main");
    QTest::newRow("wizard's save") << QStringLiteral("wizard");
}

void CrashSafetyTest::killedSaverLeavesCompleteVersions()
{
    QFETCH(QString, program);
    std::random_device entropy;
    std::vector<std::future<SlotResult>> running;
    for (int slot = 0; slot < Slots; ++slot)
        running.push_back(std::async(std::launch::async, runSlot, program, entropy()));
    int killed = 0;
    for (auto& slot : running) {
        const SlotResult result = slot.get();
        QVERIFY2(result.failure.isEmpty(), qPrintable(result.failure));
        killed += result.killedWhileRunning;
    }
    // Every kill must have hit a saver still at work, or the test proved nothing.
    QCOMPARE(killed, Slots * KillsPerSlot);
}

// What a save killed at the worst moment leaves: the lock file created but still empty, a copy and
// the lock of that copy.
void CrashSafetyTest::leftoversOfKilledSaveDoNotBlockTheNext()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("Nuvela.conf"));
    const QStringList leftovers{QStringLiteral("Nuvela.conf.lock"), QStringLiteral("Nuvela.conf.save-Ab3dE9"),
                                QStringLiteral("Nuvela.conf.save-Ab3dE9.lock"),
                                QStringLiteral("Nuvela.conf.save-Ab3dE9.x7YzQ2")};
    for (const QString& name : leftovers) {
        QFile file(directory.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
    }
    QFile unrelated(directory.filePath(QStringLiteral("Nuvela.conf.backup")));
    QVERIFY(unrelated.open(QIODevice::WriteOnly));
    unrelated.close();

    ChildProcess saver;
    QVERIFY(saver.start(QStringLiteral(SAVER_PATH), {QStringLiteral("main"), path, QStringLiteral("5")}));
    // QLockFile alone would take the empty lock for a live one for 30 s, and every save would fail.
    QCOMPARE(saver.wait(20000), 0);
    QCOMPARE(checkCompleteVersions(path, {QStringLiteral("A")}), QString());
    QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("Nuvela.conf"), QStringLiteral("Nuvela.conf.backup")}));
}

QTEST_GUILESS_MAIN(CrashSafetyTest)
#include "CrashSafetyTest.moc"

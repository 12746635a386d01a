#include "ChildProcess.h"
#include "ProfileVersions.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace nuvela::test;

// The wizard saving profile 3 while the main program saves profile 1 and writes options, round
// after round, on one store: no write of either may be lost.
class ConcurrentProgramsTest : public QObject {
    Q_OBJECT

private slots:
    void noWriteOfEitherProgramIsLost();
};

void ConcurrentProgramsTest::noWriteOfEitherProgramIsLost()
{
    constexpr int Rounds = 60;
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("Nuvela.conf"));
    const QString rounds = QString::number(Rounds);

    ChildProcess mainProgram;
    ChildProcess wizard;
    QVERIFY(mainProgram.start(QStringLiteral(SAVER_PATH), {QStringLiteral("main-rounds"), path, rounds}));
    QVERIFY(wizard.start(QStringLiteral(SAVER_PATH), {QStringLiteral("wizard-rounds"), path, rounds}));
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

QTEST_GUILESS_MAIN(ConcurrentProgramsTest)
#include "ConcurrentProgramsTest.moc"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A finished save must be on the disk: the new file's data synced before the rename that puts it in
// place, and the folder synced after it, so that the rename itself survives a power cut. The test
// watches the system calls of a real save under strace.
class DurabilityTest : public QObject {
    Q_OBJECT

private slots:
    void saveSyncsDataThenRenameThenFolder_data();
    void saveSyncsDataThenRenameThenFolder();
};

void DurabilityTest::saveSyncsDataThenRenameThenFolder_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("main window's save") << QStringLiteral("main");
    QTest::newRow("wizard's save") << QStringLiteral("wizard");
}

void DurabilityTest::saveSyncsDataThenRenameThenFolder()
{
    QFETCH(QString, program);
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed (scripts/install-deps installs it)");

    QTemporaryDir directory;
    const QString folder = QDir(directory.path()).canonicalPath();
    const QString path = folder + QStringLiteral("/Nuvela.conf");
    const QString trace = directory.filePath(QStringLiteral("trace.txt"));
    // Two saves: the first creates the file, the second replaces it.
    QProcess saver;
    saver.start(strace, {QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-o"), trace, QStringLiteral("-e"),
                         QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2,linkat"),
                         QStringLiteral(SAVER_PATH), program, path, QStringLiteral("2")});
    QVERIFY(saver.waitForFinished(60000));
    if (saver.exitCode() != 0 && saver.readAllStandardError().contains("ptrace"))
        QSKIP("strace cannot trace here (no ptrace permission)");
    QCOMPARE(saver.exitCode(), 0);

    QFile log(trace);
    QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList calls = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    static const QRegularExpression syncCall(QStringLiteral("f(?:data)?sync\\((\\d+)<([^>]*)>"));
    // QSaveFile writes into an unnamed file (O_TMPFILE) and gives it a name with linkat afterwards.
    static const QRegularExpression linkCall(
        QStringLiteral("linkat\\([^\"]*\"/proc/self/fd/(\\d+)\",[^\"]*\"([^\"]+)\"[^)]*\\)\\s+= 0"));
    static const QRegularExpression renameCall(
        QStringLiteral("rename(?:at2?)?\\((?:[^\"]*)\"([^\"]+)\",[^\"]*\"([^\"]+)\"[^)]*\\)\\s+= 0"));
    // The files whose data reached the disk, by their names at the moment or by the descriptor of
    // a file that has no name yet.
    QSet<QString> syncedNames;
    QSet<QString> syncedUnnamed;
    int completedSaves = 0;
    bool awaitingFolderSync = false;
    for (const QString& call : calls) {
        if (const auto sync = syncCall.match(call); sync.hasMatch() && call.endsWith(QLatin1String("= 0"))) {
            if (sync.captured(2) == folder && awaitingFolderSync) {
                awaitingFolderSync = false;
                ++completedSaves;
            } else if (call.contains(QLatin1String(">(deleted)"))) {
                syncedUnnamed.insert(sync.captured(1));
            } else {
                syncedNames.insert(sync.captured(2));
            }
        } else if (const auto link = linkCall.match(call); link.hasMatch()) {
            if (syncedUnnamed.remove(link.captured(1)))
                syncedNames.insert(link.captured(2));
        } else if (const auto rename = renameCall.match(call); rename.hasMatch()) {
            const QString from = rename.captured(1);
            const QString to = rename.captured(2);
            if (syncedNames.remove(from))
                syncedNames.insert(to);
            if (to == path) {
                QVERIFY2(syncedNames.contains(path), qPrintable(QStringLiteral("renamed unsynced data: ") + call));
                QVERIFY2(!awaitingFolderSync, "a rename came before the folder sync of the previous save");
                syncedNames.remove(path);
                awaitingFolderSync = true;
            }
        }
    }
    QVERIFY2(!awaitingFolderSync, "the folder was not synced after the last rename");
    QCOMPARE(completedSaves, 2);
}

QTEST_GUILESS_MAIN(DurabilityTest)
#include "DurabilityTest.moc"

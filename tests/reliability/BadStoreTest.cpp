#include "Controls.h"
#include "FakeClipboard.h"
#include "FakeDesktopOpener.h"
#include "FakePrompts.h"
#include "FakeTrayControl.h"
#include "FakeWindowSystem.h"
#include "Form1.h"
#include "PostalDirectory.h"
#include "Store.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/mount.h>
#include <unistd.h>

using namespace nuvela;
using nuvela::test::textBox;

// Store files that no program of ours wrote, and stores that cannot be read or written. Each case
// starts both programs for real on it, and a main window in the test: no crash, no hang; what can be
// read is shown, the rest takes its default; a save that cannot be written shows the error box and
// keeps what was typed.
class BadStoreTest : public QObject {
    Q_OBJECT

private slots:
    void badStore_data();
    void badStore();
};

namespace {

enum class Save { Works, Fails, FailsUnlessRoot };

struct Case {
    // Lays out the case under `config`, which becomes XDG_CONFIG_HOME. Returns a reason to skip.
    std::function<QString(const QString& config)> prepare;
    QString name;  // what Text1 (Namae of profile 0) shows after the start
    QString name2; // what Text17 (Namae2) shows
    Save save;
};

const QString Taro = QStringLiteral("太郎");
const QString Hanako = QStringLiteral("花子");
const QByteArray Profile = "[Data0]\nNamae=\xe5\xa4\xaa\xe9\x83\x8e\nNamae2=\xe8\x8a\xb1\xe5\xad\x90\n";
bool isRoot()
{
    return ::geteuid() == 0;
}

std::function<QString(const QString&)> fileWith(QByteArray bytes)
{
    return [bytes](const QString& config) {
        QDir().mkpath(config);
        QFile file(config + QStringLiteral("/Nuvela.conf"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QStringLiteral("cannot write the case's file");
        return QString();
    };
}

std::function<QString(const QString&)> then(std::function<QString(const QString&)> first,
                                            std::function<void(const QString&)> second)
{
    return [first, second](const QString& config) {
        QString skip = first(config);
        if (skip.isEmpty())
            second(config);
        return skip;
    };
}

QString mountedTmpfs;

// Unmounts the case's tmpfs before its folder is removed.
struct UnmountAtEnd {
    ~UnmountAtEnd()
    {
        if (!mountedTmpfs.isEmpty())
            ::umount2(QFile::encodeName(mountedTmpfs).constData(), MNT_DETACH);
        mountedTmpfs.clear();
    }
};

// A store on a small tmpfs filled to the last byte.
QString fullDisk(const QString& config)
{
    if (!isRoot())
        return QStringLiteral("mounting a small tmpfs needs root");
    QDir().mkpath(config);
    if (::mount("tmpfs", QFile::encodeName(config).constData(), "tmpfs", 0, "size=256k") != 0)
        return QStringLiteral("cannot mount a tmpfs here (%1)").arg(QString::fromLocal8Bit(strerror(errno)));
    mountedTmpfs = config;
    if (!fileWith(Profile)(config).isEmpty())
        return QStringLiteral("cannot write the case's file");
    QFile filler(config + QStringLiteral("/filler"));
    filler.open(QIODevice::WriteOnly);
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    const QByteArray byte(1, 'f');
    while (filler.write(byte) == 1 && filler.flush()) {
    }
    return QString();
}

const QList<QPair<const char*, Case>>& cases()
{
    static const QByteArray tenMiB = QByteArray(10 << 20, 'x');
    static const QList<QPair<const char*, Case>> table{
        {"garbage lines",
         {fileWith("[Data0]\nNamae=\xe5\xa4\xaa\xe9\x83\x8e\nno equals sign\n\x01\x02\x03\n=\n[[[broken\n"
                   "[Data0]\nNamae2=\xe8\x8a\xb1\xe5\xad\x90\n"),
          Taro, Hanako, Save::Works}},
        {"invalid UTF-8",
         {fileWith("[Data0]\nNamae=a\xff\xfe"
                   "b\nNamae2=\xe8\x8a\xb1\xe5\xad\x90\n"),
          QStringLiteral("a\uFFFD\uFFFDb"), Hanako, Save::Works}},
        {"byte-order mark", {fileWith("\xef\xbb\xbf" + Profile), Taro, Hanako, Save::Works}},
        {"CR LF line ends", {fileWith(QByteArray(Profile).replace("\n", "\r\n")), Taro, Hanako, Save::Works}},
        {"unquoted commas",
         {fileWith("[Data0]\nNamae=\xe5\xb1\xb1\xe7\x94\xb0, \xe5\xa4\xaa\xe9\x83\x8e\nNamae2=a,b,c\n"),
          QStringLiteral("山田, 太郎"), QStringLiteral("a, b, c"), Save::Works}},
        {"values starting with @",
         {fileWith("[Data0]\nNamae=@\xe5\xa4\xaa\xe9\x83\x8e\nNamae2=@@x\n"
                   "Furigana=@Variant(\\0\\0\\0\\x7f\\0garbage)\nFurigana2=@ByteArray(y)\n"),
          QStringLiteral("@太郎"), QStringLiteral("@x"), Save::Works}},
        {"a 10 MiB value", {fileWith(Profile + "Jiyuu=" + tenMiB + "\n"), Taro, Hanako, Save::Works}},
        {"100000 keys",
         {[](const QString& config) {
              QByteArray bytes = Profile + "[Many]\n";
              for (int i = 0; i < 100000; ++i)
                  bytes += "Key" + QByteArray::number(i) + "=value " + QByteArray::number(i) + "\n";
              return fileWith(bytes)(config);
          },
          Taro, Hanako, Save::Works}},
        {"duplicate sections",
         {fileWith("[Data0]\nNamae=\xe5\xa4\xaa\xe9\x83\x8e\n[Setting]\nCTitle1=x\n"
                   "[Data0]\nNamae2=\xe8\x8a\xb1\xe5\xad\x90\n"),
          Taro, Hanako, Save::Works}},
        {"a folder where the file should be",
         {[](const QString& config) {
              QDir().mkpath(config + QStringLiteral("/Nuvela.conf"));
              return QString();
          },
          QString(), QString(), Save::Fails}},
        {"a file where the folder should be",
         {[](const QString& config) {
              QFile file(config);
              file.open(QIODevice::WriteOnly);
              return QString();
          },
          QString(), QString(), Save::Fails}},
        {"an unreadable file",
         {then(fileWith(Profile),
               [](const QString& config) { QFile::setPermissions(config + QStringLiteral("/Nuvela.conf"), {}); }),
          isRoot() ? Taro : QString(), isRoot() ? Hanako : QString(), Save::FailsUnlessRoot}},
        {"a read-only file and folder",
         {then(fileWith(Profile),
               [](const QString& config) {
                   QFile::setPermissions(config + QStringLiteral("/Nuvela.conf"), QFileDevice::ReadOwner);
                   QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
               }),
          Taro, Hanako, Save::FailsUnlessRoot}},
        {"a full disk", {fullDisk, Taro, Hanako, Save::Fails}},
    };
    return table;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts both programs on the case's store at once, lets them run a moment and checks that both
// are still there.
QString bothStartAndRun(const QString& config)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess programs[2];
    const QString paths[2] = {QStringLiteral(NUVELA_PATH), QStringLiteral(WIZARD_PATH)};
    for (int i = 0; i < 2; ++i) {
        programs[i].setProcessEnvironment(environment);
        programs[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        programs[i].start(paths[i], {});
        if (!programs[i].waitForStarted(10000))
            return paths[i] + QStringLiteral(" did not start");
    }
    QTest::qWait(1000);
    QString trouble;
    for (int i = 0; i < 2; ++i) {
        if (programs[i].state() != QProcess::Running)
            trouble += paths[i] + QStringLiteral(" ended on its own (exit status %1) ").arg(programs[i].exitCode());
        programs[i].kill();
        programs[i].waitForFinished(10000);
    }
    return trouble;
}

} // namespace

void BadStoreTest::badStore_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].first) << i;
}

void BadStoreTest::badStore()
{
    QFETCH(int, index);
    const Case& c = cases()[index].second;
    QTemporaryDir root;
    const QString config = root.filePath(QStringLiteral("config"));
    const QString path = config + QStringLiteral("/Nuvela.conf");
    const UnmountAtEnd unmount;
    if (const QString skip = c.prepare(config); !skip.isEmpty())
        QSKIP(qPrintable(skip));
    const QByteArray before = contentOf(path);

    const QString trouble = bothStartAndRun(config);
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
    QCOMPARE(contentOf(path), before);

    Store store(path);
    test::FakePrompts prompts;
    test::FakeDesktopOpener opener;
    test::FakeWindowSystem windows;
    test::FakeTrayControl tray;
    postal::PostalDirectory postalCodes(QStringLiteral(NUVELA_SHIPPED_POSTAL_FILE));
    test::FakeClipboard clipboard;
    Form1 form({store, prompts, opener, windows, tray, postalCodes, clipboard});
    QVERIFY(form.Form_Load());
    QCOMPARE(textBox(form, "Text1")->text(), c.name);
    QCOMPARE(textBox(form, "Text17")->text(), c.name2);

    const QString typed = QStringLiteral("入力した名前, \"引用\" @end");
    textBox(form, "Text1")->setText(typed);
    const bool fails = c.save == Save::Fails || (c.save == Save::FailsUnlessRoot && !isRoot());
    QCOMPARE(form.SaveProfile(), !fails);
    QCOMPARE(textBox(form, "Text1")->text(), typed);
    if (fails) {
        QCOMPARE(prompts.shown().size(), 1);
        QCOMPARE(prompts.shown().first().text, QStringLiteral("データを保存できませんでした。"));
        QCOMPARE(contentOf(path), before);
        return;
    }
    QVERIFY(prompts.shown().isEmpty());
    const QString copy = root.filePath(QStringLiteral("view.conf"));
    QVERIFY(QFile::copy(path, copy));
    QSettings saved(copy, QSettings::IniFormat);
    QCOMPARE(saved.value(QStringLiteral("Data0/Namae")).toString(), typed);
    QCOMPARE(saved.value(QStringLiteral("Data0/Namae2")).toString(), c.name2);
}

QTEST_MAIN(BadStoreTest)
#include "BadStoreTest.moc"

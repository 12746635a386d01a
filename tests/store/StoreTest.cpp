#include "Store.h"
#include "StoreKeys.h"
#include "WholeNumber.h"
#include "TemporaryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using nuvela::Store;
using nuvela::test::TemporaryStore;
namespace keys = nuvela::keys;

class StoreTest : public QObject {
    Q_OBJECT

private slots:
    void defaultPathIsWhereQSettingsKeepsIt();
    void missingFileReadsDefaults();
    void valuesRoundTripExactly_data();
    void valuesRoundTripExactly();
    void flushIsOneReplaceAndKeepsOtherSections();
    void readsSeeAnotherProgramsWritesAfterRefresh();
    void expectedSaveIsOvertakenByAnotherProgramsChange_data();
    void expectedSaveIsOvertakenByAnotherProgramsChange();
    void newFileIsPrivateToItsOwner();
    void replacedFileKeepsItsOwnerGroupAndMode_data();
    void replacedFileKeepsItsOwnerGroupAndMode();
    void handEditedValues_data();
    void handEditedValues();
    void wholeNumbers_data();
    void wholeNumbers();
    void failedFlushLeavesNothingBehind();
    void garbageNeverCrashes();
    void readsInPlaceWithoutATemporaryFolder();
    void storePathThatIsNoFile_data();
    void storePathThatIsNoFile();
    void lockPathThatIsNoFile_data();
    void lockPathThatIsNoFile();
    void savesThroughLinks_data();
    void savesThroughLinks();
};

namespace {

// Something other than a regular file, made at `path`; false when it could not be made.
using MakeThing = bool (*)(const QString& path);

bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool linkToZero(const QString& path)
{
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

bool linkToUrandom(const QString& path)
{
    return QFile::link(QStringLiteral("/dev/urandom"), path);
}

bool makeFolder(const QString& path)
{
    return QDir().mkdir(path);
}

bool makeSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

bool linkInALoop(const QString& path)
{
    return QFile::link(path + QStringLiteral(".other"), path) && QFile::link(path, path + QStringLiteral(".other"));
}

void addThingRows()
{
    QTest::addColumn<MakeThing>("make");
    QTest::newRow("FIFO") << MakeThing(makeFifo);
    QTest::newRow("link to /dev/zero") << MakeThing(linkToZero);
    QTest::newRow("link to /dev/urandom") << MakeThing(linkToUrandom);
    QTest::newRow("folder") << MakeThing(makeFolder);
    QTest::newRow("socket") << MakeThing(makeSocket);
    QTest::newRow("link loop") << MakeThing(linkInALoop);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

void StoreTest::defaultPathIsWhereQSettingsKeepsIt()
{
    QCOMPARE(Store::defaultPath(),
             QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Nuvela")).fileName());
}

void StoreTest::missingFileReadsDefaults()
{
    TemporaryStore t;
    QCOMPARE(t.store().read(keys::Setting, keys::Always, keys::On), keys::On);
    QCOMPARE(t.store().read(keys::profileSection(0), QStringLiteral("Namae"), QString()), QString());
    QCOMPARE(t.store().readWholeNumber(keys::Setting, keys::Ichi, 1), 1);
    QVERIFY(!QFile::exists(t.path()));
}

void StoreTest::valuesRoundTripExactly_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("spaces") << QStringLiteral("  山田 太郎  ");
    QTest::newRow("comma") << QStringLiteral("a, b,c");
    QTest::newRow("at sign") << QStringLiteral("@Variant(x)");
    QTest::newRow("quotes and backslashes") << QStringLiteral("\"q\" \\ \\n");
    QTest::newRow("line breaks") << QStringLiteral("one\r\ntwo\n");
    QTest::newRow("half-width katakana") << QStringLiteral("ｰﾆｭｰ･");
    QTest::newRow("semicolon and equals") << QStringLiteral("k=v; #x");
    QTest::newRow("empty") << QString();
    QTest::newRow("long") << QString(40000, QLatin1Char('x'));
}

void StoreTest::valuesRoundTripExactly()
{
    QFETCH(QString, value);
    TemporaryStore t;
    t.store().write(keys::profileSection(2), QStringLiteral("Jiyuu"), value);
    QVERIFY(t.store().flush());
    QCOMPARE(t.fileValue(keys::profileSection(2), QStringLiteral("Jiyuu")), value);
    Store other(t.path());
    QCOMPARE(other.read(keys::profileSection(2), QStringLiteral("Jiyuu"), QStringLiteral("default")), value);
}

void StoreTest::expectedSaveIsOvertakenByAnotherProgramsChange_data()
{
    QTest::addColumn<QString>("expectedNamae"); // what the save expects the file to hold
    QTest::addColumn<bool>("overtaken");
    // Furigana, expected empty, is not in the file: a key the file lacks holds the empty text.
    QTest::newRow("the file holds it") << QStringLiteral("田中") << false;
    QTest::newRow("another program changed it") << QStringLiteral("山田") << true;
}

void StoreTest::expectedSaveIsOvertakenByAnotherProgramsChange()
{
    QFETCH(QString, expectedNamae);
    QFETCH(bool, overtaken);
    TemporaryStore t;
    t.writeFile(keys::profileSection(0), QStringLiteral("Namae"), QStringLiteral("田中"));
    t.store().write(keys::profileSection(0), QStringLiteral("Namae2"), QStringLiteral("太郎"));
    t.store().expect(keys::profileSection(0), QStringLiteral("Namae"), expectedNamae);
    t.store().expect(keys::profileSection(0), QStringLiteral("Furigana"), QString());

    QCOMPARE(t.store().flush(), !overtaken);
    QCOMPARE(t.store().overtaken(), overtaken);
    QCOMPARE(t.fileContains(keys::profileSection(0), QStringLiteral("Namae2")), !overtaken);
    // The expectations went with the writes: the next save writes as any other.
    t.store().write(keys::profileSection(0), QStringLiteral("Namae2"), QStringLiteral("次郎"));
    QVERIFY(t.store().flush());
    QVERIFY(!t.store().overtaken());
    QCOMPARE(t.fileValue(keys::profileSection(0), QStringLiteral("Namae")), QStringLiteral("田中"));
}

void StoreTest::flushIsOneReplaceAndKeepsOtherSections()
{
    TemporaryStore t;
    t.writeFile(keys::profileSection(1), QStringLiteral("Namae"), QStringLiteral("keep"));
    t.store().refresh();
    for (int i = 0; i < 19; ++i)
        t.store().write(keys::profileSection(0), QStringLiteral("K%1").arg(i), QString::number(i));
    QVERIFY(t.store().flush());
    QCOMPARE(t.fileKeys(keys::profileSection(0)).size(), 19);
    QCOMPARE(t.fileValue(keys::profileSection(1), QStringLiteral("Namae")), QStringLiteral("keep"));
    // Nothing of the save is left lying around next to the file.
    QCOMPARE(QDir(t.directory()).entryList(QDir::Files), QStringList{QStringLiteral("Nuvela.conf")});
}

void StoreTest::readsSeeAnotherProgramsWritesAfterRefresh()
{
    TemporaryStore t;
    QCOMPARE(t.store().read(keys::Setting, keys::Mes, QString()), QString());
    t.writeRaw("[Setting]\nMes=first\n");
    t.store().refresh();
    QCOMPARE(t.store().read(keys::Setting, keys::Mes, QString()), QStringLiteral("first"));
    // Same size, written at once: still seen.
    t.writeRaw("[Setting]\nMes=other\n");
    t.store().refresh();
    QCOMPARE(t.store().read(keys::Setting, keys::Mes, QString()), QStringLiteral("other"));

    // Our own saves, back to back and of the same size, are seen by a second store at once.
    Store second(t.path());
    for (const QString& value : {QStringLiteral("aa"), QStringLiteral("bb"), QStringLiteral("cc")}) {
        t.store().write(keys::Setting, keys::Mes, value);
        QVERIFY(t.store().flush());
        second.refresh();
        QCOMPARE(second.read(keys::Setting, keys::Mes, QString()), value);
        QCOMPARE(t.store().read(keys::Setting, keys::Mes, QString()), value);
    }
}

void StoreTest::newFileIsPrivateToItsOwner()
{
    TemporaryStore t;
    t.store().write(keys::Setting, keys::Always, keys::Off);
    QVERIFY(t.store().flush());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(t.path()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
    QCOMPARE(st.st_uid, ::geteuid());
}

void StoreTest::replacedFileKeepsItsOwnerGroupAndMode_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::newRow("0600") << 0600u << false;
    QTest::newRow("0640, chosen by its owner") << 0640u << false;
    QTest::newRow("0644") << 0644u << false;
    QTest::newRow("another user's 0600 file, saved by root") << 0600u << true;
    QTest::newRow("another user's 0660 file, saved by root") << 0660u << true;
}

// As when the person runs the program through sudo on their own store: the owner must still be
// able to read it afterwards.
void StoreTest::replacedFileKeepsItsOwnerGroupAndMode()
{
    QFETCH(uint, mode);
    QFETCH(bool, otherOwner);
    if (otherOwner && ::geteuid() != 0)
        QSKIP("only root can give the store to another user");
    TemporaryStore t;
    t.writeRaw("[Setting]\nAlways=On\n");
    const QByteArray name = QFile::encodeName(t.path());
    const uid_t owner = otherOwner ? 54321 : ::geteuid();
    const gid_t group = otherOwner ? 54322 : ::getegid();
    QCOMPARE(::chown(name.constData(), owner, group), 0);
    QCOMPARE(::chmod(name.constData(), mode), 0);
    t.store().refresh();
    t.store().write(keys::Setting, keys::Always, keys::Off);
    QVERIFY(t.store().flush());
    QCOMPARE(t.fileValue(keys::Setting, keys::Always), keys::Off);
    struct stat st {};
    QCOMPARE(::stat(name.constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode);
    QCOMPARE(st.st_uid, owner);
    QCOMPARE(st.st_gid, group);
}

void StoreTest::handEditedValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unquoted comma") << QByteArray("[Data0]\nNamae=a, b\n") << QStringLiteral("a, b");
    QTest::newRow("quoted") << QByteArray("[Data0]\nNamae=\" x \"\n") << QStringLiteral(" x ");
    QTest::newRow("invalid UTF-8") << QByteArray("[Data0]\nNamae=\xff\xfe"
                                                 "a\n")
                                   << QStringLiteral("\uFFFD\uFFFDa");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Data0]\nNamae=bom\n") << QStringLiteral("bom");
    QTest::newRow("CR LF lines") << QByteArray("[Data0]\r\nNamae=crlf\r\n") << QStringLiteral("crlf");
}

void StoreTest::handEditedValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    TemporaryStore t;
    t.writeRaw(file);
    t.store().refresh();
    QCOMPARE(t.store().read(keys::profileSection(0), QStringLiteral("Namae"), QString()), expected);
}

void StoreTest::wholeNumbers_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("one") << QStringLiteral("1") << 1;
    QTest::newRow("two") << QStringLiteral("2") << 2;
    QTest::newRow("negative") << QStringLiteral("-3") << -3;
    QTest::newRow("letters") << QStringLiteral("abc") << 7;
    QTest::newRow("empty") << QString() << 7;
    QTest::newRow("fraction") << QStringLiteral("1.5") << 7;
}

void StoreTest::wholeNumbers()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    TemporaryStore t;
    t.writeFile(keys::Setting, keys::Ichi, stored);
    t.store().refresh();
    QCOMPARE(t.store().readWholeNumber(keys::Setting, keys::Ichi, 7), expected);
}

// Root may write anywhere, so the failure comes from a folder that turned into a file.
void StoreTest::failedFlushLeavesNothingBehind()
{
    TemporaryStore t;
    const QString folder = t.directory() + QStringLiteral("/sub");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Nuvela.conf");
    Store store(path);
    store.write(keys::Setting, keys::Mes, QStringLiteral("old"));
    QVERIFY(store.flush());

    QVERIFY(QDir().rename(folder, folder + QStringLiteral(".away")));
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    store.write(keys::Setting, keys::Mes, QStringLiteral("new"));
    QVERIFY(!store.flush());

    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().rename(folder + QStringLiteral(".away"), folder));
    store.refresh();
    QCOMPARE(store.read(keys::Setting, keys::Mes, QString()), QStringLiteral("old"));
    store.write(keys::Setting, keys::Tsk, QStringLiteral("0"));
    QVERIFY(store.flush());
    Store other(path);
    QCOMPARE(other.read(keys::Setting, keys::Mes, QString()), QStringLiteral("old"));
}

void StoreTest::garbageNeverCrashes()
{
    TemporaryStore t;
    t.writeRaw(QByteArray("\x01\x02garbage\n[[[\n=\n[Data0\nNamae=ok\n[Data0]\nNamae=seen\n\x00\x00", 48));
    t.store().refresh();
    QVERIFY(!t.store().read(keys::profileSection(0), QStringLiteral("Namae"), QString()).isNull());
    t.store().write(keys::profileSection(0), QStringLiteral("Namae"), QStringLiteral("fixed"));
    QVERIFY(t.store().flush());
    QCOMPARE(Store(t.path()).read(keys::profileSection(0), QStringLiteral("Namae"), QString()),
             QStringLiteral("fixed"));
}

// With no room for its private copy, the store still shows what the file holds.
void StoreTest::readsInPlaceWithoutATemporaryFolder()
{
    TemporaryStore t;
    t.writeRaw("[Data0]\nNamae=seen\n");
    const QString notAFolder = t.directory() + QStringLiteral("/not-a-folder");
    QFile blocker(notAFolder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    Store store(t.path());
    const QString value = store.read(keys::profileSection(0), QStringLiteral("Namae"), QString());
    qputenv("TMPDIR", previous);
    QCOMPARE(value, QStringLiteral("seen"));
}

void StoreTest::storePathThatIsNoFile_data()
{
    addThingRows();
}

// Nothing blocks and nothing is read: the store reads defaults, says why, and refuses to save.
void StoreTest::storePathThatIsNoFile()
{
    QFETCH(MakeThing, make);
    TemporaryStore t;
    QVERIFY(make(t.path()));
    Store store(t.path());
    QCOMPARE(store.condition(), nuvela::FileCondition::NotAFile);
    QCOMPARE(store.read(keys::Setting, keys::Always, keys::On), keys::On);
    store.write(keys::Setting, keys::Mes, QStringLiteral("x"));
    QVERIFY(!store.flush());
    store.refresh();
    QCOMPARE(store.read(keys::Setting, keys::Mes, QString()), QString());
    QVERIFY(!QFileInfo(t.path()).isFile());
}

void StoreTest::lockPathThatIsNoFile_data()
{
    addThingRows();
}

// A save that cannot hold its lock fails at once instead of waiting on what the lock's path holds.
void StoreTest::lockPathThatIsNoFile()
{
    QFETCH(MakeThing, make);
    TemporaryStore t;
    t.writeRaw("[Setting]\nMes=before\n");
    const QString lock = t.path() + QStringLiteral(".lock");
    QVERIFY(make(lock));
    t.store().refresh();
    t.store().write(keys::Setting, keys::Mes, QStringLiteral("after"));
    QVERIFY(!t.store().flush());
    QCOMPARE(contentOf(t.path()), QByteArray("[Setting]\nMes=before\n"));
    QVERIFY(QFileInfo::exists(lock) || isLink(lock));
}

void StoreTest::savesThroughLinks_data()
{
    QTest::addColumn<QString>("linkText");
    QTest::addColumn<bool>("twoLinks");
    QTest::newRow("absolute link") << QStringLiteral("@/dotfiles/Nuvela.conf") << false;
    QTest::newRow("relative link") << QStringLiteral("../dotfiles/Nuvela.conf") << false;
    QTest::newRow("link to a link") << QStringLiteral("@/dotfiles/Nuvela.conf") << true;
}

// A store kept as a link (as dotfile managers make them) is saved where the link leads: the link
// stays, the file it names changes, and the lock and copies go beside that file.
void StoreTest::savesThroughLinks()
{
    QFETCH(QString, linkText);
    QFETCH(bool, twoLinks);
    TemporaryStore t;
    const QString root = QFileInfo(t.directory()).absolutePath();
    QVERIFY(QDir().mkpath(root + QStringLiteral("/dotfiles")));
    const QString target = root + QStringLiteral("/dotfiles/Nuvela.conf");
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("[Data1]\nNamae=kept\n") > 0);
    }
    const QString linkTo = QString(linkText).replace(QLatin1Char('@'), root);
    if (twoLinks) {
        const QString middle = root + QStringLiteral("/middle.conf");
        QVERIFY(QFile::link(linkTo, middle));
        QVERIFY(QFile::link(middle, t.path()));
    } else {
        QVERIFY(::symlink(QFile::encodeName(linkTo).constData(), QFile::encodeName(t.path()).constData()) == 0);
    }

    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &before), 0);
    Store store(t.path());
    QCOMPARE(store.read(keys::profileSection(1), QStringLiteral("Namae"), QString()), QStringLiteral("kept"));
    store.write(keys::profileSection(0), QStringLiteral("Namae"), QStringLiteral("saved"));
    QVERIFY(store.flush());

    QVERIFY(isLink(t.path()));
    QSettings written(target, QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("Data0/Namae")).toString(), QStringLiteral("saved"));
    QCOMPARE(written.value(QStringLiteral("Data1/Namae")).toString(), QStringLiteral("kept"));
    QCOMPARE(QDir(root + QStringLiteral("/dotfiles")).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Nuvela.conf")});
    QCOMPARE(QDir(t.directory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Nuvela.conf")});
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, before.st_mode & 07777);
}

QTEST_GUILESS_MAIN(StoreTest)
#include "StoreTest.moc"

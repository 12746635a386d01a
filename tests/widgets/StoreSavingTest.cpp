#include "StoreSaving.h"
#include "FakePrompts.h"
#include "JapaneseInterface.h"
#include "QtPrompts.h"
#include "SaveLockHolder.h"
#include "StoreKeys.h"
#include "TemporaryStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace nuvela;
using nuvela::test::FakePrompts;
using nuvela::test::SaveLockHolder;
using nuvela::test::TemporaryStore;
namespace keys = nuvela::keys;

// A save as both programs make it: a file that is no UTF-8 text is replaced only after the person's
// yes, with its original kept; a wait for another program's save keeps the windows painting and,
// after a second, says so with a box that lets the person give up.
class StoreSavingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fileNotUtf8IsReplacedOnlyAfterYes_data();
    void fileNotUtf8IsReplacedOnlyAfterYes();
    void storeAloneNeverReplacesAFileNotUtf8();
    void waitForAnotherProgramsSave_data();
    void waitForAnotherProgramsSave();
};

namespace {

// 山田 in Shift_JIS, as an editor in that encoding writes it, beside a profile in UTF-8.
const QByteArray NotUtf8 = "[Data0]\nNamae=\xe5\xa4\xaa\xe9\x83\x8e\n[Data1]\nNamae=\x8e\x52\x93\x63\n";

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void saveName(Store& store, const QString& name)
{
    store.write(keys::profileSection(0), QStringLiteral("Namae"), name);
}

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

void StoreSavingTest::initTestCase()
{
    setUpJapaneseInterface(*qApp);
}

void StoreSavingTest::fileNotUtf8IsReplacedOnlyAfterYes_data()
{
    QTest::addColumn<platform::Answer>("answer");
    QTest::newRow("no") << platform::Answer::No;
    QTest::newRow("yes") << platform::Answer::Yes;
}

void StoreSavingTest::fileNotUtf8IsReplacedOnlyAfterYes()
{
    QFETCH(platform::Answer, answer);
    TemporaryStore t;
    t.writeRaw(NotUtf8);
    QVERIFY(QFile::setPermissions(t.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    t.store().refresh();
    FakePrompts prompts;
    prompts.queueAnswer(answer);
    saveName(t.store(), QStringLiteral("新しい名前"));
    QCOMPARE(saveStore(t.store(), prompts, nullptr), answer == platform::Answer::Yes);

    const QString kept = t.path() + QStringLiteral(".original");
    QCOMPARE(prompts.shown().size(), 1);
    const FakePrompts::Shown& box = prompts.shown().first();
    QVERIFY2(box.text.contains(QStringLiteral("「%1」").arg(t.path())), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("「%1」").arg(kept)), qPrintable(box.text));
    QCOMPARE(box.title, QStringLiteral("保存の確認"));
    QCOMPARE(box.buttons, platform::MessageButtons::YesNo);
    QCOMPARE(box.defaultButton, platform::Answer::No);
    // Kept before the answer, byte for byte, for the person alone.
    QCOMPARE(contentOf(kept), NotUtf8);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(kept).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
    QVERIFY(!t.store().hasWrites());

    if (answer == platform::Answer::No) {
        QCOMPARE(contentOf(t.path()), NotUtf8);
        // Asked again at the next save, with the same copy.
        prompts.queueAnswer(platform::Answer::No);
        saveName(t.store(), QStringLiteral("もう一度"));
        QVERIFY(!saveStore(t.store(), prompts, nullptr));
        QCOMPARE(prompts.shown().size(), 2);
        QCOMPARE(contentOf(t.path()), NotUtf8);
        QVERIFY(!QFile::exists(kept + QStringLiteral("-2")));
        return;
    }
    QCOMPARE(t.fileValue(keys::profileSection(0), QStringLiteral("Namae")), QStringLiteral("新しい名前"));
    // Written as it was read; no guess at another encoding.
    QVERIFY(t.fileValue(keys::profileSection(1), QStringLiteral("Namae")) != QStringLiteral("山田"));
    // The file is UTF-8 now: the next save asks nothing.
    saveName(t.store(), QStringLiteral("次"));
    QVERIFY(saveStore(t.store(), prompts, nullptr));
    QCOMPARE(prompts.shown().size(), 1);
}

// However a save is reached, a file that is no UTF-8 text stays as it is without that yes.
void StoreSavingTest::storeAloneNeverReplacesAFileNotUtf8()
{
    TemporaryStore t;
    t.writeRaw(NotUtf8);
    t.store().refresh();
    saveName(t.store(), QStringLiteral("新しい名前"));
    QVERIFY(!t.store().flush());
    QCOMPARE(contentOf(t.path()), NotUtf8);

    // A yes holds for the text it was given to: one changed since is asked about again.
    t.store().allowReplacing(NotUtf8);
    const QByteArray changed = QByteArray(NotUtf8).replace("\x8e\x52", "\x8e\x53");
    t.writeRaw(changed);
    saveName(t.store(), QStringLiteral("新しい名前"));
    QVERIFY(!t.store().flush());
    QCOMPARE(contentOf(t.path()), changed);
}

void StoreSavingTest::waitForAnotherProgramsSave_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::newRow("the other program's save ends") << QStringLiteral("ends");
    QTest::newRow("the person gives up") << QStringLiteral("cancel");
    QTest::newRow("the other program never ends its save") << QStringLiteral("deadline");
}

void StoreSavingTest::waitForAnotherProgramsSave()
{
    QFETCH(QString, outcome);
    if (!SaveLockHolder::available())
        QSKIP("needs flock (util-linux)");
    TemporaryStore t;
    t.writeRaw("[Data0]\nNamae=old\n");
    t.store().refresh();
    SaveLockHolder other(t.path() + QStringLiteral(".lock"));
    QVERIFY(other.holds());

    PaintCounter window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    platform::QtPrompts prompts;

    QElapsedTimer waited;
    qint64 boxAfterMs = -1;
    int paintsBeforeBox = 0;
    bool acted = false;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        window.update();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || acted)
            return;
        if (boxAfterMs < 0) {
            boxAfterMs = waited.elapsed();
            paintsBeforeBox = window.paints;
        }
        // The person acts once the window has painted with the box up.
        if (window.paints <= paintsBeforeBox)
            return;
        acted = true;
        QCOMPARE(box->windowTitle(), QStringLiteral("保存中"));
        QCOMPARE(box->text(),
                 QStringLiteral("別のプログラムが設定ファイルを保存しています。終わるまでお待ちください。"));
        const QList<QAbstractButton*> buttons = box->buttons();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QStringLiteral("キャンセル"));
        if (outcome == QLatin1String("ends"))
            other.end();
        else if (outcome == QLatin1String("cancel"))
            buttons.first()->click();
    });
    driver.start();
    const int paintsAtStart = window.paints;
    waited.start();
    saveName(t.store(), QStringLiteral("new"));
    const bool saved = saveStore(t.store(), prompts, &window);
    const qint64 savedAfterMs = waited.elapsed();
    driver.stop();

    QVERIFY2(boxAfterMs >= 1000, qPrintable(QString::number(boxAfterMs)));
    // Painted while it waited, before the box and with it.
    QVERIFY2(paintsBeforeBox - paintsAtStart >= 5, qPrintable(QString::number(paintsBeforeBox - paintsAtStart)));
    QVERIFY(window.paints > paintsBeforeBox);
    QVERIFY(acted);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(saved, outcome == QLatin1String("ends"));
    QCOMPARE(t.fileValue(keys::profileSection(0), QStringLiteral("Namae")),
             saved ? QStringLiteral("new") : QStringLiteral("old"));
    if (outcome == QLatin1String("deadline"))
        QVERIFY2(savedAfterMs >= 10000, qPrintable(QString::number(savedAfterMs)));
}

QTEST_MAIN(StoreSavingTest)
#include "StoreSavingTest.moc"

#include "RemoteRequests.h"
#include "Controls.h"
#include "FieldTable.h"
#include "InputService.h"
#include "MainWindowFixture.h"
#include "MenuPicker.h"
#include "PickerProgram.h"
#include "StoreKeys.h"

#include <QClipboard>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

using namespace nuvela;
using nuvela::remote::Action;
using nuvela::remote::Request;
using nuvela::test::MainWindowFixture;
using nuvela::test::MenuPicker;

namespace {

const QString CannotPaste =
    QStringLiteral("手前のウィンドウに貼り付けられませんでした。選んだ項目はクリップボードにあります。");

using nuvela::japanese::Conversion;

const QMap<QString, QString> Profile{{"Furigana", "ヤマダ"},  {"Furigana2", "タロウ"}, {"Namae", "山田"},
                                     {"Namae2", "太郎"},      {"JYubin", "100-0001"},  {"JJusho1", "東京都"},
                                     {"JJusho2", "千代田区"}, {"JTel", "03-1234"},     {"JMail", "taro@example"},
                                     {"KName", "ヌベラ"},     {"KYubin", "530-0001"},  {"KJusho1", "大阪府"},
                                     {"KJusho2", "北区"},     {"KTel", "06-9876"}};

void writeProfile(test::TemporaryStore& store)
{
    for (auto entry = Profile.begin(); entry != Profile.end(); ++entry)
        store.writeFile(keys::profileSection(0), entry.key(), entry.value());
}

int shownCount(const test::FakePrompts& prompts, const QString& text)
{
    int count = 0;
    for (const auto& shown : prompts.shown())
        count += shown.text == text;
    return count;
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void ignoreReply(const remote::Reply&) {}

// A picker request's reply, once it has come.
std::optional<remote::Reply> pickedWith(RemoteRequests& requests, const QString& picker)
{
    std::optional<remote::Reply> reply;
    requests.handle(Request{Action::Menu, {}, {}, false, {}, picker}, [&](const remote::Reply& r) { reply = r; });
    // The picker ends by itself; the bound only keeps a broken one from holding the test.
    const QDeadlineTimer deadline(std::chrono::seconds(10));
    while (!reply && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return reply;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<nuvela::japanese::Conversion>)
Q_DECLARE_METATYPE(nuvela::platform::InputService::Refusal)

class RemoteRequestsTest : public QObject {
    Q_OBJECT

private slots:
    void copiesWhatTheButtonsCopy_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("nameAtOnce");
        QTest::addColumn<std::optional<Conversion>>("conversion");
        QTest::addColumn<QString>("expected");
        const std::optional<Conversion> plain;
        QTest::newRow("a plain field") << "JYubin"
                                       << "0" << plain << "100-0001";
        QTest::newRow("a joined field, option off") << "Namae2"
                                                    << "0" << plain << "太郎";
        QTest::newRow("a joined field, option on") << "Namae2"
                                                   << "1" << plain << "山田太郎";
        QTest::newRow("the surname, option on") << "Namae"
                                                << "1" << plain << "山田";
        QTest::newRow("an empty field") << "KMail"
                                        << "0" << plain << "";
        QTest::newRow("home block") << "home"
                                    << "1" << plain << "山田太郎\r\n〒100-0001\r\n住所:東京都千代田区\r\nTEL:03-1234";
        QTest::newRow("work block") << "work"
                                    << "0" << plain
                                    << "山田太郎\r\nヌベラ\r\n〒530-0001\r\n住所:大阪府北区\r\nTEL:06-9876";
        QTest::newRow("a joined reading in hiragana") << "Furigana2"
                                                      << "1" << std::optional(Conversion::Hiragana) << "やまだたろう";
        QTest::newRow("a telephone, digits only") << "JTel"
                                                  << "0" << std::optional(Conversion::Digits) << "031234";
        QTest::newRow("work block in full width, line by line")
            << "work"
            << "0" << std::optional(Conversion::Fullwidth)
            << "山田太郎\r\nヌベラ\r\n〒５３０－０００１\r\n住所：大阪府北区\r\nＴＥＬ：０６－９８７６";
    }

    void copiesWhatTheButtonsCopy()
    {
        QFETCH(QString, field);
        QFETCH(QString, nameAtOnce);
        QFETCH(std::optional<Conversion>, conversion);
        MainWindowFixture f;
        writeProfile(f.store);
        f.store.writeFile(keys::Setting, keys::NOne, nameAtOnce);
        MainWindow& form = f.start();
        RemoteRequests requests(form, f.input, f.prompts);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The copy is made before the command is answered: no event loop needed.
        requests.handle(Request{Action::Copy, field, conversion, false, {}, {}}, ignoreReply);
        QTEST(clipboardText(), "expected");
    }

    void copiesTheWindowsCurrentText()
    {
        MainWindowFixture f;
        writeProfile(f.store);
        MainWindow& form = f.start();
        RemoteRequests requests(form, f.input, f.prompts);
        test::textBox(form, "Text4")->setText(QStringLiteral("999-9999"));
        requests.handle(Request{Action::Copy, "JYubin", {}, false, {}, {}}, ignoreReply);
        QCOMPARE(clipboardText(), QStringLiteral("999-9999"));
    }

    // A copy that cannot reach other programs fails the command with the reason, before the box the
    // window shows the person; a copy that reaches them is done.
    void copyThatCannotReachOthersFailsTheCommand()
    {
        MainWindowFixture f;
        writeProfile(f.store);
        MainWindow& form = f.start();
        RemoteRequests requests(form, f.input, f.prompts);
        const auto copied = [&requests](const QString& field) {
            std::optional<remote::Reply> reply;
            requests.handle(Request{Action::Copy, field, {}, false, {}, {}},
                            [&reply](const remote::Reply& answer) { reply = answer; });
            return reply;
        };
        QCOMPARE(copied("JMail"), (std::optional<remote::Reply>{{remote::Reply::Done, {}}}));
        f.clipboard.reaches = false;
        f.prompts.clear();
        for (const QString field : {"JMail", "home", "work"}) {
            QCOMPARE(copied(field),
                     (std::optional<remote::Reply>{
                         {remote::Reply::Failed, QStringLiteral("コピーした内容を他のアプリケーションに渡せませんでした")}}));
        }
        QCOMPARE(f.prompts.shown().size(), 0);
        QTRY_COMPARE(f.prompts.shown().size(), 3);
        QVERIFY(f.prompts.shown().first().text.contains(QStringLiteral("渡せませんでした")));
    }

    void menuIsTheTraysFieldMenu()
    {
        MainWindowFixture f;
        writeProfile(f.store);
        for (const auto& [key, value] : {std::pair{keys::Okisa, keys::Small},
                                         {keys::JOne, QStringLiteral("1")},
                                         {keys::NOne, QStringLiteral("1")},
                                         {keys::Mes, QStringLiteral("メモ")}})
            f.store.writeFile(keys::Setting, key, value);
        MainWindow& form = f.start();
        form.storeInTray();
        RemoteRequests requests(form, f.input, f.prompts);

        MenuPicker fromTray;
        fromTray.arm();
        f.tray.notify(platform::TrayControl::Click::Left);
        QTRY_VERIFY(fromTray.opened());

        MenuPicker person;
        person.arm(QStringLiteral("jjuzen"));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        requests.handle(Request{Action::Menu, {}, {}, false, {}, {}}, ignoreReply);
        QTRY_VERIFY(person.opened());
        QCOMPARE(person.menu, fromTray.menu);
        QCOMPARE(person.shownItems, fromTray.shownItems);
        QTRY_COMPARE(clipboardText(), QStringLiteral("東京都千代田区"));
        QVERIFY(form.isHidden());
    }

    void dismissedMenuCopiesNothing()
    {
        MainWindowFixture f;
        writeProfile(f.store);
        MainWindow& form = f.start();
        RemoteRequests requests(form, f.input, f.prompts);
        MenuPicker person;
        person.arm();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        requests.handle(Request{Action::Menu, {}, {}, true, QStringLiteral("ctrl+v"), {}}, ignoreReply);
        // The test goes on once the menu's own loop, and the handler after it, have returned.
        QTRY_VERIFY(person.opened());
        QCOMPARE(clipboardText(), QStringLiteral("before"));
        QCOMPARE(shownCount(f.prompts, CannotPaste), 0);
        QTRY_COMPARE(f.input.finishCount, 1);
        QVERIFY(f.input.sent.isEmpty());
    }

    void chosenItemIsPastedIntoTheWindowThatWasInFront()
    {
        MainWindowFixture f;
        writeProfile(f.store);
        MainWindow& form = f.start();
        RemoteRequests requests(form, f.input, f.prompts);
        MenuPicker person;
        person.arm(QStringLiteral("jmail"));
        requests.handle(Request{Action::Menu, {}, {}, true, QStringLiteral("shift+Insert"), {}}, ignoreReply);
        QTRY_COMPARE(f.input.finishCount, 1);
        QCOMPARE(clipboardText(), QStringLiteral("taro@example"));
        // The window in front was taken before the menu opened, and got the keys asked for.
        QCOMPARE(f.input.calls, QStringList({"takeTarget", "paste"}));
        QCOMPARE(f.input.pastes, QList<platform::PasteKeys>{*platform::parsePasteKeys(u"shift+Insert")});
        QCOMPARE(shownCount(f.prompts, CannotPaste), 0);
    }

    void withoutAWindowToPasteIntoTheItemIsCopiedAndThatIsSaidOnce_data()
    {
        using Refusal = platform::InputService::Refusal;
        QTest::addColumn<QString>("call");
        QTest::addColumn<Refusal>("refusal");
        QTest::newRow("no window in front") << "takeTarget" << Refusal::NoTarget;
        QTest::newRow("no route") << "takeTarget" << Refusal::NoRoute;
        QTest::newRow("the window went") << "paste" << Refusal::TargetGone;
    }

    void withoutAWindowToPasteIntoTheItemIsCopiedAndThatIsSaidOnce()
    {
        QFETCH(QString, call);
        QFETCH(platform::InputService::Refusal, refusal);
        MainWindowFixture f;
        writeProfile(f.store);
        f.input.answers[call] = platform::InputService::Result::refused(refusal);
        MainWindow& form = f.start();
        RemoteRequests requests(form, f.input, f.prompts);
        for (int attempt = 1; attempt <= 2; ++attempt) {
            MenuPicker person;
            person.arm(QStringLiteral("jmail"));
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            requests.handle(Request{Action::Menu, {}, {}, true, QStringLiteral("ctrl+v"), {}}, ignoreReply);
            QTRY_COMPARE(f.input.finishCount, attempt);
            QCOMPARE(clipboardText(), QStringLiteral("taro@example"));
            QCOMPARE(shownCount(f.prompts, CannotPaste), 1);
        }
        QVERIFY(f.input.sent.isEmpty());
    }

    // The desktop's consent refused: said once a run with how to allow it; the desktop not answering:
    // said at each paste it held up. The item is copied either way.
    void pasteTheDesktopRefusedOrDidNotAnswerIsSaid_data()
    {
        using Refusal = platform::InputService::Refusal;
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("timesInTwoPastes");
        QTest::newRow("consent refused") << Refusal::Declined << "手前のウィンドウへの貼り付けは許可されませんでした。" << 1;
        QTest::newRow("no answer in time") << Refusal::NoAnswer << "5 秒以内に応答しなかった" << 2;
    }

    void pasteTheDesktopRefusedOrDidNotAnswerIsSaid()
    {
        QFETCH(platform::InputService::Refusal, refusal);
        QFETCH(QString, said);
        QFETCH(int, timesInTwoPastes);
        MainWindowFixture f;
        writeProfile(f.store);
        f.input.answers[QStringLiteral("paste")] = platform::InputService::Result::refused(refusal);
        MainWindow& form = f.start();
        RemoteRequests requests(form, f.input, f.prompts);
        for (int attempt = 1; attempt <= 2; ++attempt) {
            MenuPicker person;
            person.arm(QStringLiteral("jmail"));
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            requests.handle(Request{Action::Menu, {}, {}, true, QStringLiteral("ctrl+v"), {}}, ignoreReply);
            QTRY_COMPARE(f.input.finishCount, attempt);
            QCOMPARE(clipboardText(), QStringLiteral("taro@example"));
        }
        int shown = 0;
        for (const auto& box : f.prompts.shown())
            shown += box.text.contains(said);
        QCOMPARE(shown, timesInTwoPastes);
        QCOMPARE(shownCount(f.prompts, CannotPaste), 0);
    }

    // The picker is given the lines of the tray's field menu as it would show them now, and its line
    // copies that item. Programs of the system stand in for fuzzel and its kin: they read and print lines
    // the same way.
    void pickerChoosesFromTheFieldMenusItems()
    {
        MainWindowFixture f;
        writeProfile(f.store);
        // A free-field title that is another item's caption is told apart from it.
        f.store.writeFile(keys::Setting, keys::Mes, QStringLiteral("姓"));
        f.store.writeFile(keys::profileSection(0), QStringLiteral("Jiyuu"), QStringLiteral("自由な欄"));
        MainWindow& form = f.start();
        form.storeInTray();
        RemoteRequests requests(form, f.input, f.prompts);
        MenuPicker fromTray;
        fromTray.arm();
        f.tray.notify(platform::TrayControl::Click::Left);
        QTRY_VERIFY(fromTray.opened());

        QTemporaryDir dir;
        const QString given = dir.filePath(QStringLiteral("given"));
        const QStringList expectedLines = PickerProgram::linesFor(fromTray.shownItems);
        QCOMPARE(expectedLines.count(QStringLiteral("姓 (2)")), 1);
        for (const auto& [line, copied] : {std::pair{QStringLiteral("自宅の郵便番号"), QStringLiteral("100-0001")},
                                           {QStringLiteral("姓 (2)"), QStringLiteral("自由な欄")},
                                           {QStringLiteral("姓"), QStringLiteral("山田")}}) {
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            const QString picker = QStringLiteral("sh -c \"tee '%1' | grep -x -F -e '%2'\"").arg(given, line);
            const std::optional<remote::Reply> reply = pickedWith(requests, picker);
            QVERIFY(reply);
            QVERIFY2(reply->kind == remote::Reply::Done, qPrintable(reply->reason));
            QCOMPARE(clipboardText(), copied);
            QFile file(given);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(file.readAll()), expectedLines.join('\n') + '\n');
        }
        QVERIFY(form.isHidden());
    }

    void pickerThatChoosesNoItemCopiesNothing_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "nuvela-no-such-picker --dmenu"
                                 << "ピッカーを起動できません: nuvela-no-such-picker --dmenu";
        QTest::newRow("closed, nothing chosen") << "false"
                                                << "ピッカーは何も選ばずに終わりました (終了ステータス 1)";
        QTest::newRow("failing, and saying why") << "sh -c \"echo cannot open display >&2; exit 2\""
                                                 << "(終了ステータス 2: cannot open display)";
        QTest::newRow("no line") << "true"
                                 << "ピッカーは何も選ばずに終わりました";
        QTest::newRow("a line that is no item") << "echo 自宅の郵便番"
                                                << "ピッカーが選んだのは項目ではありません: 自宅の郵便番";
        QTest::newRow("killed") << "sh -c \"kill -9 $$\""
                                << "ピッカーが異常終了しました";
    }

    void pickerThatChoosesNoItemCopiesNothing()
    {
        QFETCH(QString, picker);
        QFETCH(QString, reason);
        MainWindowFixture f;
        writeProfile(f.store);
        MainWindow& form = f.start();
        RemoteRequests requests(form, f.input, f.prompts);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const std::optional<remote::Reply> reply = pickedWith(requests, picker);
        QVERIFY(reply);
        QCOMPARE(reply->kind, remote::Reply::Failed);
        QVERIFY2(reply->reason.contains(reason), qPrintable(reply->reason));
        QCOMPARE(clipboardText(), QStringLiteral("before"));
        QCOMPARE(f.prompts.shown().size(), 0);
        // The next picker is asked as if nothing had happened.
        QCOMPARE(pickedWith(requests, QStringLiteral("echo 自宅の郵便番号"))->kind, remote::Reply::Done);
        QCOMPARE(clipboardText(), QStringLiteral("100-0001"));
    }

    void showBringsTheWindowBack_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("in the tray") << "tray";
        QTest::newRow("minimized") << "minimized";
        QTest::newRow("shown") << "shown";
    }

    void showBringsTheWindowBack()
    {
        QFETCH(QString, state);
        MainWindowFixture f;
        MainWindow& form = f.start();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (state == "tray")
            form.storeInTray();
        else if (state == "minimized")
            form.showMinimized();
        RemoteRequests requests(form, f.input, f.prompts);
        requests.handle(Request{Action::Show, {}, {}, false, {}, {}}, ignoreReply);
        QTRY_VERIFY(form.isVisible() && !form.isMinimized());
        QVERIFY(!f.tray.iconShown);
    }

    void trayStoresTheWindow()
    {
        MainWindowFixture f;
        MainWindow& form = f.start();
        RemoteRequests requests(form, f.input, f.prompts);
        requests.handle(Request{Action::Tray, {}, {}, false, {}, {}}, ignoreReply);
        QTRY_VERIFY(form.isHidden());
        QVERIFY(f.tray.iconShown);
        // Once there, a second request changes nothing.
        const int shows = f.tray.showCount;
        requests.handle(Request{Action::Tray, {}, {}, false, {}, {}}, ignoreReply);
        QCoreApplication::processEvents();
        QCOMPARE(f.tray.showCount, shows);
    }
};

QTEST_MAIN(RemoteRequestsTest)
#include "RemoteRequestsTest.moc"

#include "platform/Application.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace nuvela;
using namespace nuvela::test;

namespace {

const QString NotSaved = QStringLiteral("設定を保存できませんでした。");

QList<QCheckBox*> checks(const Form2& options)
{
    return {options.Check1, options.Check2, options.Check3, options.Check4, options.Check5};
}

// The ticks of Check1 … Check5 as "1" and "0".
QString ticks(const Form2& options)
{
    QString result;
    for (const QCheckBox* box : checks(options))
        result += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return result;
}

void setTicks(Form2& options, const QString& wanted)
{
    const QList<QCheckBox*> boxes = checks(options);
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes[i]->isChecked() != (wanted[i] == QLatin1Char('1')))
            QTest::mouseClick(boxes[i], Qt::LeftButton, {}, QPoint(5, boxes[i]->height() / 2));
    }
}

int selectedCorner(const Form2& options)
{
    const QList<QRadioButton*> corners{options.Option1, options.Option2, options.Option3, options.Option4};
    int selected = 0;
    for (int i = 0; i < corners.size(); ++i) {
        if (corners[i]->isChecked()) {
            if (selected != 0)
                return -1;
            selected = i + 1;
        }
    }
    return selected;
}

QRadioButton* cornerButton(Form2& options, int corner)
{
    return QList<QRadioButton*>{options.Option1, options.Option2, options.Option3, options.Option4}[corner - 1];
}

// What the main window shows of the options that OK applies to it.
struct MainWindowState {
    QRect frame;
    bool onTop;
    bool addressAtOnce;
    bool nameAtOnce;
    bool operator==(const MainWindowState&) const = default;
};

MainWindowState stateOf(const Form1& form)
{
    const bool address = form.Command6->isHidden() && form.Command13->isHidden() && form.Command5->height() == 41 &&
                         form.Command12->height() == 41;
    const bool name =
        form.Command1->isHidden() && form.Command2->isHidden() && form.Text17->x() == 88 && form.Text18->x() == 88;
    return {form.frameGeometry(), form.windowFlags().testFlag(Qt::WindowStaysOnTopHint), address, name};
}

bool atCorner(const QRect& frame, const QRect& screen, int corner)
{
    const bool top = corner == 1 || corner == 2;
    const bool right = corner == 1 || corner == 3;
    return (top ? frame.top() == screen.top() : frame.bottom() == screen.bottom()) &&
           (right ? frame.right() == screen.right() : frame.left() == screen.left());
}

} // namespace

class OptionsDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensBesideTheMainWindow();
    void controlsAsDesigned();
    void loadShowsTheStoredOptions_data();
    void loadShowsTheStoredOptions();
    void okWritesEveryOptionAndApplies_data();
    void okWritesEveryOptionAndApplies();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void openingAgainWhileOpenKeepsWhatIsShown();
    void failedSaveKeepsTheDialogAndTheWindow();
    void creditLabelOpensTheWebPage();
    void closesWithTheMainWindow_data();
    void closesWithTheMainWindow();
};

// The program's own fonts, so that the captions are measured as the person sees them.
void OptionsDialogTest::initTestCase()
{
    platform::setUpJapaneseInterface(*qApp);
}

void OptionsDialogTest::opensBesideTheMainWindow()
{
    MainWindowFixture f;
    Form1& form = f.start();
    form.move(300, 200);
    Form2* options = openOptions(form);
    QVERIFY(options);
    QVERIFY(options->isVisible());
    QCOMPARE(options->windowTitle(), QStringLiteral("オプション"));
    QCOMPARE(options->parentWidget(), &form);
    QCOMPARE(options->frameGeometry().topLeft(), form.frameGeometry().topLeft() + QPoint(49, 0));
    QCOMPARE(options->size(), QSize(183, 342));
    QCOMPARE(options->minimumSize(), options->maximumSize());
    const Qt::WindowFlags flags = options->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(f.windows.onTopCalls.last(), (QPair<const QWidget*, int>(options, 1)));
    // Modeless: the main window goes on taking clicks.
    QVERIFY(!options->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(options->focusWidget(), options->Text1);
}

void OptionsDialogTest::controlsAsDesigned()
{
    MainWindowFixture f;
    Form2* options = openOptions(f.start());
    QCOMPARE(options->Frame1->title(), QStringLiteral("ウィンドウの位置"));
    QCOMPARE(options->Frame2->title(), QStringLiteral("自由登録欄"));
    QCOMPARE(options->Option1->parentWidget(), options->Frame1);
    QCOMPARE(options->Option4->geometry(), QRect(16, 40, 49, 17));
    QCOMPARE(options->Option1->text(), QStringLiteral("右上"));
    QCOMPARE(options->Option2->text(), QStringLiteral("左上"));
    QCOMPARE(options->Option3->text(), QStringLiteral("右下"));
    QCOMPARE(options->Option4->text(), QStringLiteral("左下"));
    QCOMPARE(options->Text1->parentWidget(), options->Frame2);
    QCOMPARE(options->Text1->geometry(), QRect(8, 16, 137, 18));
    QCOMPARE(options->Check4->text(), QStringLiteral("タスクトレイに入れたまま起動"));
    QCOMPARE(options->Check4->geometry(), QRect(8, 176, 177, 17));
    QCOMPARE(options->Check5->text(), QStringLiteral("保存確認メッセージの表示"));
    QCOMPARE(options->Command4->text(), QStringLiteral("パスワード設定"));
    QCOMPARE(options->Command3->text(), QStringLiteral("コンボタイトル変更"));
    QCOMPARE(options->Command1->text(), QStringLiteral("OK"));
    QCOMPARE(options->Command2->text(), QStringLiteral("キャンセル"));
    QCOMPARE(options->Command1->geometry(), QRect(24, 312, 65, 25));
    QVERIFY(options->Command1->isDefault());
    QCOMPARE(options->Label2->text(), QStringLiteral("Nuvela! Ver.1.8"));
    QCOMPARE(options->Label3->text(), QStringLiteral("Programed by"));
    QVERIFY(!options->Label1->text().isEmpty());
    // Each label holds its whole text and the credit starts after "Programed by" ends.
    for (const QLabel* label : {options->Label1, options->Label2, options->Label3})
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
    QVERIFY(options->Label1->x() >= options->Label3->x() + options->Label3->sizeHint().width());
    QVERIFY(options->Label1->geometry().right() < options->width());

    const QStringList expected{"Text1",    "Option2", "Option4", "Option1", "Option3", "Check1",   "Command1",
                               "Command2", "Check2",  "Check3",  "Check4",  "Check5",  "Command3", "Command4"};
    QStringList actual;
    QWidget* w = options->Text1;
    for (int i = 0; i < expected.size(); ++i, w = w->nextInFocusChain()) {
        while (w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
        actual << w->objectName();
    }
    QCOMPARE(actual, expected);
}

void OptionsDialogTest::loadShowsTheStoredOptions_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("corner");
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<QString>("title");

    QTest::newRow("fresh store") << QStringList() << 1 << "10001"
                                 << "";
    QTest::newRow("every option set") << QStringList{"Ichi=4", "Always=Off", "JOne=1",    "NOne=1",
                                                     "Tsk=1",  "Message=0",  "Mes= 趣味 "}
                                      << 4 << "01110"
                                      << " 趣味 ";
    QTest::newRow("on in lower case") << QStringList{"Always=on"} << 1 << "00001"
                                      << "";
    QTest::newRow("JOne 2") << QStringList{"JOne=2"} << 1 << "11001"
                            << "";
    QTest::newRow("NOne and Tsk not exactly 0") << QStringList{"NOne=00", "Tsk= 0"} << 1 << "10111"
                                                << "";
    QTest::newRow("Message not exactly 1") << QStringList{"Message=01"} << 1 << "10000"
                                           << "";
    QTest::newRow("corner 2") << QStringList{"Ichi=2"} << 2 << "10001"
                              << "";
    QTest::newRow("corner 3") << QStringList{"Ichi=3"} << 3 << "10001"
                              << "";
    QTest::newRow("corner 7") << QStringList{"Ichi=7"} << 1 << "10001"
                              << "";
    QTest::newRow("corner no number") << QStringList{"Ichi=右下"} << 1 << "10001"
                                      << "";
}

void OptionsDialogTest::loadShowsTheStoredOptions()
{
    QFETCH(QStringList, stored);
    QFETCH(int, corner);
    QFETCH(QString, ticked);
    QFETCH(QString, title);
    MainWindowFixture f;
    Form1& form = f.start();
    // Written after the start: the dialog reads the store when it opens.
    writeSettings(f.store, stored);
    Form2* options = openOptions(form);
    QCOMPARE(selectedCorner(*options), corner);
    QCOMPARE(ticks(*options), ticked);
    QCOMPARE(options->Text1->text(), title);
}

void OptionsDialogTest::okWritesEveryOptionAndApplies_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("corner");
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("fresh store as shown")
        << QStringList() << 0 << ""
        << "" << false << QStringList{"Always=On", "Ichi=1", "JOne=0", "Message=1", "NOne=0", "Tsk=0"};
    QTest::newRow("everything changed, by Enter")
        << QStringList() << 4 << "01110"
        << " 趣味 メモ " << true
        << QStringList{"Always=Off", "Ichi=4", "JOne=1", "Mes= 趣味 メモ ", "Message=0", "NOne=1", "Tsk=1"};
    QTest::newRow("everything back; an empty title keeps the old one")
        << QStringList{"Ichi=3", "Always=Off", "JOne=1", "NOne=1", "Tsk=1", "Message=0", "Mes=旧"} << 2 << "10001"
        << "" << false << QStringList{"Always=On", "Ichi=2", "JOne=0", "Mes=旧", "Message=1", "NOne=0", "Tsk=0"};
    QTest::newRow("other keys untouched")
        << QStringList{"CTitle1=仕事", "Okisa=Small"} << 3 << ""
        << "自由登録欄" << false << QStringList{"Always=On", "CTitle1=仕事", "Ichi=3",      "JOne=0", "Mes=自由登録欄",
                                                "Message=1", "NOne=0",       "Okisa=Small", "Tsk=0"};
}

void OptionsDialogTest::okWritesEveryOptionAndApplies()
{
    QFETCH(QStringList, stored);
    QFETCH(int, corner);
    QFETCH(QString, ticked);
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(QStringList, expected);
    MainWindowFixture f;
    writeSettings(f.store, stored);
    Form1& form = f.start();
    // Dragged away by hand: OK puts it back into the corner.
    form.move(500, 400);
    Form2* options = openOptions(form);
    if (corner != 0)
        QTest::mouseClick(cornerButton(*options, corner), Qt::LeftButton, {}, QPoint(5, 8));
    if (!ticked.isEmpty())
        setTicks(*options, ticked);
    options->Text1->setText(typed);
    const QString shown = ticks(*options);
    const int chosen = selectedCorner(*options);
    const int onTopCallsBefore = f.windows.onTopCalls.size();

    if (byEnter)
        QTest::keyClick(options->Text1, Qt::Key_Return);
    else
        QTest::mouseClick(options->Command1, Qt::LeftButton);

    QCOMPARE(settingsInFile(f.store), expected);
    const MainWindowState state = stateOf(form);
    QVERIFY(atCorner(state.frame, f.windows.screen, chosen));
    QCOMPARE(state.onTop, shown[0] == QLatin1Char('1'));
    QCOMPARE(f.windows.onTopCalls.size(), onTopCallsBefore + 1);
    QCOMPARE(f.windows.onTopCalls.last(), (QPair<const QWidget*, int>(&form, shown[0] == QLatin1Char('1') ? 1 : 0)));
    QCOMPARE(state.addressAtOnce, shown[1] == QLatin1Char('1'));
    QCOMPARE(state.nameAtOnce, shown[2] == QLatin1Char('1'));
    QVERIFY(!form.Command6->isHidden() || state.addressAtOnce);
    QVERIFY(!form.Command1->isHidden() || state.nameAtOnce);
    QVERIFY(f.prompts.shown().isEmpty());
    QVERIFY(options->isHidden());
    QTRY_VERIFY(form.Form2.isNull());
}

void OptionsDialogTest::cancelWritesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("close box") << "close";
}

void OptionsDialogTest::cancelWritesNothing()
{
    QFETCH(QString, how);
    MainWindowFixture f;
    writeSettings(f.store, {QStringLiteral("Mes=旧")});
    Form1& form = f.start();
    form.move(500, 400);
    const QByteArray before = fileBytes(f.store);
    const MainWindowState windowBefore = stateOf(form);
    Form2* options = openOptions(form);
    const int onTopCallsBefore = f.windows.onTopCalls.size();
    QTest::mouseClick(options->Option3, Qt::LeftButton, {}, QPoint(5, 8));
    setTicks(*options, QStringLiteral("01110"));
    options->Text1->setText(QStringLiteral("新"));

    if (how == QLatin1String("button"))
        QTest::mouseClick(options->Command2, Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(options->Text1, Qt::Key_Escape);
    else
        options->close();

    QVERIFY(options->isHidden());
    QTRY_VERIFY(form.Form2.isNull());
    QCOMPARE(fileBytes(f.store), before);
    QCOMPARE(stateOf(form), windowBefore);
    QCOMPARE(f.windows.onTopCalls.size(), onTopCallsBefore);
    QVERIFY(f.prompts.shown().isEmpty());
}

void OptionsDialogTest::openingAgainWhileOpenKeepsWhatIsShown()
{
    MainWindowFixture f;
    Form1& form = f.start();
    Form2* options = openOptions(form);
    setTicks(*options, QStringLiteral("10011"));
    f.store.writeFile(keys::Setting, keys::Ichi, QStringLiteral("4"));
    options->move(10, 600);

    QCOMPARE(openOptions(form), options);
    QCOMPARE(selectedCorner(*options), 1);
    QCOMPARE(ticks(*options), QStringLiteral("10011"));
    QCOMPARE(options->frameGeometry().topLeft(), form.frameGeometry().topLeft() + QPoint(49, 0));

    // Closed, it is read afresh at the next opening, even before the old one is deleted.
    const QPointer<Form2> closed(options);
    options->reject();
    Form2* reopened = openOptions(form);
    QVERIFY(reopened && reopened != options);
    QCOMPARE(selectedCorner(*reopened), 4);
    QCOMPARE(ticks(*reopened), QStringLiteral("10001"));
    QTRY_VERIFY(closed.isNull());
    QCOMPARE(form.Form2.data(), reopened);
    QCOMPARE(form.findChildren<Form2*>(), QList<Form2*>{reopened});
}

void OptionsDialogTest::failedSaveKeepsTheDialogAndTheWindow()
{
    MainWindowFixture f;
    Form1& form = f.start();
    form.move(500, 400);
    const MainWindowState windowBefore = stateOf(form);
    Form2* options = openOptions(form);
    QTest::mouseClick(options->Option4, Qt::LeftButton, {}, QPoint(5, 8));
    setTicks(*options, QStringLiteral("01111"));
    options->Text1->setText(QStringLiteral("趣味"));
    const int onTopCallsBefore = f.windows.onTopCalls.size();

    f.store.breakWrites();
    QTest::mouseClick(options->Command1, Qt::LeftButton);
    QCOMPARE(errorsShown(f.prompts, NotSaved), 1);
    QCOMPARE(f.prompts.shown().size(), 1);
    QVERIFY(options->isVisible());
    QCOMPARE(form.Form2.data(), options);
    QCOMPARE(selectedCorner(*options), 4);
    QCOMPARE(ticks(*options), QStringLiteral("01111"));
    QCOMPARE(options->Text1->text(), QStringLiteral("趣味"));
    QCOMPARE(stateOf(form), windowBefore);
    QCOMPARE(f.windows.onTopCalls.size(), onTopCallsBefore);
    f.store.repairWrites();
    QCOMPARE(settingsInFile(f.store), QStringList());

    // Nothing of the failed attempt lingers to be written later; the next OK writes it all.
    QTest::mouseClick(options->Command1, Qt::LeftButton);
    QCOMPARE(settingsInFile(f.store),
             (QStringList{"Always=Off", "Ichi=4", "JOne=1", "Mes=趣味", "Message=1", "NOne=1", "Tsk=1"}));
    QVERIFY(atCorner(form.frameGeometry(), f.windows.screen, 4));
}

void OptionsDialogTest::creditLabelOpensTheWebPage()
{
    MainWindowFixture f;
    Form2* options = openOptions(f.start());
    QLabel* label = options->Label1;
    const auto colour = [label] { return label->palette().color(QPalette::WindowText); };
    QCOMPARE(label->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(label->font().pointSize(), 9);
    QVERIFY(label->font().underline());
    QCOMPARE(colour(), QColor(0, 0, 255));
    const QPoint inside(4, label->height() / 2);

    QTest::mousePress(label, Qt::LeftButton, {}, inside);
    QCOMPARE(colour(), QColor(255, 0, 0));
    QVERIFY(f.opener.opened.isEmpty());
    QTest::mouseRelease(label, Qt::LeftButton, {}, inside);
    QCOMPARE(colour(), QColor(0, 0, 255));
    QCOMPARE(f.opener.opened, QList<QUrl>{QUrl(QStringLiteral(NUVELA_HOMEPAGE_URL))});
    QVERIFY(options->isVisible());

    // Any button turns it red; only a left click inside opens the page, and a double-click opens it once.
    QTest::mousePress(label, Qt::RightButton, {}, inside);
    QCOMPARE(colour(), QColor(255, 0, 0));
    QTest::mouseRelease(label, Qt::RightButton, {}, inside);
    QCOMPARE(colour(), QColor(0, 0, 255));
    QTest::mousePress(label, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-30, -30));
    QCOMPARE(colour(), QColor(0, 0, 255));
    QCOMPARE(f.opener.opened.size(), 1);
    // A double-click as the window system delivers it: press, release, press, double-click, release.
    QTest::mouseClick(label, Qt::LeftButton, {}, inside);
    QTest::mousePress(label, Qt::LeftButton, {}, inside);
    QTest::mouseDClick(label, Qt::LeftButton, {}, inside);
    QCOMPARE(colour(), QColor(255, 0, 0));
    QTest::mouseRelease(label, Qt::LeftButton, {}, inside);
    QCOMPARE(colour(), QColor(0, 0, 255));
    QCOMPARE(f.opener.opened.size(), 2);

    // The result of the opening is not looked at.
    f.opener.succeeds = false;
    QTest::mouseClick(label, Qt::LeftButton, {}, inside);
    QCOMPARE(f.opener.opened.size(), 3);
    QVERIFY(f.prompts.shown().isEmpty());
}

void OptionsDialogTest::closesWithTheMainWindow_data()
{
    QTest::addColumn<bool>("reminderOn");
    QTest::newRow("reminder off") << false;
    QTest::newRow("reminder on, answered Cancel") << true;
}

void OptionsDialogTest::closesWithTheMainWindow()
{
    QFETCH(bool, reminderOn);
    MainWindowFixture f;
    writeSettings(f.store, {QStringLiteral("Message=") + (reminderOn ? "1" : "0")});
    Form1& form = f.start();
    Form2* options = openOptions(form);
    Form3* titles = openTitles(form, *options);
    QVERIFY(titles);
    setTicks(*options, QStringLiteral("01110"));
    titles->Text1->setText(QStringLiteral("変更"));
    const QByteArray before = fileBytes(f.store);

    f.prompts.queueAnswer(platform::Answer::Cancel);
    form.close();
    QVERIFY(options->isHidden());
    QVERIFY(titles->isHidden());
    QTRY_VERIFY(form.Form2.isNull() && form.Form3.isNull());
    QCOMPARE(fileBytes(f.store), before);
    QCOMPARE(f.ended(), !reminderOn);
    QCOMPARE(form.isVisible(), reminderOn);
}

QTEST_MAIN(OptionsDialogTest)
#include "OptionsDialogTest.moc"

#include "Controls.h"
#include "FillSetupDialog.h"
#include "MainWindowFixture.h"
#include "PopupMenus.h"
#include "StoreKeys.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace nuvela;
using namespace nuvela::test;

class FillSetupDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensFromBothProfileCopyMenus_data();
    void opensFromBothProfileCopyMenus();
    void builtInOnesShowWhatGoesIn();
    void makeOneOfOnesOwn();
    void brokenOneIsShownAndMendedByItsLine();
    void namesThatCannotBeUsedAreRefused();
    void shownCommandReachesTheFillOfItsName_data();
    void shownCommandReachesTheFillOfItsName();

private:
    FillSetupDialog* open();
    QListWidget* list() { return designed<QListWidget>(*dialog_, "sequenceList"); }
    QTableWidget* steps() { return designed<QTableWidget>(*dialog_, "stepTable"); }
    QStringList column(int column);
    void ok();

    std::unique_ptr<MainWindowFixture> f_;
    QPointer<FillSetupDialog> dialog_;
};

void FillSetupDialogTest::init()
{
    f_ = std::make_unique<MainWindowFixture>();
    f_->store.writeFile(keys::profileSection(0), QStringLiteral("Namae"), QStringLiteral("山田"));
    f_->store.writeFile(keys::profileSection(0), QStringLiteral("Furigana"), QStringLiteral("やまだ"));
    f_->store.writeFile(keys::profileSection(0), QStringLiteral("JTel"), QStringLiteral("0312345678"));
    f_->store.writeFile(keys::profileSection(0), QStringLiteral("JYubin"), QStringLiteral("100-0001"));
    f_->start();
    f_->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f_->form.get()));
}

void FillSetupDialogTest::cleanup()
{
    delete dialog_;
    f_.reset();
}

FillSetupDialog* FillSetupDialogTest::open()
{
    f_->form->openFillSetup();
    dialog_ = f_->form->findChild<FillSetupDialog*>();
    return dialog_;
}

QStringList FillSetupDialogTest::column(int column)
{
    QStringList texts;
    for (int row = 0; row < steps()->rowCount(); ++row) {
        if (auto* choice = qobject_cast<QComboBox*>(steps()->cellWidget(row, column)))
            texts.append(choice->currentText());
        else
            texts.append(steps()->item(row, column)->text());
    }
    return texts;
}

void FillSetupDialogTest::ok()
{
    QTest::mouseClick(designed<QDialogButtonBox>(*dialog_, "buttons")->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
}

void FillSetupDialogTest::opensFromBothProfileCopyMenus_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("home") << QStringLiteral("Command24");
    QTest::newRow("work") << QStringLiteral("Command25");
}

void FillSetupDialogTest::opensFromBothProfileCopyMenus()
{
    QFETCH(QString, button);
    QPushButton* copy = designed<QPushButton>(*f_->form, button);
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), copy->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(copy, &request);
    QTRY_VERIFY(openMenu());
    QMenu* menu = openMenu();
    const QList<QAction*> items = menu->actions();
    QVERIFY(items[items.size() - 2]->isSeparator());
    QCOMPARE(items.last()->text(), QStringLiteral("一括入力の手順(&F)…"));
    items.last()->trigger();
    menu->close();
    QTRY_VERIFY(f_->form->findChild<FillSetupDialog*>());
    dialog_ = f_->form->findChild<FillSetupDialog*>();
    QCOMPARE(dialog_->windowTitle(), QStringLiteral("一括入力の手順"));
    QTRY_VERIFY(dialog_->isVisible());
    // Asked again, the same one comes forward.
    f_->form->openFillSetup();
    QCOMPARE(f_->form->findChildren<FillSetupDialog*>().size(), 1);
}

void FillSetupDialogTest::builtInOnesShowWhatGoesIn()
{
    open();
    QCOMPARE(list()->count(), 2);
    QCOMPARE(list()->item(0)->text(), QStringLiteral("自宅 (home)"));
    QCOMPARE(list()->item(1)->text(), QStringLiteral("勤め先 (work)"));
    QCOMPARE(column(0), (QStringList{"姓", "名", "フリガナ(姓)", "フリガナ(名)", "自宅の郵便番号", "自宅の住所前半",
                                     "自宅の住所後半", "自宅の電話番号", "自宅用 E-mail"}));
    QCOMPARE(column(4).last(), QStringLiteral("なし"));
    // The boxes as they are now, unsaved edits included; an empty field says it puts nothing in.
    textBox(*f_->form, "Text1")->setText(QStringLiteral("山本"));
    list()->setCurrentRow(1);
    list()->setCurrentRow(0);
    const QStringList texts = column(5);
    QCOMPARE(texts[0], QStringLiteral("山本"));
    QCOMPARE(texts[2], QStringLiteral("ヤマダ"));
    QVERIFY2(texts[1].contains(QStringLiteral("空欄")), qPrintable(texts[1]));
    QVERIFY(designed<QLineEdit>(*dialog_, "nameBox")->isReadOnly());
    QVERIFY(!designed<QPushButton>(*dialog_, "deleteButton")->isEnabled());
    QVERIFY(!designed<QPushButton>(*dialog_, "addStepButton")->isEnabled());
}

void FillSetupDialogTest::makeOneOfOnesOwn()
{
    open();
    QTest::mouseClick(designed<QPushButton>(*dialog_, "newButton"), Qt::LeftButton);
    QCOMPARE(list()->count(), 3);
    auto* name = designed<QLineEdit>(*dialog_, "nameBox");
    name->selectAll();
    name->insert(QStringLiteral("銀行の申込"));
    QCOMPARE(list()->item(2)->text(), QStringLiteral("銀行の申込"));

    // A telephone cut in three parts: the part's choice, the conversion's and the key's.
    auto* line = designed<QLineEdit>(*dialog_, "lineBox");
    line->selectAll();
    line->insert(QStringLiteral("Namae Tab JTel"));
    QCOMPARE(steps()->rowCount(), 2);
    auto* part = qobject_cast<QComboBox*>(steps()->cellWidget(1, 1));
    QVERIFY(part->isEnabled());
    part->setCurrentIndex(part->findText(QStringLiteral("1つ目 (市外局番)")));
    emit part->activated(part->currentIndex());
    QVERIFY2(column(5)[1].contains(QStringLiteral("ハイフン")), qPrintable(column(5)[1]));
    auto* key = qobject_cast<QComboBox*>(steps()->cellWidget(1, 4));
    key->setCurrentIndex(key->findText(QStringLiteral("Enter")));
    emit key->activated(key->currentIndex());
    QCOMPARE(line->text(), QStringLiteral("Namae Tab JTel:part1 Enter"));

    steps()->selectRow(0);
    QTest::mouseClick(designed<QPushButton>(*dialog_, "stepDownButton"), Qt::LeftButton);
    QCOMPARE(line->text(), QStringLiteral("JTel:part1 Enter Namae Tab"));
    ok();
    QVERIFY(dialog_.isNull() || dialog_->isHidden());
    QCOMPARE(f_->store.fileValue(keys::fillSection(0), keys::FillName), QStringLiteral("銀行の申込"));
    QCOMPARE(f_->store.fileValue(keys::fillSection(0), keys::FillSteps), QStringLiteral("JTel:part1 Enter Namae Tab"));
}

void FillSetupDialogTest::brokenOneIsShownAndMendedByItsLine()
{
    f_->store.writeFile(keys::fillSection(0), keys::FillName, QStringLiteral("手書き"));
    f_->store.writeFile(keys::fillSection(0), keys::FillSteps, QStringLiteral("Namae Tab Nmae2"));
    f_->store.writeFile(keys::fillSection(1), keys::FillName, QStringLiteral("残す"));
    f_->store.writeFile(keys::fillSection(1), keys::FillSteps, QStringLiteral("KMail"));
    open();
    QCOMPARE(list()->item(2)->text(), QStringLiteral("手書き（壊れています）"));
    list()->setCurrentRow(2);
    QVERIFY2(designed<QLabel>(*dialog_, "problemLine")->text().contains(QStringLiteral("Nmae2")),
             qPrintable(designed<QLabel>(*dialog_, "problemLine")->text()));
    auto* line = designed<QLineEdit>(*dialog_, "lineBox");
    QCOMPARE(line->text(), QStringLiteral("Namae Tab Nmae2"));
    line->selectAll();
    line->insert(QStringLiteral("Namae Tab Namae2"));
    QCOMPARE(list()->item(2)->text(), QStringLiteral("手書き"));
    QVERIFY(designed<QLabel>(*dialog_, "problemLine")->text().isEmpty());

    // Deleted, the one after it moves up in the store.
    list()->setCurrentRow(2);
    QTest::mouseClick(designed<QPushButton>(*dialog_, "deleteButton"), Qt::LeftButton);
    ok();
    QCOMPARE(f_->store.fileValue(keys::fillSection(0), keys::FillName), QStringLiteral("残す"));
    QCOMPARE(f_->store.fileValue(keys::fillSection(1), keys::FillName), QString());
}

void FillSetupDialogTest::namesThatCannotBeUsedAreRefused()
{
    open();
    QTest::mouseClick(designed<QPushButton>(*dialog_, "newButton"), Qt::LeftButton);
    auto* name = designed<QLineEdit>(*dialog_, "nameBox");
    name->selectAll();
    name->insert(QStringLiteral("home"));
    QVERIFY(list()->item(2)->text().contains(QStringLiteral("壊れています")));
    ok();
    QVERIFY(dialog_->isVisible());
    QCOMPARE(f_->prompts.shown().size(), 1);
    QVERIFY2(f_->prompts.shown().first().text.contains(QStringLiteral("組み込み")),
             qPrintable(f_->prompts.shown().first().text));
    QVERIFY(!f_->store.fileContains(keys::fillSection(0), keys::FillName));
}

void FillSetupDialogTest::shownCommandReachesTheFillOfItsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a quote") << QStringLiteral("it's");
    QTest::newRow("quotes only") << QStringLiteral("''");
    QTest::newRow("what a shell would expand") << QStringLiteral("会員 'a' \"$HOME\" `x` \\ ;");
}

// The person copies the command into the desktop's key settings, whose shell runs it: the program
// gets the name as it is. Run here on a store whose fill of that name is broken, which the program
// says naming it, before it looks for a running copy or a display.
void FillSetupDialogTest::shownCommandReachesTheFillOfItsName()
{
    QFETCH(QString, name);
    f_->store.writeFile(keys::fillSection(0), keys::FillName, name);
    f_->store.writeFile(keys::fillSection(0), keys::FillSteps, QStringLiteral("Namae Tab Namae2"));
    open();
    list()->setCurrentRow(2);
    const QString shown = designed<QLabel>(*dialog_, "commandLine")->text();
    const QString prefix = QStringLiteral("実行: ");
    QVERIFY2(shown.startsWith(prefix), qPrintable(shown));

    TemporaryStore run;
    run.writeFile(keys::fillSection(0), keys::FillName, name);
    run.writeFile(keys::fillSection(0), keys::FillSteps, QStringLiteral("Nmae"));
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(NUVELA_PROGRAM_FILE)).absolutePath() +
                                                   u':' + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), run.directory());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(display));
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), shown.mid(prefix.size())});
    QVERIFY(shell.waitForFinished(30000));
    const QString said = QString::fromUtf8(shell.readAllStandardError());
    QCOMPARE(shell.exitCode(), 1);
    QVERIFY2(said.contains(QStringLiteral("手順「%1」は壊れている").arg(name)), qPrintable(said));
}

QTEST_MAIN(FillSetupDialogTest)
#include "FillSetupDialogTest.moc"

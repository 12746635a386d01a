/*
 * Types postal codes into the wizard and checks that the address box beside them is filled, left
 * alone when the person wrote in it, undoable and saved at the end. Each test builds its own
 * Wizard on a temporary store and calls next() until the needed page is reached. Text6 fills Text7
 * on the home page, Text14 fills Text15 on the work page.
 */
#include "StoreKeys.h"
#include "TemporaryStore.h"
#include "WizardTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// One key event per character, so the box sees the code grow as it would from a keyboard.
void type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

struct Wizard {
    // Must stay declared before the window: members are built in order, and the window is built on
    // this store.
    nuvela::test::TemporaryStore store;
    nuvela::test::ShownWizard shown{store.store()};
    QLineEdit* box(const char* name) { return nuvela::test::textBox(shown.form, name); }
    void next() { shown.next(); }
};

} // namespace

class WizardAddressFillTest : public QObject {
    Q_OBJECT

private slots:
    void homeAndWorkCodesFillTheirAddresses();
    void anAddressThePersonWroteStays();
    void undoTakesTheFillBack();
    void theFillIsSavedWithTheProfile();
};

void WizardAddressFillTest::homeAndWorkCodesFillTheirAddresses()
{
    Wizard wizard;
    wizard.next();
    type(wizard.box("Text6"), u"100-0001"_s);
    QCOMPARE(wizard.box("Text7")->text(), u"東京都千代田区千代田"_s);
    wizard.next();
    // A code typed without its hyphen is matched too.
    type(wizard.box("Text14"), u"0040000"_s);
    QCOMPARE(wizard.box("Text15")->text(), u"北海道"_s);
    // Each code fills its own group's address only.
    QCOMPARE(wizard.box("Text7")->text(), u"東京都千代田区千代田"_s);
}

void WizardAddressFillTest::anAddressThePersonWroteStays()
{
    Wizard wizard;
    wizard.next();
    type(wizard.box("Text7"), u"Kasumigaseki"_s);
    type(wizard.box("Text6"), u"100-0001"_s);
    QCOMPARE(wizard.box("Text7")->text(), u"Kasumigaseki"_s);
}

void WizardAddressFillTest::undoTakesTheFillBack()
{
    Wizard wizard;
    wizard.next();
    wizard.next();
    type(wizard.box("Text14"), u"100-0001"_s);
    // Dropping the last digit and typing 2 turns 100-0001 into 100-0002, so a second fill replaces
    // the first.
    QTest::keyClick(wizard.box("Text14"), Qt::Key_Backspace);
    type(wizard.box("Text14"), u"2"_s);
    QCOMPARE(wizard.box("Text15")->text(), u"東京都千代田区皇居外苑"_s);
    wizard.box("Text15")->setFocus();
    QTest::keyClick(wizard.box("Text15"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(wizard.box("Text15")->text(), u"東京都千代田区千代田"_s);
    // The second undo goes back past the first fill, to the empty box.
    QTest::keyClick(wizard.box("Text15"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(wizard.box("Text15")->text(), QString());
}

void WizardAddressFillTest::theFillIsSavedWithTheProfile()
{
    Wizard wizard;
    wizard.next();
    type(wizard.box("Text6"), u"100-0001"_s);
    wizard.next();
    wizard.next();
    wizard.shown.click(nuvela::test::option(wizard.shown.form, "Option2"));
    wizard.next();
    // Option2 goes with profile section 1, as the numbers start at 0.
    QCOMPARE(wizard.store.fileValue(nuvela::keys::profileSection(1), u"JJusho1"_s), u"東京都千代田区千代田"_s);
}

QTEST_MAIN(WizardAddressFillTest)
#include "WizardAddressFillTest.moc"

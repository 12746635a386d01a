// The shown profile saved by another program (the wizard) while the window shows it: what the
// window's handlers then show, copy and save.
#include "Controls.h"
#include "FieldCopier.h"
#include "FieldMenu.h"
#include "MainWindowFixture.h"
#include "SaveLockHolder.h"
#include "StoreKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace nuvela;
using nuvela::platform::Answer;
using nuvela::platform::MessageButtons;
using namespace nuvela::test;

namespace {

const QString OverwriteQuestion = QStringLiteral("このユーザーのデータは別のプログラムで変更されています。このまま保存しますか?");
const QString Namae = QStringLiteral("Namae");
const QString Furigana = QStringLiteral("Furigana");

enum class Save { Button, ClosingReminder };

// The person's way of saving, answering the reminder's question with No (not saved yet).
void save(MainWindowFixture& f, Save how)
{
    if (how == Save::Button) {
        QTest::mouseClick(button(*f.form, "Command8"), Qt::LeftButton);
        return;
    }
    f.prompts.queueAnswer(Answer::No);
    f.form->close();
}

// Another program's save of profile 0, as the wizard makes it: the file replaced whole.
void otherProgramSaves(MainWindowFixture& f, const QString& key, const QString& value)
{
    Store other(f.store.path());
    other.write(keys::profileSection(0), key, value);
    QVERIFY(other.flush());
}

QStringList boxesShown(const FakePrompts& prompts)
{
    QStringList texts;
    for (const auto& shown : prompts.shown())
        texts << shown.text;
    return texts;
}

} // namespace

Q_DECLARE_METATYPE(Save)

class AnotherProgramsSaveTest : public QObject {
    Q_OBJECT

private slots:
    void saveKeepsWhatTheOtherProgramSaved_data();
    void saveKeepsWhatTheOtherProgramSaved();
    void saveKeepsWhatTheOtherProgramSavedWhileItWaited_data();
    void saveKeepsWhatTheOtherProgramSavedWhileItWaited();
    void copiesTakeWhatTheOtherProgramSaved();
    void theWindowShowsItWhenItIsNextUsed();
};

void AnotherProgramsSaveTest::saveKeepsWhatTheOtherProgramSaved_data()
{
    QTest::addColumn<Save>("how");
    QTest::addColumn<QString>("editedKey");  // the field edited here, none when empty
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QList<Answer>>("answers"); // to the question about overwriting
    QTest::addColumn<QString>("savedNamae");
    QTest::addColumn<QString>("savedFurigana");
    QTest::addColumn<QString>("shownNamae");

    for (const auto& [how, name] : {std::pair{Save::Button, "データの保存"}, std::pair{Save::ClosingReminder, "closing, No"}}) {
        const QString prefix = QString::fromUtf8(name) + QStringLiteral(": ");
        QTest::newRow(qPrintable(prefix + u"nothing edited"_qs))
            << how << QString() << QString() << QList<Answer>{} << u"田中"_qs << u"ヤマダ"_qs << u"田中"_qs;
        QTest::newRow(qPrintable(prefix + u"another field edited"_qs))
            << how << Furigana << u"タナカ"_qs << QList<Answer>{} << u"田中"_qs << u"タナカ"_qs << u"田中"_qs;
        QTest::newRow(qPrintable(prefix + u"the same field edited to the same text"_qs))
            << how << Namae << u"田中"_qs << QList<Answer>{} << u"田中"_qs << u"ヤマダ"_qs << u"田中"_qs;
    }
    QTest::newRow("the same field edited, overwrite: はい")
        << Save::Button << Namae << u"鈴木"_qs << QList<Answer>{Answer::Yes} << u"鈴木"_qs << u"ヤマダ"_qs << u"鈴木"_qs;
    QTest::newRow("the same field edited, overwrite: いいえ")
        << Save::Button << Namae << u"鈴木"_qs << QList<Answer>{Answer::No} << u"田中"_qs << u"ヤマダ"_qs << u"鈴木"_qs;
}

void AnotherProgramsSaveTest::saveKeepsWhatTheOtherProgramSaved()
{
    QFETCH(Save, how);
    QFETCH(QString, editedKey);
    QFETCH(QString, edit);
    QFETCH(QList<Answer>, answers);
    QFETCH(QString, savedNamae);
    QFETCH(QString, savedFurigana);
    QFETCH(QString, shownNamae);

    MainWindowFixture f;
    f.store.writeFile(keys::profileSection(0), Namae, QStringLiteral("山田"));
    f.store.writeFile(keys::profileSection(0), Furigana, QStringLiteral("ヤマダ"));
    MainWindow& form = f.start();
    if (!editedKey.isEmpty())
        textBox(form, editedKey == Namae ? "Text1" : "Text2")->setText(edit);
    otherProgramSaves(f, Namae, QStringLiteral("田中"));
    for (Answer answer : answers)
        f.prompts.queueAnswer(answer);

    save(f, how);

    QCOMPARE(f.store.fileValue(keys::profileSection(0), Namae), savedNamae);
    QCOMPARE(f.store.fileValue(keys::profileSection(0), Furigana), savedFurigana);
    QCOMPARE(textBox(form, "Text1")->text(), shownNamae);
    const QStringList asked = boxesShown(f.prompts);
    QCOMPARE(asked.count(OverwriteQuestion), answers.size());
    if (!answers.isEmpty()) {
        QCOMPARE(f.prompts.shown().last().buttons, MessageButtons::YesNo);
        QCOMPARE(f.prompts.shown().last().defaultButton, Answer::No);
    }
}

void AnotherProgramsSaveTest::saveKeepsWhatTheOtherProgramSavedWhileItWaited_data()
{
    QTest::addColumn<QString>("editedKey");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QList<Answer>>("answers"); // to the question about overwriting
    QTest::addColumn<QString>("savedNamae");
    QTest::addColumn<QString>("savedFurigana");
    QTest::addColumn<QString>("shownNamae");
    QTest::addColumn<bool>("lookedAtMeanwhile"); // a handler checks the store during the wait

    for (const bool looked : {false, true}) {
        const QString suffix = looked ? u", the tray's menu opened meanwhile"_qs : QString();
        QTest::newRow(qPrintable(u"another field edited"_qs + suffix))
            << Furigana << u"タナカ"_qs << QList<Answer>{} << u"田中"_qs << u"タナカ"_qs << u"田中"_qs << looked;
        QTest::newRow(qPrintable(u"the same field edited, overwrite: はい"_qs + suffix))
            << Namae << u"鈴木"_qs << QList<Answer>{Answer::Yes} << u"鈴木"_qs << u"ヤマダ"_qs << u"鈴木"_qs << looked;
        QTest::newRow(qPrintable(u"the same field edited, overwrite: いいえ"_qs + suffix))
            << Namae << u"鈴木"_qs << QList<Answer>{Answer::No} << u"田中"_qs << u"ヤマダ"_qs << u"鈴木"_qs << looked;
    }
}

// The other program is in the middle of its save when this one starts: this one waits for the lock,
// and the other's text is there once it has it.
void AnotherProgramsSaveTest::saveKeepsWhatTheOtherProgramSavedWhileItWaited()
{
    QFETCH(QString, editedKey);
    QFETCH(QString, edit);
    QFETCH(QList<Answer>, answers);
    QFETCH(QString, savedNamae);
    QFETCH(QString, savedFurigana);
    QFETCH(QString, shownNamae);
    QFETCH(bool, lookedAtMeanwhile);
    if (!SaveLockHolder::available())
        QSKIP("needs flock (util-linux)");

    MainWindowFixture f;
    f.store.writeFile(keys::profileSection(0), Namae, QStringLiteral("山田"));
    f.store.writeFile(keys::profileSection(0), Furigana, QStringLiteral("ヤマダ"));
    MainWindow& form = f.start();
    textBox(form, editedKey == Namae ? "Text1" : "Text2")->setText(edit);
    SaveLockHolder other(f.store.path() + QStringLiteral(".lock"));
    QVERIFY(other.holds());
    for (Answer answer : answers)
        f.prompts.queueAnswer(answer);
    // Run by the wait's event loop: the other program's save replaces the file and lets go of the lock.
    bool savedDuringTheWait = false;
    QTimer::singleShot(0, &form, [&] {
        savedDuringTheWait = f.store.store().hasWrites();
        f.store.writeFile(keys::profileSection(0), Namae, QStringLiteral("田中"));
        if (lookedAtMeanwhile)
            form.fieldMenu().prepare();
        other.end();
    });

    QTest::mouseClick(button(form, "Command8"), Qt::LeftButton);

    QVERIFY(savedDuringTheWait);
    QCOMPARE(f.store.fileValue(keys::profileSection(0), Namae), savedNamae);
    QCOMPARE(f.store.fileValue(keys::profileSection(0), Furigana), savedFurigana);
    QCOMPARE(textBox(form, "Text1")->text(), shownNamae);
    QCOMPARE(boxesShown(f.prompts), QStringList(answers.size(), OverwriteQuestion));
}

void AnotherProgramsSaveTest::copiesTakeWhatTheOtherProgramSaved()
{
    MainWindowFixture f;
    f.store.writeFile(keys::profileSection(0), Namae, QStringLiteral("山田"));
    f.store.writeFile(keys::profileSection(0), Furigana, QStringLiteral("ヤマダ"));
    MainWindow& form = f.start();
    textBox(form, "Text2")->setText(QStringLiteral("タナカ"));
    otherProgramSaves(f, Namae, QStringLiteral("田中"));

    // The Clip button, and the copy a command asks of the running copy.
    QTest::mouseClick(button(form, "Command1"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("田中"));
    otherProgramSaves(f, Namae, QStringLiteral("佐藤"));
    form.copier().copyField(ProfileField::Namae);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("佐藤"));
    // The edit here stays what the window shows and copies.
    form.copier().copyField(ProfileField::Furigana);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("タナカ"));
    QVERIFY(f.prompts.shown().isEmpty());
}

void AnotherProgramsSaveTest::theWindowShowsItWhenItIsNextUsed()
{
    MainWindowFixture f;
    f.store.writeFile(keys::profileSection(0), Namae, QStringLiteral("山田"));
    MainWindow& form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    otherProgramSaves(f, Namae, QStringLiteral("田中"));
    // Any handler's store check: here the field menu prepared for the tray.
    form.fieldMenu().prepare();
    QCOMPARE(textBox(form, "Text1")->text(), QStringLiteral("田中"));
}

QTEST_MAIN(AnotherProgramsSaveTest)
#include "AnotherProgramsSaveTest.moc"

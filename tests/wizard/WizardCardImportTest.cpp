#include "TemporaryStore.h"
#include "WizardTestSupport.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Wizard {
    nuvela::test::TemporaryStore store;
    nuvela::test::ShownWizard shown{store.store()};
    QLineEdit* box(const char* name) { return nuvela::test::textBox(shown.form, name); }
};

class CardFiles {
public:
    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = folder_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(text).replace("\n", "\r\n")) < 0)
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private:
    QTemporaryDir folder_;
};

const QByteArray TwoCards = R"(BEGIN:VCARD
VERSION:3.0
FN:佐藤 一郎
N:佐藤;一郎;;;
END:VCARD
BEGIN:VCARD
VERSION:4.0
FN:田中 美咲
N;SORT-AS="タナカ,ミサキ":田中;美咲;;;
ADR;TYPE=home:;;1-1;;;100-0001;
ORG:株式会社サンプル
END:VCARD
)";

void drop(QWidget* target, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    QVERIFY(dropped.isAccepted());
}

} // namespace

class WizardCardImportTest : public QObject {
    Q_OBJECT

private slots:
    void theChosenCardFillsTheBoxes()
    {
        CardFiles files;
        Wizard wizard;
        wizard.shown.prompts.queueChoice(1);
        wizard.shown.form.importCard(files.write(u"contacts.vcf"_s, TwoCards));
        QCOMPARE(wizard.shown.prompts.shown().size(), 1);
        QVERIFY(wizard.shown.prompts.shown().first().text.contains(u"1. 佐藤 一郎\n2. 田中 美咲"_s));
        QCOMPARE(wizard.shown.form.page(), 2);
        QCOMPARE(wizard.box("Text1")->text(), u"田中"_s);
        QCOMPARE(wizard.box("Text3")->text(), u"タナカ"_s);
        QCOMPARE(wizard.box("Text13")->text(), u"株式会社サンプル"_s);
        QCOMPARE(wizard.box("Text6")->text(), u"100-0001"_s);
        QCOMPARE(wizard.box("Text8")->text(), u"1-1"_s);
        // Only the last page's save writes the store.
        QVERIFY(!QFile::exists(wizard.store.path()));
    }

    void cancellingThePickLeavesTheBoxes()
    {
        CardFiles files;
        Wizard wizard;
        wizard.box("Text1")->setText(u"入力済み"_s);
        wizard.shown.form.importCard(files.write(u"contacts.vcf"_s, TwoCards));
        QCOMPARE(wizard.box("Text1")->text(), u"入力済み"_s);
        QCOMPARE(wizard.shown.form.page(), 1);
    }

    void whatCouldNotBeReadIsSaid()
    {
        CardFiles files;
        Wizard wizard;
        wizard.shown.form.importCard(
            files.write(u"broken.vcf"_s, "BEGIN:VCARD\nN:木村;拓\nnot a line\nTEL;CHARSET=X-NONE:1\n"));
        QCOMPARE(wizard.box("Text1")->text(), u"木村"_s);
        QCOMPARE(wizard.shown.prompts.shown().size(), 1);
        const QString said = wizard.shown.prompts.shown().first().text;
        for (const QString& problem : {u"途中で終わって"_s, u"読めない行が 1 行"_s, u"X-NONE"_s})
            QVERIFY2(said.contains(problem), qPrintable(said));

        wizard.shown.prompts.clear();
        wizard.shown.form.importCard(files.write(u"empty.vcf"_s, "no card here\n"));
        QCOMPARE(wizard.shown.prompts.shown().size(), 1);
        QVERIFY(wizard.shown.prompts.shown().first().text.contains(u"見つかりませんでした"_s));
        wizard.shown.prompts.clear();
        wizard.shown.form.importCard(files.write(u"gone.vcf"_s, "") + u"-missing"_s);
        QVERIFY(wizard.shown.prompts.shown().first().text.contains(u"開けませんでした"_s));
    }

    void aCardDroppedOnABoxIsImported()
    {
        CardFiles files;
        Wizard wizard;
        wizard.shown.prompts.queueChoice(0);
        QLineEdit* surname = wizard.box("Text1");
        wizard.shown.next();
        drop(surname, files.write(u"contacts.vcf"_s, TwoCards));
        // Nothing asked inside the drop, which the program the card came from waits on.
        QVERIFY(wizard.shown.prompts.shown().isEmpty());
        // The card's text, not the file's address that a box takes from a drop.
        QTRY_COMPARE(surname->text(), u"佐藤"_s);
        QCOMPARE(wizard.box("Text2")->text(), u"一郎"_s);
    }
};

QTEST_MAIN(WizardCardImportTest)
#include "WizardCardImportTest.moc"

#include "main/copy/WebAddress.h"
#include "store/StoreKeys.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace nuvela;
using nuvela::platform::Answer;
using nuvela::test::MainWindowFixture;

namespace {

QString clipboard()
{
    return QGuiApplication::clipboard()->text();
}

void moveOver(QWidget* widget)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void moveOverSurface(Form1& form, QPoint at)
{
    QVERIFY(!form.childAt(at));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), form.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&form, &move);
}

} // namespace

class CopyingTest : public QObject {
    Q_OBJECT

private slots:
    void combinedButtonsFollowTheirOption_data();
    void combinedButtonsFollowTheirOption();
    void atOnceLayoutsAtStartAndBack();
    void profileTexts_data();
    void profileTexts();
    void numericBoxesTakeDigitsAndHyphen();
    void hintLineFollowsThePointer();
    void webAddresses_data();
    void webAddresses();
    void homepageOpensOnlyAfterConfirmation();
    void sizeToggleKeepsTheCorner_data();
    void sizeToggleKeepsTheCorner();
    void storedSizeOtherThanBigStartsSmall();
};

void CopyingTest::combinedButtonsFollowTheirOption_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    const QString unchanged = QStringLiteral("(unchanged)");
    struct Row {
        const char* button;
        const char* item;
        QString option;
        QString single;
        QString joined;
    };
    const Row rows[] = {
        {"Command21", "namae", keys::NOne, QStringLiteral("太郎"), QStringLiteral("山田太郎")},
        {"Command22", "furiganan", keys::NOne, QStringLiteral("タロウ"), QStringLiteral("ヤマダタロウ")},
        {"Command5", "jjuzen", keys::JOne, QStringLiteral("東京都千代田区"), QStringLiteral("東京都千代田区1-1")},
        {"Command12", "tjuzen", keys::JOne, QStringLiteral("大阪市北区"), QStringLiteral("大阪市北区2-2 ")},
    };
    for (const Row& row : rows) {
        QTest::addRow("%s off", row.button) << row.button << row.item << row.option << "0" << row.single;
        QTest::addRow("%s on", row.button) << row.button << row.item << row.option << "1" << row.joined;
        QTest::addRow("%s never written", row.button)
            << row.button << row.item << row.option << QString() << row.single;
        QTest::addRow("%s two", row.button) << row.button << row.item << row.option << "2" << unchanged;
        QTest::addRow("%s no number", row.button) << row.button << row.item << row.option << "x" << row.single;
    }
}

void CopyingTest::combinedButtonsFollowTheirOption()
{
    QFETCH(QString, button);
    QFETCH(QString, item);
    QFETCH(QString, option);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    MainWindowFixture f;
    Form1& form = f.start();
    form.Text1->setText(QStringLiteral("山田"));
    form.Text17->setText(QStringLiteral("太郎"));
    form.Text2->setText(QStringLiteral("ヤマダ"));
    form.Text18->setText(QStringLiteral("タロウ"));
    form.Text5->setText(QStringLiteral("東京都千代田区"));
    form.Text6->setText(QStringLiteral("1-1"));
    form.Text10->setText(QStringLiteral("大阪市北区"));
    form.Text11->setText(QStringLiteral("2-2 "));
    // The option is read on every click, not at start.
    if (!value.isNull())
        f.store.writeFile(keys::Setting, option, value);

    for (const bool fromMenu : {false, true}) {
        QGuiApplication::clipboard()->setText(QStringLiteral("(unchanged)"));
        if (fromMenu)
            form.findChild<QAction*>(item)->trigger();
        else
            QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(clipboard(), expected);
    }
}

void CopyingTest::atOnceLayoutsAtStartAndBack()
{
    MainWindowFixture f;
    f.store.writeFile(keys::Setting, keys::NOne, QStringLiteral("1"));
    f.store.writeFile(keys::Setting, keys::JOne, QStringLiteral("1"));
    Form1& form = f.start();
    QVERIFY(form.Command1->isHidden());
    QVERIFY(form.Command2->isHidden());
    QCOMPARE(form.Text17->x(), 88);
    QCOMPARE(form.Text18->x(), 88);
    QVERIFY(form.Command6->isHidden());
    QVERIFY(form.Command13->isHidden());
    QCOMPARE(form.Command5->height(), 41);
    QCOMPARE(form.Command12->height(), 41);
    QCOMPARE(form.Command21->x(), 224);

    form.ApplyNameAtOnceLayout(false);
    form.ApplyAddressAtOnceLayout(false);
    QVERIFY(!form.Command1->isHidden());
    QCOMPARE(form.Text17->x(), 136);
    QVERIFY(!form.Command6->isHidden());
    QCOMPARE(form.Command5->height(), 17);
}

void CopyingTest::profileTexts_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("work");
    // Text1, Text17, Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text11, Text12
    QTest::newRow("filled") << QStringList{"山田",       "太郎",         "100-0001",    "東京都千代田区",
                                           "1-1",        "03-1234-5678", "株式会社例",  "530-0001",
                                           "大阪市北区", "梅田1",        "06-1111-2222"}
                            << QStringLiteral("山田太郎\r\n〒100-0001\r\n住所:東京都千代田区1-1\r\nTEL:03-1234-5678")
                            << QStringLiteral(
                                   "山田太郎\r\n株式会社例\r\n〒530-0001\r\n住所:大阪市北区梅田1\r\nTEL:06-1111-2222");
    QTest::newRow("empty") << QStringList(11) << QStringLiteral("\r\n〒\r\n住所:\r\nTEL:")
                           << QStringLiteral("\r\n\r\n〒\r\n住所:\r\nTEL:");
    QTest::newRow("spaces kept") << QStringList{" 山田", "太郎 ", "", "", "", " ", "", "", "", "", ""}
                                 << QStringLiteral(" 山田太郎 \r\n〒\r\n住所:\r\nTEL: ")
                                 << QStringLiteral(" 山田太郎 \r\n\r\n〒\r\n住所:\r\nTEL:");
}

void CopyingTest::profileTexts()
{
    QFETCH(QStringList, values);
    QFETCH(QString, home);
    QFETCH(QString, work);
    MainWindowFixture f;
    f.store.writeFile(keys::Setting, keys::NOne, QStringLiteral("1"));
    f.store.writeFile(keys::Setting, keys::JOne, QStringLiteral("1"));
    Form1& form = f.start();
    QLineEdit* boxes[] = {form.Text1, form.Text17, form.Text4,  form.Text5,  form.Text6, form.Text7,
                          form.Text8, form.Text9,  form.Text10, form.Text11, form.Text12};
    for (int i = 0; i < 11; ++i)
        boxes[i]->setText(values[i]);
    // Fields that belong to neither text.
    form.Text2->setText(QStringLiteral("ヤマダ"));
    form.Text13->setText(QStringLiteral("w@example.jp"));

    QTest::mouseClick(form.Command24, Qt::LeftButton);
    QCOMPARE(clipboard(), home);
    QGuiApplication::clipboard()->clear();
    form.jpc->trigger();
    QCOMPARE(clipboard(), home);
    QTest::mouseClick(form.Command25, Qt::LeftButton);
    QCOMPARE(clipboard(), work);
    QGuiApplication::clipboard()->clear();
    form.tpc->trigger();
    QCOMPARE(clipboard(), work);
}

void CopyingTest::numericBoxesTakeDigitsAndHyphen()
{
    MainWindowFixture f;
    Form1& form = f.start();
    const auto type = [](QLineEdit* box, const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, c, Qt::NoModifier);
    };
    for (QLineEdit* box : {form.Text4, form.Text7, form.Text19, form.Text9, form.Text12}) {
        type(box, QStringLiteral("(03) 1234-5a"));
        QCOMPARE(box->text(), QStringLiteral("031234-5"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("031234-"));
    }
    // Only those five: the other boxes take any text, and loaded text is never filtered.
    type(form.Text3, QStringLiteral("(a) b"));
    QCOMPARE(form.Text3->text(), QStringLiteral("(a) b"));
    f.store.writeFile(keys::profileSection(1), QStringLiteral("JTel"), QStringLiteral("TEL (03)"));
    form.Combo1->setCurrentIndex(1);
    QCOMPARE(form.Text7->text(), QStringLiteral("TEL (03)"));
}

void CopyingTest::hintLineFollowsThePointer()
{
    MainWindowFixture f;
    Form1& form = f.start();
    moveOver(form.Text4);
    QCOMPARE(form.Label1->text(), QStringLiteral("自宅の郵便番号"));
    QVERIFY(form.Label1->width() > 15);
    // Over its Clip button the hint stays; over the bare surface it clears.
    moveOver(form.Command4);
    QCOMPARE(form.Label1->text(), QStringLiteral("自宅の郵便番号"));
    moveOver(form.Label2);
    QCOMPARE(form.Label1->text(), QStringLiteral("自宅の郵便番号"));
    moveOverSurface(form, QPoint(2, 300));
    QCOMPARE(form.Label1->text(), QString());

    moveOver(form.Text19);
    QCOMPARE(form.Label1->text(), QStringLiteral("携帯電話・PHSの番号"));
    moveOver(form.Command24);
    QCOMPARE(form.Label1->text(), QStringLiteral("氏名、郵便番号、住所、電話番号のコピー"));
    moveOver(form.Command25);
    QCOMPARE(form.Label1->text(), QStringLiteral("氏名、勤務先、郵便番号、住所、電話番号のコピー"));

    moveOver(form.Text16);
    QCOMPARE(form.Label1->text(), QStringLiteral("自由登録欄"));
    f.store.writeFile(keys::Setting, keys::Mes, QStringLiteral("趣味"));
    moveOver(form.Text16);
    QCOMPARE(form.Label1->text(), QStringLiteral("趣味"));
}

void CopyingTest::webAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened");
    QTest::newRow("http") << "http://example.jp/a?b=c"
                          << "http://example.jp/a?b=c";
    QTest::newRow("https upper case scheme") << "HTTPS://example.jp/"
                                             << "https://example.jp/";
    QTest::newRow("www") << "www.example.jp/x"
                         << "http://www.example.jp/x";
    QTest::newRow("WWW") << "WWW.example.jp"
                         << "http://www.example.jp";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("design text") << "http://"
                                 << "";
    QTest::newRow("file url") << "file:///etc/passwd"
                              << "";
    QTest::newRow("local path") << "/usr/bin/xterm"
                                << "";
    QTest::newRow("program name") << "xterm"
                                  << "";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    QTest::newRow("other scheme") << "ftp://example.jp/"
                                  << "";
    QTest::newRow("no host") << "http:///path"
                             << "";
    QTest::newRow("space in host") << "http://exa mple.jp/"
                                   << "";
}

void CopyingTest::webAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, opened);
    const std::optional<QUrl> url = webAddressFrom(text);
    QCOMPARE(url ? url->toString() : QString(), opened);
}

void CopyingTest::homepageOpensOnlyAfterConfirmation()
{
    MainWindowFixture f;
    Form1& form = f.start();
    form.Text15->setText(QStringLiteral("https://example.jp/"));

    f.prompts.queueAnswer(Answer::Cancel);
    QTest::mouseDClick(form.Text15, Qt::LeftButton);
    QCOMPARE(f.prompts.shown().size(), 1);
    QCOMPARE(f.prompts.shown()[0].text, QStringLiteral("このURLに行きます。"));
    QCOMPARE(f.prompts.shown()[0].title, QStringLiteral("確認"));
    QVERIFY(f.opener.opened.isEmpty());

    f.prompts.queueAnswer(Answer::Ok);
    QTest::mouseDClick(form.Text15, Qt::LeftButton);
    QCOMPARE(f.opener.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.jp/"))});
    QCOMPARE(f.prompts.shown().size(), 2);
    QCOMPARE(form.Text15->text(), QStringLiteral("https://example.jp/"));

    // A refused text and a failed opening both end in the same error box.
    for (const bool refused : {true, false}) {
        f.prompts.clear();
        form.Text15->setText(refused ? QString() : QStringLiteral("http://example.jp/"));
        f.opener.succeeds = false;
        f.prompts.queueAnswer(Answer::Ok);
        QTest::mouseDClick(form.Text15, Qt::LeftButton);
        QCOMPARE(f.prompts.shown().size(), 2);
        QCOMPARE(f.prompts.shown()[1].text, QStringLiteral("URLとして認識できませんでした。"));
        QCOMPARE(f.prompts.shown()[1].title, QStringLiteral("エラー"));
    }
    QCOMPARE(f.opener.opened.size(), 2);
}

void CopyingTest::sizeToggleKeepsTheCorner_data()
{
    QTest::addColumn<QString>("ichi");
    QTest::newRow("top right") << QStringLiteral("1");
    QTest::newRow("top left") << QStringLiteral("2");
    QTest::newRow("bottom right") << QStringLiteral("3");
    QTest::newRow("bottom left") << QStringLiteral("4");
}

void CopyingTest::sizeToggleKeepsTheCorner()
{
    QFETCH(QString, ichi);
    MainWindowFixture f;
    f.store.writeFile(keys::Setting, keys::Ichi, ichi);
    Form1& form = f.start();
    const QRect big = form.frameGeometry();
    const bool bottom = ichi == QStringLiteral("3") || ichi == QStringLiteral("4");
    form.Text8->setText(QStringLiteral("会社"));

    QTest::mouseClick(form.Command20, Qt::LeftButton);
    QCOMPARE(f.store.fileValue(keys::Setting, keys::Okisa), QStringLiteral("Small"));
    QCOMPARE(form.Command20->text(), QStringLiteral("拡大(&B)"));
    QCOMPARE(form.height(), 5095 / 15);
    QVERIFY(form.Text8->isHidden());
    QVERIFY(form.Label3->isHidden());
    QVERIFY(form.Command10->isHidden());
    QCOMPARE(form.Label1->y(), 4440 / 15);
    QCOMPARE(form.Command8->y(), 4680 / 15);
    QCOMPARE(form.Command9->y(), 4680 / 15);
    QCOMPARE(form.frameGeometry().left(), big.left());
    if (bottom)
        QCOMPARE(form.frameGeometry().bottom(), big.bottom());
    else
        QCOMPARE(form.frameGeometry().top(), big.top());
    // Hidden work fields are still saved.
    QVERIFY(form.SaveProfile());
    QCOMPARE(f.store.fileValue(keys::profileSection(0), QStringLiteral("KName")), QStringLiteral("会社"));

    QTest::mouseClick(form.Command20, Qt::LeftButton);
    QCOMPARE(f.store.fileValue(keys::Setting, keys::Okisa), QStringLiteral("Big"));
    QCOMPARE(form.Command20->text(), QStringLiteral("縮小(&M)"));
    QCOMPARE(form.frameGeometry(), big);
    QVERIFY(!form.Text8->isHidden());
    QCOMPARE(form.Command8->y(), 7440 / 15);
}

void CopyingTest::storedSizeOtherThanBigStartsSmall()
{
    for (const QString& stored : {QStringLiteral("big"), QStringLiteral("Small"), QString()}) {
        MainWindowFixture f;
        f.store.writeFile(keys::Setting, keys::Okisa, stored);
        f.store.writeFile(keys::Setting, keys::Ichi, QStringLiteral("3"));
        Form1& form = f.start();
        QCOMPARE(form.Command20->text(), QStringLiteral("拡大(&B)"));
        QCOMPARE(form.frameGeometry().bottom(), 1079);
        QCOMPARE(f.store.fileValue(keys::Setting, keys::Okisa), stored);
    }
}

QTEST_MAIN(CopyingTest)
#include "CopyingTest.moc"

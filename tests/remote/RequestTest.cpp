#include "Request.h"

#include <QTest>

using namespace nuvela::remote;

Q_DECLARE_METATYPE(nuvela::remote::Request)
Q_DECLARE_METATYPE(nuvela::remote::Reply)

class RequestTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<Request>("request");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("show") << Request{Action::Show, {}, {}, false, {}, {}} << QByteArray("show\n");
        QTest::newRow("tray") << Request{Action::Tray, {}, {}, false, {}, {}} << QByteArray("tray\n");
        QTest::newRow("menu") << Request{Action::Menu, {}, {}, false, {}, {}} << QByteArray("menu\n");
        QTest::newRow("menu and paste") << Request{Action::Menu, {}, {}, true, "shift+Insert", {}}
                                        << QByteArray("menu paste shift+Insert\n");
        QTest::newRow("menu with a picker")
            << Request{Action::Menu, {}, {}, false, {}, "fuzzel --dmenu --prompt '選ぶ: '"}
            << QByteArray("menu picker fuzzel%20--dmenu%20--prompt%20%27%E9%81%B8%E3%81%B6%3A%20%27\n");
        QTest::newRow("menu with a picker, pasted")
            << Request{Action::Menu, {}, {}, true, "ctrl+v", "bemenu"} << QByteArray("menu paste ctrl+v picker bemenu\n");
        QTest::newRow("copy") << Request{Action::Copy, "KJusho1", {}, false, {}, {}} << QByteArray("copy KJusho1\n");
        QTest::newRow("copy converted")
            << Request{Action::Copy, "JTel", nuvela::japanese::Conversion::Digits, false, {}, {}}
            << QByteArray("copy JTel as digits\n");
        QTest::newRow("copy in half-width kana")
            << Request{Action::Copy, "Furigana", nuvela::japanese::Conversion::HalfwidthKana, false, {}, {}}
            << QByteArray("copy Furigana as halfwidth-kana\n");
        QTest::newRow("fill") << Request{Action::Fill, {}, {}, true, "ctrl+v", {}, "home"}
                              << QByteArray("fill home paste ctrl+v\n");
        QTest::newRow("fill a name with spaces")
            << Request{Action::Fill, {}, {}, true, "shift+Insert", {}, "会員 登録%"}
            << QByteArray("fill %E4%BC%9A%E5%93%A1%20%E7%99%BB%E9%8C%B2%25 paste shift+Insert\n");
        QTest::newRow("fill menu") << Request{Action::FillMenu, {}, {}, true, "ctrl+v", {}}
                                   << QByteArray("fill-menu paste ctrl+v\n");
        QTest::newRow("fill menu through a picker")
            << Request{Action::FillMenu, {}, {}, true, "ctrl+v", "wofi --dmenu"}
            << QByteArray("fill-menu paste ctrl+v picker wofi%20--dmenu\n");
        QTest::newRow("fill setup") << Request{Action::FillSetup, {}, {}, false, {}, {}} << QByteArray("fill-setup\n");
        QTest::newRow("quit") << Request{Action::Quit, {}, {}, false, {}, {}} << QByteArray("quit\n");
        QTest::newRow("copy from profile 3")
            << Request{Action::Copy, "JMail", nuvela::japanese::Conversion::Fullwidth, false, {}, {}, {}, 2}
            << QByteArray("profile 2 copy JMail as fullwidth\n");
        QTest::newRow("fill from profile 5")
            << Request{Action::Fill, {}, {}, true, "ctrl+v", {}, "home", 4} << QByteArray("profile 4 fill home paste ctrl+v\n");
        QTest::newRow("menu from profile 1")
            << Request{Action::Menu, {}, {}, true, "ctrl+v", {}, {}, 0} << QByteArray("profile 0 menu paste ctrl+v\n");
    }

    void roundTrip()
    {
        QFETCH(Request, request);
        QFETCH(QByteArray, line);
        QCOMPARE(encode(request), line);
        QCOMPARE(decode(line), std::optional<Request>(request));
    }

    void noRequest_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("no line end") << QByteArray("show");
        QTest::newRow("unknown word") << QByteArray("leave\n");
        QTest::newRow("quit with more") << QByteArray("quit now\n");
        QTest::newRow("profile past the last") << QByteArray("profile 5 copy JMail\n");
        QTest::newRow("profile not a number") << QByteArray("profile +1 copy JMail\n");
        QTest::newRow("profile of nothing") << QByteArray("profile 1\n");
        QTest::newRow("profile for the window") << QByteArray("profile 1 show\n");
        QTest::newRow("profile after the action") << QByteArray("copy JMail profile 1\n");
        QTest::newRow("show with more") << QByteArray("show now\n");
        QTest::newRow("copy of nothing") << QByteArray("copy\n");
        QTest::newRow("copy of two") << QByteArray("copy JMail KMail\n");
        QTest::newRow("copy as nothing known") << QByteArray("copy JTel as roman\n");
        QTest::newRow("copy with a stray word") << QByteArray("copy JTel like digits\n");
        QTest::newRow("menu with a stray word") << QByteArray("menu now\n");
        QTest::newRow("fill of nothing") << QByteArray("fill paste ctrl+v\n");
        QTest::newRow("fill without keys") << QByteArray("fill home\n");
        QTest::newRow("fill menu without keys") << QByteArray("fill-menu\n");
        QTest::newRow("fill setup with more") << QByteArray("fill-setup home\n");
        QTest::newRow("paste without keys") << QByteArray("menu paste\n");
        QTest::newRow("picker without a command") << QByteArray("menu picker\n");
        QTest::newRow("two pickers") << QByteArray("menu picker a picker b\n");
        QTest::newRow("paste after the picker") << QByteArray("menu picker a paste ctrl+v\n");
        QTest::newRow("fill menu with a stray word") << QByteArray("fill-menu paste ctrl+v picker\n");
        QTest::newRow("fill menu, its picker first") << QByteArray("fill-menu picker a paste ctrl+v\n");
        QTest::newRow("too long") << QByteArray("copy ") + QByteArray(MaxLineLength, 'x') + '\n';
    }

    void noRequest()
    {
        QFETCH(QByteArray, line);
        QCOMPARE(decode(line), std::nullopt);
    }

    void replies_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("taken") << Reply{Reply::Kind::Taken, {}} << QByteArray("taken\n");
        QTest::newRow("held") << Reply{Reply::Kind::Held, {}} << QByteArray("held\n");
        QTest::newRow("done") << Reply{Reply::Kind::Done, {}} << QByteArray("done\n");
        QTest::newRow("refused") << Reply{Reply::Kind::Refused, {}} << QByteArray("refused\n");
        QTest::newRow("failed, with why") << Reply{Reply::Kind::Failed, "渡せませんでした"}
                                          << QByteArray("failed 渡せませんでした\n");
        QTest::newRow("a picker's failure") << Reply{Reply::Failed, QStringLiteral("ピッカーを起動できません: fuzel")}
                                            << QByteArray("failed ピッカーを起動できません: fuzel\n");
        QTest::newRow("done, with a note")
            << Reply{Reply::Kind::Done, QStringLiteral("書けない文字を除いてコピーしました: 「髙」「𠮷」")}
            << QByteArray("done 書けない文字を除いてコピーしました: 「髙」「𠮷」\n");
    }

    // A note is cut to what the command reads whole, never inside a character (𠮷 is four bytes, two
    // UTF-16 units).
    void longNoteIsCutBetweenCharacters()
    {
        const QString note = QStringLiteral("ab") + QStringLiteral("𠮷").repeated(400);
        const QByteArray line = encode(Reply{Reply::Kind::Done, note});
        QVERIFY(line.size() <= MaxLineLength);
        const std::optional<Reply> reply = decodeReply(line);
        QVERIFY(reply);
        QCOMPARE(reply->kind, Reply::Kind::Done);
        QVERIFY(reply->reason.startsWith(QStringLiteral("ab𠮷")));
        QVERIFY(!reply->reason.contains(QChar::ReplacementCharacter));
        QVERIFY(reply->reason.size() > 400);
    }

    void replies()
    {
        QFETCH(Reply, reply);
        QFETCH(QByteArray, line);
        QCOMPARE(encode(reply), line);
        QCOMPARE(decodeReply(line), std::optional<Reply>(reply));
    }

    void noReply()
    {
        for (const QByteArray line :
             {"maybe\n", "done", "failed\n", "failed \n", "done \n", "held now\n", "heldx\n", "failed without an end"})
            QVERIFY2(!decodeReply(line), line.constData());
    }

    // A reason is one line that the command reads whole, however long the picker's own words were.
    void reasonIsOneReadableLine()
    {
        const QString said = QStringLiteral("二行の\n理由") + QString(2000, QChar(0x3042));
        const QByteArray line = encode(Reply{Reply::Failed, said});
        QVERIFY(line.size() < MaxLineLength);
        QCOMPARE(line.count('\n'), 1);
        const std::optional<Reply> reply = decodeReply(line);
        QVERIFY(reply);
        QVERIFY(reply->reason.startsWith(QStringLiteral("二行の 理由あ")));
    }
};

QTEST_GUILESS_MAIN(RequestTest)
#include "RequestTest.moc"

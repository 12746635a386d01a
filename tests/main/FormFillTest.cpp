#include "FakeClipboard.h"
#include "FakeInputService.h"
#include "FakePasteWatch.h"
#include "FillSequence.h"
#include "FormFill.h"
#include "TemporaryStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using namespace nuvela;
using nuvela::platform::InputService;

class FormFillTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void homeGoesInBoxByBox();
    void typedStepsGoAsKeys();
    void aProgramThatTakesPastesLateIsTypedInto_data();
    void aProgramThatTakesPastesLateIsTypedInto();
    void whatTheRouteCannotTypeIsPastedWhereTheFetchIsSeen_data();
    void whatTheRouteCannotTypeIsPastedWhereTheFetchIsSeen();
    void stops_data();
    void stops();
    void nothingFilledWithoutATarget_data();
    void nothingFilledWithoutATarget();
    void brokenSequenceIsRefusedWhole();
    void theDesktopRefusingTheKeysIsSaid_data();
    void theDesktopRefusingTheKeysIsSaid();

private:
    struct Outcome {
        bool finished = false;
        bool filled = false;
        QString message;
    };
    // Fills the sequence as a command does and waits for its end.
    Outcome fill(const fill::FillSequence& sequence);

    test::TemporaryStore store_;
    std::unique_ptr<test::FakeInputService> input_;
    std::unique_ptr<test::FakeClipboard> clipboard_;
    std::unique_ptr<test::FakePasteWatch> watch_;
    std::unique_ptr<FormFill> formFill_;
    Profile profile_;
};

namespace {

fill::FillSequence sequence(const QString& line)
{
    const fill::ParsedSteps parsed = fill::parseSteps(line);
    return {QStringLiteral("test"), parsed.steps, parsed.problem, line, false};
}

} // namespace

void FormFillTest::init()
{
    input_ = std::make_unique<test::FakeInputService>();
    clipboard_ = std::make_unique<test::FakeClipboard>();
    watch_ = std::make_unique<test::FakePasteWatch>();
    formFill_ = std::make_unique<FormFill>(*input_, *clipboard_, watch_.get(), store_.store());
    profile_ = Profile();
    profile_[ProfileField::Namae] = QStringLiteral("山田");
    profile_[ProfileField::Namae2] = QStringLiteral("太郎");
    profile_[ProfileField::Furigana] = QStringLiteral("やまだ");
    profile_[ProfileField::Furigana2] = QStringLiteral("たろう");
    profile_[ProfileField::JYubin] = QStringLiteral("100-0001");
    profile_[ProfileField::JJusho1] = QStringLiteral("東京都千代田区千代田");
    profile_[ProfileField::JTel] = QStringLiteral("03-1234-5678");
    profile_[ProfileField::JMail] = QStringLiteral("taro@example.jp");
    // What the person had copied before: it is back afterwards.
    auto before = new QMimeData;
    before->setText(QStringLiteral("before"));
    before->setHtml(QStringLiteral("<b>before</b>"));
    QGuiApplication::clipboard()->setMimeData(before);
}

FormFillTest::Outcome FormFillTest::fill(const fill::FillSequence& sequence)
{
    Outcome outcome;
    formFill_->begin([&](const QString& refusal) {
        if (!refusal.isEmpty()) {
            formFill_->abandon();
            outcome = {true, false, refusal};
            return;
        }
        formFill_->run(sequence, profile_, *platform::parsePasteKeys(u"ctrl+v"),
                       [&](bool filled, const QString& message) { outcome = {true, filled, message}; });
    });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome.finished, 5000); }();
    return outcome;
}

void FormFillTest::homeGoesInBoxByBox()
{
    // The second half of the address is empty: nothing pasted, and the form still moves on.
    const Outcome outcome = fill(fill::homeSequence());
    QVERIFY2(outcome.filled, qPrintable(outcome.message));
    QCOMPARE(clipboard_->pasted,
             (QStringList{"山田", "太郎", "ヤマダ", "タロウ", "100-0001", "東京都千代田区千代田", "03-1234-5678",
                          "taro@example.jp"}));
    QStringList expected{"release modifiers"};
    for (int box = 0; box < 9; ++box) {
        if (box != 6)
            expected.append("paste");
        if (box != 8)
            expected.append("key Tab");
    }
    QCOMPARE(input_->sent, expected);
    QCOMPARE(input_->calls.first(), QStringLiteral("takeTarget"));
    QVERIFY(input_->calls.contains(QStringLiteral("watchTarget")));
    QCOMPARE(input_->finishCount, 1);
    QVERIFY(!watch_->watching);
    QCOMPARE(clipboard_->restored, 1);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->text(), QStringLiteral("before"));
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->html(), QStringLiteral("<b>before</b>"));
    QVERIFY(!formFill_->isBusy());
}

void FormFillTest::typedStepsGoAsKeys()
{
    const Outcome outcome = fill(sequence(QStringLiteral(
        "Furigana:katakana:typed Tab JTel:part1 JTel:part2:typed Tab JYubin:last4:typed Enter")));
    QVERIFY2(outcome.filled, qPrintable(outcome.message));
    QCOMPARE(input_->sent, (QStringList{"release modifiers", "type ヤマダ", "key Tab", "paste", "type 1234", "key Tab",
                                        "type 0001", "key Enter"}));
    QCOMPARE(clipboard_->pasted, QStringList{"03"});
    // Every character is readied before the first key.
    QCOMPARE(input_->calls.indexOf("prepareTyping") < input_->calls.indexOf("type"), true);
}

void FormFillTest::aProgramThatTakesPastesLateIsTypedInto_data()
{
    QTest::addColumn<bool>("takesPastesLate");
    QTest::addColumn<bool>("canWatch");
    QTest::newRow("a browser built on Chromium") << true << true;
    QTest::newRow("a window whose pastes cannot be seen") << false << false;
}

void FormFillTest::aProgramThatTakesPastesLateIsTypedInto()
{
    QFETCH(bool, takesPastesLate);
    QFETCH(bool, canWatch);
    watch_->takesPastesLate = takesPastesLate;
    watch_->canWatch = canWatch;
    const Outcome outcome = fill(sequence(QStringLiteral("Namae Tab JTel:part2 Enter")));
    QVERIFY2(outcome.filled, qPrintable(outcome.message));
    QCOMPARE(input_->sent, (QStringList{"release modifiers", "type 山田", "key Tab", "type 1234", "key Enter"}));
    QVERIFY(clipboard_->pasted.isEmpty());
    // The next fill into a program that takes pastes pastes again.
    watch_->takesPastesLate = false;
    watch_->canWatch = true;
    input_->sent.clear();
    QVERIFY(fill(sequence(QStringLiteral("Namae"))).filled);
    QCOMPARE(input_->sent, (QStringList{"release modifiers", "paste"}));
}

void FormFillTest::whatTheRouteCannotTypeIsPastedWhereTheFetchIsSeen_data()
{
    QTest::addColumn<bool>("bridgeSeen");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("the compositor shows the fetch")
        << true << true << QStringList{"release modifiers", "paste", "key Tab", "paste", "key Enter"};
    QTest::newRow("nothing shows the fetch") << false << false << QStringList{"release modifiers"};
}

void FormFillTest::whatTheRouteCannotTypeIsPastedWhereTheFetchIsSeen()
{
    // A native Wayland window, reached by a route with the keys of the person's layout only.
    QFETCH(bool, bridgeSeen);
    QFETCH(bool, filled);
    QFETCH(QStringList, sent);
    watch_->canWatch = false;
    watch_->canWatchBridge = bridgeSeen;
    const auto cannot = platform::InputService::Result::refused(platform::InputService::Refusal::CannotSend,
                                                                QStringLiteral("no key of the layout types U5C71"));
    input_->answers.insert(QStringLiteral("prepareTyping"), cannot);
    input_->answers.insert(QStringLiteral("type"), cannot);
    const Outcome outcome = fill(sequence(QStringLiteral("Namae Tab JTel:part2 Enter")));
    QCOMPARE(outcome.filled, filled);
    QCOMPARE(input_->sent, sent);
    if (!filled) {
        QVERIFY2(outcome.message.contains(QStringLiteral("入力を始める前に中止しました")), qPrintable(outcome.message));
        QVERIFY2(outcome.message.contains(QStringLiteral("U5C71")), qPrintable(outcome.message));
        return;
    }
    QCOMPARE(clipboard_->pasted, (QStringList{"山田", "1234"}));
    // GTK keeps what it fetched of a claim and would paste it again: each field claims anew.
    QCOMPARE(clipboard_->claims, (QList<platform::Clipboard::Claim>(2, platform::Clipboard::Claim::New)));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void FormFillTest::stops_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("untakenPaste");
    // 0: none; 1: Escape; 2: the person clicked elsewhere, each at the second paste.
    QTest::addColumn<int>("interruption");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("sent");
    const QString line = QStringLiteral("Namae Tab Furigana:katakana Tab JMail");
    QTest::newRow("a box that takes no paste")
        << line << 2 << 0 << QStringLiteral("2番目（フリガナ(姓)）で入力を中止しました。貼り付けが1秒以内に受け付けられませんでした。")
        << QStringList{"release modifiers", "paste", "key Tab", "paste"};
    QTest::newRow("Escape") << line << 0 << 1 << QStringLiteral("2番目（フリガナ(姓)）で入力を中止しました。Esc キーが押されました。")
                            << QStringList{"release modifiers", "paste", "key Tab", "paste"};
    QTest::newRow("focus moved") << line << 0 << 2
                                 << QStringLiteral("2番目（フリガナ(姓)）で入力を中止しました。手前のウィンドウが変わりました。")
                                 << QStringList{"release modifiers", "paste", "key Tab", "paste"};
    QTest::newRow("a number without hyphens")
        << QStringLiteral("Namae Tab JKTel:part1 Tab JMail") << 0 << 0
        << QStringLiteral("2番目（携帯電話・PHSの番号）で入力を中止しました。電話番号を3つに分けられません。"
                          "市外局番・市内局番・番号の間にハイフンを入れてください。")
        << QStringList{"release modifiers", "paste", "key Tab"};
}

void FormFillTest::stops()
{
    QFETCH(QString, line);
    QFETCH(int, untakenPaste);
    QFETCH(int, interruption);
    QFETCH(QString, message);
    QFETCH(QStringList, sent);
    profile_[ProfileField::JKTel] = QStringLiteral("0312345678");
    watch_->untakenPaste = untakenPaste;
    if (interruption != 0) {
        watch_->pasteWithEvent = 2;
        watch_->onPaste = [this, interruption] {
            input_->interrupt(interruption == 1 ? InputService::Interruption::EscapePressed
                                                : InputService::Interruption::TargetLeft);
        };
    }
    const Outcome outcome = fill(sequence(line));
    QVERIFY(!outcome.filled);
    QCOMPARE(outcome.message, message);
    QCOMPARE(input_->sent, sent);
    QCOMPARE(input_->finishCount, 1);
    QCOMPARE(clipboard_->restored, 1);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->text(), QStringLiteral("before"));
    // A later fill runs as usual.
    watch_->untakenPaste = 0;
    watch_->pasteWithEvent = 0;
    input_->sent.clear();
    QVERIFY(fill(sequence(QStringLiteral("Namae"))).filled);
    QCOMPARE(input_->sent, (QStringList{"release modifiers", "paste"}));
}

void FormFillTest::nothingFilledWithoutATarget_data()
{
    QTest::addColumn<InputService::Refusal>("refusal");
    QTest::addColumn<QString>("message");
    QTest::newRow("Nuvela's own window") << InputService::Refusal::OwnWindow
                                         << QStringLiteral("手前のウィンドウが Nuvela 自身のため、何も入力しませんでした。");
    QTest::newRow("no window in front") << InputService::Refusal::NoTarget
                                        << QStringLiteral("手前にウィンドウがないため、何も入力しませんでした。");
}

void FormFillTest::nothingFilledWithoutATarget()
{
    QFETCH(InputService::Refusal, refusal);
    QFETCH(QString, message);
    input_->answers[QStringLiteral("takeTarget")] = InputService::Result::refused(refusal);
    const Outcome outcome = fill(fill::homeSequence());
    QVERIFY(!outcome.filled);
    QCOMPARE(outcome.message, message);
    QVERIFY(input_->sent.isEmpty());
    QVERIFY(clipboard_->pasted.isEmpty());
    QCOMPARE(clipboard_->restored, 0);
    QVERIFY(!formFill_->isBusy());
}

void FormFillTest::brokenSequenceIsRefusedWhole()
{
    const Outcome outcome = fill(sequence(QStringLiteral("Namae Tab Nmae2")));
    QVERIFY(!outcome.filled);
    QVERIFY2(outcome.message.contains(QStringLiteral("Nmae2")), qPrintable(outcome.message));
    QVERIFY(input_->sent.isEmpty());
    QVERIFY(clipboard_->pasted.isEmpty());
}

void FormFillTest::theDesktopRefusingTheKeysIsSaid_data()
{
    QTest::addColumn<InputService::Refusal>("refusal");
    QTest::addColumn<QString>("reason");
    QTest::newRow("consent refused") << InputService::Refusal::Declined
                                     << QStringLiteral("デスクトップでの入力が許可されませんでした。");
    QTest::newRow("no answer in time") << InputService::Refusal::NoAnswer
                                       << QStringLiteral("5 秒以内に応答しませんでした。");
}

void FormFillTest::theDesktopRefusingTheKeysIsSaid()
{
    // The desktop asks at the first key, here the first step's paste.
    QFETCH(InputService::Refusal, refusal);
    QFETCH(QString, reason);
    input_->answers[QStringLiteral("paste")] = InputService::Result::refused(refusal);
    const Outcome outcome = fill(sequence(QStringLiteral("Namae Tab JMail")));
    QVERIFY(!outcome.filled);
    QVERIFY2(outcome.message.startsWith(QStringLiteral("1番目")) && outcome.message.contains(reason),
             qPrintable(outcome.message));
    QCOMPARE(clipboard_->restored, 1);
}

QTEST_MAIN(FormFillTest)
#include "FormFillTest.moc"

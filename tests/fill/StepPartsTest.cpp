#include "StepParts.h"
#include "StepText.h"

#include <QTest>

using namespace nuvela;
using namespace nuvela::fill;

Q_DECLARE_METATYPE(nuvela::fill::FieldPart)

class StepPartsTest : public QObject {
    Q_OBJECT

private slots:
    void parts_data();
    void parts();
    void everyPrefectureIsCutOff();
    void partThenConversion();
};

namespace {

const QString NeedsHyphens = QStringLiteral("hyphens");
const QString NoPostalCode = QStringLiteral("postal");
const QString NoPrefecture = QStringLiteral("prefecture");

} // namespace

void StepPartsTest::parts_data()
{
    QTest::addColumn<FieldPart>("part");
    QTest::addColumn<QString>("text");
    // The piece, or which problem stops the fill.
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("problem");

    const auto row = [](const char* name, FieldPart part, const QString& text, const QString& piece,
                        const QString& problem = {}) { QTest::newRow(name) << part << text << piece << problem; };
    using P = FieldPart;
    row("whole as it is", P::Whole, QStringLiteral(" 山田 "), QStringLiteral(" 山田 "));
    row("empty field, empty part", P::TelephoneSecond, QString(), QString());

    row("postal first", P::PostalFirst, QStringLiteral("100-0001"), QStringLiteral("100"));
    row("postal last", P::PostalLast, QStringLiteral("100-0001"), QStringLiteral("0001"));
    row("postal without hyphen", P::PostalLast, QStringLiteral("1000001"), QStringLiteral("0001"));
    row("postal full width keeps width", P::PostalFirst, QStringLiteral("１００－０００１"), QStringLiteral("１００"));
    row("postal with mark and spaces", P::PostalLast, QStringLiteral(" 〒100ー0001 "), QStringLiteral("0001"));
    row("postal after the circled mark", P::PostalFirst, QStringLiteral("〶100-0001"), QStringLiteral("100"));
    row("postal too short", P::PostalFirst, QStringLiteral("100-001"), {}, NoPostalCode);
    row("postal cut elsewhere", P::PostalFirst, QStringLiteral("1-000-001"), {}, NoPostalCode);
    row("postal with letters", P::PostalFirst, QStringLiteral("100-000A"), {}, NoPostalCode);

    row("tel first", P::TelephoneFirst, QStringLiteral("03-1234-5678"), QStringLiteral("03"));
    row("tel second", P::TelephoneSecond, QStringLiteral("03-1234-5678"), QStringLiteral("1234"));
    row("tel third", P::TelephoneThird, QStringLiteral("03-1234-5678"), QStringLiteral("5678"));
    row("tel long-vowel mark as hyphen", P::TelephoneSecond, QStringLiteral("0466ー22ー1234"), QStringLiteral("22"));
    row("tel minus sign and full width", P::TelephoneThird, QStringLiteral("０３−１２３４−５６７８"),
        QStringLiteral("５６７８"));
    row("tel two parts only", P::TelephoneFirst, QStringLiteral("03-12345678"), {}, NeedsHyphens);
    row("tel empty part", P::TelephoneFirst, QStringLiteral("03--5678"), {}, NeedsHyphens);
    row("mobile 090", P::TelephoneSecond, QStringLiteral("09012345678"), QStringLiteral("1234"));
    row("mobile 070", P::TelephoneFirst, QStringLiteral("07012345678"), QStringLiteral("070"));
    row("ip 050", P::TelephoneThird, QStringLiteral("05012345678"), QStringLiteral("5678"));
    row("mobile full width", P::TelephoneFirst, QStringLiteral("０８０１２３４５６７８"), QStringLiteral("０８０"));
    row("0120 as 4-3-3", P::TelephoneSecond, QStringLiteral("0120123456"), QStringLiteral("123"));
    row("0120 third", P::TelephoneThird, QStringLiteral("0120123456"), QStringLiteral("456"));
    row("0800 as 4-3-4, not as 080", P::TelephoneFirst, QStringLiteral("08001234567"), QStringLiteral("0800"));
    row("0800 third", P::TelephoneThird, QStringLiteral("08001234567"), QStringLiteral("4567"));
    row("mobile of the wrong length", P::TelephoneFirst, QStringLiteral("0901234567"), {}, NeedsHyphens);
    row("fixed line without hyphens", P::TelephoneFirst, QStringLiteral("0312345678"), {}, NeedsHyphens);

    row("prefecture", P::Prefecture, QStringLiteral("東京都千代田区千代田1-1"), QStringLiteral("東京都"));
    row("after prefecture", P::AfterPrefecture, QStringLiteral("東京都千代田区千代田1-1"),
        QStringLiteral("千代田区千代田1-1"));
    row("four-character prefecture", P::Prefecture, QStringLiteral("神奈川県横浜市"), QStringLiteral("神奈川県"));
    row("space after prefecture dropped", P::AfterPrefecture, QStringLiteral("北海道　札幌市"),
        QStringLiteral("札幌市"));
    row("京都府, not a 東京都 lookalike", P::Prefecture, QStringLiteral("京都府京都市"), QStringLiteral("京都府"));
    row("no prefecture", P::Prefecture, QStringLiteral("千代田区千代田"), {}, NoPrefecture);
}

void StepPartsTest::parts()
{
    QFETCH(FieldPart, part);
    QFETCH(QString, text);
    QFETCH(QString, piece);
    QFETCH(QString, problem);

    const Piece got = pieceOf(part, text);
    if (problem.isEmpty()) {
        QVERIFY2(got.fits(), qPrintable(got.problem));
        QCOMPARE(got.text, piece);
        return;
    }
    QVERIFY(!got.fits());
    QVERIFY(got.text.isEmpty());
    if (problem == NeedsHyphens)
        QVERIFY2(got.problem.contains(QStringLiteral("ハイフン")), qPrintable(got.problem));
    else if (problem == NoPostalCode)
        QVERIFY2(got.problem.contains(QStringLiteral("郵便番号")), qPrintable(got.problem));
    else
        QVERIFY2(got.problem.contains(QStringLiteral("都道府県")), qPrintable(got.problem));
}

void StepPartsTest::everyPrefectureIsCutOff()
{
    QCOMPARE(prefectures().size(), std::size_t(47));
    for (QStringView prefecture : prefectures()) {
        const QString address = prefecture.toString() + QStringLiteral("中央1-2-3");
        QCOMPARE(pieceOf(FieldPart::Prefecture, address).text, prefecture.toString());
        QCOMPARE(pieceOf(FieldPart::AfterPrefecture, address).text, QStringLiteral("中央1-2-3"));
    }
}

void StepPartsTest::partThenConversion()
{
    Profile profile;
    profile[ProfileField::JTel] = QStringLiteral("０３－１２３４－５６７８");
    profile[ProfileField::Furigana] = QStringLiteral("やまだ");
    const FillStep digits{ProfileField::JTel, FieldPart::TelephoneSecond, japanese::Conversion::Digits, Entry::Paste,
                          KeyAfter::Tab};
    QCOMPARE(textOf(digits, profile).text, QStringLiteral("1234"));
    const FillStep katakana{ProfileField::Furigana, FieldPart::Whole, japanese::Conversion::Katakana, Entry::Type,
                            KeyAfter::None};
    QCOMPARE(textOf(katakana, profile).text, QStringLiteral("ヤマダ"));
    // A problem stops before any conversion could hide it.
    profile[ProfileField::JTel] = QStringLiteral("0312345678");
    QVERIFY(!textOf(digits, profile).fits());
    // Bank kana and romaji of a name are its reading's; what the bank cannot write stops the fill.
    profile[ProfileField::Namae] = QStringLiteral("山田");
    const FillStep romaji{ProfileField::Namae, FieldPart::Whole, japanese::Conversion::Romaji, Entry::Paste,
                          KeyAfter::Tab};
    QCOMPARE(textOf(romaji, profile).text, QStringLiteral("YAMADA"));
    const FillStep bank{ProfileField::Furigana, FieldPart::Whole, japanese::Conversion::BankKana, Entry::Paste,
                        KeyAfter::Tab};
    QCOMPARE(textOf(bank, profile).text, QStringLiteral("ﾔﾏﾀﾞ"));
    profile[ProfileField::Furigana] = QStringLiteral("ジョン・スミス");
    const Piece stopped = textOf(bank, profile);
    QVERIFY(!stopped.fits());
    QVERIFY2(stopped.problem.contains(u'・'), qPrintable(stopped.problem));
}

QTEST_GUILESS_MAIN(StepPartsTest)
#include "StepPartsTest.moc"

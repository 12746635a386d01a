#include "Conversion.h"

#include "BankKana.h"
#include "Characters.h"
#include "Hyphens.h"
#include "KanaRules.h"
#include "Romaji.h"
#include "Transliteration.h"

#include <QStringList>

namespace nuvela::japanese {

namespace {

// ICU's Katakana-Hiragana writes ー as the vowel it lengthens (コーヒー → こおひい, らーめん → らあめん),
// which is not how a reading is written: ー and ｰ are kept out of it, and ｰ is made full width as the
// kana around it are. ヵ and ヶ are kept out too, for their small hiragana (KanaRules). Hiragana is
// kept out whole, so that nothing written in it changes: ICU would split ゛ into a space and the
// combining mark, and ゟ into より.
constexpr char16_t HiraganaId[] =
    u"Null; [^\\u3041-\\u309F\\u30FC\\uFF70\\u30F5\\u30F6] Katakana-Hiragana; [\\uFF70] Halfwidth-Fullwidth";
// Katakana is kept out of Hiragana-Katakana for the same reason: ICU would write ヿ as コト.
constexpr char16_t KatakanaId[] = u"[^\\u30A0-\\u30FF] Hiragana-Katakana";
constexpr char16_t HalfwidthKanaId[] = u"Hiragana-Katakana; Fullwidth-Halfwidth";
constexpr char16_t FullwidthId[] = u"Halfwidth-Fullwidth";
// Halfwidth leaves kana alone on purpose: Katakana-Hiragana or Fullwidth-Halfwidth would turn the
// small ヶ of an address such as 霞ヶ関 into け or the prolonged sound mark into its half-width form.
constexpr char16_t HalfwidthId[] = u"[\\uFF01-\\uFF5E\\u3000] Fullwidth-Halfwidth";
// Letters and spaces among the kana of a romaji copy.
constexpr char16_t RomajiLettersId[] = u"Null; [\\uFF01-\\uFF5E\\u3000] Fullwidth-Halfwidth; Any-Upper";
// A set before the first ID would filter the whole compound, so the removal comes second.
constexpr char16_t DigitsId[] = u"Fullwidth-Halfwidth; [^0-9] Remove";

struct ConversionName {
    Conversion conversion;
    const char16_t* name;
};

constexpr std::array<ConversionName, allConversions.size()> conversionNames{{
    {Conversion::Hiragana, u"hiragana"},
    {Conversion::Katakana, u"katakana"},
    {Conversion::HalfwidthKana, u"halfwidth-kana"},
    {Conversion::BankKana, u"bank-kana"},
    {Conversion::Romaji, u"romaji"},
    {Conversion::Fullwidth, u"fullwidth"},
    {Conversion::Halfwidth, u"halfwidth"},
    {Conversion::Digits, u"digits"},
}};

static_assert([] {
    for (std::size_t i = 0; i < allConversions.size(); ++i) {
        if (conversionNames[i].conversion != allConversions[i])
            return false;
    }
    return true;
}());

QString hiraganaOf(QStringView text)
{
    return kana::smallKaKeAsHiragana(transliterate(HiraganaId, text));
}

} // namespace

Converted convertReporting(Conversion conversion, QStringView text)
{
    switch (conversion) {
    case Conversion::Hiragana:
        return {hiraganaOf(text), {}};
    case Conversion::Katakana:
        return {kana::smallKaKeAsKatakana(transliterate(KatakanaId, text)), {}};
    case Conversion::HalfwidthKana:
        return {kana::halfwidthOfTheRest(transliterate(HalfwidthKanaId, kana::withIterationMarksWrittenOut(text))), {}};
    case Conversion::BankKana: {
        BankKana bank = bankKanaOf(text);
        return {std::move(bank.text), std::move(bank.leftOut)};
    }
    case Conversion::Romaji:
        return {passportRomajiOf(transliterate(RomajiLettersId, hiraganaOf(text))), {}};
    // The hyphen an input method gives in a number (０３ー１２３４) is ー, which no width rule of
    // ICU's turns into a hyphen.
    case Conversion::Fullwidth:
        return {transliterate(FullwidthId, withPlainHyphensBetweenDigits(text)), {}};
    case Conversion::Halfwidth:
        return {withPlainHyphensBetweenDigits(transliterate(HalfwidthId, text)), {}};
    case Conversion::Digits:
        return {transliterate(DigitsId, text), {}};
    }
    return {text.toString(), {}};
}

QString convert(Conversion conversion, QStringView text)
{
    return convertReporting(conversion, text).text;
}

Converted convertEachLine(Conversion conversion, QStringView text)
{
    const QString lineBreak = QStringLiteral("\r\n");
    QStringList lines;
    QString leftOut;
    for (QStringView line : text.split(lineBreak)) {
        Converted converted = convertReporting(conversion, line);
        lines << converted.text;
        for (const QStringView character : charactersOf(converted.leftOut)) {
            if (!leftOut.contains(character))
                leftOut += character;
        }
    }
    return {lines.join(lineBreak), leftOut};
}

bool writesTheReading(Conversion conversion)
{
    return conversion == Conversion::BankKana || conversion == Conversion::Romaji;
}

QString nameOf(Conversion conversion)
{
    return QString::fromUtf16(conversionNames[static_cast<std::size_t>(conversion)].name);
}

std::optional<Conversion> conversionNamed(QStringView name)
{
    for (const ConversionName& entry : conversionNames) {
        if (name == QStringView(entry.name))
            return entry.conversion;
    }
    return std::nullopt;
}

} // namespace nuvela::japanese

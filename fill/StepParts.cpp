#include "StepParts.h"

#include "Hyphens.h"
#include "PostalCode.h"

#include <QList>

#include <array>

namespace nuvela::fill {

namespace {

constexpr std::array<QStringView, 47> PrefectureNames{
    u"北海道", u"青森県", u"岩手県", u"宮城県", u"秋田県", u"山形県", u"福島県", u"茨城県", u"栃木県", u"群馬県",
    u"埼玉県", u"千葉県", u"東京都", u"神奈川県", u"新潟県", u"富山県", u"石川県", u"福井県", u"山梨県", u"長野県",
    u"岐阜県", u"静岡県", u"愛知県", u"三重県", u"滋賀県", u"京都府", u"大阪府", u"兵庫県", u"奈良県", u"和歌山県",
    u"鳥取県", u"島根県", u"岡山県", u"広島県", u"山口県", u"徳島県", u"香川県", u"愛媛県", u"高知県", u"福岡県",
    u"佐賀県", u"長崎県", u"熊本県", u"大分県", u"宮崎県", u"鹿児島県", u"沖縄県"};

constexpr std::array PostalParts{FieldPart::Whole, FieldPart::PostalFirst, FieldPart::PostalLast};
constexpr std::array TelephoneParts{FieldPart::Whole, FieldPart::TelephoneFirst, FieldPart::TelephoneSecond,
                                    FieldPart::TelephoneThird};
constexpr std::array AddressParts{FieldPart::Whole, FieldPart::Prefecture, FieldPart::AfterPrefecture};
constexpr std::array WholeOnly{FieldPart::Whole};

bool isSpace(QChar ch)
{
    return ch.isSpace() || ch == u'\u3000';
}

QStringView trimmed(QStringView text)
{
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

bool isDigit(QChar ch)
{
    return ch.digitValue() >= 0 && ch.digitValue() <= 9;
}

// The digits as they are written (half or full width); none when anything but digits is there.
std::optional<QString> digitsOnly(QStringView text)
{
    QString digits;
    for (QChar ch : text) {
        if (!isDigit(ch))
            return std::nullopt;
        digits += ch;
    }
    return digits;
}

// The value of the digits, to compare with a prefix whatever their width.
QString asciiDigits(QStringView digits)
{
    QString ascii;
    for (QChar ch : digits)
        ascii += QChar(u'0' + ch.digitValue());
    return ascii;
}

// A code as the address lookup takes it, cut in its digits as written: their width is the step's
// conversion's to change.
Piece postalPiece(FieldPart part, QStringView text)
{
    if (!postal::postalCodeDigits(text))
        return {{}, QStringLiteral("郵便番号が7桁の数字ではありません")};
    QString digits;
    for (QChar ch : text) {
        if (isDigit(ch))
            digits += ch;
    }
    return {part == FieldPart::PostalFirst ? digits.left(3) : digits.mid(3), {}};
}

// Where a number without hyphens splits, fixed by its prefix alone: mobile and IP telephones,
// and the two free-dial prefixes. Longer prefixes first: 0800 also starts with 080.
struct FixedSplit {
    QStringView prefix;
    std::array<int, 3> lengths;
};
constexpr std::array<FixedSplit, 6> FixedSplits{{
    {u"0120", {4, 3, 3}},
    {u"0800", {4, 3, 4}},
    {u"070", {3, 4, 4}},
    {u"080", {3, 4, 4}},
    {u"090", {3, 4, 4}},
    {u"050", {3, 4, 4}},
}};

std::optional<QList<QString>> telephoneParts(QStringView number)
{
    bool hyphenated = false;
    for (QChar ch : number)
        hyphenated = hyphenated || japanese::isHyphen(ch);
    if (hyphenated) {
        QList<QString> parts{QString()};
        for (QChar ch : number) {
            if (japanese::isHyphen(ch))
                parts.append(QString());
            else
                parts.last() += ch;
        }
        if (parts.size() != 3)
            return std::nullopt;
        for (const QString& part : parts) {
            if (!digitsOnly(trimmed(part)) || trimmed(part).isEmpty())
                return std::nullopt;
        }
        return QList<QString>{trimmed(parts[0]).toString(), trimmed(parts[1]).toString(),
                              trimmed(parts[2]).toString()};
    }
    const std::optional<QString> digits = digitsOnly(number);
    if (!digits)
        return std::nullopt;
    const QString value = asciiDigits(*digits);
    for (const FixedSplit& split : FixedSplits) {
        if (!value.startsWith(split.prefix))
            continue;
        const auto [first, second, third] = split.lengths;
        if (digits->size() != first + second + third)
            return std::nullopt;
        return QList<QString>{digits->left(first), digits->mid(first, second), digits->mid(first + second)};
    }
    return std::nullopt;
}

Piece telephonePiece(FieldPart part, QStringView text)
{
    const std::optional<QList<QString>> parts = telephoneParts(trimmed(text));
    if (!parts)
        return {{}, QStringLiteral("電話番号を3つに分けられません。市外局番・市内局番・番号の間に"
                                   "ハイフンを入れてください")};
    const int index = part == FieldPart::TelephoneFirst ? 0 : part == FieldPart::TelephoneSecond ? 1 : 2;
    return {(*parts)[index], {}};
}

Piece addressPiece(FieldPart part, QStringView text)
{
    const QStringView address = trimmed(text);
    for (QStringView prefecture : PrefectureNames) {
        if (address.startsWith(prefecture)) {
            if (part == FieldPart::Prefecture)
                return {prefecture.toString(), {}};
            return {trimmed(address.mid(prefecture.size())).toString(), {}};
        }
    }
    return {{}, QStringLiteral("住所が都道府県名で始まっていません")};
}

} // namespace

std::span<const FieldPart> partsFor(ProfileField field)
{
    switch (field) {
    case ProfileField::JYubin:
    case ProfileField::KYubin:
        return PostalParts;
    case ProfileField::JTel:
    case ProfileField::JKTel:
    case ProfileField::KTel:
        return TelephoneParts;
    case ProfileField::JJusho1:
    case ProfileField::KJusho1:
        return AddressParts;
    default:
        return WholeOnly;
    }
}

Piece pieceOf(FieldPart part, QStringView text)
{
    if (part == FieldPart::Whole || text.isEmpty())
        return {text.toString(), {}};
    switch (part) {
    case FieldPart::PostalFirst:
    case FieldPart::PostalLast:
        return postalPiece(part, text);
    case FieldPart::TelephoneFirst:
    case FieldPart::TelephoneSecond:
    case FieldPart::TelephoneThird:
        return telephonePiece(part, text);
    case FieldPart::Prefecture:
    case FieldPart::AfterPrefecture:
        return addressPiece(part, text);
    case FieldPart::Whole:
        break;
    }
    return {text.toString(), {}};
}

std::span<const QStringView> prefectures()
{
    return PrefectureNames;
}

} // namespace nuvela::fill

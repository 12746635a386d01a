#include "CopyChoices.h"

#include "Characters.h"

namespace nuvela {

namespace {

using japanese::Conversion;

// Each item says what the copy will be.
QString captionOf(Conversion conversion)
{
    switch (conversion) {
    case Conversion::Hiragana:
        return QStringLiteral("ひらがなでコピー");
    case Conversion::Katakana:
        return QStringLiteral("カタカナでコピー");
    case Conversion::HalfwidthKana:
        return QStringLiteral("半角カナでコピー");
    case Conversion::BankKana:
        return QStringLiteral("振込用カナでコピー");
    case Conversion::Romaji:
        return QStringLiteral("ローマ字でコピー");
    case Conversion::Fullwidth:
        return QStringLiteral("全角でコピー");
    case Conversion::Halfwidth:
        return QStringLiteral("半角でコピー");
    case Conversion::Digits:
        return QStringLiteral("数字だけコピー");
    }
    return {};
}

} // namespace

japanese::Converted copyOf(const ClipSource& source, std::optional<Conversion> conversion)
{
    if (!conversion)
        return {source.plain, {}};
    return japanese::convertEachLine(*conversion,
                                     japanese::writesTheReading(*conversion) ? source.reading : source.plain);
}

QList<CopyChoice> copyChoices(const ClipSource& source, japanese::FieldKind kind)
{
    QList<CopyChoice> choices{{QStringLiteral("そのままコピー"), source.plain, {}, true}};
    for (const Conversion conversion : japanese::conversionsFor(kind)) {
        japanese::Converted converted = copyOf(source, conversion);
        const bool useful =
            converted.text != source.plain && (!converted.text.isEmpty() || !converted.leftOut.isEmpty());
        choices.append({captionOf(conversion), std::move(converted.text), std::move(converted.leftOut), useful});
    }
    return choices;
}

QString leftOutMessage(const QString& leftOut)
{
    QString named;
    for (const QStringView character : japanese::charactersOf(leftOut)) {
        named += u'「';
        named += character;
        named += u'」';
    }
    return QStringLiteral("振込用カナで書けない文字を除いてコピーしました: ") + named;
}

} // namespace nuvela

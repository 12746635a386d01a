#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace nuvela::japanese {

// The ways a form may demand a text be written.
enum class Conversion {
    Hiragana,      // katakana, full or half width, as hiragana
    Katakana,      // hiragana and half-width katakana as full-width katakana
    HalfwidthKana, // kana as half-width katakana, voiced marks as marks of their own (ﾀﾞ)
    Fullwidth,     // ASCII, spaces and half-width katakana as their full-width forms
    Halfwidth,     // full-width ASCII and spaces as ASCII; kana and kanji as they are
    Digits,        // the digits alone, as ASCII
};

inline constexpr std::array allConversions{Conversion::Hiragana,  Conversion::Katakana,  Conversion::HalfwidthKana,
                                           Conversion::Fullwidth, Conversion::Halfwidth, Conversion::Digits};

QString convert(Conversion conversion, QStringView text);
// Each CR LF-separated line alone, so that a multi-line copy keeps its line breaks (digits only
// would drop them).
QString convertEachLine(Conversion conversion, QStringView text);

// The names a command line uses: hiragana, katakana, halfwidth-kana, fullwidth, halfwidth, digits.
QString nameOf(Conversion conversion);
std::optional<Conversion> conversionNamed(QStringView name);

} // namespace nuvela::japanese

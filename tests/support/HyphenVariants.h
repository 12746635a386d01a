#pragma once

namespace nuvela::test {

// From the Unicode charts: every character a hyphen of a number arrives as.
struct HyphenVariant {
    const char* name;
    char16_t c;
};

inline constexpr HyphenVariant HyphenVariants[] = {
    {"hyphen-minus", u'\u002D'},
    {"full-width hyphen-minus", u'\uFF0D'},
    {"katakana prolonged sound mark", u'\u30FC'},
    {"half-width prolonged sound mark", u'\uFF70'},
    {"minus sign", u'\u2212'},
    {"hyphen", u'\u2010'},
    {"non-breaking hyphen", u'\u2011'},
    {"figure dash", u'\u2012'},
    {"en dash", u'\u2013'},
    {"em dash", u'\u2014'},
    {"horizontal bar", u'\u2015'},
};

} // namespace nuvela::test

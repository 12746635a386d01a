#include "BankKana.h"

#include "Characters.h"
#include "Conversion.h"
#include "Hyphens.h"
#include "KanaRules.h"

#include <algorithm>

namespace nuvela::japanese {

// The set as one bank publishes it for a transfer's names (MUFG, business help,
// https://biz.corporate.bk.mufg.jp/faq/show/811): kana, A-Z (a-z are sent as upper case), 0-9, the
// space and , - . ( ) /. The kana are those of the 全銀 list as a payroll service prints it
// (https://jinjer-kyuyo.zendesk.com/hc/ja/articles/900002885563): ｱ to ﾝ with ﾞ and ﾟ, no small kana
// (written large), no ｦ, no ｰ. That list also refuses the comma; the bank's own list has it.
bool isBankCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'\uFF71' && u <= u'\uFF9F')
        return true;
    if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
        return true;
    switch (u) {
    case u' ':
    case u',':
    case u'-':
    case u'.':
    case u'(':
    case u')':
    case u'/':
        return true;
    default:
        return false;
    }
}

BankKana bankKanaOf(QStringView text)
{
    BankKana result;
    const QString written = kana::withIterationMarksWrittenOut(text);
    for (const QStringView character : charactersOf(written)) {
        const QString converted =
            character.size() == 1 && isHyphen(character.front())
                ? QStringLiteral("-")
                : kana::smallHalfwidthKanaAsLarge(convert(Conversion::HalfwidthKana, character)).toUpper();
        if (std::all_of(converted.begin(), converted.end(), isBankCharacter)) {
            result.text += converted;
        } else if (!result.leftOut.contains(character)) {
            result.leftOut += character;
        }
    }
    return result;
}

} // namespace nuvela::japanese

#include "wizard/Design.h"

#include "wizard/Form1.h"

#include <array>

namespace nuvela::wizard::design {

namespace {

QString spaces(int count)
{
    return QString(count, QLatin1Char(' '));
}

const std::array<FieldDesign, 19> Fields{{
    {2, &Form1::Label3, "Label3", u"姓", 120, 840, 495, &Form1::Text1, "Text1", 960, 840, false},
    {2, &Form1::Label4, "Label4", u"名", 120, 1200, 615, &Form1::Text2, "Text2", 960, 1200, false},
    {2, &Form1::Label5, "Label5", u"フリガナ(姓)", 0, 1560, 975, &Form1::Text3, "Text3", 960, 1560, false},
    {2, &Form1::Label6, "Label6", u"フリガナ(名)", 0, 1920, 975, &Form1::Text4, "Text4", 960, 1920, false},
    {2, &Form1::Label7, "Label7", u"ハンドル", 120, 2280, 735, &Form1::Text5, "Text5", 960, 2280, false},
    {2, &Form1::Label8, "Label8", u"郵便番号", 120, 2640, 735, &Form1::Text6, "Text6", 960, 2640, true},
    {2, &Form1::Label9, "Label9", u"住所前半", 120, 3000, 735, &Form1::Text7, "Text7", 960, 3000, false},
    {2, &Form1::Label10, "Label10", u"住所後半", 3360, 840, 735, &Form1::Text8, "Text8", 4200, 840, false},
    {2, &Form1::Label11, "Label11", u"電話番号", 3360, 1200, 735, &Form1::Text9, "Text9", 4200, 1200, true},
    {2, &Form1::Label23, "Label23", u"携帯・PHS", 3240, 1560, 855, &Form1::Text19, "Text19", 4200, 1560, true},
    {2, &Form1::Label12, "Label12", u"E-mail", 3480, 1920, 615, &Form1::Text10, "Text10", 4200, 1920, false},
    {2, &Form1::Label13, "Label13", u"ホームページ", 3120, 2280, 1095, &Form1::Text11, "Text11", 4200, 2280, false},
    {2, &Form1::Label14, "Label14", u"自由登録欄", 3240, 2640, 975, &Form1::Text12, "Text12", 4200, 2640, false},
    {3, &Form1::Label15, "Label15", u"名称", 120, 840, 375, &Form1::Text13, "Text13", 960, 840, false},
    {3, &Form1::Label16, "Label16", u"郵便番号", 120, 1200, 735, &Form1::Text14, "Text14", 960, 1200, true},
    {3, &Form1::Label17, "Label17", u"住所前半", 120, 1560, 735, &Form1::Text15, "Text15", 960, 1560, false},
    {3, &Form1::Label18, "Label18", u"住所後半", 120, 1920, 855, &Form1::Text16, "Text16", 960, 1920, false},
    {3, &Form1::Label19, "Label19", u"電話番号", 120, 2280, 735, &Form1::Text17, "Text17", 960, 2280, true},
    {3, &Form1::Label20, "Label20", u"E-mail", 120, 2640, 735, &Form1::Text18, "Text18", 960, 2640, false},
}};

} // namespace

QString introduction()
{
    return spaces(2) + QStringLiteral("このソフトは、データのフォーム入力支援ツールです。") + spaces(52) +
           QStringLiteral("クリップボード経由で、あらかじめ入力しておいたデータをフォームへと送ります。") + spaces(20) +
           QStringLiteral("単純なソフトですが、シンプルでなかなか使い勝手は良いと思っております。") + spaces(25) +
           QStringLiteral("それでは、これからデータのセットアップを開始します。「次へ｣を押してください。") +
           spaces(20) +
           QStringLiteral(
               "なお、それぞれの項目で、入力が終わったら「次へ｣を押して、間違えてしまって戻りたいときは「戻る」を押"
               "してください。");
}

QString closing()
{
    return QStringLiteral("お疲れ様でした。以上でセットアップは終了しました。") + spaces(55) +
           QStringLiteral("あとは、Nuvela!を存分にお使いください。") + spaces(9) +
           QStringLiteral("データを、ユーザー○のところに保存するかを下の欄で指定してください。") + spaces(28) +
           QStringLiteral("そのあと、｢完了｣を押すと、データをセーブした後終了します。");
}

std::span<const FieldDesign> fields()
{
    return Fields;
}

} // namespace nuvela::wizard::design

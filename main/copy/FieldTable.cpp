#include "main/copy/FieldTable.h"

#include "main/window/Form1.h"

#include <array>
#include <stdexcept>

namespace nuvela {

namespace {

// clang-format off
const std::array<Field, 19> Fields{{
    {u"Namae", Group::Home, &Form1::Text1, &Form1::Command1, &Form1::myoji, "myoji", u"姓", u"姓", false},
    {u"Namae2", Group::Home, &Form1::Text17, &Form1::Command21, &Form1::namae, "namae", u"名", u"名", false},
    {u"Furigana", Group::Home, &Form1::Text2, &Form1::Command2, &Form1::furiganas, "furiganas", u"フリガナ(姓)",
     u"フリガナ(姓)", false},
    {u"Furigana2", Group::Home, &Form1::Text18, &Form1::Command22, &Form1::furiganan, "furiganan", u"フリガナ(名)",
     u"フリガナ(名)", false},
    {u"Nname", Group::Home, &Form1::Text3, &Form1::Command3, &Form1::nickname, "nickname", u"ハンドル", u"ハンドル",
     false},
    {u"JYubin", Group::Home, &Form1::Text4, &Form1::Command4, &Form1::jyubin, "jyubin", u"自宅の郵便番号",
     u"自宅の郵便番号", true},
    {u"JJusho1", Group::Home, &Form1::Text5, &Form1::Command5, &Form1::jjuzen, "jjuzen", u"自宅の住所前半",
     u"自宅の住所前半", false},
    {u"JJusho2", Group::Home, &Form1::Text6, &Form1::Command6, &Form1::jjukou, "jjukou", u"自宅の住所後半",
     u"自宅の住所後半", false},
    {u"JTel", Group::Home, &Form1::Text7, &Form1::Command7, &Form1::jden, "jden", u"自宅の電話番号",
     u"自宅の電話番号", true},
    // The menu caption has the half-width middle dot, the hint the full-width one.
    {u"JKTel", Group::Home, &Form1::Text19, &Form1::Command23, &Form1::jktel, "jktel", u"携帯電話･PHSの番号",
     u"携帯電話・PHSの番号", true},
    {u"JMail", Group::Home, &Form1::Text14, &Form1::Command17, &Form1::jmail, "jmail", u"自宅用 E-mail",
     u"自宅用 E-mail", false},
    {u"JHP", Group::Home, &Form1::Text15, &Form1::Command16, &Form1::jhome, "jhome", u"ホームページ", u"ホームページ",
     false},
    {u"Jiyuu", Group::Home, &Form1::Text16, &Form1::Command18, &Form1::jiyuu, "jiyuu", u"自由登録欄", u"", false},
    {u"KName", Group::Work, &Form1::Text8, &Form1::Command10, &Form1::tname, "tname", u"勤め先の名称",
     u"勤め先の名称", false},
    {u"KYubin", Group::Work, &Form1::Text9, &Form1::Command11, &Form1::tyubin, "tyubin", u"勤め先の郵便番号",
     u"勤め先の郵便番号", true},
    {u"KJusho1", Group::Work, &Form1::Text10, &Form1::Command12, &Form1::tjuzen, "tjuzen", u"勤め先の住所前半",
     u"勤め先の住所前半", false},
    {u"KJusho2", Group::Work, &Form1::Text11, &Form1::Command13, &Form1::tjukou, "tjukou", u"勤め先の住所後半",
     u"勤め先の住所後半", false},
    {u"KTel", Group::Work, &Form1::Text12, &Form1::Command14, &Form1::tden, "tden", u"勤め先の電話番号",
     u"勤め先の電話番号", true},
    {u"KMail", Group::Work, &Form1::Text13, &Form1::Command15, &Form1::tmail, "tmail", u"勤め先用 E-mail",
     u"勤め先用 E-mail", false},
}};

const std::array<QStringView, 19> LoadOrder{u"Namae",  u"Namae2", u"Furigana", u"Furigana2", u"JKTel",
                                            u"Nname",  u"JYubin", u"JJusho1",  u"JJusho2",   u"JTel",
                                            u"JMail",  u"JHP",    u"Jiyuu",    u"KName",     u"KYubin",
                                            u"KJusho1", u"KJusho2", u"KTel",   u"KMail"};

const std::array<QStringView, 19> SaveOrder{u"Namae",  u"Furigana", u"Namae2", u"Furigana2", u"JKTel",
                                            u"Nname",  u"JYubin",   u"JJusho1", u"JJusho2",  u"JTel",
                                            u"JMail",  u"JHP",      u"Jiyuu",   u"KName",    u"KYubin",
                                            u"KJusho1", u"KJusho2", u"KTel",    u"KMail"};
// clang-format on

} // namespace

std::span<const Field> fields()
{
    return Fields;
}

const Field& fieldByKey(QStringView key)
{
    for (const Field& field : Fields) {
        if (field.key == key)
            return field;
    }
    throw std::out_of_range("no such field");
}

std::span<const QStringView> loadOrder()
{
    return LoadOrder;
}
std::span<const QStringView> saveOrder()
{
    return SaveOrder;
}

} // namespace nuvela

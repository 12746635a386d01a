#include "wizard/Form1.h"

#include "platform/SaveFailures.h"
#include "store/Store.h"
#include "store/StoreKeys.h"

#include <QLineEdit>

#include <array>

namespace nuvela::wizard {

namespace {

struct SavedField {
    QStringView key;
    QLineEdit* Form1::*box;
};

// The keys the main program reads a profile by, in the order they are written.
const std::array<SavedField, 19> SaveOrder{{
    {u"Namae", &Form1::Text1},     {u"Furigana", &Form1::Text3}, {u"Namae2", &Form1::Text2},
    {u"Furigana2", &Form1::Text4}, {u"Nname", &Form1::Text5},    {u"JYubin", &Form1::Text6},
    {u"JJusho1", &Form1::Text7},   {u"JJusho2", &Form1::Text8},  {u"JTel", &Form1::Text9},
    {u"JKTel", &Form1::Text19},    {u"JMail", &Form1::Text10},   {u"JHP", &Form1::Text11},
    {u"Jiyuu", &Form1::Text12},    {u"KName", &Form1::Text13},   {u"KYubin", &Form1::Text14},
    {u"KJusho1", &Form1::Text15},  {u"KJusho2", &Form1::Text16}, {u"KTel", &Form1::Text17},
    {u"KMail", &Form1::Text18},
}};

} // namespace

bool Form1::SaveProfile()
{
    for (const SavedField& field : SaveOrder)
        store_.write(keys::profileSection(profileNumber_), field.key.toString(), (this->*field.box)->text());
    if (store_.flush())
        return true;
    // Everything typed stays in the boxes, so the person can try again.
    platform::reportProfileNotSaved(prompts_, this);
    return false;
}

} // namespace nuvela::wizard

#include "main/window/Form1.h"
#include "store/Store.h"
#include "store/StoreKeys.h"

#include <QAction>
#include <QComboBox>

#include <array>

namespace nuvela {

namespace {

// The field menu in each size mode with the address-at-once option off (0) or on (1). A null
// caption leaves the item's caption as it is: the item is hidden then.
struct FieldMenuCase {
    bool big;
    int addressAtOnce;
    bool workShown;
    bool workSecondHalfShown;
    bool homeSecondHalfShown;
    QStringView homeFirstHalf;
    QStringView workFirstHalf;
};

constexpr std::array<FieldMenuCase, 4> FieldMenuCases{{
    {false, 1, false, false, false, u"自宅の住所", u"勤め先の住所"},
    {true, 1, true, false, false, u"自宅の住所", u"勤め先の住所"},
    {false, 0, false, false, true, u"自宅の住所前半", {}},
    {true, 0, true, true, true, u"自宅の住所前半", u"勤め先の住所前半"},
}};

} // namespace

void Form1::PrepareFieldMenu()
{
    Store& store = services_.store;
    store.refresh();

    const bool big = store.read(keys::Setting, keys::Okisa, keys::Big) == keys::Big;
    const int addressAtOnce = store.readWholeNumber(keys::Setting, keys::JOne, 0);
    // Any other number (only a hand edit makes one) leaves these items as the last showing had them.
    for (const FieldMenuCase& menuCase : FieldMenuCases) {
        if (menuCase.big != big || menuCase.addressAtOnce != addressAtOnce)
            continue;
        for (QAction* item : {tname, tyubin, tjuzen, tden, tmail, tpc})
            item->setVisible(menuCase.workShown);
        tjukou->setVisible(menuCase.workSecondHalfShown);
        jjukou->setVisible(menuCase.homeSecondHalfShown);
        jjuzen->setText(menuCase.homeFirstHalf.toString());
        if (!menuCase.workFirstHalf.isNull())
            tjuzen->setText(menuCase.workFirstHalf.toString());
    }

    const bool nameAtOnce = store.readWholeNumber(keys::Setting, keys::NOne, 0) != 0;
    namae->setText(nameAtOnce ? QStringLiteral("氏名") : QStringLiteral("名"));
    furiganan->setText(nameAtOnce ? QStringLiteral("フリガナ") : QStringLiteral("フリガナ(名)"));
    myoji->setVisible(!nameAtOnce);
    furiganas->setVisible(!nameAtOnce);

    // The options dialog never stores an empty title: empty means none was ever set.
    const QString freeTitle = store.read(keys::Setting, keys::Mes, QString());
    if (!freeTitle.isEmpty())
        jiyuu->setText(freeTitle);
}

void Form1::PrepareProfileMenu()
{
    Store& store = services_.store;
    store.refresh();

    QAction* users[] = {user1, user2, user3, user4, user5};
    for (int k = 1; k <= 5; ++k)
        users[k - 1]->setText(store.read(keys::Setting, keys::titleKey(k), keys::defaultTitle(k)));

    const int n = Combo1->currentIndex();
    if (n < 0 || n > 4)
        return;
    // Only the shown profile is checkable: the style would draw an empty box beside every other one.
    for (int k = 1; k <= 5; ++k) {
        const bool shown = k == n + 1;
        users[k - 1]->setCheckable(shown);
        users[k - 1]->setChecked(shown);
    }
}

} // namespace nuvela

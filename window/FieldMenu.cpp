#include "FieldMenu.h"

#include "FieldCopier.h"
#include "FieldTable.h"
#include "MenuExposure.h"
#include "MenuOverWindow.h"
#include "MenuPlacement.h"
#include "ProgramEnding.h"
#include "Settings.h"
#include "WaylandPopupInput.h"

#include <QAction>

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

FieldMenu::FieldMenu(QWidget& window, Store& store, FieldCopier& copier, platform::WaylandPopupInput& popupInput,
                     const ProgramEnding& ending)
    : QMenu(QStringLiteral("ポップアップ用メニュー2"), &window)
    , window_(window)
    , store_(store)
    , popupInput_(popupInput)
{
    setObjectName(QStringLiteral("popup2"));
    const auto addItem = [this](const char* name, const QString& caption) {
        QAction* added = addAction(caption);
        added->setObjectName(QString::fromLatin1(name));
        return added;
    };
    for (ProfileField field : profileFields()) {
        const FieldRow& row = fieldRow(field);
        fieldItems_[indexOf(field)] = addItem(row.itemName, row.itemCaption.toString());
        connect(item(field), &QAction::triggered, this,
                ending.unlessEnding([&copier, field] { copier.copyField(field); }));
    }
    homeProfileItem_ = addItem("jpc", QStringLiteral("自宅用プロフィールコピー"));
    workProfileItem_ = addItem("tpc", QStringLiteral("勤め先用プロフィールコピー"));
    connect(homeProfileItem_, &QAction::triggered, this, ending.unlessEnding([&copier] { copier.copyHomeProfile(); }));
    connect(workProfileItem_, &QAction::triggered, this, ending.unlessEnding([&copier] { copier.copyWorkProfile(); }));
}

void FieldMenu::prepare()
{
    using F = ProfileField;
    const Settings settings = Settings::fresh(store_);

    const bool big = settings.bigWindow();
    const int addressAtOnce = settings.addressAtOnce();
    // Any other number (only a hand edit makes one) leaves these items as the last showing had them.
    for (const FieldMenuCase& menuCase : FieldMenuCases) {
        if (menuCase.big != big || menuCase.addressAtOnce != addressAtOnce)
            continue;
        for (QAction* workItem :
             {item(F::KName), item(F::KYubin), item(F::KJusho1), item(F::KTel), item(F::KMail), workProfileItem_})
            workItem->setVisible(menuCase.workShown);
        item(F::KJusho2)->setVisible(menuCase.workSecondHalfShown);
        item(F::JJusho2)->setVisible(menuCase.homeSecondHalfShown);
        item(F::JJusho1)->setText(menuCase.homeFirstHalf.toString());
        if (!menuCase.workFirstHalf.isNull())
            item(F::KJusho1)->setText(menuCase.workFirstHalf.toString());
    }

    const bool nameAtOnce = settings.nameAtOnce() != 0;
    item(F::Namae2)->setText(nameAtOnce ? QStringLiteral("氏名") : QStringLiteral("名"));
    item(F::Furigana2)->setText(nameAtOnce ? QStringLiteral("フリガナ") : QStringLiteral("フリガナ(名)"));
    item(F::Namae)->setVisible(!nameAtOnce);
    item(F::Furigana)->setVisible(!nameAtOnce);

    // The options dialog never stores an empty title: empty means none was ever set.
    const QString freeTitle = settings.freeFieldTitle();
    if (!freeTitle.isEmpty())
        item(F::Jiyuu)->setText(freeTitle);
}

FieldMenu::Opening FieldMenu::opening() const
{
    // Open already, from the icon or an earlier command: that is the one the person is choosing in.
    if (isVisible())
        return Opening::OpenAlready;
    // Opened now, it would be a window of its own; the window that was brought forward copies too.
    if (!popupInput_.popupsCanOpen())
        return Opening::AwaitsInput;
    return Opening::Opens;
}

FieldMenu::Outcome FieldMenu::openFor(Place place, const std::function<void()>& shown)
{
    if (opening() != Opening::Opens)
        return Outcome::Closed;
    prepare();
    MenuExposure exposure(*this, shown);
    const bool chosen = place == Place::OverWindow ? execOverWindow(*this, window_) != nullptr
                                                   : exec(platform::menuPositionAtPointer(*this)) != nullptr;
    if (chosen)
        return Outcome::Chosen;
    return exposure.wasShown() ? Outcome::Closed : Outcome::Refused;
}

QList<QAction*> FieldMenu::choices()
{
    prepare();
    QList<QAction*> shown;
    for (QAction* action : actions()) {
        if (action->isVisible())
            shown.append(action);
    }
    return shown;
}

} // namespace nuvela

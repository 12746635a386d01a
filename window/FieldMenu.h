#pragma once

#include "Profile.h"

#include <QMenu>

#include <array>
#include <functional>

namespace nuvela {

class FieldCopier;
class ProgramEnding;
class Store;
namespace platform {
class WaylandPopupInput;
}

// The field menu ("popup2"), opened from the tray icon and by `nuvela --menu`: an item per field and
// the two profile copies, each copying as its Clip button does. It is prepared from the store right
// before each showing: the size mode hides the work items, the at-once options join and rename
// items, the free field takes its title.
class FieldMenu final : public QMenu {
    Q_OBJECT

public:
    enum class Place { AtPointer, OverWindow };

    FieldMenu(QWidget& window, Store& store, FieldCopier& copier, platform::WaylandPopupInput& popupInput,
              const ProgramEnding& ending);

    // Whether the menu can open for a command now: it may be open already (the person is choosing in
    // that one), or it is a Wayland menu, which cannot open until the person has used a window of ours.
    enum class Opening { Opens, OpenAlready, AwaitsInput };
    Opening opening() const;

    // How the menu opened for a command ended: an item chosen (it has copied then), closed by the
    // person, or closed by the desktop before it was ever on the screen (a Wayland compositor refuses
    // a menu that no recent input of the person's in the window asked for).
    enum class Outcome { Chosen, Closed, Refused };

    void prepare();
    // Prepares the menu and opens it for a command: at the pointer, kept on its screen, or over the
    // window. shown is called once it is on the screen. Not Chosen too where it cannot open.
    Outcome openFor(Place place, const std::function<void()>& shown);
    // The items it would show now, prepared, for a picker program; an item's trigger copies as the
    // menu's item does.
    QList<QAction*> choices();

private:
    QAction* item(ProfileField field) const { return fieldItems_[indexOf(field)]; }

    QWidget& window_;
    Store& store_;
    platform::WaylandPopupInput& popupInput_;
    std::array<QAction*, ProfileFieldCount> fieldItems_{};
    QAction* homeProfileItem_ = nullptr;
    QAction* workProfileItem_ = nullptr;
};

} // namespace nuvela

#pragma once

#include "Services.h"
#include "TrayControl.h"

#include <QObject>

class QMenu;
class QWidget;

namespace nuvela {

class FieldMenu;
namespace platform {
class WaylandPopupInput;
}
class ProfileMenu;
class ProgramEnding;

// The window's place in the notification area: the icon, the two menus it opens, and the fallback
// for a desktop without a tray, where the window goes to the taskbar instead and the person is told
// so once a run.
class Tray final : public QObject {
    Q_OBJECT

public:
    Tray(QWidget& window, const Services& services, const ProgramEnding& ending, FieldMenu& fieldMenu,
         ProfileMenu& profileMenu, platform::WaylandPopupInput& popupInput);

    // Hides the window behind the icon, or minimizes it where there is no tray.
    void storeWindow();
    // The start in the tray: a desktop that is still starting may put up its tray a little later.
    void startHidden();
    // Shows the window again, above all others when that option is on, and removes the icon. A
    // double click on the icon does the same.
    void restoreWindow();
    void showIcon();
    void removeIcon();

private:
    void notified(platform::TrayControl::Click click, bool pointerKnown);
    void showMenu(QMenu& menu, bool pointerKnown);
    // The menu with the window shown for it from the tray: over the window, or at the pointer.
    void showMenuWithWindow(QMenu& menu, bool atPointer);
    void waitUntilActive();
    void minimizeWithoutTray();

    QWidget& window_;
    Services services_;
    const ProgramEnding& ending_;
    FieldMenu& fieldMenu_;
    ProfileMenu& profileMenu_;
    bool toldNoTray_ = false;
    // The window is out of the tray only for the menu over it.
    bool shownForMenu_ = false;
    platform::WaylandPopupInput& popupInput_;
};

} // namespace nuvela

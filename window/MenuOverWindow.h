#pragma once

class QAction;
class QMenu;
class QWidget;

namespace nuvela {

// Opens the menu with its corner on the corner of the window's content and runs it to its end; the
// chosen item, or none. The menu follows the window while the desktop moves it: one that places new
// windows itself (sway centres them) does so after it has shown and activated the window.
QAction* execOverWindow(QMenu& menu, QWidget& window);

} // namespace nuvela

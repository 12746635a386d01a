#include "WindowFront.h"

#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace nuvela {

void bringToFront(QWidget& window)
{
    window.show();
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
}

void handKeyboardBack(QWidget& window)
{
    window.hide();
    // What Qt's platform plugins read when they show a window; the widget attribute reaches a window
    // only as it is made.
    window.windowHandle()->setProperty("_q_showWithoutActivating", true);
    window.show();
    window.windowHandle()->setProperty("_q_showWithoutActivating", QVariant());
}

} // namespace nuvela

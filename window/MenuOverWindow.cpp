#include "MenuOverWindow.h"

#include <QMenu>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace nuvela {

QAction* execOverWindow(QMenu& menu, QWidget& window)
{
    QObject following;
    const auto follow = [&menu, &window] { menu.move(window.mapToGlobal(QPoint(0, 0))); };
    if (QWindow* handle = window.windowHandle()) {
        QObject::connect(handle, &QWindow::xChanged, &following, follow);
        QObject::connect(handle, &QWindow::yChanged, &following, follow);
    }
    return menu.exec(window.mapToGlobal(QPoint(0, 0)));
}

} // namespace nuvela

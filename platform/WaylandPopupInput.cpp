#include "WaylandPopupInput.h"

#include "DisplayKind.h"

#include <QCoreApplication>
#include <QEvent>

namespace nuvela::platform {

WaylandPopupInput::WaylandPopupInput(QObject* parent)
    : WaylandPopupInput(displayKindNow() == DisplayKind::Wayland, parent)
{
}

WaylandPopupInput::WaylandPopupInput(bool nativeWayland, QObject* parent)
    : QObject(parent)
    , inputSeen_(!nativeWayland)
{
    if (nativeWayland)
        QCoreApplication::instance()->installEventFilter(this);
}

bool WaylandPopupInput::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    // A key that is a shortcut (a button's Alt+letter) comes only as this, before any key press.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        inputSeen_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        break;
    default:
        break;
    }
    return false;
}

} // namespace nuvela::platform

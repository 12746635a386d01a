#include "WaylandPopupInput.h"

#include "PointerPosition.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace nuvela::platform {

WaylandPopupInput::WaylandPopupInput(QObject* parent)
    : WaylandPopupInput(displayKind(QGuiApplication::platformName(), false) == DisplayKind::Wayland, parent)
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

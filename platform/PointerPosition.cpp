#include "PointerPosition.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace nuvela::platform {

namespace {

// XWayland puts the pointer on its root window, with no child under it, once the pointer has left
// all of its windows.
bool pointerOverXWindow()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr), &std::free);
    return reply && reply->same_screen && reply->child != XCB_WINDOW_NONE;
}

} // namespace

DisplayKind displayKind(QStringView platformName, bool waylandSession)
{
    if (platformName.startsWith(u"wayland"))
        return DisplayKind::Wayland;
    return waylandSession ? DisplayKind::XWayland : DisplayKind::X11;
}

bool pointerPositionKnown(DisplayKind kind, bool pointerOverXWindow)
{
    switch (kind) {
    case DisplayKind::X11:
        return true;
    case DisplayKind::XWayland:
        return pointerOverXWindow;
    case DisplayKind::Wayland:
        return false;
    }
    return false;
}

bool pointerPositionKnownNow()
{
    const DisplayKind kind =
        displayKind(QGuiApplication::platformName(), !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    return pointerPositionKnown(kind, kind == DisplayKind::XWayland && pointerOverXWindow());
}

} // namespace nuvela::platform

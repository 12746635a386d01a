#include "ForegroundWindow.h"

#include "ManagedWindow.h"
#include "XcbReplies.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>

namespace nuvela::platform {

using platform::XcbReply;

namespace {

// How long the window manager may take to activate the window that the item is pasted into.
constexpr std::chrono::milliseconds ActivationWait{500};

struct X11 {
    xcb_connection_t* connection = nullptr;
};

X11 x11()
{
    auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!native)
        return {};
    return {native->connection()};
}

xcb_window_t focusedWindow(xcb_connection_t* connection)
{
    XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return focus ? focus->focus : XCB_NONE;
}

bool isRootWindow(xcb_connection_t* connection, xcb_window_t window)
{
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem; xcb_screen_next(&screens)) {
        if (screens.data->root == window)
            return true;
    }
    return false;
}

bool viewable(xcb_connection_t* connection, xcb_window_t window)
{
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

xcb_window_t activeWindow(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t activeAtom)
{
    XcbReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, activeAtom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!property || xcb_get_property_value_length(property.get()) != sizeof(xcb_window_t))
        return XCB_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
}

// Asks the window manager to make the window the active one again, as a task switcher does, and
// waits a moment until it has: a window manager that keeps the keyboard with its own active window
// (KWin, after Nuvela's window came forward for the menu) would otherwise give it back to that
// window while the keys are on their way, and they would land in Nuvela. The request names the
// window it manages: the focus may be on a window inside it (GTK's own focus window), which the
// window manager does not know, and KWin ignores a request for that.
void activate(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t activeAtom = platform::atomNamed(connection, "_NET_ACTIVE_WINDOW");
    const xcb_window_t managed = managedWindowOf(connection, window);
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (activeAtom == XCB_ATOM_NONE || managed == XCB_NONE || !tree)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = managed;
    message.type = activeAtom;
    // Source 2: on the person's behalf, who chose the item for that window.
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, tree->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // A window manager without the request leaves it unanswered: the focus is set directly then.
    const QDeadlineTimer deadline(ActivationWait);
    while (activeWindow(connection, tree->root, activeAtom) != managed && !deadline.hasExpired())
        QThread::msleep(5);
}

} // namespace

ForegroundWindow ForegroundWindow::current()
{
    const X11 x = x11();
    if (!x.connection)
        return ForegroundWindow(0);
    const xcb_window_t focus = focusedWindow(x.connection);
    // PointerRoot (1) and the root itself are no window; under XWayland a native window in front
    // leaves the X focus at none, or on a window of the window manager's own (KWin's and mutter's),
    // which carries no WM_STATE.
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || isRootWindow(x.connection, focus) ||
        managedWindowOf(x.connection, focus) == XCB_NONE)
        return ForegroundWindow(0);
    return ForegroundWindow(focus);
}

bool ForegroundWindow::isViewable() const
{
    const X11 x = x11();
    return exists() && x.connection && viewable(x.connection, window_);
}

bool ForegroundWindow::hasFocus() const
{
    const X11 x = x11();
    if (!exists() || !x.connection)
        return false;
    // A program may give the focus to a window inside its own (GTK's and Qt's do).
    for (xcb_window_t window = focusedWindow(x.connection); window != XCB_NONE;) {
        if (window == window_)
            return true;
        if (isRootWindow(x.connection, window))
            return false;
        XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(x.connection, xcb_query_tree(x.connection, window), nullptr));
        window = tree ? tree->parent : XCB_NONE;
    }
    return false;
}

bool ForegroundWindow::takeFocus() const
{
    const X11 x = x11();
    if (!x.connection || !isViewable())
        return false;
    if (focusedWindow(x.connection) != window_)
        activate(x.connection, window_);
    if (focusedWindow(x.connection) != window_) {
        const xcb_void_cookie_t cookie =
            xcb_set_input_focus_checked(x.connection, XCB_INPUT_FOCUS_PARENT, window_, XCB_CURRENT_TIME);
        if (xcb_generic_error_t* failure = xcb_request_check(x.connection, cookie)) {
            std::free(failure);
            return false;
        }
    }
    return true;
}

} // namespace nuvela::platform

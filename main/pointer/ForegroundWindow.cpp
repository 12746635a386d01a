#include "ForegroundWindow.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace nuvela::pointer {

namespace {

struct X11 {
    Display* display = nullptr;
    xcb_connection_t* connection = nullptr;
};

X11 x11()
{
    auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!native)
        return {};
    return {native->display(), native->connection()};
}

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_window_t focusedWindow(xcb_connection_t* connection)
{
    ReplyPointer<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &std::free);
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

// A window manager's own place for the focus while no X11 window has it (KWin's, while a native
// Wayland window is in front): a top-level, override-redirect window that takes no drawing.
bool isFocusHolder(xcb_connection_t* connection, xcb_window_t window)
{
    ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    if (!attributes || attributes->_class != XCB_WINDOW_CLASS_INPUT_ONLY || !attributes->override_redirect)
        return false;
    ReplyPointer<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    return tree && isRootWindow(connection, tree->parent);
}

bool isViewable(xcb_connection_t* connection, xcb_window_t window)
{
    ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

} // namespace

ForegroundWindow ForegroundWindow::current()
{
    const X11 x = x11();
    if (!x.connection)
        return ForegroundWindow(0);
    const xcb_window_t focus = focusedWindow(x.connection);
    // PointerRoot (1) and the root itself are no window; under XWayland a native window in front
    // leaves the X focus at none, or on the window manager's focus holder.
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || isRootWindow(x.connection, focus) ||
        isFocusHolder(x.connection, focus))
        return ForegroundWindow(0);
    return ForegroundWindow(focus);
}

ForegroundWindow::Paste ForegroundWindow::paste(const PasteKeys& keys) const
{
    const X11 x = x11();
    int event = 0, error = 0, major = 0, minor = 0;
    if (!x.display || !XTestQueryExtension(x.display, &event, &error, &major, &minor))
        return Paste::NoKeystrokes;
    if (!exists() || !isViewable(x.connection, window_))
        return Paste::WindowGone;
    if (focusedWindow(x.connection) != window_) {
        const xcb_void_cookie_t cookie =
            xcb_set_input_focus_checked(x.connection, XCB_INPUT_FOCUS_PARENT, window_, XCB_CURRENT_TIME);
        if (xcb_generic_error_t* failure = xcb_request_check(x.connection, cookie)) {
            std::free(failure);
            return Paste::WindowGone;
        }
    }

    std::vector<KeyCode> modifiers;
    for (unsigned long modifier : keys.modifiers)
        modifiers.push_back(XKeysymToKeycode(x.display, modifier));
    const KeyCode key = XKeysymToKeycode(x.display, keys.key);
    for (KeyCode code : modifiers) {
        if (code == 0)
            return Paste::NoKeystrokes;
    }
    if (key == 0)
        return Paste::NoKeystrokes;

    for (KeyCode code : modifiers)
        XTestFakeKeyEvent(x.display, code, True, CurrentTime);
    XTestFakeKeyEvent(x.display, key, True, CurrentTime);
    XTestFakeKeyEvent(x.display, key, False, CurrentTime);
    for (auto code = modifiers.rbegin(); code != modifiers.rend(); ++code)
        XTestFakeKeyEvent(x.display, *code, False, CurrentTime);
    XFlush(x.display);
    return Paste::Sent;
}

} // namespace nuvela::pointer

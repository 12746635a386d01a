#include "X11PasteWatch.h"

#include "DisplayKind.h"
#include "ForegroundWindow.h"
#include "TextRequests.h"
#include "XcbReplies.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

namespace nuvela::platform {

namespace {

xcb_connection_t* connection()
{
    auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->connection() : nullptr;
}

// The window classes of the browsers built on Chromium: a paste there is put in only after work of
// the browser's own that follows the clipboard's answer, and a new claim of the clipboard in the
// meantime drops it; a text put on the clipboard without a new claim is not fetched again.
constexpr const char* LatePasteClasses[] = {"Chromium", "chromium", "Chromium-browser", "Google-chrome",
                                            "Brave-browser", "Microsoft-edge", "Vivaldi-stable"};

bool takesPastesLate(xcb_connection_t* connection, xcb_window_t window)
{
    // WM_CLASS is the instance and the class, each ending in a zero byte.
    for (; window != XCB_NONE;) {
        XcbReply<xcb_get_property_reply_t> wmClass(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr));
        if (wmClass && wmClass->type != XCB_NONE) {
            const QByteArray value(static_cast<const char*>(xcb_get_property_value(wmClass.get())),
                                   xcb_get_property_value_length(wmClass.get()));
            const QList<QByteArray> names = value.split('\0');
            for (const char* late : LatePasteClasses) {
                if (names.size() > 1 && names[1] == late)
                    return true;
            }
            return false;
        }
        XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree || tree->parent == tree->root)
            return false;
        window = tree->parent;
    }
    return false;
}

// Of the compositors measured, mutter hands the X11 clipboard on to the native window with the
// keyboard, asking for it on the native program's behalf (KWin 5.27 does only while an X11 window has
// the keyboard). It also keeps a copy of every new claim's text: the first request of each is its own.
bool isMutter(xcb_connection_t* connection, xcb_window_t manager)
{
    XcbReply<xcb_get_property_reply_t> name(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, manager, atomNamed(connection, "_NET_WM_NAME"),
                         atomNamed(connection, "UTF8_STRING"), 0, 64),
        nullptr));
    if (!name)
        return false;
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(name.get())),
                           xcb_get_property_value_length(name.get()));
    return value == "Mutter" || value.startsWith("GNOME Shell");
}

} // namespace

X11PasteWatch::X11PasteWatch() = default;

X11PasteWatch::~X11PasteWatch()
{
    stop();
}

bool X11PasteWatch::watchProgramInFront()
{
    xcb_connection_t* x = connection();
    const ForegroundWindow front = ForegroundWindow::current();
    takesPastesLate_ = false;
    if (!x || !front.exists())
        return false;
    startFiltering(x);
    client_ = clientOf(x, front.id());
    takesPastesLate_ = takesPastesLate(x, front.id());
    ownFetches_ = 0;
    return true;
}

bool X11PasteWatch::watchCompositorBridge()
{
    xcb_connection_t* x = connection();
    takesPastesLate_ = false;
    if (!x || displayKindNow() != DisplayKind::XWayland)
        return false;
    // The compositor is XWayland's window manager, on the connection it asks for the clipboard on.
    xcb_window_t manager = XCB_NONE;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    XcbReply<xcb_get_property_reply_t> check(xcb_get_property_reply(
        x, xcb_get_property(x, 0, root, atomNamed(x, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (check && check->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(check.get()) == sizeof(xcb_window_t))
        manager = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    if (manager == XCB_NONE || !isMutter(x, manager))
        return false;
    startFiltering(x);
    client_ = clientOf(x, manager);
    ownFetches_ = 1;
    return true;
}

void X11PasteWatch::startFiltering(xcb_connection_t* connection)
{
    if (textTargets_.empty()) {
        clipboard_ = atomNamed(connection, "CLIPBOARD");
        textTargets_ = textTargets(connection);
    }
    connection_ = connection;
    if (!filtering_) {
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
        filtering_ = true;
    }
    expecting_ = false;
}

void X11PasteWatch::expectPaste()
{
    expecting_ = true;
    ownFetchesLeft_ = ownFetches_;
}

void X11PasteWatch::stop()
{
    expecting_ = false;
    if (!filtering_)
        return;
    filtering_ = false;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->removeNativeEventFilter(this);
}

bool X11PasteWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!filtering_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);

    if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
        return false;
    const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
    // A terminal's Shift+Insert fetches PRIMARY, which the paste lends the same text.
    const bool ours = request->selection == clipboard_ || request->selection == XCB_ATOM_PRIMARY;
    if (!expecting_ || !ours || clientOf(connection_, request->requestor) != client_ ||
        !fetchesText(textTargets_, request->target))
        return false;
    if (ownFetchesLeft_ > 0) {
        --ownFetchesLeft_;
        return false;
    }
    expecting_ = false;
    // Qt answers the request as this filter returns; the next key goes after its answer.
    QTimer::singleShot(0, this, &PasteWatch::served);
    return false;
}

} // namespace nuvela::platform

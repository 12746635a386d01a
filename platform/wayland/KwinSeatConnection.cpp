/*
 * Opens a separate Wayland connection to the compositor, mirrors its window list, keymap and Caps
 * Lock state from the events it sends, and types by fake key events. open() runs three round
 * trips, in which the callbacks of KwinSeatEvents bind the globals and fill the private fields of
 * the object passed as their data pointer. After that a socket notifier calls readEvents() from
 * the Qt event loop, while sync() runs the same callbacks inside a blocking round trip. Entries of
 * windows_ can therefore be deleted in either call: keep a WindowId across them, not a pointer.
 */
#include "KwinSeatConnection.h"

#include "fake-input-client-protocol.h"
#include "keystate-client-protocol.h"
#include "plasma-window-management-client-protocol.h"

#include <wayland-client.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QThread>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace nuvela::platform {

namespace {

// The window list's version whose windows carry the ids that get_window_by_uuid takes.
constexpr uint32_t WindowListVersion = 13;
// The fake input's version that has keyboard_key.
constexpr uint32_t FakeInputVersion = 4;
// evdev's key state values, as wl_keyboard uses them too.
constexpr uint32_t KeyReleased = 0;
constexpr uint32_t KeyPressed = 1;
// How long Plasma may take to say which layout is on.
constexpr int LayoutQueryTimeoutMs = 2000;

} // namespace

// The listener tables take plain C function pointers, so these are static functions, and the
// class's friend declaration opens its private fields to them. Events that nothing is recorded
// from still need an empty handler, because libwayland aborts the program when it has to call a
// null entry.
struct KwinSeatEvents {
    // Called once for each global the compositor announces. The null tests keep the first global
    // of a kind. Binding a higher version than the one announced is a protocol error that ends the
    // whole connection, hence the version tests: a window list announced at 12 is left unbound,
    // and offersFakeInput() then stays false, while one announced at 16 is bound at 13.
    static void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
    {
        auto* self = static_cast<KwinSeatConnection*>(data);
        // A second seat is left alone.
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat_) {
            self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
            // Listeners are added in the same callback that binds, before the new object's first
            // events can be dispatched; events that arrive without a listener are lost.
            wl_seat_add_listener(self->seat_, &seatListener, self);
        } else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && !self->fakeInput_ &&
                   version >= FakeInputVersion) {
            self->fakeInput_ = static_cast<org_kde_kwin_fake_input*>(
                wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, FakeInputVersion));
        } else if (std::strcmp(interface, org_kde_plasma_window_management_interface.name) == 0 &&
                   !self->windowManagement_ && version >= WindowListVersion) {
            self->windowManagement_ = static_cast<org_kde_plasma_window_management*>(
                wl_registry_bind(registry, name, &org_kde_plasma_window_management_interface, WindowListVersion));
            org_kde_plasma_window_management_add_listener(self->windowManagement_, &managementListener, self);
        } else if (std::strcmp(interface, org_kde_kwin_keystate_interface.name) == 0 && !self->keyState_) {
            // KWin 5.27 offers version 1, which has no destructor request.
            self->keyState_ = static_cast<org_kde_kwin_keystate*>(
                wl_registry_bind(registry, name, &org_kde_kwin_keystate_interface, 1));
            org_kde_kwin_keystate_add_listener(self->keyState_, &keyStateListener, self);
            // Asks for the states as they are now, so that capsLocked_ need not wait for the next
            // press of the key.
            org_kde_kwin_keystate_fetchStates(self->keyState_);
        } else if (std::strcmp(interface, "org_kde_plasma_shell") == 0) {
            // Only the name is noted and nothing is bound; isKwin() answers from it.
            self->plasmaShellSeen_ = true;
        }
    }

    static void onGlobalRemove(void*, wl_registry*, uint32_t) {}

    static void onCapabilities(void* data, wl_seat* seat, uint32_t capabilities)
    {
        auto* self = static_cast<KwinSeatConnection*>(data);
        // The seat may send its capabilities again as devices come and go. The test keeps a single
        // keyboard object, which would otherwise be replaced without being destroyed.
        if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !self->keyboard_) {
            self->keyboard_ = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(self->keyboard_, &keyboardListener, self);
        }
    }

    static void onSeatName(void*, wl_seat*, const char*) {}

    // The descriptor belongs to the receiver, so it is closed on every path, also for a format
    // that is not read. The size test comes first because size - 1 would wrap around at zero; a
    // size of 5 gives 4 bytes of text. If the mapping fails, the earlier keymap stays. A new
    // keymap replaces the old object, so a pointer from keymap() does not outlast the next
    // dispatch of events.
    static void onKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size)
    {
        auto* self = static_cast<KwinSeatConnection*>(data);
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
            void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                // The text ends with a zero byte.
                self->keymap_ = SeatKeymap::fromText(QByteArray(static_cast<const char*>(mapped), size - 1));
                // QByteArray has made its own copy of the bytes, so the mapping can go.
                munmap(mapped, size);
            }
        }
        ::close(fd);
    }

    // The compositor sends these four events to the client whose surface has the keyboard, and
    // this connection creates no surface.
    static void onEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
    static void onLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
    static void onKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
    static void onModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}

    // A latched Caps Lock counts as on, like a locked one. Reports about the other keys are passed
    // over.
    static void onKeyState(void* data, org_kde_kwin_keystate*, uint32_t key, uint32_t state)
    {
        if (key == ORG_KDE_KWIN_KEYSTATE_KEY_CAPSLOCK)
            static_cast<KwinSeatConnection*>(data)->capsLocked_ = state != ORG_KDE_KWIN_KEYSTATE_STATE_UNLOCKED;
    }

    static void onShowDesktopChanged(void*, org_kde_plasma_window_management*, uint32_t) {}
    static void onWindowWithoutUuid(void*, org_kde_plasma_window_management*, uint32_t) {}
    static void onStackingOrder(void*, org_kde_plasma_window_management*, wl_array*) {}
    static void onStackingOrderUuids(void*, org_kde_plasma_window_management*, const char*) {}

    // The entry is listed before anything is known about it: its app id, pid and state come as
    // events on the new handle, and known stays false until the initial state is complete. Ids
    // start at 1, so the default id 0 never matches a window. windows_ owns the entry until
    // forget() or the destructor frees it.
    static void onWindow(void* data, org_kde_plasma_window_management* management, uint32_t, const char* uuid)
    {
        auto* self = static_cast<KwinSeatConnection*>(data);
        auto* window = new KwinSeatConnection::PlasmaWindow;
        window->id = ++self->lastId_;
        window->handle = org_kde_plasma_window_management_get_window_by_uuid(management, uuid);
        self->windows_.append(window);
        org_kde_plasma_window_add_listener(window->handle, &windowListener, self);
    }

    static void onTitle(void*, org_kde_plasma_window*, const char*) {}

    static void onAppId(void* data, org_kde_plasma_window* handle, const char* appId)
    {
        if (auto* window = static_cast<KwinSeatConnection*>(data)->window(handle))
            window->appId = QString::fromUtf8(appId);
    }

    // The flags are the whole state each time, so a missing active bit means that the window is no
    // longer active. The new value is stored before the signal, so slots already read it. A
    // minimised window that was not active raises no signal, and neither does a window still
    // sending its initial state.
    static void onState(void* data, org_kde_plasma_window* handle, uint32_t flags)
    {
        auto* self = static_cast<KwinSeatConnection*>(data);
        auto* window = self->window(handle);
        if (!window)
            return;
        const bool active = flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE;
        const bool changed = window->active != active;
        window->active = active;
        if (changed && window->known)
            emit self->windowsChanged();
    }

    static void onVirtualDesktop(void*, org_kde_plasma_window*, int32_t) {}
    static void onThemedIcon(void*, org_kde_plasma_window*, const char*) {}

    static void onUnmapped(void* data, org_kde_plasma_window* handle)
    {
        auto* self = static_cast<KwinSeatConnection*>(data);
        if (auto* window = self->window(handle)) {
            // Forgotten before the signal, so that isOpen() is already false in the slots. The
            // entry and its handle are gone after this call; libwayland allows a proxy to be
            // destroyed within its own event.
            self->forget(window);
            emit self->windowsChanged();
        }
    }

    // From here on activeWindow() and isActive() count the window, and onState() signals its
    // changes.
    static void onInitialState(void* data, org_kde_plasma_window* handle)
    {
        if (auto* window = static_cast<KwinSeatConnection*>(data)->window(handle))
            window->known = true;
    }

    static void onParent(void*, org_kde_plasma_window*, org_kde_plasma_window*) {}
    static void onGeometry(void*, org_kde_plasma_window*, int32_t, int32_t, uint32_t, uint32_t) {}
    static void onIconChanged(void*, org_kde_plasma_window*) {}

    static void onPid(void* data, org_kde_plasma_window* handle, uint32_t pid)
    {
        if (auto* window = static_cast<KwinSeatConnection*>(data)->window(handle))
            window->pid = pid;
    }

    // Stands in for four events of the window that have the same signature.
    static void onDesktopOrActivity(void*, org_kde_plasma_window*, const char*) {}
    static void onApplicationMenu(void*, org_kde_plasma_window*, const char*, const char*) {}
    static void onResourceName(void*, org_kde_plasma_window*, const char*) {}

    static const wl_registry_listener registryListener;
    static const wl_seat_listener seatListener;
    static const wl_keyboard_listener keyboardListener;
    static const org_kde_kwin_keystate_listener keyStateListener;
    static const org_kde_plasma_window_management_listener managementListener;
    static const org_kde_plasma_window_listener windowListener;
};

const wl_registry_listener KwinSeatEvents::registryListener{&onGlobal, &onGlobalRemove};
const wl_seat_listener KwinSeatEvents::seatListener{&onCapabilities, &onSeatName};
// The last entry is repeat_info, which exists from version 4 on. The seat is bound at version 1
// and its keyboard inherits that, so the event cannot come. Binding a higher version of the seat
// needs a handler here.
const wl_keyboard_listener KwinSeatEvents::keyboardListener{&onKeymap, &onEnter,     &onLeave,
                                                            &onKey,    &onModifiers, nullptr};
const org_kde_kwin_keystate_listener KwinSeatEvents::keyStateListener{&onKeyState};
const org_kde_plasma_window_management_listener KwinSeatEvents::managementListener{
    &onShowDesktopChanged, &onWindowWithoutUuid, &onStackingOrder, &onStackingOrderUuids, &onWindow};
// The entries go by position, in the order of the protocol's events. Several share a signature,
// such as the title and the app id, so swapping them would still compile.
const org_kde_plasma_window_listener KwinSeatEvents::windowListener{&onTitle,
                                                                    &onAppId,
                                                                    &onState,
                                                                    &onVirtualDesktop,
                                                                    &onThemedIcon,
                                                                    &onUnmapped,
                                                                    &onInitialState,
                                                                    &onParent,
                                                                    &onGeometry,
                                                                    &onIconChanged,
                                                                    &onPid,
                                                                    &onDesktopOrActivity,
                                                                    &onDesktopOrActivity,
                                                                    &onApplicationMenu,
                                                                    &onDesktopOrActivity,
                                                                    &onDesktopOrActivity,
                                                                    &onResourceName};

// Null only when no connection can be made. A compositor without the needed globals still gives an
// object, and offersFakeInput() tells the difference; an error during the round trips shows in
// broken().
std::unique_ptr<KwinSeatConnection> KwinSeatConnection::open()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    std::unique_ptr<KwinSeatConnection> connection(new KwinSeatConnection);
    connection->display_ = display;
    connection->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(connection->registry_, &KwinSeatEvents::registryListener, connection.get());
    // The globals; the seat's keyboard and the windows listed; their keymap and states.
    for (int i = 0; i < 3; ++i)
        wl_display_roundtrip(display);
    // Made after the round trips, which read the socket themselves. As a child of the connection
    // it is deleted with it.
    connection->notifier_ = new QSocketNotifier(wl_display_get_fd(display), QSocketNotifier::Read, connection.get());
    connect(connection->notifier_, &QSocketNotifier::activated, connection.get(), &KwinSeatConnection::readEvents);
    return connection;
}

KwinSeatConnection::~KwinSeatConnection()
{
    // The objects are destroyed before the display they belong to, and the windows before the
    // manager that made them.
    for (PlasmaWindow* window : std::as_const(windows_)) {
        org_kde_plasma_window_destroy(window->handle);
        delete window;
    }
    if (windowManagement_)
        org_kde_plasma_window_management_destroy(windowManagement_);
    if (fakeInput_)
        org_kde_kwin_fake_input_destroy(fakeInput_);
    // Without a destructor request in version 1, only the client's side of the object can be
    // freed.
    if (keyState_)
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(keyState_));
    if (keyboard_)
        wl_keyboard_destroy(keyboard_);
    if (seat_)
        wl_seat_destroy(seat_);
    wl_registry_destroy(registry_);
    // Destroy requests are only buffered until now, and disconnecting does not send what is left
    // in the buffer.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

// A display error is final: once true, this stays true for the connection's life.
bool KwinSeatConnection::broken() const
{
    return wl_display_get_error(display_) != 0;
}

// libwayland refuses to prepare a read while events are still queued, so these are dispatched
// first. A successful prepare has to be followed by a read or a cancel, so there must be no return
// between the two. The flush sends requests still in the buffer, such as keys from sendKey(). If a
// round trip has already taken the data that woke the notifier, the read returns without blocking.
void KwinSeatConnection::readEvents()
{
    while (wl_display_prepare_read(display_) != 0)
        wl_display_dispatch_pending(display_);
    wl_display_flush(display_);
    if (wl_display_read_events(display_) < 0) {
        // Closed by the compositor: nothing more will come.
        notifier_->setEnabled(false);
        // A closed socket stays readable and would wake the notifier endlessly, so it is off by
        // now. The signal makes listeners look again, when broken() is true.
        emit windowsChanged();
        return;
    }
    wl_display_dispatch_pending(display_);
}

KwinSeatConnection::PlasmaWindow* KwinSeatConnection::window(org_kde_plasma_window* handle)
{
    for (PlasmaWindow* window : std::as_const(windows_)) {
        if (window->handle == handle)
            return window;
    }
    return nullptr;
}

const KwinSeatConnection::PlasmaWindow* KwinSeatConnection::window(WindowId id) const
{
    for (const PlasmaWindow* window : windows_) {
        if (window->id == id)
            return window;
    }
    return nullptr;
}

// Leaves the caller's pointer dangling, along with any other pointer to the entry.
void KwinSeatConnection::forget(PlasmaWindow* window)
{
    windows_.removeOne(window);
    org_kde_plasma_window_destroy(window->handle);
    delete window;
}

// Empty both when the connection fails and when no window is active. The result is a copy because
// a later dispatch may delete the entry. The round trips can raise windowsChanged() before this
// returns.
std::optional<KwinSeatConnection::Window> KwinSeatConnection::activeWindow()
{
    // A window mapped a moment ago is listed in one round trip and its state comes in the next.
    if (!sync() || !sync())
        return std::nullopt;
    for (const PlasmaWindow* window : std::as_const(windows_)) {
        if (window->known && window->active)
            return Window{window->id, window->appId, window->pid};
    }
    return std::nullopt;
}

// Answers from the mirrored list without asking the compositor, so it is as fresh as the last
// dispatch. A closed window's id stays false for good, since ids are not reused.
bool KwinSeatConnection::isOpen(WindowId id) const
{
    return window(id) != nullptr;
}

bool KwinSeatConnection::isActive(WindowId id) const
{
    const PlasmaWindow* found = window(id);
    return found && found->known && found->active;
}

bool KwinSeatConnection::activate(WindowId id, std::chrono::milliseconds wait)
{
    const PlasmaWindow* found = window(id);
    if (!found)
        return false;
    // The first value says which state bits to change, the second what to set them to; the
    // window's other states stay as they are. found must not be used below, because sync() may
    // delete the entry.
    org_kde_plasma_window_set_state(found->handle, ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE,
                                    ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE);
    const QDeadlineTimer deadline(wait);
    // Blocks the calling thread. The state is read after each round trip and before the deadline
    // is looked at, so even a wait of 0 gives the compositor one round trip to act. If the window
    // closes meanwhile, isActive() stays false and the loop runs until the deadline.
    while (sync() && !isActive(id) && !deadline.hasExpired())
        QThread::msleep(5);
    return isActive(id);
}

std::optional<int> KwinSeatConnection::currentLayout() const
{
    if (!keymap_)
        return std::nullopt;
    // With a single layout there is nothing to choose, and D-Bus is not asked.
    if (keymap_->layoutCount() <= 1)
        return 0;
    // The modifiers event that carries the layout goes to the focused client, so it cannot be used
    // here. The call blocks for up to 2000 ms.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.keyboard"), QStringLiteral("/Layouts"),
                                       QStringLiteral("org.kde.KeyboardLayouts"), QStringLiteral("getLayout")),
        QDBus::Block, LayoutQueryTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    bool ok = false;
    const uint layout = reply.arguments().constFirst().toUInt(&ok);
    // The index must exist in the keymap held here: with two layouts 0 and 1 are accepted, and 2
    // gives no layout.
    if (!ok || layout >= uint(keymap_->layoutCount()))
        return std::nullopt;
    return static_cast<int>(layout);
}

// Without the fake input this does nothing and reports nothing. A press and its release are
// separate calls, and the caller pairs them. The request is only buffered; sync() sends it and
// tells whether the connection survived it.
void KwinSeatConnection::sendKey(uint32_t code, bool pressed)
{
    if (!fakeInput_)
        return;
    if (!authenticated_) {
        // KWin 5.27 takes no key before it is told why, and shows the person nothing for it.
        org_kde_kwin_fake_input_authenticate(fakeInput_, "Nuvela!",
                                             "貼り付けとフォームの一括入力のキーを手前のウィンドウへ送ります");
        // Kept for the connection's life, so the request goes out once, ahead of the first key.
        authenticated_ = true;
    }
    org_kde_kwin_fake_input_keyboard_key(fakeInput_, code, pressed ? KeyPressed : KeyReleased);
}

// The compositor handles requests in order, so its answer to the round trip means that it has
// dealt with those before it. The callbacks run in here: entries of windows_ may be deleted and
// windowsChanged() raised before it returns.
bool KwinSeatConnection::sync()
{
    return !broken() && wl_display_roundtrip(display_) >= 0;
}

} // namespace nuvela::platform

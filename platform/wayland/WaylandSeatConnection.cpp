#include "WaylandSeatConnection.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QThread>

#include <chrono>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace nuvela::platform {

namespace {

uint32_t now()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

struct WaylandSeatEvents {
    static void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
    {
        auto* self = static_cast<WaylandSeatConnection*>(data);
        // Version 1 of each is all that is used; a second seat is left alone.
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat_)
            self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0 && !self->keyboardManager_)
            self->keyboardManager_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
                wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
        else if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 &&
                 !self->toplevelManager_) {
            self->toplevelManager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface, 1));
            zwlr_foreign_toplevel_manager_v1_add_listener(self->toplevelManager_, &managerListener, self);
        }
    }

    static void onGlobalRemove(void*, wl_registry*, uint32_t) {}

    static void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle)
    {
        auto* self = static_cast<WaylandSeatConnection*>(data);
        auto* toplevel = new WaylandSeatConnection::Toplevel;
        toplevel->id = ++self->lastId_;
        toplevel->handle = handle;
        self->toplevels_.append(toplevel);
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &handleListener, self);
    }

    static void onManagerFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager)
    {
        auto* self = static_cast<WaylandSeatConnection*>(data);
        zwlr_foreign_toplevel_manager_v1_destroy(manager);
        self->toplevelManager_ = nullptr;
    }

    static void onTitle(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* title)
    {
        if (auto* toplevel = static_cast<WaylandSeatConnection*>(data)->toplevel(handle))
            toplevel->title = QString::fromUtf8(title);
    }

    static void onAppId(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appId)
    {
        if (auto* toplevel = static_cast<WaylandSeatConnection*>(data)->toplevel(handle))
            toplevel->appId = QString::fromUtf8(appId);
    }

    static void onOutput(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}

    static void onState(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* states)
    {
        auto* toplevel = static_cast<WaylandSeatConnection*>(data)->toplevel(handle);
        if (!toplevel)
            return;
        toplevel->activePending = false;
        const auto* state = static_cast<const uint32_t*>(states->data);
        for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i) {
            if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)
                toplevel->activePending = true;
        }
    }

    static void onDone(void* data, zwlr_foreign_toplevel_handle_v1* handle)
    {
        auto* self = static_cast<WaylandSeatConnection*>(data);
        if (auto* toplevel = self->toplevel(handle)) {
            const bool changed = toplevel->active != toplevel->activePending;
            toplevel->active = toplevel->activePending;
            if (changed)
                emit self->windowsChanged();
        }
    }

    static void onClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle)
    {
        auto* self = static_cast<WaylandSeatConnection*>(data);
        if (auto* toplevel = self->toplevel(handle)) {
            self->toplevels_.removeOne(toplevel);
            delete toplevel;
        }
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
        emit self->windowsChanged();
    }

    static void onParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

    static const wl_registry_listener registryListener;
    static const zwlr_foreign_toplevel_manager_v1_listener managerListener;
    static const zwlr_foreign_toplevel_handle_v1_listener handleListener;
};

const wl_registry_listener WaylandSeatEvents::registryListener{&onGlobal, &onGlobalRemove};
const zwlr_foreign_toplevel_manager_v1_listener WaylandSeatEvents::managerListener{&onToplevel, &onManagerFinished};
const zwlr_foreign_toplevel_handle_v1_listener WaylandSeatEvents::handleListener{
    &onTitle, &onAppId, &onOutput, &onOutput, &onState, &onDone, &onClosed, &onParent};

std::unique_ptr<WaylandSeatConnection> WaylandSeatConnection::open()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    std::unique_ptr<WaylandSeatConnection> connection(new WaylandSeatConnection);
    connection->display_ = display;
    connection->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(connection->registry_, &WaylandSeatEvents::registryListener, connection.get());
    // The globals, then the windows the toplevel manager lists with their states.
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    connection->notifier_ = new QSocketNotifier(wl_display_get_fd(display), QSocketNotifier::Read, connection.get());
    connect(connection->notifier_, &QSocketNotifier::activated, connection.get(), &WaylandSeatConnection::readEvents);
    return connection;
}

WaylandSeatConnection::~WaylandSeatConnection()
{
    dropKeyboard();
    for (Toplevel* toplevel : std::as_const(toplevels_)) {
        zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
        delete toplevel;
    }
    if (toplevelManager_)
        zwlr_foreign_toplevel_manager_v1_destroy(toplevelManager_);
    if (keyboardManager_)
        zwp_virtual_keyboard_manager_v1_destroy(keyboardManager_);
    if (seat_)
        wl_seat_destroy(seat_);
    wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

bool WaylandSeatConnection::broken() const
{
    return wl_display_get_error(display_) != 0;
}

void WaylandSeatConnection::readEvents()
{
    while (wl_display_prepare_read(display_) != 0)
        wl_display_dispatch_pending(display_);
    wl_display_flush(display_);
    if (wl_display_read_events(display_) < 0) {
        // Closed by the compositor: nothing more will come.
        notifier_->setEnabled(false);
        emit windowsChanged();
        return;
    }
    wl_display_dispatch_pending(display_);
}

WaylandSeatConnection::Toplevel* WaylandSeatConnection::toplevel(zwlr_foreign_toplevel_handle_v1* handle)
{
    for (Toplevel* toplevel : std::as_const(toplevels_)) {
        if (toplevel->handle == handle)
            return toplevel;
    }
    return nullptr;
}

const WaylandSeatConnection::Toplevel* WaylandSeatConnection::toplevel(WindowId id) const
{
    for (const Toplevel* toplevel : toplevels_) {
        if (toplevel->id == id)
            return toplevel;
    }
    return nullptr;
}

std::optional<WaylandSeatConnection::Window> WaylandSeatConnection::activeWindow()
{
    if (!sync())
        return std::nullopt;
    for (const Toplevel* toplevel : std::as_const(toplevels_)) {
        if (toplevel->active)
            return Window{toplevel->id, toplevel->appId};
    }
    return std::nullopt;
}

bool WaylandSeatConnection::isOpen(WindowId id) const
{
    return toplevel(id) != nullptr;
}

bool WaylandSeatConnection::isActive(WindowId id) const
{
    const Toplevel* found = toplevel(id);
    return found && found->active;
}

bool WaylandSeatConnection::activate(WindowId id, std::chrono::milliseconds wait)
{
    const Toplevel* found = toplevel(id);
    if (!found || !seat_)
        return false;
    zwlr_foreign_toplevel_handle_v1_activate(found->handle, seat_);
    const QDeadlineTimer deadline(wait);
    while (sync() && !isActive(id) && !deadline.hasExpired())
        QThread::msleep(5);
    return isActive(id);
}

std::optional<WaylandSeatConnection::WindowId> WaylandSeatConnection::windowTitled(const QString& title,
                                                                                 std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    while (sync()) {
        for (const Toplevel* toplevel : std::as_const(toplevels_)) {
            if (toplevel->title == title)
                return toplevel->id;
        }
        if (deadline.hasExpired())
            break;
        QThread::msleep(5);
    }
    return std::nullopt;
}

const VirtualKeymap* WaylandSeatConnection::keyboardFor(const QList<uint32_t>& keysyms)
{
    if (!offersVirtualKeyboard() || broken())
        return nullptr;
    if (keyboard_ && keymap_ && keymap_->covers(keysyms))
        return keymap_.get();
    QList<uint32_t> wanted = keymapSymbols_;
    for (uint32_t keysym : keysyms) {
        if (!wanted.contains(keysym))
            wanted.append(keysym);
    }
    std::unique_ptr<VirtualKeymap> keymap = VirtualKeymap::forSymbols(wanted);
    if (!keymap)
        return nullptr;
    const QByteArray text = keymap->text();
    const int fd = memfd_create("nuvela-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (::write(fd, text.constData(), static_cast<size_t>(text.size())) != text.size()) {
        ::close(fd);
        return nullptr;
    }
    if (!keyboard_)
        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboardManager_, seat_);
    zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(text.size()));
    ::close(fd);
    keymap_ = std::move(keymap);
    keymapSymbols_ = wanted;
    return keymap_.get();
}

void WaylandSeatConnection::sendKey(uint32_t code, bool pressed)
{
    if (keyboard_)
        zwp_virtual_keyboard_v1_key(keyboard_, now(), code,
                                    pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
}

void WaylandSeatConnection::sendModifiers(uint32_t mask)
{
    if (keyboard_)
        zwp_virtual_keyboard_v1_modifiers(keyboard_, mask, 0, 0, 0);
}

bool WaylandSeatConnection::sync()
{
    return !broken() && wl_display_roundtrip(display_) >= 0;
}

void WaylandSeatConnection::dropKeyboard()
{
    if (keyboard_ && !broken()) {
        zwp_virtual_keyboard_v1_destroy(keyboard_);
        wl_display_flush(display_);
    }
    keyboard_ = nullptr;
    keymap_.reset();
    keymapSymbols_.clear();
}

} // namespace nuvela::platform

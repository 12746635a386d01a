#pragma once

#include "VirtualKeymap.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QSocketNotifier;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace nuvela::platform {

// A connection of our own to the session's compositor, apart from Qt's (which is X11's under
// XWayland): the seat, a virtual keyboard on it, and the compositor's list of windows with the one it
// calls active. Its events are read from the Qt event loop.
class WaylandSeatConnection : public QObject {
    Q_OBJECT
public:
    // Null when there is no Wayland session to connect to.
    static std::unique_ptr<WaylandSeatConnection> open();
    ~WaylandSeatConnection() override;

    bool offersVirtualKeyboard() const { return keyboardManager_ && seat_; }
    bool listsWindows() const { return toplevelManager_ != nullptr; }
    // The compositor closed the connection, or ended it for a protocol error (a refused keyboard).
    bool broken() const;

    // Never used twice in a connection's life.
    using WindowId = quint64;
    struct Window {
        WindowId id = 0;
        QString appId;
    };
    // As the compositor says now (after a round trip).
    std::optional<Window> activeWindow();
    bool isOpen(WindowId id) const;
    bool isActive(WindowId id) const;
    // Asks the compositor to make the window the active one and waits up to wait until it is.
    bool activate(WindowId id, std::chrono::milliseconds wait);
    // The open window with this title, as the compositor says now (after a round trip); waits up to
    // wait for it to be listed, since a window just shown is listed a moment later.
    std::optional<WindowId> windowTitled(const QString& title, std::chrono::milliseconds wait);

    // A virtual keyboard whose keymap has keys for the keysyms; made, or given a larger keymap, when
    // needed. Null when the compositor offers none or the layout cannot be built.
    const VirtualKeymap* keyboardFor(const QList<uint32_t>& keysyms);
    void sendKey(uint32_t code, bool pressed);
    void sendModifiers(uint32_t mask);
    // Until the compositor has taken everything sent; false when it refused it.
    bool sync();

signals:
    // A window's state changed, or one closed.
    void windowsChanged();

private:
    friend struct WaylandSeatEvents;
    struct Toplevel {
        WindowId id = 0;
        zwlr_foreign_toplevel_handle_v1* handle = nullptr;
        QString appId;
        QString title;
        bool active = false;
        bool activePending = false;
    };

    WaylandSeatConnection() = default;
    void readEvents();
    // The virtual keyboard leaves the seat.
    void dropKeyboard();
    Toplevel* toplevel(zwlr_foreign_toplevel_handle_v1* handle);
    const Toplevel* toplevel(WindowId id) const;

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboardManager_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* toplevelManager_ = nullptr;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    std::unique_ptr<VirtualKeymap> keymap_;
    QList<uint32_t> keymapSymbols_;
    // The windows open now; a closed one is let go at once.
    QList<Toplevel*> toplevels_;
    WindowId lastId_ = 0;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace nuvela::platform

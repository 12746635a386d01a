#pragma once

#include "SeatKeymap.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QSocketNotifier;
struct org_kde_kwin_fake_input;
struct org_kde_kwin_keystate;
struct org_kde_plasma_window;
struct org_kde_plasma_window_management;
struct wl_display;
struct wl_keyboard;
struct wl_registry;
struct wl_seat;

namespace nuvela::platform {

// A connection of our own to KWin, apart from Qt's (which is X11's under XWayland): KWin's fake
// input, which presses keys into its seat as if from a keyboard of the person's, the keymap those
// keys are read with and whether Caps Lock is on, and Plasma's list of windows with the one that is
// active. KWin offers these only to a program whose installed desktop file names them and whose
// Exec= is this program's own path. Its events are read from the Qt event loop.
class KwinSeatConnection : public QObject {
    Q_OBJECT
public:
    // Null when there is no Wayland session to connect to.
    static std::unique_ptr<KwinSeatConnection> open();
    ~KwinSeatConnection() override;

    // Whether the compositor is KWin (Plasma's shell protocol is offered to every program there).
    bool isKwin() const { return plasmaShellSeen_; }
    bool offersFakeInput() const { return fakeInput_ && windowManagement_ && seat_; }
    // The compositor closed the connection, or ended it for a protocol error.
    bool broken() const;

    // Never used twice in a connection's life.
    using WindowId = quint64;
    struct Window {
        WindowId id = 0;
        QString appId;
        quint32 pid = 0;
    };
    // As the compositor says now (after a round trip).
    std::optional<Window> activeWindow();
    bool isOpen(WindowId id) const;
    bool isActive(WindowId id) const;
    // Asks the compositor to make the window the active one and waits up to wait until it is.
    bool activate(WindowId id, std::chrono::milliseconds wait);

    // The seat's keymap as the compositor last gave it; null until it has.
    const SeatKeymap* keymap() const { return keymap_.get(); }
    // The layout of the keymap in use now: Plasma's word on D-Bus where the keymap has several.
    std::optional<int> currentLayout() const;
    // Whether Caps Lock is on now, as KWin last said; false where KWin does not tell.
    bool capsLocked() const { return capsLocked_; }
    void sendKey(uint32_t code, bool pressed);
    // Until the compositor has taken everything sent; false when it refused it.
    bool sync();

signals:
    // A window's state changed, or one closed.
    void windowsChanged();

private:
    friend struct KwinSeatEvents;
    struct PlasmaWindow {
        WindowId id = 0;
        org_kde_plasma_window* handle = nullptr;
        QString appId;
        quint32 pid = 0;
        bool active = false;
        // Until initial_state, its state is not all known yet.
        bool known = false;
    };

    KwinSeatConnection() = default;
    void readEvents();
    PlasmaWindow* window(org_kde_plasma_window* handle);
    const PlasmaWindow* window(WindowId id) const;
    void forget(PlasmaWindow* window);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    org_kde_kwin_fake_input* fakeInput_ = nullptr;
    org_kde_plasma_window_management* windowManagement_ = nullptr;
    org_kde_kwin_keystate* keyState_ = nullptr;
    bool capsLocked_ = false;
    bool plasmaShellSeen_ = false;
    bool authenticated_ = false;
    std::unique_ptr<SeatKeymap> keymap_;
    QList<PlasmaWindow*> windows_;
    WindowId lastId_ = 0;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace nuvela::platform

#pragma once

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace nuvela::platform {

class WaylandSeatConnection;

// Brings a window of ours forward through the compositor's list of windows, where it keeps one for
// programs (wlroots compositors, sway among them): a request from that list is the person's as a
// task bar's would be, and the compositor follows it where it only marks a window that asks for
// itself (sway makes that urgent). Elsewhere, and in a portable build, nothing.
class WindowListActivation {
public:
    WindowListActivation();
    ~WindowListActivation();

    // The window listed with this title becomes the active one; waits up to wait in all. False where
    // there is no such list, the window is not listed or it did not become active.
    bool activate(const QString& title, std::chrono::milliseconds wait);
    // The window that was the active one before the last activate() that made ours so becomes it
    // again, if it is still open; false where there is none, or it did not.
    bool restorePrevious(std::chrono::milliseconds wait);

private:
    // Opened at the first use on a Wayland session.
    std::unique_ptr<WaylandSeatConnection> connection_;
    bool tried_ = false;
    std::optional<quint64> previous_;
};

} // namespace nuvela::platform

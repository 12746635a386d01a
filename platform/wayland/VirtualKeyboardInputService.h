#pragma once

#include "KeysymInputService.h"

#include "WaylandSeatConnection.h"

#include <memory>
#include <optional>

namespace nuvela::platform {

// The route to native Wayland windows on compositors that offer the virtual-keyboard protocol
// (sway and the other wlroots compositors). The keys come from a virtual keyboard of the seat with a
// keymap of its own, so they go where the compositor sends the keyboard. Where the compositor also
// lists its windows (the foreign-toplevel protocol), the target is the window it calls active when
// the target is taken: keys go only while that window is the active one, an unwatched call makes it
// active again first, and a watch follows it. Escape cannot be seen by a Wayland client that has no
// keyboard focus, so a watch ends only when the window stops being the active one.
class VirtualKeyboardInputService final : public KeysymInputService {
    Q_OBJECT
public:
    explicit VirtualKeyboardInputService(QObject* parent = nullptr);
    ~VirtualKeyboardInputService() override;

    // Whether the session's compositor offers virtual keyboards (asked once; a refused connection is
    // asked again at the next call).
    bool offered();

    void takeTarget(Completion done) override;
    void watchTarget(Completion done) override;
    void releaseModifiers(Completion done) override;
    void finish() override;

private:
    std::optional<Result> refusalBeforeKeys() override;
    std::optional<Result> refusalToType(const QList<uint32_t>& keysyms) override;
    Result sendKeys(const QList<uint32_t>& modifiers, const QList<uint32_t>& keysyms) override;
    void targetChanged();

    std::unique_ptr<WaylandSeatConnection> wayland_;
    // The window the compositor called active when the target was taken; none where it lists no windows.
    std::optional<WaylandSeatConnection::WindowId> target_;
};

} // namespace nuvela::platform

#pragma once

#include <QByteArray>

#include <optional>

namespace nuvela::platform {

// The keymap the compositor gives its seat's keyboard: the person's layout as the desktop has it
// now, which keys sent as codes (the RemoteDesktop portal's) are read with. Read afresh on each
// use over a short connection of its own, so that a layout the person switched to counts.
class CompositorKeymap {
public:
    // The keymap's text; none when there is no Wayland session or its seat has no keyboard.
    static std::optional<QByteArray> read();
};

} // namespace nuvela::platform

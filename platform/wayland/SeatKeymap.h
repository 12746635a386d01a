#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>

struct xkb_context;
struct xkb_keymap;

namespace nuvela::platform {

// The keymap the compositor gives its seat's keyboards, the person's layouts: which key of a layout
// types a keysym. Keys pressed into the seat itself (KWin's fake input) are read with this keymap, so
// a character that no key of the layout types cannot be sent that way.
class SeatKeymap {
public:
    // One key to press: its code as wl_keyboard gives it (evdev), and whether Shift is held with it.
    struct Key {
        uint32_t code = 0;
        bool shifted = false;
    };

    // Null when libxkbcommon cannot read the text.
    static std::unique_ptr<SeatKeymap> fromText(const QByteArray& text);
    ~SeatKeymap();

    int layoutCount() const;
    // The key that types the keysym in the layout, alone or with Shift.
    std::optional<Key> keyFor(uint32_t keysym, int layout) const;

private:
    SeatKeymap() = default;

    std::unique_ptr<xkb_context, void (*)(xkb_context*)> context_{nullptr, nullptr};
    std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap_{nullptr, nullptr};
};

} // namespace nuvela::platform

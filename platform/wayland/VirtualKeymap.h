#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <memory>
#include <optional>

struct xkb_context;
struct xkb_keymap;

namespace nuvela::platform {

// The keymap a virtual keyboard is given: the person's layout (as libxkbcommon takes it from the
// environment, else its default), with a key of its own for every other symbol that is to be typed.
// The keymap goes along with the keys, so a program reads them with it whatever its own layout is.
class VirtualKeymap {
public:
    // One key to press: its code as wl_keyboard gives it (evdev), and the modifiers held with it.
    struct Key {
        uint32_t code = 0;
        uint32_t modifiers = 0;
    };

    // Null when libxkbcommon cannot build the layout.
    static std::unique_ptr<VirtualKeymap> forSymbols(const QList<uint32_t>& keysyms);
    // A keymap as a compositor gives it, with no keys added: for keys that the compositor reads
    // with its own keymap. Null when libxkbcommon cannot read it.
    static std::unique_ptr<VirtualKeymap> fromText(const QByteArray& text);
    ~VirtualKeymap();

    // The keymap as the text the protocol carries, ended by a zero byte.
    QByteArray text() const { return text_; }
    // The key for an X keysym: of the layout where it has one, else of the keys added for it.
    std::optional<Key> keyFor(uint32_t keysym) const;
    // The modifier mask of a modifier key's keysym (Control_L, Shift_L, Alt_L, Super_L), 0 for any other.
    uint32_t modifierMaskOf(uint32_t keysym) const;
    bool covers(const QList<uint32_t>& keysyms) const;

private:
    VirtualKeymap() = default;

    std::unique_ptr<xkb_context, void (*)(xkb_context*)> context_{nullptr, nullptr};
    std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap_{nullptr, nullptr};
    QByteArray text_;
};

} // namespace nuvela::platform

#include "SeatKeymap.h"

#include <xkbcommon/xkbcommon.h>

#include <iterator>

namespace nuvela::platform {

namespace {

// xkb names a key by its code plus 8.
constexpr uint32_t XkbOffset = 8;

} // namespace

std::unique_ptr<SeatKeymap> SeatKeymap::fromText(const QByteArray& text)
{
    std::unique_ptr<SeatKeymap> made(new SeatKeymap);
    made->context_ = {xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref};
    if (!made->context_)
        return nullptr;
    made->keymap_ = {xkb_keymap_new_from_string(made->context_.get(), text.constData(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                XKB_KEYMAP_COMPILE_NO_FLAGS),
                     &xkb_keymap_unref};
    if (!made->keymap_)
        return nullptr;
    return made;
}

SeatKeymap::~SeatKeymap() = default;

int SeatKeymap::layoutCount() const
{
    return static_cast<int>(xkb_keymap_num_layouts(keymap_.get()));
}

std::optional<SeatKeymap::Key> SeatKeymap::keyFor(uint32_t keysym, int layout) const
{
    xkb_keymap* keymap = keymap_.get();
    const xkb_mod_mask_t shift = xkb_mod_mask_t(1) << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
        if (code < XkbOffset)
            continue;
        // A key with fewer layouts than the keymap wraps round to its first, as the compositor reads it.
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, code);
        if (layouts == 0)
            continue;
        const xkb_layout_index_t used = static_cast<xkb_layout_index_t>(layout) % layouts;
        for (xkb_level_index_t level = 0; level < xkb_keymap_num_levels_for_key(keymap, code, used); ++level) {
            const xkb_keysym_t* symbols = nullptr;
            if (xkb_keymap_key_get_syms_by_level(keymap, code, used, level, &symbols) != 1 || symbols[0] != keysym)
                continue;
            // Reached with no modifier, or with Shift alone; any other (AltGr, Num Lock) is not pressed.
            xkb_mod_mask_t masks[8] = {};
            const size_t count = xkb_keymap_key_get_mods_for_level(keymap, code, used, level, masks, std::size(masks));
            for (size_t i = 0; i < count; ++i) {
                if (masks[i] == 0 || masks[i] == shift)
                    return Key{code - XkbOffset, masks[i] == shift};
            }
        }
    }
    return std::nullopt;
}

} // namespace nuvela::platform

/*
 * Compiles xkb keymaps and finds in them which key, and which modifiers, produce a keysym.
 * forSymbols takes the session's default layout and, for symbols it lacks, writes extra keys into
 * the keymap's text and compiles that again; fromText compiles text it is given. Both keep the
 * compiled keymap together with its text. Keysym lookups go through findInLayout, so a symbol that
 * forSymbols counts as present is one that keyFor finds.
 */
#include "VirtualKeymap.h"

#include <xkbcommon/xkbcommon.h>

#include <QString>

#include <cstdlib>

namespace nuvela::platform {

namespace {

// Codes far above any keyboard's for the added keys, so that none meets a key of the layout. Wayland
// carries them; only X11, which no native window uses, stops at 255.
constexpr uint32_t FirstAddedCode = 600;
// xkb names a key by its code plus 8.
constexpr uint32_t XkbOffset = 8;

struct Found {
    xkb_keycode_t keycode = 0;
    xkb_level_index_t level = 0;
};

// Only layout 0 is searched, from the lowest keycode up and level 0 before level 1, so the first
// match wins when several keys carry the symbol. The keycode returned still includes XkbOffset.
std::optional<Found> findInLayout(xkb_keymap* keymap, uint32_t keysym)
{
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
        // The first two levels: the key alone, and with Shift.
        for (xkb_level_index_t level = 0; level < 2 && level < xkb_keymap_num_levels_for_key(keymap, code, 0);
             ++level) {
            const xkb_keysym_t* symbols = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, level, &symbols);
            if (count == 1 && symbols[0] == keysym)
                return Found{code, level};
        }
    }
    return std::nullopt;
}

xkb_mod_mask_t maskOf(xkb_keymap* keymap, const char* name)
{
    // Index 2 gives 1 << 2 = 4. A name the keymap lacks has to give 0, as XKB_MOD_INVALID is far
    // too large to shift by.
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
    return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t(1) << index;
}

// Adds keys to a keymap's text: their codes to its keycodes, their symbols to its symbols.
QByteArray withAddedKeys(QByteArray text, const QList<uint32_t>& keysyms)
{
    QByteArray codes;
    QByteArray symbols;
    // The first added key is 600 + 8 = 608, named NV608, and keyFor later returns it as 600. Each
    // added key has a single level, so it needs no modifier.
    uint32_t code = FirstAddedCode + XkbOffset;
    for (uint32_t keysym : keysyms) {
        char name[64] = {};
        xkb_keysym_get_name(keysym, name, sizeof name);
        codes += "    <NV" + QByteArray::number(code) + "> = " + QByteArray::number(code) + ";\n";
        symbols += "    key <NV" + QByteArray::number(code) + "> { [ " + name + " ] };\n";
        ++code;
    }
    const qsizetype keycodes = text.indexOf("xkb_keycodes");
    const qsizetype keycodesEnd = text.indexOf("\n};", keycodes);
    const qsizetype maximum = text.indexOf("maximum = ", keycodes);
    if (keycodes < 0 || keycodesEnd < 0 || maximum < 0 || maximum > keycodesEnd)
        return {};
    const qsizetype maximumEnd = text.indexOf(';', maximum);
    // code is now one past the last key added: two keys, 608 and 609, give a maximum of 610.
    text.replace(maximum, maximumEnd - maximum, "maximum = " + QByteArray::number(code));
    // The section's end is looked up again because the replacement may have changed the text's
    // length. The + 1 puts the new lines after the newline and before the closing brace.
    text.insert(text.indexOf("\n};", keycodes) + 1, codes);
    const qsizetype symbolsAt = text.indexOf("xkb_symbols");
    const qsizetype symbolsEnd = text.indexOf("\n};", symbolsAt);
    if (symbolsAt < 0 || symbolsEnd < 0)
        return {};
    text.insert(symbolsEnd + 1, symbols);
    return text;
}

} // namespace

std::unique_ptr<VirtualKeymap> VirtualKeymap::forSymbols(const QList<uint32_t>& keysyms)
{
    std::unique_ptr<VirtualKeymap> made(new VirtualKeymap);
    made->context_ = {xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref};
    if (!made->context_)
        return nullptr;
    // The layout of XKB_DEFAULT_LAYOUT and its kin, as the session sets them; else libxkbcommon's own.
    xkb_keymap* layout = xkb_keymap_new_from_names(made->context_.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!layout)
        return nullptr;
    QList<uint32_t> missing;
    for (uint32_t keysym : keysyms) {
        // Repeats are dropped, so a missing symbol gets one key however often it is listed.
        if (!findInLayout(layout, keysym) && !missing.contains(keysym))
            missing.append(keysym);
    }
    char* layoutText = xkb_keymap_get_as_string(layout, XKB_KEYMAP_FORMAT_TEXT_V1);
    QByteArray text(layoutText);
    std::free(layoutText);
    if (missing.isEmpty()) {
        // Ownership of layout passes to keymap_ here; in the other branch it is released, its text
        // having been copied already.
        made->keymap_ = {layout, &xkb_keymap_unref};
    } else {
        xkb_keymap_unref(layout);
        text = withAddedKeys(text, missing);
        xkb_keymap* added = text.isEmpty()
                                ? nullptr
                                : xkb_keymap_new_from_string(made->context_.get(), text.constData(),
                                                             XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!added)
            return nullptr;
        made->keymap_ = {added, &xkb_keymap_unref};
        char* addedText = xkb_keymap_get_as_string(added, XKB_KEYMAP_FORMAT_TEXT_V1);
        text = QByteArray(addedText);
        std::free(addedText);
    }
    made->text_ = text;
    made->text_.append('\0');
    return made;
}

std::unique_ptr<VirtualKeymap> VirtualKeymap::fromText(const QByteArray& text)
{
    std::unique_ptr<VirtualKeymap> made(new VirtualKeymap);
    made->context_ = {xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref};
    if (!made->context_)
        return nullptr;
    // The NUL is appended explicitly so that the stored size counts it, as in forSymbols.
    const QByteArray ended = text + '\0';
    made->keymap_ = {xkb_keymap_new_from_string(made->context_.get(), ended.constData(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                XKB_KEYMAP_COMPILE_NO_FLAGS),
                     &xkb_keymap_unref};
    if (!made->keymap_)
        return nullptr;
    made->text_ = ended;
    return made;
}

VirtualKeymap::~VirtualKeymap() = default;

std::optional<VirtualKeymap::Key> VirtualKeymap::keyFor(uint32_t keysym) const
{
    const std::optional<Found> found = findInLayout(keymap_.get(), keysym);
    if (!found)
        return std::nullopt;
    // The second level of the layouts' keys is Shift's.
    return Key{found->keycode - XkbOffset, found->level == 1 ? maskOf(keymap_.get(), XKB_MOD_NAME_SHIFT) : 0};
}

uint32_t VirtualKeymap::modifierMaskOf(uint32_t keysym) const
{
    // Left and right keys share one modifier. A keysym that is none of those listed gives 0, which
    // adds nothing when masks are combined.
    const char* name = nullptr;
    switch (keysym) {
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
        name = XKB_MOD_NAME_CTRL;
        break;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
        name = XKB_MOD_NAME_SHIFT;
        break;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
        name = XKB_MOD_NAME_ALT;
        break;
    case XKB_KEY_Super_L:
    case XKB_KEY_Super_R:
        name = XKB_MOD_NAME_LOGO;
        break;
    default:
        return 0;
    }
    return maskOf(keymap_.get(), name);
}

bool VirtualKeymap::covers(const QList<uint32_t>& keysyms) const
{
    // An empty list counts as covered. After true, keyFor finds a key for each of the symbols.
    for (uint32_t keysym : keysyms) {
        if (!findInLayout(keymap_.get(), keysym))
            return false;
    }
    return true;
}

} // namespace nuvela::platform

#pragma once

#include "InputService.h"

#include "RemoteDesktopPortal.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

namespace nuvela::platform {

class VirtualKeymap;

// The route to native Wayland windows through the desktop's RemoteDesktop portal (GNOME's mutter,
// which offers no virtual keyboard). The first key of the program's life asks the person's consent
// in the desktop's dialog; the keys then go, as evdev codes of the compositor's own keymap, where the
// compositor sends the keyboard. The compositor names no window to its clients: the target is
// whichever window has the keyboard, and all that can be checked before a key is that neither
// Nuvela's own window nor, through XWayland, an X11 window has it. Characters that the person's layout
// has no key for cannot be sent.
class RemoteDesktopInputService final : public InputService {
    Q_OBJECT
public:
    explicit RemoteDesktopInputService(QObject* parent = nullptr);
    ~RemoteDesktopInputService() override;

    void takeTarget(Completion done) override;
    void watchTarget(Completion done) override;
    void releaseModifiers(Completion done) override;
    void paste(const PasteKeys& keys, Completion done) override;
    void pressKey(Key key, Completion done) override;
    void prepareTyping(const QString& characters, Completion done) override;
    void typeText(const QString& text, Completion done) override;
    void finish() override;

    // Through XWayland: the X11 window that has the keyboard now, 0 for none. The X server tells at
    // once what Qt tells late, and also when the person went to another program's X11 window.
    void setX11WindowWithKeyboard(std::function<quintptr()> window) { x11WindowWithKeyboard_ = std::move(window); }

private:
    // One press or release, by the compositor's code.
    struct Stroke {
        uint32_t code = 0;
        bool pressed = false;
    };
    // The strokes that type the keysyms with the modifiers held around them all, by the keymap the
    // compositor has now; else why not.
    std::variant<QList<Stroke>, QString> strokesFor(const QList<uint32_t>& modifiers, const QList<uint32_t>& keysyms);
    // Starts the session where needed, checks the target, then sends the strokes.
    void send(Completion done, const QList<uint32_t>& modifiers, const QList<uint32_t>& keysyms);
    std::optional<Result> refusalBeforeKeys();
    void ownWindowFocused();
    void interrupt();

    RemoteDesktopPortal portal_;
    std::function<quintptr()> x11WindowWithKeyboard_;
    bool targetTaken_ = false;
    bool watching_ = false;
    bool interrupted_ = false;
};

} // namespace nuvela::platform

#include "VirtualKeyboardInputService.h"

#include "DisplayKind.h"
#include "WaylandSeatConnection.h"

#include <QGuiApplication>

#include <chrono>

namespace nuvela::platform {

namespace {

// How long the compositor may take to make the target the active window again.
constexpr std::chrono::milliseconds ActivationWait{500};

} // namespace

VirtualKeyboardInputService::VirtualKeyboardInputService(QObject* parent)
    : KeysymInputService(parent)
{
}

VirtualKeyboardInputService::~VirtualKeyboardInputService() = default;

bool VirtualKeyboardInputService::offered()
{
    if (!wayland_ || wayland_->broken()) {
        wayland_ = WaylandSeatConnection::open();
        if (wayland_)
            connect(wayland_.get(), &WaylandSeatConnection::windowsChanged, this,
                    &VirtualKeyboardInputService::targetChanged);
    }
    return wayland_ && wayland_->offersVirtualKeyboard();
}

void VirtualKeyboardInputService::takeTarget(Completion done)
{
    run(std::move(done), [this] {
        targetTaken_ = false;
        target_.reset();
        if (!offered())
            return Result::refused(Refusal::NoRoute, QStringLiteral("the compositor offers no virtual keyboard"));
        // Through XWayland the X11 route has told an own window already, and Qt's word on its focus
        // lags behind a native window's taking it.
        if (displayKindNow() == DisplayKind::Wayland && QGuiApplication::focusWindow())
            return Result::refused(Refusal::OwnWindow, QStringLiteral("Nuvela's own window has the keyboard"));
        targetTaken_ = true;
        if (!wayland_->listsWindows())
            return Result::doneWith(QStringLiteral("the window with the keyboard (the compositor does not say which)"));
        const std::optional<WaylandSeatConnection::Window> active = wayland_->activeWindow();
        if (!active) {
            targetTaken_ = false;
            return Result::refused(Refusal::NoTarget, QStringLiteral("no Wayland window is the active one"));
        }
        target_ = active->id;
        return Result::doneWith(QStringLiteral("Wayland window of %1").arg(active->appId));
    });
}

void VirtualKeyboardInputService::watchTarget(Completion done)
{
    run(std::move(done), [this] {
        if (!targetTaken_)
            return Result::refused(Refusal::NoTarget);
        watching_ = true;
        if (!target_)
            return Result::doneWith(QStringLiteral("the compositor does not say when the window loses the keyboard"));
        if (!wayland_->isActive(*target_)) {
            interrupt(Interruption::TargetLeft);
            return Result::refused(Refusal::TargetLeft);
        }
        return Result::doneWith();
    });
}

void VirtualKeyboardInputService::targetChanged()
{
    if (watching_ && target_ && wayland_ && !wayland_->isActive(*target_))
        interrupt(Interruption::TargetLeft);
}

std::optional<InputService::Result> VirtualKeyboardInputService::refusalBeforeKeys()
{
    if (interrupted_)
        return Result::refused(Refusal::TargetLeft);
    if (!targetTaken_)
        return Result::refused(Refusal::NoTarget);
    // The windows' states as the compositor has them now, not as last read: the person may have
    // moved to another window a moment ago.
    if (!wayland_ || !wayland_->sync())
        return Result::refused(Refusal::NotAllowed, QStringLiteral("the compositor closed the connection"));
    if (!target_)
        return std::nullopt;
    if (!wayland_->isOpen(*target_))
        return Result::refused(Refusal::TargetGone, QStringLiteral("the window was closed"));
    if (wayland_->isActive(*target_))
        return std::nullopt;
    if (watching_) {
        interrupt(Interruption::TargetLeft);
        return Result::refused(Refusal::TargetLeft);
    }
    if (!wayland_->activate(*target_, ActivationWait))
        return Result::refused(Refusal::TargetGone, QStringLiteral("the window cannot be made the active one"));
    return std::nullopt;
}

void VirtualKeyboardInputService::releaseModifiers(Completion done)
{
    // The virtual keyboard is a keyboard of its own: the modifiers the person holds on theirs are
    // not among its keys, and the program in front reads its keys with its modifiers alone.
    run(std::move(done), [this] {
        if (const std::optional<Result> refusal = refusalBeforeKeys())
            return *refusal;
        return Result::doneWith();
    });
}

InputService::Result VirtualKeyboardInputService::sendKeys(const QList<uint32_t>& modifiers,
                                                           const QList<uint32_t>& keys)
{
    QList<uint32_t> wanted = modifiers;
    wanted += keys;
    const VirtualKeymap* keymap = wayland_->keyboardFor(wanted);
    if (!keymap)
        return Result::refused(Refusal::CannotSend, QStringLiteral("no keymap for the virtual keyboard"));
    uint32_t held = 0;
    QList<VirtualKeymap::Key> heldKeys;
    for (uint32_t modifier : modifiers) {
        const std::optional<VirtualKeymap::Key> key = keymap->keyFor(modifier);
        if (!key)
            return Result::refused(Refusal::CannotSend, QStringLiteral("a modifier of the paste keys"));
        heldKeys.append(*key);
    }
    for (qsizetype i = 0; i < heldKeys.size(); ++i) {
        wayland_->sendKey(heldKeys[i].code, true);
        held |= keymap->modifierMaskOf(modifiers[i]);
        wayland_->sendModifiers(held);
    }
    for (uint32_t keysym : keys) {
        const std::optional<VirtualKeymap::Key> key = keymap->keyFor(keysym);
        if (!key)
            return Result::refused(Refusal::CannotSend, QStringLiteral("no key types it"));
        if (key->modifiers)
            wayland_->sendModifiers(held | key->modifiers);
        wayland_->sendKey(key->code, true);
        wayland_->sendKey(key->code, false);
        if (key->modifiers)
            wayland_->sendModifiers(held);
    }
    for (auto key = heldKeys.crbegin(); key != heldKeys.crend(); ++key)
        wayland_->sendKey(key->code, false);
    wayland_->sendModifiers(0);
    // The compositor has them, or ended the connection for them.
    if (!wayland_->sync())
        return Result::refused(Refusal::NotAllowed, QStringLiteral("the compositor refused the virtual keyboard"));
    return Result::doneWith();
}

std::optional<InputService::Result> VirtualKeyboardInputService::refusalToType(const QList<uint32_t>& keysyms)
{
    if (!wayland_->keyboardFor(keysyms))
        return Result::refused(Refusal::CannotSend, QStringLiteral("no keymap for the virtual keyboard"));
    return std::nullopt;
}

void VirtualKeyboardInputService::finish()
{
    // The virtual keyboard stays on the seat for the program's life: its keymap is its own and
    // changes nothing of the person's keyboard, and a keyboard that leaves the seat while it was
    // the last one used crashes programs that read the seat then (fuzzel 1.8 does).
    KeysymInputService::finish();
    target_.reset();
}

} // namespace nuvela::platform

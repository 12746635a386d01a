/*
 * Types and pastes into whichever window has the keyboard, by turning keysyms into strokes of the
 * compositor's keymap and passing them to the RemoteDesktop portal. paste(), pressKey() and
 * typeText() go through send(), which checks the target, works out all strokes, starts the
 * portal's session and checks the target again before the first stroke. takeTarget() has to
 * succeed beforehand, as no key is sent without targetTaken_. After watchTarget() a loss of the
 * target is latched in interrupted_, which refuses further keys until finish() resets the state.
 */
#include "RemoteDesktopInputService.h"

#include "CompositorKeymap.h"
#include "DisplayKind.h"
#include "KeysymText.h"
#include "VirtualKeymap.h"

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>
#include <variant>

namespace nuvela::platform {

namespace {

using Outcome = RemoteDesktopPortal::Outcome;

// For answers other than Started, which send() has ruled out before. Outcomes without a case of
// their own count as not allowed.
InputService::Result refusalOf(const RemoteDesktopPortal::Answer& answer)
{
    const QString detail = QStringLiteral("RemoteDesktop portal: %1").arg(answer.detail);
    switch (answer.outcome) {
    case Outcome::Declined:
        return InputService::Result::refused(InputService::Refusal::Declined, detail);
    case Outcome::NoAnswer:
        return InputService::Result::refused(InputService::Refusal::NoAnswer, detail);
    default:
        return InputService::Result::refused(InputService::Refusal::NotAllowed, detail);
    }
}

// Qt's focus window is null while another program has the keyboard, so any window at all means one
// of our own.
bool ownWindowHasKeyboard()
{
    return QGuiApplication::focusWindow() != nullptr;
}

// An id of 0, no X11 window, never counts as our own.
bool isOwnWindow(quintptr x11Window)
{
    const QWindowList windows = QGuiApplication::allWindows();
    // Only windows that have a native window already: asking another for its id would make it one.
    return x11Window && std::any_of(windows.cbegin(), windows.cend(), [x11Window](const QWindow* window) {
               return window->handle() && window->winId() == x11Window;
           });
}

} // namespace

RemoteDesktopInputService::RemoteDesktopInputService(QObject* parent)
    : InputService(parent)
{
    // Qt's signal is how an own window taking the keyboard is noticed between two operations.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &RemoteDesktopInputService::ownWindowFocused);
}

RemoteDesktopInputService::~RemoteDesktopInputService() = default;

void RemoteDesktopInputService::takeTarget(Completion done)
{
    if (!begin(done))
        return;
    // Cleared before the portal is asked, so a refused attempt does not leave an earlier target in
    // force.
    targetTaken_ = false;
    portal_.checkOffered([this, done = std::move(done)](const std::optional<QString>& missing) {
        if (missing)
            return end(done, Result::refused(Refusal::NoRoute, *missing));
        // Through XWayland the X11 route has told an own window already, and Qt's word on its focus
        // lags behind a native window's taking it.
        if (displayKindNow() == DisplayKind::Wayland && ownWindowHasKeyboard())
            return end(done,
                       Result::refused(Refusal::OwnWindow, QStringLiteral("Nuvela's own window has the keyboard")));
        targetTaken_ = true;
        end(done, Result::doneWith(QStringLiteral("the window with the keyboard, through the RemoteDesktop portal "
                                                  "(the desktop does not say which)")));
    });
}

void RemoteDesktopInputService::watchTarget(Completion done)
{
    run(std::move(done), [this] {
        if (!targetTaken_)
            return Result::refused(Refusal::NoTarget);
        // Of the native windows the desktop says nothing: Nuvela's own window taking the keyboard is
        // seen, and before each key an X11 window having it.
        watching_ = true;
        // A window that already has the focus raises no focusWindowChanged, so it is looked for
        // once here.
        if (ownWindowHasKeyboard()) {
            interrupt();
            return Result::refused(Refusal::TargetLeft);
        }
        return Result::doneWith(QStringLiteral("the desktop does not say when the window loses the keyboard"));
    });
}

// The signal also comes when an own window loses the focus, which the second test leaves out.
void RemoteDesktopInputService::ownWindowFocused()
{
    if (watching_ && ownWindowHasKeyboard())
        interrupt();
}

// The flag takes effect at once, so keys are refused even before the signal is out. The signal
// waits for the event loop, so its receivers do not run in the middle of the check that found the
// loss, and repeated losses raise it once.
void RemoteDesktopInputService::interrupt()
{
    if (std::exchange(interrupted_, true))
        return;
    QTimer::singleShot(0, this, [this] { emit interrupted(Interruption::TargetLeft); });
}

void RemoteDesktopInputService::releaseModifiers(Completion done)
{
    // The portal's keyboard is a device of its own: the modifiers the person holds on theirs are not
    // among its keys.
    run(std::move(done), [this] {
        if (const std::optional<Result> refusal = refusalBeforeKeys())
            return *refusal;
        return Result::doneWith();
    });
}

// A noted loss comes first: it holds even if the person has returned to the window since. While
// the target is watched, this check can itself raise the interruption, and an own window is then
// reported as TargetLeft rather than OwnWindow. With no own window and an X11 id of 0, nothing
// speaks against sending.
std::optional<InputService::Result> RemoteDesktopInputService::refusalBeforeKeys()
{
    if (interrupted_)
        return Result::refused(Refusal::TargetLeft);
    if (!targetTaken_)
        return Result::refused(Refusal::NoTarget);
    // The function is optional, and calling an empty std::function would throw.
    const quintptr x11Window = x11WindowWithKeyboard_ ? x11WindowWithKeyboard_() : 0;
    const bool own = ownWindowHasKeyboard() || isOwnWindow(x11Window);
    if (!own && !x11Window)
        return std::nullopt;
    if (watching_) {
        interrupt();
        return Result::refused(Refusal::TargetLeft);
    }
    // No window can be given the keyboard back on this desktop.
    if (own)
        return Result::refused(Refusal::OwnWindow, QStringLiteral("Nuvela's own window has the keyboard"));
    return Result::refused(Refusal::TargetLeft,
                           QStringLiteral("an X11 window has the keyboard now, not the window that was in front"));
}

// Gives the whole list or a reason, never a part, so a text with one impossible character types
// nothing. Control with v gives Control down, v down, v up, Control up.
std::variant<QList<RemoteDesktopInputService::Stroke>, QString>
RemoteDesktopInputService::strokesFor(const QList<uint32_t>& modifiers, const QList<uint32_t>& keysyms)
{
    // Read anew at each call, so a layout changed since the last one is followed.
    const std::optional<QByteArray> text = CompositorKeymap::read();
    // Without a keyboard on the seat the compositor's default layout counts, as libxkbcommon's.
    const std::unique_ptr<VirtualKeymap> keymap = text ? VirtualKeymap::fromText(*text) : VirtualKeymap::forSymbols({});
    if (!keymap)
        return QStringLiteral("the desktop's keymap cannot be read");
    // A missing Shift key is an error only once a character needs it.
    const std::optional<VirtualKeymap::Key> shift = keymap->keyFor(XKB_KEY_Shift_L);
    QList<Stroke> strokes;
    QList<uint32_t> held;
    for (uint32_t modifier : modifiers) {
        const std::optional<VirtualKeymap::Key> key = keymap->keyFor(modifier);
        if (!key)
            return QStringLiteral("the layout has no key for a modifier of the paste keys");
        strokes.append({key->code, true});
        // Prepended so that the modifiers are released in reverse: Control then Shift down ends
        // with Shift then Control up.
        held.prepend(key->code);
    }
    for (uint32_t keysym : keysyms) {
        const std::optional<VirtualKeymap::Key> key = keymap->keyFor(keysym);
        if (!key)
            return QStringLiteral("the layout has no key that types U+%1")
                .arg(xkb_keysym_to_utf32(keysym), 4, 16, QLatin1Char('0'))
                .toUpper();
        const bool shifted = key->modifiers != 0;
        if (shifted && !shift)
            return QStringLiteral("the layout has no Shift key");
        // Shift goes down and up again around each shifted character: on a layout where only A
        // needs it, "Ab" gives four strokes for A and two for b.
        if (shifted)
            strokes.append({shift->code, true});
        strokes.append({key->code, true});
        strokes.append({key->code, false});
        if (shifted)
            strokes.append({shift->code, false});
    }
    for (uint32_t code : held)
        strokes.append({code, false});
    return strokes;
}

void RemoteDesktopInputService::send(Completion done, const QList<uint32_t>& modifiers, const QList<uint32_t>& keysyms)
{
    if (!begin(done))
        return;
    if (const std::optional<Result> refusal = refusalBeforeKeys())
        return endLater(std::move(done), *refusal);
    // Worked out before the portal is started, so that a text which cannot be typed does not bring
    // up the consent dialog.
    auto strokes = strokesFor(modifiers, keysyms);
    if (const QString* why = std::get_if<QString>(&strokes))
        return endLater(std::move(done), Result::refused(Refusal::CannotSend, *why));
    // The answer may come long after this returns, so the callback owns its copies of the strokes
    // and of done.
    portal_.start([this, done = std::move(done),
                   strokes = std::get<QList<Stroke>>(strokes)](const RemoteDesktopPortal::Answer& answer) {
        if (answer.outcome != Outcome::Started)
            return end(done, refusalOf(answer));
        // The person may have moved while the desktop asked.
        if (const std::optional<Result> refusal = refusalBeforeKeys())
            return end(done, *refusal);
        // The loop does not return to the event loop, so no focus change is noticed between two
        // strokes. The operation ends only when the portal reports on the keys.
        for (const Stroke& stroke : strokes)
            portal_.sendKey(stroke.code, stroke.pressed);
        portal_.whenKeysTaken([this, done](bool taken) {
            end(done, taken ? Result::doneWith()
                            : Result::refused(Refusal::NotAllowed,
                                              QStringLiteral("RemoteDesktop portal: the session has ended")));
        });
    });
}

void RemoteDesktopInputService::paste(const PasteKeys& keys, Completion done)
{
    QList<uint32_t> modifiers;
    // X keysyms fit in 32 bits, so the narrowing loses nothing.
    for (unsigned long modifier : keys.modifiers)
        modifiers.append(static_cast<uint32_t>(modifier));
    send(std::move(done), modifiers, {static_cast<uint32_t>(keys.key)});
}

void RemoteDesktopInputService::pressKey(Key key, Completion done)
{
    // Keys other than Tab are sent as Return.
    send(std::move(done), {}, {key == Key::Tab ? uint32_t(XKB_KEY_Tab) : uint32_t(XKB_KEY_Return)});
}

// A rehearsal of typeText(): the strokes are worked out and thrown away. It neither starts the
// portal's session nor looks at who has the keyboard, so no dialog appears. typeText() works them
// out again by the keymap of that moment.
void RemoteDesktopInputService::prepareTyping(const QString& characters, Completion done)
{
    run(std::move(done), [this, characters] {
        if (!targetTaken_)
            return Result::refused(Refusal::NoTarget);
        const auto keysyms = keysymsOf(characters);
        if (const QString* missing = std::get_if<QString>(&keysyms))
            return Result::refused(Refusal::CannotSend, QStringLiteral("no key types %1").arg(*missing));
        const auto strokes = strokesFor({}, std::get<QList<uint32_t>>(keysyms));
        if (const QString* why = std::get_if<QString>(&strokes))
            return Result::refused(Refusal::CannotSend, *why);
        return Result::doneWith();
    });
}

void RemoteDesktopInputService::typeText(const QString& text, Completion done)
{
    const auto keysyms = keysymsOf(text);
    if (const QString* missing = std::get_if<QString>(&keysyms)) {
        // begin() is called only on this path, because send() calls it for the other.
        if (begin(done))
            endLater(std::move(done),
                     Result::refused(Refusal::CannotSend, QStringLiteral("no key types %1").arg(*missing)));
        return;
    }
    send(std::move(done), {}, std::get<QList<uint32_t>>(keysyms));
}

// Without clearing interrupted_, each later attempt to send keys would be refused as TargetLeft,
// even after a new takeTarget().
void RemoteDesktopInputService::finish()
{
    // The portal's session stays for the program's life: the person was asked once.
    targetTaken_ = false;
    watching_ = false;
    interrupted_ = false;
}

} // namespace nuvela::platform

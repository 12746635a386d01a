#include "XTestInputService.h"

#include "PrimarySelectionLoan.h"
#include "TypingKeys.h"
#include "WindowPing.h"
#include "XcbReplies.h"

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <variant>
#include <vector>

namespace nuvela::platform {

namespace {

struct X11 {
    Display* display = nullptr;
    xcb_connection_t* connection = nullptr;
};

X11 x11()
{
    auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!native)
        return {};
    return {native->display(), native->connection()};
}

bool hasXTest(Display* display)
{
    int event = 0, error = 0, major = 0, minor = 0;
    return display && XTestQueryExtension(display, &event, &error, &major, &minor);
}

// One key of the keyboard as it is mapped now: its code, and whether Shift gives its symbol.
struct MappedKey {
    KeyCode code = 0;
    bool shifted = false;
};

std::optional<MappedKey> mappedKey(Display* display, KeySym keysym)
{
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0)
        return std::nullopt;
    if (XkbKeycodeToKeysym(display, code, 0, 0) == keysym)
        return MappedKey{code, false};
    if (XkbKeycodeToKeysym(display, code, 0, 1) == keysym)
        return MappedKey{code, true};
    return std::nullopt;
}

void tap(Display* display, const MappedKey& key)
{
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (key.shifted)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, key.code, True, CurrentTime);
    XTestFakeKeyEvent(display, key.code, False, CurrentTime);
    if (key.shifted)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
}

// Plain Escape, with Caps Lock, Num Lock (Mod2 on every common layout) or both on.
constexpr uint16_t EscapeLocks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// How long a target that says it answers pings may take before the keyboard is restored anyway.
constexpr std::chrono::milliseconds PingWait{2000};

// Shift+Insert: what xterm and other terminals paste PRIMARY with.
bool pastesPrimary(const PasteKeys& keys)
{
    return (keys.key == XK_Insert || keys.key == XK_KP_Insert) && keys.modifiers.size() == 1 &&
           (keys.modifiers.front() == XK_Shift_L || keys.modifiers.front() == XK_Shift_R);
}

} // namespace

XTestInputService::XTestInputService(QObject* parent)
    : InputService(parent)
{
    restoreBound_.setSingleShot(true);
    restoreBound_.setInterval(PingWait);
    connect(&restoreBound_, &QTimer::timeout, this, &XTestInputService::restoreKeyboard);
}

XTestInputService::~XTestInputService()
{
    stopWatching();
    restoreKeyboard();
}

void XTestInputService::filterEvents(bool on)
{
    if (on == filtering_)
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    filtering_ = on;
    if (on)
        dispatcher->installNativeEventFilter(this);
    else
        dispatcher->removeNativeEventFilter(this);
}

void XTestInputService::takeTarget(Completion done)
{
    run(std::move(done), [this] {
        target_.reset();
        if (!hasXTest(x11().display))
            return Result::refused(Refusal::NoRoute, QStringLiteral("the X server has no XTest"));
        const ForegroundWindow front = ForegroundWindow::current();
        if (!front.exists())
            return Result::refused(Refusal::NoTarget, QStringLiteral("no X11 window has the keyboard"));
        // Qt knows the focus on X11: a window of ours has it.
        if (QGuiApplication::focusWindow())
            return Result::refused(Refusal::OwnWindow, QStringLiteral("Nuvela's own window has the keyboard"));
        target_ = front;
        return Result::doneWith(QStringLiteral("X11 window 0x%1").arg(front.id(), 0, 16));
    });
}

void XTestInputService::watchTarget(Completion done)
{
    run(std::move(done), [this] {
        if (!target_)
            return Result::refused(Refusal::NoTarget);
        if (watching_)
            return Result::doneWith();
        const X11 x = x11();
        const uint32_t focusChanges = XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_change_window_attributes(x.connection, target_->id(), XCB_CW_EVENT_MASK, &focusChanges);
        // Escape comes to us while watching, not to the target, whatever Caps Lock and Num Lock say.
        // Grabbed with each of them and not with any modifier at all: a window manager's own Escape
        // with a modifier (openbox's Alt+Escape) would make that grab fail as a whole.
        escapeKey_ = XKeysymToKeycode(x.display, XK_Escape);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.connection)).data;
        if (escapeKey_ != 0) {
            for (const uint16_t locks : EscapeLocks)
                xcb_grab_key(x.connection, 0, screen->root, locks, escapeKey_, XCB_GRAB_MODE_ASYNC,
                             XCB_GRAB_MODE_ASYNC);
        }
        xcb_flush(x.connection);
        filterEvents(true);
        watching_ = true;
        // It may have gone before the watch began.
        if (!target_->hasFocus()) {
            interrupt(Interruption::TargetLeft);
            return Result::refused(Refusal::TargetLeft);
        }
        return Result::doneWith();
    });
}

std::optional<InputService::Result> XTestInputService::refusalBeforeKeys()
{
    if (interrupted_)
        return Result::refused(Refusal::TargetLeft);
    if (!target_)
        return Result::refused(Refusal::NoTarget);
    if (!target_->isViewable())
        return Result::refused(Refusal::TargetGone, QStringLiteral("the window is no longer on the screen"));
    if (watching_) {
        if (!target_->hasFocus()) {
            interrupt(Interruption::TargetLeft);
            return Result::refused(Refusal::TargetLeft);
        }
    } else if (!target_->takeFocus()) {
        return Result::refused(Refusal::TargetGone, QStringLiteral("the window cannot be given the keyboard"));
    }
    return std::nullopt;
}

void XTestInputService::releaseModifiers(Completion done)
{
    run(std::move(done), [this] {
        if (const std::optional<Result> refusal = refusalBeforeKeys())
            return *refusal;
        Display* display = x11().display;
        char pressed[32] = {};
        XQueryKeymap(display, pressed);
        XModifierKeymap* modifiers = XGetModifierMapping(display);
        for (int i = 0; i < 8 * modifiers->max_keypermod; ++i) {
            const KeyCode code = modifiers->modifiermap[i];
            if (code != 0 && (pressed[code / 8] & (1 << (code % 8))))
                XTestFakeKeyEvent(display, code, False, CurrentTime);
        }
        XFreeModifiermap(modifiers);
        XFlush(display);
        return Result::doneWith();
    });
}

void XTestInputService::paste(const PasteKeys& keys, Completion done)
{
    if (!begin(done))
        return;
    if (const std::optional<Result> refusal = refusalBeforeKeys()) {
        endLater(std::move(done), *refusal);
        return;
    }
    Display* display = x11().display;
    std::vector<KeyCode> modifiers;
    for (unsigned long modifier : keys.modifiers)
        modifiers.push_back(XKeysymToKeycode(display, modifier));
    const KeyCode key = XKeysymToKeycode(display, keys.key);
    if (std::find(modifiers.begin(), modifiers.end(), KeyCode(0)) != modifiers.end()) {
        endLater(std::move(done), Result::refused(Refusal::CannotSend, QStringLiteral("a modifier of the paste keys")));
        return;
    }
    if (key == 0) {
        endLater(std::move(done), Result::refused(Refusal::CannotSend, QStringLiteral("the paste key")));
        return;
    }

    // Terminals paste PRIMARY on Shift+Insert: it is lent what the clipboard holds, the item, until
    // the target has taken it.
    std::unique_ptr<PrimarySelectionLoan> loan;
    if (pastesPrimary(keys))
        loan = PrimarySelectionLoan::lend(QGuiApplication::clipboard()->text(QClipboard::Clipboard), target_->id());

    for (KeyCode code : modifiers)
        XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    for (auto code = modifiers.rbegin(); code != modifiers.rend(); ++code)
        XTestFakeKeyEvent(display, *code, False, CurrentTime);
    XFlush(display);

    if (!loan) {
        endLater(std::move(done), Result::doneWith());
        return;
    }
    PrimarySelectionLoan* lent = loan.release();
    lent->setParent(this);
    connect(lent, &PrimarySelectionLoan::ended, this, [this, lent, done = std::move(done)] {
        lent->deleteLater();
        end(done, Result::doneWith());
    });
}

void XTestInputService::pressKey(Key key, Completion done)
{
    run(std::move(done), [this, key] {
        if (const std::optional<Result> refusal = refusalBeforeKeys())
            return *refusal;
        Display* display = x11().display;
        const KeySym keysym = key == Key::Tab ? XK_Tab : XK_Return;
        const std::optional<MappedKey> mapped = mappedKey(display, keysym);
        if (!mapped)
            return Result::refused(Refusal::CannotSend, key == Key::Tab ? QStringLiteral("Tab") : QStringLiteral("Enter"));
        tap(display, *mapped);
        XFlush(display);
        return Result::doneWith();
    });
}

void XTestInputService::prepareTyping(const QString& characters, Completion done)
{
    run(std::move(done), [this, characters] {
        if (!target_)
            return Result::refused(Refusal::NoTarget);
        // A fill that began while the last one's keyboard still waited is typed on the mapping.
        restoreKeyboard();
        if (!typing_)
            typing_ = std::make_unique<TypingKeys>(x11().display);
        if (const std::optional<QString> missing = typing_->prepare(characters))
            return Result::refused(Refusal::CannotSend, QStringLiteral("no key for every character: %1").arg(*missing));
        return Result::doneWith();
    });
}

void XTestInputService::typeText(const QString& text, Completion done)
{
    run(std::move(done), [this, text] {
        if (const std::optional<Result> refusal = refusalBeforeKeys())
            return *refusal;
        Display* display = x11().display;
        if (!typing_)
            typing_ = std::make_unique<TypingKeys>(display);
        std::optional<std::vector<TypingKeys::Key>> keys = typing_->keysOf(text);
        if (!keys) {
            if (const std::optional<QString> missing = typing_->prepare(text))
                return Result::refused(Refusal::CannotSend, QStringLiteral("no key for every character: %1").arg(*missing));
            keys = typing_->keysOf(text);
        }
        for (const TypingKeys::Key& key : *keys)
            tap(display, MappedKey{key.code, key.shifted});
        XFlush(display);
        return Result::doneWith();
    });
}

void XTestInputService::finish()
{
    stopWatching();
    restoreKeyboardOnceRead();
    target_.reset();
    interrupted_ = false;
}

void XTestInputService::restoreKeyboardOnceRead()
{
    if (!typing_ || !typing_->changedTheKeyboard())
        return;
    const X11 x = x11();
    const std::uint32_t window = target_ ? WindowPing::pingableWindowOf(x.connection, target_->id()) : 0;
    if (window == 0) {
        restoreKeyboard();
        return;
    }
    if (!ping_)
        ping_ = std::make_unique<WindowPing>(x.connection);
    ping_->send(window);
    filterEvents(true);
    restoreBound_.start();
}

void XTestInputService::restoreKeyboard()
{
    restoreBound_.stop();
    if (ping_)
        ping_->forget();
    if (!watching_)
        filterEvents(false);
    if (typing_)
        typing_->restore();
}

void XTestInputService::stopWatching()
{
    if (!watching_)
        return;
    watching_ = false;
    if (!ping_ || !ping_->waiting())
        filterEvents(false);
    const X11 x = x11();
    if (!x.connection)
        return;
    if (target_) {
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(x.connection, target_->id(), XCB_CW_EVENT_MASK, &none);
    }
    if (escapeKey_ != 0) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.connection)).data;
        for (const uint16_t locks : EscapeLocks)
            xcb_ungrab_key(x.connection, escapeKey_, screen->root, locks);
    }
    xcb_flush(x.connection);
}

void XTestInputService::interrupt(Interruption why)
{
    if (interrupted_)
        return;
    interrupted_ = true;
    // Told from the event loop: the watch may notice inside a call or inside Qt's event handling.
    QTimer::singleShot(0, this, [this, why] { emit interrupted(why); });
}

bool XTestInputService::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (ping_ && ping_->isAnswer(event)) {
        // Answered after every key before it: the spare codes can be emptied now.
        QTimer::singleShot(0, this, &XTestInputService::restoreKeyboard);
        return false;
    }
    if (!watching_ || !target_)
        return false;
    switch (event->response_type & 0x7f) {
    case XCB_FOCUS_OUT: {
        const auto* focus = reinterpret_cast<const xcb_focus_out_event_t*>(event);
        // Grabs come and go with the person's own shortcuts; a focus moved within the window stays.
        if (focus->event == target_->id() && focus->mode == XCB_NOTIFY_MODE_NORMAL && !target_->hasFocus())
            interrupt(Interruption::TargetLeft);
        return false;
    }
    case XCB_KEY_PRESS: {
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (key->detail != escapeKey_)
            return false;
        interrupt(Interruption::EscapePressed);
        return true;
    }
    case XCB_KEY_RELEASE:
        return reinterpret_cast<const xcb_key_release_event_t*>(event)->detail == escapeKey_;
    default:
        return false;
    }
}

} // namespace nuvela::platform

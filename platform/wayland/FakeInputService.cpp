#include "FakeInputService.h"

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <chrono>

namespace nuvela::platform {

namespace {

// How long KWin may take to make the target the active window again.
constexpr std::chrono::milliseconds ActivationWait{500};

// The modifier keys a shortcut may still hold when a command starts.
constexpr uint32_t HeldModifiers[] = {XKB_KEY_Shift_L,   XKB_KEY_Shift_R, XKB_KEY_Control_L,
                                      XKB_KEY_Control_R, XKB_KEY_Alt_L,   XKB_KEY_Alt_R,
                                      XKB_KEY_Super_L,   XKB_KEY_Super_R, XKB_KEY_ISO_Level3_Shift};

} // namespace

FakeInputService::FakeInputService(QObject* parent)
    : KeysymInputService(parent)
{
}

FakeInputService::~FakeInputService() = default;

bool FakeInputService::offered()
{
    if (!kwin_ || kwin_->broken()) {
        kwin_ = KwinSeatConnection::open();
        if (kwin_)
            connect(kwin_.get(), &KwinSeatConnection::windowsChanged, this, &FakeInputService::targetChanged);
    }
    return kwin_ && kwin_->offersFakeInput();
}

QString FakeInputService::whyNotOffered() const
{
    if (!kwin_ || !kwin_->isKwin())
        return QStringLiteral("the compositor offers no fake input");
    // KWin names the program by the first word of a desktop file's Exec=, links followed, against
    // the running program's own file.
    return QStringLiteral("KWin offers its fake input only to a program whose installed desktop file lists it "
                          "in X-KDE-Wayland-Interfaces and names it in Exec= by its path; this one is %1")
        .arg(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

void FakeInputService::takeTarget(Completion done)
{
    run(std::move(done), [this] {
        targetTaken_ = false;
        target_.reset();
        if (!offered())
            return Result::refused(Refusal::NoRoute, whyNotOffered());
        const std::optional<KwinSeatConnection::Window> active = kwin_->activeWindow();
        if (!active)
            return Result::refused(Refusal::NoTarget, QStringLiteral("no window is the active one"));
        if (active->pid == quint32(QCoreApplication::applicationPid()))
            return Result::refused(Refusal::OwnWindow, QStringLiteral("Nuvela's own window is the active one"));
        targetTaken_ = true;
        target_ = active->id;
        return Result::doneWith(QStringLiteral("KWin window of %1").arg(active->appId));
    });
}

void FakeInputService::watchTarget(Completion done)
{
    run(std::move(done), [this] {
        if (!targetTaken_)
            return Result::refused(Refusal::NoTarget);
        watching_ = true;
        if (!kwin_->isActive(*target_)) {
            interrupt(Interruption::TargetLeft);
            return Result::refused(Refusal::TargetLeft);
        }
        return Result::doneWith();
    });
}

void FakeInputService::targetChanged()
{
    if (watching_ && target_ && kwin_ && !kwin_->isActive(*target_))
        interrupt(Interruption::TargetLeft);
}

std::optional<InputService::Result> FakeInputService::refusalBeforeKeys()
{
    if (interrupted_)
        return Result::refused(Refusal::TargetLeft);
    if (!targetTaken_)
        return Result::refused(Refusal::NoTarget);
    // The windows' states as KWin has them now, not as last read: the person may have moved to
    // another window a moment ago.
    if (!kwin_->sync())
        return Result::refused(Refusal::NotAllowed, QStringLiteral("KWin closed the connection"));
    if (!kwin_->isOpen(*target_))
        return Result::refused(Refusal::TargetGone, QStringLiteral("the window was closed"));
    if (kwin_->isActive(*target_))
        return std::nullopt;
    if (watching_) {
        interrupt(Interruption::TargetLeft);
        return Result::refused(Refusal::TargetLeft);
    }
    if (!kwin_->activate(*target_, ActivationWait))
        return Result::refused(Refusal::TargetGone, QStringLiteral("the window cannot be made the active one"));
    return std::nullopt;
}

std::optional<InputService::Result> FakeInputService::keysFor(const QList<uint32_t>& keysyms,
                                                              QList<SeatKeymap::Key>& keys)
{
    const SeatKeymap* keymap = kwin_->keymap();
    if (!keymap)
        return Result::refused(Refusal::CannotSend, QStringLiteral("KWin gave no keymap"));
    const std::optional<int> layout = kwin_->currentLayout();
    if (!layout)
        return Result::refused(Refusal::CannotSend, QStringLiteral("Plasma does not say which layout is on"));
    for (uint32_t keysym : keysyms) {
        const std::optional<SeatKeymap::Key> key = keymap->keyFor(keysym, *layout);
        if (!key) {
            char name[64] = {};
            xkb_keysym_get_name(keysym, name, sizeof name);
            return Result::refused(Refusal::CannotSend,
                                   QStringLiteral("no key of the layout types %1").arg(QString::fromLatin1(name)));
        }
        keys.append(*key);
    }
    return std::nullopt;
}

InputService::Result FakeInputService::sendKeys(const QList<uint32_t>& modifiers, const QList<uint32_t>& keysyms)
{
    QList<SeatKeymap::Key> held;
    QList<SeatKeymap::Key> keys;
    QList<SeatKeymap::Key> shift;
    if (const std::optional<Result> refusal = keysFor(modifiers, held))
        return *refusal;
    if (const std::optional<Result> refusal = keysFor(keysyms, keys))
        return *refusal;
    if (const std::optional<Result> refusal = keysFor({XKB_KEY_Shift_L}, shift))
        return *refusal;
    // The seat's Caps Lock would turn the letters typed: it is let go for the keys and put back.
    QList<SeatKeymap::Key> capsLock;
    if (kwin_->capsLocked()) {
        if (const std::optional<Result> refusal = keysFor({XKB_KEY_Caps_Lock}, capsLock))
            return *refusal;
        kwin_->sendKey(capsLock[0].code, true);
        kwin_->sendKey(capsLock[0].code, false);
    }
    for (const SeatKeymap::Key& key : std::as_const(held))
        kwin_->sendKey(key.code, true);
    for (const SeatKeymap::Key& key : std::as_const(keys)) {
        if (key.shifted)
            kwin_->sendKey(shift[0].code, true);
        kwin_->sendKey(key.code, true);
        kwin_->sendKey(key.code, false);
        if (key.shifted)
            kwin_->sendKey(shift[0].code, false);
    }
    for (auto key = held.crbegin(); key != held.crend(); ++key)
        kwin_->sendKey(key->code, false);
    if (!capsLock.isEmpty()) {
        kwin_->sendKey(capsLock[0].code, true);
        kwin_->sendKey(capsLock[0].code, false);
    }
    // KWin has them, or ended the connection for them.
    if (!kwin_->sync())
        return Result::refused(Refusal::NotAllowed, QStringLiteral("KWin refused the fake input"));
    return Result::doneWith();
}

void FakeInputService::releaseModifiers(Completion done)
{
    // The fake input's keys are the person's keyboard's to KWin: a release lets go of the modifier
    // the person still holds, whichever keyboard pressed it.
    run(std::move(done), [this] {
        if (const std::optional<Result> refusal = refusalBeforeKeys())
            return *refusal;
        const SeatKeymap* keymap = kwin_->keymap();
        const std::optional<int> layout = kwin_->currentLayout();
        if (keymap && layout) {
            for (uint32_t modifier : HeldModifiers) {
                if (const std::optional<SeatKeymap::Key> key = keymap->keyFor(modifier, *layout))
                    kwin_->sendKey(key->code, false);
            }
        }
        if (!kwin_->sync())
            return Result::refused(Refusal::NotAllowed, QStringLiteral("KWin refused the fake input"));
        return Result::doneWith();
    });
}

std::optional<InputService::Result> FakeInputService::refusalToType(const QList<uint32_t>& keysyms)
{
    QList<SeatKeymap::Key> keys;
    return keysFor(keysyms, keys);
}

void FakeInputService::finish()
{
    KeysymInputService::finish();
    target_.reset();
}

} // namespace nuvela::platform

#include "DesktopInputService.h"

#include "DisplayKind.h"
#ifdef NUVELA_WITH_WAYLAND
#include "FakeInputService.h"
#include "RemoteDesktopInputService.h"
#include "VirtualKeyboardInputService.h"
#endif
#ifdef NUVELA_WITH_X11
#include "ForegroundWindow.h"
#include "XTestInputService.h"
#endif

#include <QTimer>

#include <memory>

namespace nuvela::platform {

DesktopInputService::DesktopInputService(QObject* parent)
    : InputService(parent)
{
    [[maybe_unused]] const DisplayKind kind = displayKindNow();
#ifdef NUVELA_WITH_X11
    // Qt on X11, or through XWayland: XTest reaches the X11 windows.
    if (kind == DisplayKind::X11 || kind == DisplayKind::XWayland) {
        x11_ = new XTestInputService(this);
        connect(x11_, &InputService::interrupted, this, &InputService::interrupted);
    }
#endif
#ifdef NUVELA_WITH_WAYLAND
    // Native Wayland windows, whether Qt speaks Wayland itself or runs through XWayland.
    if (isWaylandSession(kind)) {
        virtualKeyboard_ = new VirtualKeyboardInputService(this);
        connect(virtualKeyboard_, &InputService::interrupted, this, &InputService::interrupted);
        fakeInput_ = new FakeInputService(this);
        connect(fakeInput_, &InputService::interrupted, this, &InputService::interrupted);
        auto* remoteDesktop = new RemoteDesktopInputService(this);
#ifdef NUVELA_WITH_X11
        if (x11_)
            remoteDesktop->setX11WindowWithKeyboard([] { return quintptr(ForegroundWindow::current().id()); });
#endif
        remoteDesktop_ = remoteDesktop;
        connect(remoteDesktop_, &InputService::interrupted, this, &InputService::interrupted);
    }
#endif
}

InputService* DesktopInputService::route(Completion& done)
{
    if (chosen_)
        return chosen_;
    QTimer::singleShot(0, this, [done = std::move(done)] {
        done(Result::refused(Refusal::NoTarget, QStringLiteral("no target taken")));
    });
    return nullptr;
}

void DesktopInputService::takeTarget(Completion done)
{
    chosen_ = nullptr;
    // Both routes take the window in front now, before any window of Nuvela's comes forward (the
    // caller may bring one before the answers come), and the answers decide which one is used.
    auto answers = std::make_shared<TargetAnswers>();
    answers->done = std::move(done);
    InputService* wayland = waylandRoute(answers->passedOver);
    const auto answered = [this, answers, wayland] {
        if (answers->x11 && answers->wayland)
            chooseRoute(*answers, wayland);
    };
    if (x11_) {
        x11_->takeTarget([answers, answered](const Result& result) {
            answers->x11 = result;
            answered();
        });
    } else {
        answers->x11 = Result::refused(Refusal::NoRoute, QStringLiteral("no X server"));
    }
    if (wayland) {
        wayland->takeTarget([answers, answered](const Result& result) {
            answers->wayland = result;
            answered();
        });
    } else {
        answers->wayland = Result::refused(Refusal::NoRoute, QStringLiteral("not a Wayland session"));
    }
    // Neither route was asked: the answer still comes from the event loop.
    if (!x11_ && !wayland)
        QTimer::singleShot(0, this, answered);
}

InputService* DesktopInputService::waylandRoute(QString& passedOver)
{
#ifdef NUVELA_WITH_WAYLAND
    if (!virtualKeyboard_)
        return nullptr;
    // KWin offers no virtual keyboard, and the other compositors no fake input. The portal asks the
    // person first, and comes last.
    if (virtualKeyboard_->offered())
        return virtualKeyboard_;
    if (fakeInput_->offered())
        return fakeInput_;
    passedOver = QStringLiteral("virtual keyboard: the compositor offers no virtual keyboard; fake input: %1; ")
                     .arg(fakeInput_->whyNotOffered());
    return remoteDesktop_;
#else
    (void)passedOver;
    return nullptr;
#endif
}

void DesktopInputService::chooseRoute(TargetAnswers& answers, InputService* wayland)
{
    const Result& x11 = *answers.x11;
    const Result& native = *answers.wayland;
    // An X11 window in front, or Nuvela's own: that is the answer. Otherwise a native window may be.
    if (x11.done() || x11.refusal == Refusal::OwnWindow || x11.refusal == Refusal::Busy) {
        if (x11.done())
            chosen_ = x11_;
        if (wayland)
            wayland->finish();
        answers.done(x11);
        return;
    }
    if (native.done()) {
        chosen_ = wayland;
        answers.done(native);
        return;
    }
    QString name = QStringLiteral("Wayland");
#ifdef NUVELA_WITH_WAYLAND
    if (wayland == virtualKeyboard_)
        name = QStringLiteral("virtual keyboard");
    else if (wayland == fakeInput_)
        name = QStringLiteral("KWin's fake input");
    else if (wayland == remoteDesktop_)
        name = QStringLiteral("RemoteDesktop portal");
#endif
    answers.done(Result::refused(
        *native.refusal,
        QStringLiteral("XTest: %1; %2%3: %4").arg(x11.detail, answers.passedOver, name, native.detail)));
}

void DesktopInputService::watchTarget(Completion done)
{
    if (InputService* to = route(done))
        to->watchTarget(std::move(done));
}

void DesktopInputService::releaseModifiers(Completion done)
{
    if (InputService* to = route(done))
        to->releaseModifiers(std::move(done));
}

void DesktopInputService::paste(const PasteKeys& keys, Completion done)
{
    if (InputService* to = route(done))
        to->paste(keys, std::move(done));
}

void DesktopInputService::pressKey(Key key, Completion done)
{
    if (InputService* to = route(done))
        to->pressKey(key, std::move(done));
}

void DesktopInputService::prepareTyping(const QString& characters, Completion done)
{
    if (InputService* to = route(done))
        to->prepareTyping(characters, std::move(done));
}

void DesktopInputService::typeText(const QString& text, Completion done)
{
    if (InputService* to = route(done))
        to->typeText(text, std::move(done));
}

void DesktopInputService::finish()
{
    if (x11_)
        x11_->finish();
#ifdef NUVELA_WITH_WAYLAND
    if (virtualKeyboard_)
        virtualKeyboard_->finish();
    if (fakeInput_)
        fakeInput_->finish();
    if (remoteDesktop_)
        remoteDesktop_->finish();
#endif
    chosen_ = nullptr;
}

} // namespace nuvela::platform

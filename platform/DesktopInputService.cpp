#include "DesktopInputService.h"

#include "DisplayKind.h"
#ifdef NUVELA_WITH_WAYLAND
#include "RemoteDesktopInputService.h"
#include "VirtualKeyboardInputService.h"
#endif
#ifdef NUVELA_WITH_X11
#include "ForegroundWindow.h"
#include "XTestInputService.h"
#endif

#include <QTimer>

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
    if (!x11_) {
        takeTargetThroughWayland(std::move(done), QStringLiteral("no X server"));
        return;
    }
    x11_->takeTarget([this, done = std::move(done)](const Result& result) {
        // An X11 window in front, or Nuvela's own: that is the answer. Otherwise a native window may be.
        if (result.done() || result.refusal == Refusal::OwnWindow || result.refusal == Refusal::Busy) {
            if (result.done())
                chosen_ = x11_;
            done(result);
            return;
        }
        takeTargetThroughWayland(done, result.detail);
    });
}

void DesktopInputService::takeTargetThroughWayland(Completion done, const QString& x11Said)
{
    if (!virtualKeyboard_) {
        QTimer::singleShot(0, this, [done = std::move(done), x11Said] {
            done(Result::refused(Refusal::NoRoute, QStringLiteral("XTest: %1; not a Wayland session").arg(x11Said)));
        });
        return;
    }
    virtualKeyboard_->takeTarget([this, done = std::move(done), x11Said](const Result& result) {
        if (result.done()) {
            chosen_ = virtualKeyboard_;
            done(result);
            return;
        }
        const QString tried = QStringLiteral("XTest: %1; virtual keyboard: %2").arg(x11Said, result.detail);
        if (result.refusal == Refusal::NoRoute) {
            takeTargetThroughPortal(done, tried);
            return;
        }
        done(Result::refused(*result.refusal, tried));
    });
}

void DesktopInputService::takeTargetThroughPortal(Completion done, const QString& tried)
{
    remoteDesktop_->takeTarget([this, done = std::move(done), tried](const Result& result) {
        if (result.done()) {
            chosen_ = remoteDesktop_;
            done(result);
            return;
        }
        done(Result::refused(*result.refusal, QStringLiteral("%1; RemoteDesktop portal: %2").arg(tried, result.detail)));
    });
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
    if (virtualKeyboard_)
        virtualKeyboard_->finish();
    if (remoteDesktop_)
        remoteDesktop_->finish();
    chosen_ = nullptr;
}

} // namespace nuvela::platform

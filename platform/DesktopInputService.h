#pragma once

#include "InputService.h"

#include <optional>

namespace nuvela::platform {

class FakeInputService;
class VirtualKeyboardInputService;

// The input service of the desktop the program runs on: taking the target chooses the route that
// reaches the window in front (XTest on X11 and for XWayland windows; for a native Wayland window the
// compositor's virtual keyboard where it offers one, KWin's fake input on KDE Plasma, else the
// desktop's RemoteDesktop portal), and the calls after it go there until finish(); where there is
// none, they are refused NoRoute, saying what was tried.
class DesktopInputService final : public InputService {
    Q_OBJECT
public:
    explicit DesktopInputService(QObject* parent = nullptr);

    void takeTarget(Completion done) override;
    void watchTarget(Completion done) override;
    void releaseModifiers(Completion done) override;
    void paste(const PasteKeys& keys, Completion done) override;
    void pressKey(Key key, Completion done) override;
    void prepareTyping(const QString& characters, Completion done) override;
    void typeText(const QString& text, Completion done) override;
    void finish() override;

private:
    // What the routes said when asked for the target, until both have.
    struct TargetAnswers {
        Completion done;
        std::optional<Result> x11;
        std::optional<Result> wayland;
        // What the Wayland routes passed over said.
        QString passedOver;
    };

    // The route, or null after the call was refused for want of one.
    InputService* route(Completion& done);
    // The route to native Wayland windows that the compositor offers, or null outside Wayland.
    InputService* waylandRoute(QString& passedOver);
    void chooseRoute(TargetAnswers& answers, InputService* wayland);

    InputService* x11_ = nullptr;
    VirtualKeyboardInputService* virtualKeyboard_ = nullptr;
    FakeInputService* fakeInput_ = nullptr;
    InputService* remoteDesktop_ = nullptr;
    // The route of the target taken, until finish().
    InputService* chosen_ = nullptr;
};

} // namespace nuvela::platform

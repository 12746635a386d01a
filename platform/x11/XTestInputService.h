#pragma once

#include "ForegroundWindow.h"
#include "InputService.h"

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include <memory>
#include <optional>

namespace nuvela::platform {

// The route to X11 windows, on X11 desktops and to XWayland windows: the target is the window with
// the X keyboard focus, the keys are XTest's, and the watch follows the target's focus events and
// holds Escape (a grab on the root window) while watching.
class TypingKeys;
class WindowPing;

class XTestInputService final : public InputService, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit XTestInputService(QObject* parent = nullptr);
    ~XTestInputService() override;

    void takeTarget(Completion done) override;
    void watchTarget(Completion done) override;
    void releaseModifiers(Completion done) override;
    void paste(const PasteKeys& keys, Completion done) override;
    void pressKey(Key key, Completion done) override;
    void prepareTyping(const QString& characters, Completion done) override;
    void typeText(const QString& text, Completion done) override;
    void finish() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Runs the call unless another one runs, and ends it from the event loop.
    // Whether keys may go to the target now, giving it the keyboard back when unwatched.
    std::optional<Result> refusalBeforeKeys();
    void interrupt(Interruption why);
    void stopWatching();
    void filterEvents(bool on);
    // The keyboard's own mapping comes back once the target has read every key typed with the
    // spare codes: it answers a ping after the keys before it, or a while later if it does not.
    void restoreKeyboardOnceRead();
    void restoreKeyboard();

    std::optional<ForegroundWindow> target_;
    bool watching_ = false;
    bool interrupted_ = false;
    unsigned char escapeKey_ = 0;
    bool filtering_ = false;
    std::unique_ptr<TypingKeys> typing_;
    // While the keyboard waits to be restored: the target's ping, and the bound on the wait.
    std::unique_ptr<WindowPing> ping_;
    QTimer restoreBound_;
};

} // namespace nuvela::platform

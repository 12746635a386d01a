#pragma once

#include "FillSequence.h"
#include "InputService.h"
#include "PasteKeys.h"
#include "StepParts.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;

namespace nuvela {

class Store;

namespace platform {
class Clipboard;
class PasteWatch;
} // namespace platform

// Fills the form of the window in front, one step after another: each text put on the clipboard
// and pasted, the next key sent only once the program in front has fetched it; typed steps as keys,
// and every step where the program in front takes its pastes too late for a fill or its pastes
// cannot be seen (a native Wayland window); there a text with characters the route has no keys for
// is pasted, where the compositor shows the program's fetch of it.
// It stops, and says at which step, when the window in front changes, Escape is pressed or a paste
// is not taken within a second. What the clipboard held before is put back at the end.
class FormFill : public QObject {
    Q_OBJECT
public:
    // How long the program in front may take to fetch a pasted text.
    static constexpr std::chrono::milliseconds PasteWait{1000};

    // filled, or what the command is to tell the person; never a field's text.
    using Finished = std::function<void(bool filled, const QString& message)>;
    // Empty once the target is taken; otherwise why nothing will be filled.
    using Ready = std::function<void(const QString& refusal)>;

    FormFill(platform::InputService& input, platform::Clipboard& clipboard, platform::PasteWatch* watch, Store& store,
             QObject* parent = nullptr);
    ~FormFill() override;

    bool isBusy() const { return busy_; }

    // Takes the window in front now as the one to fill, before any window of Nuvela's comes forward.
    void begin(Ready ready);
    // Fills it with the sequence's steps from profile; after begin() was ready.
    void run(const fill::FillSequence& sequence, const Profile& profile, const platform::PasteKeys& keys,
             Finished done);
    // Lets the target go without filling it (no sequence was chosen).
    void abandon();

private:
    enum class Phase { Idle, Targeting, Ready, Watching, Releasing, Preparing, Entering, Pasting, Keying };

    void nextStep();
    void enterStep();
    void pasteStep();
    void pasteServed();
    void sendKey();
    void stop(const QString& reason);
    void stopAtStep(const QString& reason);
    void end(bool filled, const QString& message);
    void interrupted(platform::InputService::Interruption why);
    // A completion that counts only while the run it belongs to is still going.
    platform::InputService::Completion then(std::function<void(const platform::InputService::Result&)> next);

    platform::InputService& input_;
    platform::Clipboard& clipboard_;
    platform::PasteWatch* watch_;
    Store& store_;

    bool busy_ = false;
    // Counts the runs, so that a late completion of an ended one is ignored.
    int run_ = 0;
    Phase phase_ = Phase::Idle;
    QString targetRefusal_;
    // The paste cannot be seen to be taken, or is taken too late: the fill types every step.
    bool typeEverything_ = false;
    // A native Wayland window whose fetch of a paste is seen through the compositor's bridge: a text
    // the route has no keys for is pasted there.
    bool throughBridge_ = false;
    fill::FillSequence sequence_;
    QList<fill::Piece> pieces_;
    platform::PasteKeys keys_;
    int step_ = -1;
    bool pasteSent_ = false;
    bool pasteServed_ = false;
    QTimer pasteTimer_;
    std::unique_ptr<QMimeData> saved_;
    Finished done_;
};

} // namespace nuvela

#pragma once

#include "PasteKeys.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace nuvela::platform {

// Input into the window in front of Nuvela's: the paste of a copied item, the keys between the
// fields of a form, a text typed where a paste is refused. Each desktop has its own route (XTest for
// X11 windows; others for native Wayland windows), all behind this one contract:
//
// - Every call is asynchronous: a desktop may first ask the person's consent, which has no time
//   limit. Each call ends exactly once, through its completion, done or refused with a reason; the
//   completion never runs inside the call itself, always later from the event loop.
// - One call at a time: a call made before the previous one has ended is refused Busy.
// - takeTarget() decides where input goes: the window in front at the moment of the call, so it is
//   made before any window or menu of Nuvela's comes forward. Every later call goes to that window
//   only, never to whichever window is in front by then; without a target they are refused NoTarget.
// - Unwatched, a call first gives the target the keyboard back (a menu of Nuvela's had it meanwhile).
//   Watched (watchTarget()), the target losing the keyboard or the person pressing Escape ends the
//   input instead: interrupted() comes once, and every later call is refused TargetLeft.
// - finish() ends the input: the watch stops, what the route changed for it (a keyboard mapping)
//   is undone, and the target is forgotten. Call it after the last call has ended.
// - No text given to a call reaches a log, a file or the standard error; a refusal's detail
//   names windows and keys, never the text.
class InputService : public QObject {
    Q_OBJECT
public:
    // The keys a form moves on with.
    enum class Key { Tab, Enter };

    enum class Refusal {
        Busy,       // another call has not ended yet
        NoRoute,    // nothing on this desktop sends input to that window (detail: what was tried)
        NoTarget,   // no window in front, none this route can reach, or takeTarget() not done
        OwnWindow,  // the window in front is Nuvela's own
        TargetGone, // the target was closed, or cannot be given the keyboard again
        TargetLeft, // watched, the target lost the keyboard or Escape was pressed
        NotAllowed, // the person or the desktop refused the input
        Declined,   // the person refused the desktop's request for consent; asked again at the next start
        NoAnswer,   // the desktop did not answer in time where no person was to be asked (detail: what)
        CannotSend, // the route has no key for this key or character (detail: which)
    };
    Q_ENUM(Refusal)

    enum class Interruption { TargetLeft, EscapePressed };
    Q_ENUM(Interruption)

    struct Result {
        std::optional<Refusal> refusal;
        // Says what became of the call in words, for the standard error: for takeTarget() done, the
        // target; for a refusal, why.
        QString detail;

        bool done() const { return !refusal; }
        static Result doneWith(QString detail = {}) { return {std::nullopt, std::move(detail)}; }
        static Result refused(Refusal why, QString detail = {}) { return {why, std::move(detail)}; }
    };
    using Completion = std::function<void(const Result& result)>;

    using QObject::QObject;

    // Takes the window in front now as the target of the calls below.
    virtual void takeTarget(Completion done) = 0;
    // From now until finish(), the target is watched (see above).
    virtual void watchTarget(Completion done) = 0;
    // Lets go of the modifier keys the person still holds, from the shortcut that started the
    // command, so that a paste of Ctrl+V does not arrive as Ctrl+Alt+V.
    virtual void releaseModifiers(Completion done) = 0;
    // Presses the keys that paste in the target; done once they are sent. Whether the program took
    // the paste the caller learns from the clipboard (a request for its text). Shift+Insert, which
    // terminals paste PRIMARY with, also lends PRIMARY the clipboard's text: done once PRIMARY is
    // given back, after the target asked for the text.
    virtual void paste(const PasteKeys& keys, Completion done) = 0;
    virtual void pressKey(Key key, Completion done) = 0;
    // Readies the keys for every character that later typeText() calls of this input will send, so
    // that the keyboard is not changed between keys; optional, typeText() readies its own otherwise.
    virtual void prepareTyping(const QString& characters, Completion done) = 0;
    // Types the text as key presses into the target; refused CannotSend, before its first key, for a
    // text with a character the route cannot type.
    virtual void typeText(const QString& text, Completion done) = 0;
    virtual void finish() = 0;

signals:
    void interrupted(nuvela::platform::InputService::Interruption why);

protected:
    // One call at a time, each ended later from the event loop, for the routes: a call that ends
    // at once runs through run(); one that ends later starts with begin(), false when it was refused
    // Busy, and ends with end() or endLater().
    void run(Completion done, const std::function<Result()>& call);
    bool begin(Completion& done);
    void end(const Completion& done, const Result& result);
    void endLater(Completion done, Result result);

private:
    bool busy_ = false;
};

} // namespace nuvela::platform

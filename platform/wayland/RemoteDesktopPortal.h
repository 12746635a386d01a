#pragma once

#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>

#include <QList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace nuvela::platform {

// The desktop's RemoteDesktop portal, for keys into the window in front: one session for the
// program's life, with a keyboard only. Starting it asks the person's consent in a dialog of the
// desktop's (version 1 of the portal cannot keep a consent for the next start). A refusal stands
// until the program ends; a session the desktop ends (its "stop sharing", or its portal backend
// leaving) is noticed, and the next start asks again.
class RemoteDesktopPortal final : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Started,
        Declined, // the person said no, now or earlier in the program's life
        NoAnswer, // the portal did not answer a call that needs no person
        Failed,   // the portal or its backend failed (detail: how)
    };
    struct Answer {
        Outcome outcome = Outcome::Failed;
        QString detail;
    };
    using Answered = std::function<void(const Answer& answer)>;

    explicit RemoteDesktopPortal(QObject* parent = nullptr);

    // Whether the session's portal offers a keyboard: none when it does, else why not.
    void checkOffered(std::function<void(const std::optional<QString>& missing)> answered);
    // Answers at once when the session runs; else creates one and asks for consent. Always
    // answered from the event loop.
    void start(Answered answered);
    // A key of the compositor's keymap by its evdev code, pressed or let go.
    void sendKey(uint32_t code, bool pressed);
    // Until the portal has taken every key sent: false when it refused one (the session is over).
    void whenKeysTaken(std::function<void(bool taken)> taken);

private slots:
    void sessionClosed();

private:
    void createSession();
    void selectKeyboard();
    void askConsent();
    void watchBackends();
    void answerAll(const Answer& answer);
    // Drops the session, closing it in the portal too.
    void forget();
    void sendNextKey();

    QString session_;
    bool started_ = false;
    bool declined_ = false;
    // Callers waiting while the session is being asked for.
    QList<Answered> waiting_;
    // Keys not yet sent: each goes once the portal has taken the one before, for the portal handles
    // calls side by side and would let a key overtake another.
    QList<std::pair<uint32_t, bool>> keys_;
    bool keyInFlight_ = false;
    bool keyRefused_ = false;
    QList<std::function<void(bool taken)>> waitingForKeys_;
    // The portal's backends: the session lives in one of them and ends when it leaves the bus.
    QDBusServiceWatcher backends_;
};

} // namespace nuvela::platform

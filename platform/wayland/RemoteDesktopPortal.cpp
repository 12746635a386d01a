/*
 * Sends key presses to the desktop through a portal session that is set up on demand. A start runs
 * three requests in order, CreateSession, SelectDevices and Start, each sent from the previous
 * one's response, and callers that arrive meanwhile share the one outcome. answerAll ends a start
 * whatever its outcome, and forget is the one place where a session is dropped. Keys pass through
 * a queue with one call in flight, whose reply sends the next. Both halves share session_, which
 * is empty when no session is held.
 */
#include "RemoteDesktopPortal.h"

#include "PortalRequest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

#include <chrono>

namespace nuvela::platform {

namespace {

using namespace std::chrono_literals;

const QString Portal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString RemoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString SessionInterface = QStringLiteral("org.freedesktop.portal.Session");
// The portal's device type bit for a keyboard.
constexpr uint Keyboard = 1;
// What the portal does by itself, with no person to wait for, answers within this.
constexpr std::chrono::milliseconds PortalWait = 5s;

// The handle may arrive as an object path or as a string. A missing entry comes out empty, which
// createSession tests for.
QString pathOf(const QVariant& handle)
{
    return handle.userType() == qMetaTypeId<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                               : handle.toString();
}

} // namespace

RemoteDesktopPortal::RemoteDesktopPortal(QObject* parent)
    : QObject(parent)
{
    backends_.setConnection(QDBusConnection::sessionBus());
    backends_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    // While waiting_ holds callers a start is under way, and the response to its pending request
    // ends it through answerAll.
    connect(&backends_, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        // The backend that held the session is gone, and with it the session; the portal's front
        // does not say so itself.
        if (!session_.isEmpty() && waiting_.isEmpty())
            forget();
    });
}

void RemoteDesktopPortal::checkOffered(std::function<void(const std::optional<QString>& missing)> answered)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QTimer::singleShot(0, this, [answered = std::move(answered)] { answered(QStringLiteral("no session bus")); });
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        Portal, PortalObject, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    message.setArguments({RemoteDesktop});
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, int(PortalWait.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, answered = std::move(answered)] {
        watcher->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *watcher;
        if (reply.error().type() == QDBusError::NoReply || reply.error().type() == QDBusError::Timeout) {
            answered(QStringLiteral("the desktop's portal did not answer within %1 s")
                         .arg(std::chrono::duration<double>(PortalWait).count()));
            return;
        }
        if (reply.isError()) {
            answered(QStringLiteral("the desktop's portal has no RemoteDesktop (%1)").arg(reply.error().message()));
            return;
        }
        const QVariantMap properties = reply.value();
        // A property that is absent reads as 0 and counts as no keyboard. The test is on one bit,
        // so 3 passes (3 & 1 is 1) and 2 does not.
        if (!(properties.value(QStringLiteral("AvailableDeviceTypes")).toUInt() & Keyboard)) {
            answered(QStringLiteral("the desktop's RemoteDesktop portal offers no keyboard"));
            return;
        }
        answered(std::nullopt);
    });
}

void RemoteDesktopPortal::start(Answered answered)
{
    // declined_ is tested first and is not cleared anywhere, whereas started_ goes back to false
    // in forget, so a session that ended lets the next call through to a new request.
    if (declined_ || started_) {
        const Answer answer = declined_ ? Answer{Outcome::Declined, QStringLiteral("refused earlier in this run")}
                                        : Answer{Outcome::Started, {}};
        QTimer::singleShot(0, this, [answered = std::move(answered), answer] { answered(answer); });
        return;
    }
    waiting_.append(std::move(answered));
    if (waiting_.size() == 1)
        createSession();
}

void RemoteDesktopPortal::createSession()
{
    static unsigned sessions = 0;
    PortalRequest::call(
        RemoteDesktop, QStringLiteral("CreateSession"), {},
        {{QStringLiteral("session_handle_token"), QStringLiteral("nuvela%1").arg(++sessions)}}, PortalWait, this,
        [this](const PortalRequest::Response& response) {
            if (response.status != PortalRequest::Status::Answered) {
                answerAll({response.status == PortalRequest::Status::NoAnswer ? Outcome::NoAnswer : Outcome::Failed,
                           QStringLiteral("CreateSession: %1").arg(response.detail)});
                return;
            }
            session_ = pathOf(response.results.value(QStringLiteral("session_handle")));
            if (session_.isEmpty()) {
                answerAll({Outcome::Failed, QStringLiteral("CreateSession gave no session")});
                return;
            }
            // Subscribed before the devices are chosen, so a session closed from here on is
            // noticed. forget must pass the same arguments to undo this.
            QDBusConnection::sessionBus().connect(Portal, session_, SessionInterface, QStringLiteral("Closed"), this,
                                                  SLOT(sessionClosed()));
            selectKeyboard();
        });
}

void RemoteDesktopPortal::selectKeyboard()
{
    PortalRequest::call(
        RemoteDesktop, QStringLiteral("SelectDevices"), {QVariant::fromValue(QDBusObjectPath(session_))},
        {{QStringLiteral("types"), Keyboard}}, PortalWait, this, [this](const PortalRequest::Response& response) {
            if (response.status != PortalRequest::Status::Answered) {
                answerAll({response.status == PortalRequest::Status::NoAnswer ? Outcome::NoAnswer : Outcome::Failed,
                           QStringLiteral("SelectDevices: %1").arg(response.detail)});
                return;
            }
            askConsent();
        });
}

void RemoteDesktopPortal::askConsent()
{
    // No parent window: the dialog is the desktop's own, in front of whatever window is there. The
    // person's time to answer has no limit.
    PortalRequest::call(RemoteDesktop, QStringLiteral("Start"),
                        {QVariant::fromValue(QDBusObjectPath(session_)), QString()}, {}, std::nullopt, this,
                        [this](const PortalRequest::Response& response) {
                            switch (response.status) {
                            case PortalRequest::Status::Answered:
                                // A consent can come back without the keyboard. A missing
                                // "devices" entry also reads as 0, and answerAll then closes the
                                // session instead of leaving it open without a use.
                                if (!(response.results.value(QStringLiteral("devices")).toUInt() & Keyboard)) {
                                    answerAll({Outcome::Failed, QStringLiteral("the desktop gave no keyboard")});
                                    return;
                                }
                                started_ = true;
                                watchBackends();
                                answerAll({Outcome::Started, {}});
                                return;
                            case PortalRequest::Status::Cancelled:
                                declined_ = true;
                                answerAll({Outcome::Declined, QStringLiteral("the person refused it")});
                                return;
                            default:
                                answerAll({Outcome::Failed, QStringLiteral("Start: %1").arg(response.detail)});
                                return;
                            }
                        });
}

void RemoteDesktopPortal::watchBackends()
{
    // The backends running now: the one that holds the session is among them.
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        // Each successful start asks for the names again, and the reply replaces the set watched
        // before. If the call fails, reply.value() is an empty list and no backend is watched.
        const QDBusPendingReply<QStringList> reply = *watcher;
        QStringList backends;
        for (const QString& name : reply.value()) {
            if (name.startsWith(QStringLiteral("org.freedesktop.impl.portal.desktop.")))
                backends.append(name);
        }
        backends_.setWatchedServices(backends);
    });
}

void RemoteDesktopPortal::answerAll(const Answer& answer)
{
    // Whatever stage a start failed at, the half-made session is closed before the callers hear of
    // it, so one that retries from its callback begins with session_ empty.
    if (answer.outcome != Outcome::Started)
        forget();
    // The list is emptied before the callbacks run. A callback that calls start after a failure
    // then appends to a fresh list, brings its size to 1 and begins a new session, instead of
    // changing the list being walked.
    for (const Answered& answered : std::exchange(waiting_, {}))
        answered(answer);
}

void RemoteDesktopPortal::sessionClosed()
{
    forget();
}

void RemoteDesktopPortal::forget()
{
    started_ = false;
    if (session_.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Unsubscribed first, while session_ still holds the path, so the close requested next is not
    // reported back to sessionClosed. The reply to Close is not read.
    bus.disconnect(Portal, session_, SessionInterface, QStringLiteral("Closed"), this, SLOT(sessionClosed()));
    bus.asyncCall(QDBusMessage::createMethodCall(Portal, session_, SessionInterface, QStringLiteral("Close")));
    session_.clear();
}

void RemoteDesktopPortal::sendKey(uint32_t code, bool pressed)
{
    // Call this once start has answered Started, as each key is sent with session_. Of a press and
    // release in a row, the release stays queued until the press has its reply.
    keys_.append({code, pressed});
    if (!keyInFlight_)
        sendNextKey();
}

void RemoteDesktopPortal::sendNextKey()
{
    // The queue ends here in two ways, drained or refused. After a refusal the keys still queued
    // are dropped.
    if (keys_.isEmpty() || keyRefused_) {
        keyInFlight_ = false;
        keys_.clear();
        // Flags and queue are reset, and a lost session forgotten, before the callbacks run, so
        // that a callback may send keys or start again.
        const bool taken = !std::exchange(keyRefused_, false);
        // A session the portal no longer has is over.
        if (!taken)
            forget();
        for (const auto& answered : std::exchange(waitingForKeys_, {}))
            answered(taken);
        return;
    }
    keyInFlight_ = true;
    const auto [code, pressed] = keys_.takeFirst();
    QDBusMessage message =
        QDBusMessage::createMethodCall(Portal, PortalObject, RemoteDesktop, QStringLiteral("NotifyKeyboardKeycode"));
    // The int and uint casts fix the D-Bus types of the arguments. Code 30 pressed is sent as 30
    // and 1, let go as 30 and 0.
    message.setArguments(
        {QVariant::fromValue(QDBusObjectPath(session_)), QVariantMap(), int(code), uint(pressed ? 1 : 0)});
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        // Any error counts as a refusal, a timeout included. The flag is set first because
        // sendNextKey decides by it whether to go on.
        keyRefused_ = watcher->isError();
        sendNextKey();
    });
}

void RemoteDesktopPortal::whenKeysTaken(std::function<void(bool taken)> taken)
{
    if (!keyInFlight_) {
        QTimer::singleShot(0, this, [taken = std::move(taken)] { taken(true); });
        return;
    }
    // Answered when the queue runs out, so keys added in the meantime lengthen the wait.
    waitingForKeys_.append(std::move(taken));
}

} // namespace nuvela::platform

#include "PortalRequest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

namespace nuvela::platform {

namespace {

const QString Portal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The request object's path, as the portal makes it from the caller's bus name and the token.
QString requestPath(const QDBusConnection& bus, const QString& token)
{
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/request/%2/%3").arg(PortalObject, sender, token);
}

} // namespace

PortalRequest::PortalRequest(Answered answered, QObject* context)
    : QObject(context)
    , answered_(std::move(answered))
{
}

void PortalRequest::call(const QString& interface, const QString& method, const QVariantList& arguments,
                         QVariantMap options, std::optional<std::chrono::milliseconds> limit, QObject* context,
                         Answered answered)
{
    static unsigned requests = 0;
    auto* request = new PortalRequest(std::move(answered), context);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QTimer::singleShot(0, request, [request] {
            request->answer({Status::Ended, {}, QStringLiteral("no session bus")});
        });
        return;
    }
    const QString token = QStringLiteral("nuvela%1").arg(++requests);
    options.insert(QStringLiteral("handle_token"), token);
    request->listenAt(requestPath(bus, token));
    if (limit) {
        QTimer::singleShot(*limit, request, [request, limit] {
            request->answer({Status::NoAnswer,
                             {},
                             QStringLiteral("the portal did not answer within %1 s")
                                 .arg(std::chrono::duration<double>(*limit).count())});
        });
    }
    QDBusMessage message = QDBusMessage::createMethodCall(Portal, PortalObject, interface, method);
    QVariantList all = arguments;
    all.append(options);
    message.setArguments(all);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request, [request, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            request->answer({Status::Ended, {}, reply.error().message()});
            return;
        }
        // A portal older than the handle_token names the object otherwise.
        request->listenAt(reply.value().path());
    });
}

void PortalRequest::listenAt(const QString& path)
{
    if (listened_.contains(path))
        return;
    listened_.append(path);
    QDBusConnection::sessionBus().connect(Portal, path, RequestInterface, QStringLiteral("Response"), this,
                                          SLOT(respond(uint, QVariantMap)));
}

void PortalRequest::respond(uint code, const QVariantMap& results)
{
    switch (code) {
    case 0:
        answer({Status::Answered, results, {}});
        break;
    case 1:
        answer({Status::Cancelled, results, QStringLiteral("cancelled")});
        break;
    default:
        answer({Status::Ended, results, QStringLiteral("the portal ended the request")});
        break;
    }
}

void PortalRequest::answer(const Response& response)
{
    if (!answered_)
        return;
    for (const QString& path : std::as_const(listened_))
        QDBusConnection::sessionBus().disconnect(Portal, path, RequestInterface, QStringLiteral("Response"), this,
                                                 SLOT(respond(uint, QVariantMap)));
    std::exchange(answered_, nullptr)(response);
    deleteLater();
}

} // namespace nuvela::platform

#include "PortalGlobalShortcuts.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <algorithm>

namespace nuvela::platform::portal {

// One shortcut as the portal passes it: a(sa{sv}).
struct ShortcutEntry {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ShortcutEntry& entry)
{
    argument.beginStructure();
    argument << entry.id << entry.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ShortcutEntry& entry)
{
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.endStructure();
    return argument;
}

} // namespace nuvela::platform::portal

Q_DECLARE_METATYPE(nuvela::platform::portal::ShortcutEntry)

namespace nuvela::platform {

namespace {

using portal::ShortcutEntry;

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString DesktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

QList<ShortcutEntry> entries(const QList<PortalGlobalShortcuts::Shortcut>& shortcuts)
{
    QList<ShortcutEntry> list;
    for (const PortalGlobalShortcuts::Shortcut& shortcut : shortcuts)
        list.append({shortcut.id,
                     {{QStringLiteral("description"), shortcut.description},
                      {QStringLiteral("preferred_trigger"), shortcut.preferredTrigger}}});
    return list;
}

QDBusConnection bus()
{
    return QDBusConnection::sessionBus();
}

// The portal of Debian 12 names the session with a string, the published interface with an object path.
QString pathIn(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

PortalGlobalShortcuts::PortalGlobalShortcuts(QObject* parent)
    : QObject(parent)
{
    qDBusRegisterMetaType<ShortcutEntry>();
    qDBusRegisterMetaType<QList<ShortcutEntry>>();
    answerWait_.setSingleShot(true);
    answerWait_.setInterval(AnswerWait);
    connect(&answerWait_, &QTimer::timeout, this,
            [this] { finish(step_ == Step::Binding ? Outcome::Failed : Outcome::Unavailable); });
}

void PortalGlobalShortcuts::bind(const QString& sessionName, const QList<Shortcut>& shortcuts,
                                 std::function<void(Outcome, const QList<Bound>&)> done)
{
    if (step_ != Step::Idle)
        return;
    sessionName_ = sessionName;
    shortcuts_ = shortcuts;
    done_ = std::move(done);
    if (!bus().isConnected()) {
        finish(Outcome::Unavailable);
        return;
    }
    askVersion();
}

void PortalGlobalShortcuts::askVersion()
{
    // A portal without the interface, or none at all, answers with an error. The call starts the
    // portal where the bus starts it on demand.
    step_ = Step::Asking;
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service, DesktopPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call.setArguments({Interface, QStringLiteral("version")});
    auto* watcher =
        new QDBusPendingCallWatcher(bus().asyncCall(call, int(std::chrono::milliseconds(AnswerWait).count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (step_ != Step::Asking)
            return;
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError())
            finish(Outcome::Unavailable);
        else
            createSession();
    });
}

void PortalGlobalShortcuts::createSession()
{
    step_ = Step::CreatingSession;
    // The shortcuts go with the session as well: KDE's backend of Plasma 5.27 binds them there with
    // their preferred keys, where its BindShortcuts would open the System Settings' shortcut page at
    // every start. The session's name is the keys' group in KDE's settings: the same at every start,
    // the keys the person set there stay.
    request(QStringLiteral("CreateSession"), {},
            {{QStringLiteral("session_handle_token"), sessionName_},
             {QStringLiteral("shortcuts"), QVariant::fromValue(entries(shortcuts_))}});
}

void PortalGlobalShortcuts::bindShortcuts()
{
    step_ = Step::Binding;
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(entries(shortcuts_)), QString()}, {});
}

void PortalGlobalShortcuts::request(const QString& method, QVariantList arguments, QVariantMap options)
{
    // A token of this class's own: the portal names the request by the caller and the token, and the
    // input routes' requests are the same caller's.
    const QString token = QStringLiteral("globalkeys%1").arg(++requests_);
    QString sender = bus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    listenOn(DesktopPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    QDBusMessage call = QDBusMessage::createMethodCall(Service, DesktopPath, Interface, method);
    call.setArguments(arguments);
    answerWait_.start();
    const Step step = step_;
    auto* watcher =
        new QDBusPendingCallWatcher(bus().asyncCall(call, int(std::chrono::milliseconds(AnswerWait).count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, step] {
        watcher->deleteLater();
        if (step_ != step)
            return;
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            finish(step == Step::Binding ? Outcome::Failed : Outcome::Unavailable);
            return;
        }
        // The person's time to answer the desktop's question has no bound.
        if (step == Step::Binding)
            answerWait_.stop();
        if (reply.value().path() != requestPath_)
            listenOn(reply.value().path());
    });
}

void PortalGlobalShortcuts::listenOn(const QString& requestPath)
{
    // QtDBus connects bus signals by name only.
    if (!requestPath_.isEmpty())
        bus().disconnect(Service, requestPath_, RequestInterface, QStringLiteral("Response"), this,
                         SLOT(takeResponse(uint, QVariantMap)));
    requestPath_ = requestPath;
    bus().connect(Service, requestPath_, RequestInterface, QStringLiteral("Response"), this,
                  SLOT(takeResponse(uint, QVariantMap)));
}

void PortalGlobalShortcuts::takeResponse(uint code, const QVariantMap& results)
{
    if (step_ == Step::CreatingSession) {
        session_ = pathIn(results.value(QStringLiteral("session_handle")));
        // A portal whose desktop has no such keys answers the session with an error (KDE's backend
        // outside Plasma).
        if (code != 0 || session_.isEmpty()) {
            finish(Outcome::Unavailable);
            return;
        }
        bus().connect(Service, DesktopPath, Interface, QStringLiteral("Activated"), this,
                      SLOT(takeActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        if (const std::optional<QList<Bound>> bound = allBound(results))
            finish(Outcome::Bound, *bound);
        else
            bindShortcuts();
    } else if (step_ == Step::Binding) {
        // 1: the person said no; 2: the desktop's error.
        if (code == 0)
            finish(Outcome::Bound, allBound(results).value_or(QList<Bound>{}));
        else
            finish(code == 1 ? Outcome::Refused : Outcome::Failed);
    }
}

std::optional<QList<PortalGlobalShortcuts::Bound>> PortalGlobalShortcuts::allBound(const QVariantMap& results) const
{
    const QVariant value = results.value(QStringLiteral("shortcuts"));
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    QList<ShortcutEntry> given;
    value.value<QDBusArgument>() >> given;
    QList<Bound> bound;
    for (const Shortcut& shortcut : shortcuts_) {
        const auto entry = std::find_if(given.cbegin(), given.cend(),
                                        [&shortcut](const ShortcutEntry& e) { return e.id == shortcut.id; });
        if (entry == given.cend())
            return std::nullopt;
        bound.append({shortcut.id, entry->properties.value(QStringLiteral("trigger_description")).toString()});
    }
    return bound;
}

void PortalGlobalShortcuts::takeActivated(const QDBusObjectPath& session, const QString& id, qulonglong,
                                          const QVariantMap&)
{
    if (session.path() == session_)
        emit activated(id);
}

void PortalGlobalShortcuts::finish(Outcome outcome, const QList<Bound>& bound)
{
    answerWait_.stop();
    step_ = Step::Done;
    if (!requestPath_.isEmpty())
        bus().disconnect(Service, requestPath_, RequestInterface, QStringLiteral("Response"), this,
                         SLOT(takeResponse(uint, QVariantMap)));
    // A session without keys is of no use for the rest of the run.
    if (outcome != Outcome::Bound && !session_.isEmpty()) {
        bus().asyncCall(QDBusMessage::createMethodCall(
            Service, session_, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close")));
        session_.clear();
    }
    if (done_)
        std::exchange(done_, nullptr)(outcome, bound);
}

} // namespace nuvela::platform

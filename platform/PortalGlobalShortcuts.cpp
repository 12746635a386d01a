#include "PortalGlobalShortcuts.h"

#include "PortalRequest.h"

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
}

void PortalGlobalShortcuts::bind(const QString& sessionName, const QList<Shortcut>& shortcuts,
                                 std::function<void(Outcome, const QList<Bound>&)> done)
{
    if (asked_)
        return;
    asked_ = true;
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
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service, DesktopPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call.setArguments({Interface, QStringLiteral("version")});
    auto* watcher =
        new QDBusPendingCallWatcher(bus().asyncCall(call, int(std::chrono::milliseconds(AnswerWait).count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError())
            finish(Outcome::Unavailable);
        else
            createSession();
    });
}

void PortalGlobalShortcuts::createSession()
{
    // The shortcuts go with the session as well: KDE's backend of Plasma 5.27 binds them there with
    // their preferred keys, where its BindShortcuts would open the System Settings' shortcut page at
    // every start. The session's name is the keys' group in KDE's settings: the same at every start,
    // the keys the person set there stay.
    PortalRequest::call(
        Interface, QStringLiteral("CreateSession"), {},
        {{QStringLiteral("session_handle_token"), sessionName_},
         {QStringLiteral("shortcuts"), QVariant::fromValue(entries(shortcuts_))}},
        AnswerWait, this, [this](const PortalRequest::Response& response) {
            session_ = pathIn(response.results.value(QStringLiteral("session_handle")));
            // A portal whose desktop has no such keys answers the session with an error (KDE's
            // backend outside Plasma).
            if (response.status != PortalRequest::Status::Answered || session_.isEmpty()) {
                finish(Outcome::Unavailable);
                return;
            }
            bus().connect(Service, DesktopPath, Interface, QStringLiteral("Activated"), this,
                          SLOT(takeActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
            if (const std::optional<QList<Bound>> bound = allBound(response.results))
                finish(Outcome::Bound, *bound);
            else
                bindShortcuts();
        });
}

void PortalGlobalShortcuts::bindShortcuts()
{
    // The person's time to answer the desktop's question has no bound.
    PortalRequest::call(Interface, QStringLiteral("BindShortcuts"),
                        {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(entries(shortcuts_)),
                         QString()},
                        {}, std::nullopt, this, [this](const PortalRequest::Response& response) {
                            switch (response.status) {
                            case PortalRequest::Status::Answered:
                                finish(Outcome::Bound, allBound(response.results).value_or(QList<Bound>{}));
                                break;
                            case PortalRequest::Status::Cancelled:
                                finish(Outcome::Refused);
                                break;
                            case PortalRequest::Status::Ended:
                            case PortalRequest::Status::NoAnswer:
                                finish(Outcome::Failed);
                                break;
                            }
                        });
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

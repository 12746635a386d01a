#include "StatusNotifierHostWatch.h"

#include <QDBusConnection>

namespace nuvela::platform {

StatusNotifierHostWatch::StatusNotifierHostWatch(QObject* parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    service_.setConnection(bus);
    service_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    service_.addWatchedService(watcher);
    connect(&service_, &QDBusServiceWatcher::serviceOwnerChanged, this, &StatusNotifierHostWatch::changed);
    // QtDBus connects bus signals by name only.
    for (const QString& signal :
         {QStringLiteral("StatusNotifierHostRegistered"), QStringLiteral("StatusNotifierHostUnregistered")})
        bus.connect(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, signal, this, SIGNAL(changed()));
}

} // namespace nuvela::platform

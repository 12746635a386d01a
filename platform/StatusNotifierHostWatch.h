#pragma once

#include <QDBusServiceWatcher>
#include <QObject>

namespace nuvela::platform {

// Tells when a StatusNotifierItem host may have come or gone: the watcher service's name changes
// owner, or the watcher announces a host registering or leaving. It listens on the session bus
// connection the program already has and sends nothing while nothing changes.
class StatusNotifierHostWatch final : public QObject {
    Q_OBJECT
public:
    explicit StatusNotifierHostWatch(QObject* parent = nullptr);

signals:
    void changed();

private:
    QDBusServiceWatcher service_;
};

} // namespace nuvela::platform

#pragma once

#include "TrayControl.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>

class QSystemTrayIcon;

namespace nuvela::platform {

// The tray icon on QSystemTrayIcon. A left click is reported only once the double-click interval
// has passed without a second click, so a double-click restores without opening a menu first.
// Every notification leaves the icon's own signal first: a menu opened from inside it can crash
// when a menu item hides and shows the icon again.
class QtTrayControl final : public TrayControl {
    Q_OBJECT
public:
    explicit QtTrayControl(const QIcon& icon, QObject* parent = nullptr);
    ~QtTrayControl() override;

    void showIcon() override;
    void removeIcon() override;
    bool isAvailable() const override;
    void offerMenuToHost(QMenu* menu) override;

private:
    void onActivated(int reason);
    void notifyLater(int button, int second);
    void watchAvailability();
    void giveMenuToHost();

    QSystemTrayIcon* icon_;
    QTimer singleClick_;
    // While the icon is wanted, a notification area that comes or goes is noticed by looking now and then.
    QTimer availabilityWatch_;
    bool wasAvailable_ = false;
    QPointer<QMenu> hostMenu_;
};

} // namespace nuvela::platform

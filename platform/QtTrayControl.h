#pragma once

#include "platform/TrayControl.h"

#include <QTimer>

class QSystemTrayIcon;

namespace nuvela::platform {

// The tray icon on QSystemTrayIcon. A left click is reported only once the double-click interval
// has passed without a second click, so a double-click restores without opening a menu first.
class QtTrayControl final : public TrayControl {
    Q_OBJECT
public:
    explicit QtTrayControl(const QIcon& icon, QObject* parent = nullptr);
    ~QtTrayControl() override;

    void showIcon() override;
    void removeIcon() override;
    bool isAvailable() const override;

private:
    void onActivated(int reason);

    QSystemTrayIcon* icon_;
    QTimer singleClick_;
};

} // namespace nuvela::platform

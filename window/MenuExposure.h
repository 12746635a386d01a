#pragma once

#include <QObject>

#include <functional>

class QMenu;

namespace nuvela {

// Notes, while it lives, when a menu's window is first on the screen: the desktop has drawn it
// (exposed it). A Wayland compositor that refuses a menu closes it before it ever is.
class MenuExposure final : public QObject {
    Q_OBJECT
public:
    // shown is called at the menu's first exposure.
    MenuExposure(QMenu& menu, std::function<void()> shown);

    bool wasShown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu& menu_;
    std::function<void()> onShown_;
    bool shown_ = false;
};

} // namespace nuvela

#pragma once

#include <QObject>

namespace nuvela::platform {

// Qt's Wayland plugin opens a menu as a popup of one of our windows only once the person has
// pressed a key, a button or the screen in one of them during this run: the compositor asks for that
// input. Before that, Qt would open the menu as a window of its own. Elsewhere popups always open.
class WaylandPopupInput final : public QObject {
    Q_OBJECT
public:
    // Watches the program's input when it runs as a Wayland client.
    explicit WaylandPopupInput(QObject* parent = nullptr);
    WaylandPopupInput(bool nativeWayland, QObject* parent);

    bool popupsCanOpen() const { return inputSeen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inputSeen_ = true;
};

} // namespace nuvela::platform

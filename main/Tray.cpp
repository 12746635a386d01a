#include "Tray.h"

#include "MenuPlacement.h"
#include "ProgramEnding.h"
#include "Prompts.h"
#include "Settings.h"
#include "TrayControl.h"
#include "WindowSystem.h"

#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace nuvela {

Tray::Tray(QWidget& window, const Services& services, const ProgramEnding& ending, QMenu& fieldMenu, QMenu& profileMenu)
    : window_(window)
    , services_(services)
    , ending_(ending)
    , fieldMenu_(fieldMenu)
    , profileMenu_(profileMenu)
{
    platform::TrayControl& tray = services_.tray;
    connect(&tray, &platform::TrayControl::notified, this,
            [this](int button, int second, int, int) { notified(button, second); });
    tray.offerMenuToHost(&profileMenu_);
    connect(&tray, &platform::TrayControl::hostMenuAboutToShow, this,
            ending_.unlessEnding([this] { emit profileMenuAboutToShow(); }));
    connect(&tray, &platform::TrayControl::availabilityChanged, this, [this](bool available) {
        // A tray that goes away must not take the hidden window with it.
        if (!ending_.isEnding() && !available && window_.isHidden())
            minimizeWithoutTray();
    });
}

void Tray::storeWindow()
{
    platform::TrayControl& tray = services_.tray;
    if (!tray.isAvailable()) {
        minimizeWithoutTray();
        return;
    }
    window_.hide();
    tray.showIcon();
}

void Tray::startHidden()
{
    platform::TrayControl& tray = services_.tray;
    window_.hide();
    tray.showIcon();
    if (tray.isAvailable())
        return;
    QTimer::singleShot(tray.appearanceWait(), this, [this] {
        if (!ending_.isEnding() && window_.isHidden() && !services_.tray.isAvailable())
            minimizeWithoutTray();
    });
}

void Tray::restoreWindow()
{
    if (Settings::fresh(services_.store).alwaysOnTop())
        services_.windows.setAlwaysOnTop(&window_, 1);
    window_.show();
    window_.activateWindow();
    services_.tray.removeIcon();
}

void Tray::showIcon()
{
    services_.tray.showIcon();
}

void Tray::removeIcon()
{
    services_.tray.removeIcon();
}

bool Tray::showFieldMenu(std::optional<QPoint> at)
{
    // Open already, from the icon or an earlier command: that is the one the person is choosing in.
    if (fieldMenu_.isVisible())
        return false;
    emit fieldMenuAboutToShow();
    return fieldMenu_.exec(at.value_or(pointer::menuPositionAtPointer(fieldMenu_))) != nullptr;
}

void Tray::notified(int button, int second)
{
    if (ending_.isEnding())
        return;
    // The menus open at the pointer itself, wherever the notification says it was.
    if (button == 1 && second == 1) {
        emit restoreRequested();
    } else if (button == 1) {
        emit fieldMenuAboutToShow();
        showMenu(fieldMenu_);
    } else if (button == 2) {
        emit profileMenuAboutToShow();
        showMenu(profileMenu_);
    }
}

void Tray::showMenu(QMenu& menu)
{
    menu.exec(QCursor::pos());
}

void Tray::minimizeWithoutTray()
{
    // Without a tray the window must stay within reach: it goes to the taskbar instead. No restore
    // from the tray will set always-on-top for it, so that comes now.
    services_.tray.removeIcon();
    if (Settings::fresh(services_.store).alwaysOnTop())
        services_.windows.setAlwaysOnTop(&window_, 1);
    // The box comes once the desktop has answered, and says what became of the window.
    services_.windows.minimize(&window_, [this](bool minimized) {
        if (ending_.isEnding() || toldNoTray_)
            return;
        toldNoTray_ = true;
        services_.prompts.message(
            &window_,
            minimized ? QStringLiteral("この環境にはタスクトレイがないため、ウィンドウを最小化しました。")
                      : QStringLiteral("この環境にはタスクトレイがなく、ウィンドウの最小化もできないため、"
                                       "ウィンドウを表示したままにしています。"),
            QStringLiteral("Nuvela!"), platform::MessageIcon::Information, platform::MessageButtons::Ok,
            platform::Answer::Ok);
        // Some desktops (KWin) bring a minimized window back with its box.
        if (minimized && !ending_.isEnding())
            window_.showMinimized();
    });
}

} // namespace nuvela

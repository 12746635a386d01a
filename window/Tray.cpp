#include "Tray.h"

#include "DisplayKind.h"
#include "FieldMenu.h"
#include "MenuOverWindow.h"
#include "ProfileMenu.h"
#include "ProgramEnding.h"
#include "Prompts.h"
#include "Settings.h"
#include "TrayControl.h"
#include "WaylandPopupInput.h"
#include "WindowFront.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace nuvela {

namespace {

// How long the desktop may take to give the window shown for a menu the keyboard.
constexpr std::chrono::seconds ActivationWait{2};

} // namespace

Tray::Tray(QWidget& window, const Services& services, const ProgramEnding& ending, FieldMenu& fieldMenu,
           ProfileMenu& profileMenu, platform::WaylandPopupInput& popupInput)
    : window_(window)
    , services_(services)
    , ending_(ending)
    , fieldMenu_(fieldMenu)
    , profileMenu_(profileMenu)
    , popupInput_(popupInput)
{
    platform::TrayControl& tray = services_.tray;
    connect(&tray, &platform::TrayControl::notified, this, &Tray::notified);
    tray.offerMenuToHost(&profileMenu_);
    connect(&tray, &platform::TrayControl::hostMenuAboutToShow, this,
            ending_.unlessEnding([this] { profileMenu_.prepare(); }));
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
    shownForMenu_ = false;
    if (Settings::fresh(services_.store).alwaysOnTop())
        services_.windows.setAlwaysOnTop(&window_, platform::WindowSystem::OnTop::On);
    bringToFront(window_);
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

void Tray::notified(platform::TrayControl::Click click, bool pointerKnown)
{
    if (ending_.isEnding())
        return;
    switch (click) {
    case platform::TrayControl::Click::DoubleLeft:
        restoreWindow();
        break;
    case platform::TrayControl::Click::Left:
        fieldMenu_.prepare();
        showMenu(fieldMenu_, pointerKnown);
        break;
    case platform::TrayControl::Click::Right:
        profileMenu_.prepare();
        showMenu(profileMenu_, pointerKnown);
        break;
    case platform::TrayControl::Click::Middle:
        break;
    }
}

void Tray::showMenu(QMenu& menu, bool pointerKnown)
{
    // On a Wayland session an X11 menu gets the keys only while an X11 window of ours has the
    // desktop's keyboard, and a click on an X11 tray gives it none (mutter, KWin): the window comes
    // for the menu.
    if (pointerKnown && !platform::isWaylandSession(platform::displayKindNow()))
        menu.exec(QCursor::pos());
    else
        showMenuWithWindow(menu, pointerKnown);
}

// Where the click's place is unknown, or a Wayland menu has no window of ours to open from, the
// menu opens over the window, shown for it from the tray; it goes back there once the menu closes,
// unless the item chosen brought it back for good.
void Tray::showMenuWithWindow(QMenu& menu, bool atPointer)
{
    shownForMenu_ = window_.isHidden();
    bringToFront(window_);
    // The menu takes the keyboard from the window once that is active.
    waitUntilActive();
    if (ending_.isEnding())
        return;
    if (!popupInput_.popupsCanOpen()) {
        // No menu until the person has used a window of ours: the window stays, its buttons copy too.
        shownForMenu_ = false;
        return;
    }
    if (atPointer)
        menu.exec(QCursor::pos());
    else
        execOverWindow(menu, window_);
    if (shownForMenu_ && !ending_.isEnding())
        window_.hide();
    shownForMenu_ = false;
}

void Tray::waitUntilActive()
{
    if (window_.isActiveWindow())
        return;
    QEventLoop waiting;
    QTimer::singleShot(ActivationWait, &waiting, &QEventLoop::quit);
    connect(qApp, &QApplication::focusChanged, &waiting, [this, &waiting] {
        if (window_.isActiveWindow())
            waiting.quit();
    });
    waiting.exec();
}

void Tray::minimizeWithoutTray()
{
    // Without a tray the window must stay within reach: it goes to the taskbar instead. No restore
    // from the tray will set always-on-top for it, so that comes now.
    services_.tray.removeIcon();
    if (Settings::fresh(services_.store).alwaysOnTop())
        services_.windows.setAlwaysOnTop(&window_, platform::WindowSystem::OnTop::On);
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

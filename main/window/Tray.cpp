#include "main/window/Form1.h"
#include "platform/Prompts.h"
#include "platform/TrayControl.h"
#include "platform/WindowSystem.h"
#include "store/Store.h"
#include "store/StoreKeys.h"

#include <QAction>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace nuvela {

void Form1::StoreInTray()
{
    if (ending_)
        return;
    platform::TrayControl& tray = services_.tray;
    const bool trayThere = tray.isAvailable();
    if (trayThere)
        hide();
    // Closing the options dialog here is its Cancel; the titles dialog stays.
    if (Form2)
        Form2->reject();
    if (trayThere)
        tray.showIcon();
    else
        minimizeWithoutTray();
}

void Form1::RestoreFromTray()
{
    if (ending_)
        return;
    Store& store = services_.store;
    store.refresh();
    if (store.read(keys::Setting, keys::Always, keys::On) == keys::On)
        services_.windows.setAlwaysOnTop(this, 1);
    show();
    activateWindow();
    services_.tray.removeIcon();
}

void Form1::ExitFromTray()
{
    if (ending_)
        return;
    services_.tray.removeIcon();
    const bool cancelled = Form_Unload();
    if (ending_)
        return;
    // Cancel, or a save that failed, keeps the program in the tray with its fields as they are.
    if (cancelled) {
        services_.tray.showIcon();
        return;
    }
    endProgramNow();
}

void Form1::TaskTray1_Notified(int button, int second, int, int)
{
    if (ending_)
        return;
    // The menus open at the pointer itself, wherever the notification says it was.
    if (button == 1 && second == 1) {
        RestoreFromTray();
    } else if (button == 1) {
        PrepareFieldMenu();
        showMenu(popup2);
    } else if (button == 2) {
        PrepareProfileMenu();
        showMenu(popup1);
    }
}

void Form1::showMenu(QMenu* menu)
{
    menu->exec(QCursor::pos());
}

void Form1::startInTray()
{
    platform::TrayControl& tray = services_.tray;
    hide();
    tray.showIcon();
    if (tray.isAvailable())
        return;
    // A desktop that is still starting may put up its notification area a little later.
    QTimer::singleShot(tray.appearanceWait(), this, [this] {
        if (!ending_ && isHidden() && !services_.tray.isAvailable())
            minimizeWithoutTray();
    });
}

void Form1::minimizeWithoutTray()
{
    // Without a tray the window must stay within reach: it goes to the taskbar instead. No restore
    // from the tray will set always-on-top for it, so that comes now.
    services_.tray.removeIcon();
    Store& store = services_.store;
    store.refresh();
    if (store.read(keys::Setting, keys::Always, keys::On) == keys::On)
        services_.windows.setAlwaysOnTop(this, 1);
    // Minimized before the box: a box closed over a window never shown yet maps that window normally.
    showMinimized();
    if (!toldNoTray_) {
        toldNoTray_ = true;
        services_.prompts.message(this,
                                  QStringLiteral("この環境にはタスクトレイがないため、ウィンドウを最小化しました。"),
                                  QStringLiteral("Nuvela!"), platform::MessageIcon::Information,
                                  platform::MessageButtons::Ok, platform::Answer::Ok);
    }
}

void Form1::connectTrayActions()
{
    connect(Command19, &QPushButton::clicked, this, &Form1::StoreInTray);
    QAction* users[] = {user1, user2, user3, user4, user5};
    for (int k = 1; k <= 5; ++k)
        connect(users[k - 1], &QAction::triggered, this, [this, k] { userItem_Click(k); });
    connect(moto, &QAction::triggered, this, &Form1::RestoreFromTray);
    connect(datasave, &QAction::triggered, this, [this] {
        if (!ending_)
            SaveProfile();
    });
    connect(pend, &QAction::triggered, this, &Form1::ExitFromTray);

    platform::TrayControl& tray = services_.tray;
    connect(&tray, &platform::TrayControl::notified, this, &Form1::TaskTray1_Notified);
    tray.offerMenuToHost(popup1);
    connect(&tray, &platform::TrayControl::hostMenuAboutToShow, this, [this] {
        if (!ending_)
            PrepareProfileMenu();
    });
    connect(&tray, &platform::TrayControl::availabilityChanged, this, [this](bool available) {
        // A tray that goes away must not take the hidden window with it.
        if (!ending_ && !available && isHidden())
            minimizeWithoutTray();
    });
}

} // namespace nuvela

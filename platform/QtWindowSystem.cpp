#include "QtWindowSystem.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace nuvela::platform {

bool QtWindowSystem::setAlwaysOnTop(QWidget* window, int flag)
{
    if (flag != 0 && flag != 1)
        return false;
    const bool on = flag == 1;
    // Before the native window exists the widget flag is the right call. Afterwards it would hide
    // and recreate the window, so the flag is changed on the QWindow, which keeps it in place.
    if (QWindow* handle = window->windowHandle()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
        window->overrideWindowFlags(on ? window->windowFlags() | Qt::WindowStaysOnTopHint
                                       : window->windowFlags() & ~Qt::WindowStaysOnTopHint);
    } else {
        // Changing a flag puts the window back with move(), which places the frame where the client
        // area was; keep the client area where it is.
        const QRect client = window->geometry();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        window->setGeometry(client);
    }
    return true;
}

QRect QtWindowSystem::screenGeometry(const QWidget* window) const
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

void QtWindowSystem::endProgram()
{
    QCoreApplication::exit(0);
}

} // namespace nuvela::platform

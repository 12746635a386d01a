#include "QtClipboard.h"

#include "WaylandClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace nuvela::platform {

QtClipboard::QtClipboard()
    : waylandSession_(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
{
}

QtClipboard::~QtClipboard() = default;

bool QtClipboard::setText(const QString& text)
{
    if (waylandSession_) {
        if (!wayland_)
            wayland_ = std::make_unique<WaylandClipboard>();
        // The compositor hands the Wayland selection on to X11 programs itself. Setting the X11 one
        // as well would race with that hand-over, and the compositor could end up offering nothing.
        if (wayland_->setText(text))
            return true;
    }
    QGuiApplication::clipboard()->setText(text);
    // Compositors without the protocol (mutter, weston) pass an XWayland copy on whatever has the
    // focus; a native Wayland window, though, sets the clipboard only while it has the focus.
    return !waylandSession_ || QGuiApplication::platformName() == QLatin1String("xcb") ||
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace nuvela::platform

#pragma once

#include <QStringView>

namespace nuvela::platform {

// Which display the program runs on: an X11 desktop, XWayland inside a Wayland session, or Wayland
// itself as a client.
enum class DisplayKind { X11, XWayland, Wayland };

DisplayKind displayKind(QStringView platformName, bool waylandSession);

// The running program's, from Qt's platform and the session's WAYLAND_DISPLAY.
DisplayKind displayKindNow();

} // namespace nuvela::platform

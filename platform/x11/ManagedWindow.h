#pragma once

#include <xcb/xcb.h>

namespace nuvela::platform {

// The window manager marks the windows it manages with WM_STATE: the window that carries it, the
// window itself or one around it; none for a window inside no managed one (the root, or a window of
// the window manager's own).
xcb_window_t managedWindowOf(xcb_connection_t* connection, xcb_window_t window);

} // namespace nuvela::platform

#pragma once

#include <QIcon>

namespace nuvela {

// The program's icon with a hand-made picture for every size from 16 to 256 pixels, for the windows
// and the tray icon. Each picture is loaded when first asked for.
QIcon appIcon();

} // namespace nuvela

#pragma once

#include <QIcon>

namespace nuvela {

// The program's icon with a hand-made picture for every size, for the windows and the tray icon.
QIcon appIcon();

} // namespace nuvela

#pragma once

namespace nuvela::platform {

// Before QApplication exists: picks the display platform and makes a missing display one clear
// line and a non-zero exit instead of Qt's abort. Returns false when the program must end.
bool prepareDisplay(const char* programName);

// Right after QApplication exists: the display was reached, so Qt's messages are shown again.
void displayReached();

} // namespace nuvela::platform

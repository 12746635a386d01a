#pragma once

class QApplication;

namespace nuvela::platform {

// Before QApplication exists: picks the display platform and makes a missing display one clear
// line and a non-zero exit instead of Qt's abort. Returns false when the program must end.
bool prepareDisplay(const char* programName);

// Right after QApplication exists: the Japanese interface whatever the user's locale (Qt's own
// translation of the standard buttons, a Japanese font) and the program's icon.
void setUpJapaneseInterface(QApplication& app);

} // namespace nuvela::platform

#pragma once

class QApplication;

namespace nuvela {

// The Japanese interface whatever the user's locale: Qt's own translation of the standard buttons
// and a Japanese font that fits every designed caption.
void setUpJapaneseInterface(QApplication& app);

} // namespace nuvela

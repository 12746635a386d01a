#pragma once

class QWidget;

namespace nuvela {

// The one way a window of ours comes to the front: shown, out of the taskbar, above the others and
// with the keyboard.
void bringToFront(QWidget& window);

// Gives the keyboard back to the window that had it before ours came forward, where the desktop
// decides: hidden a moment, ours leaves the keyboard to the desktop's next window, and is shown again
// without taking it.
void handKeyboardBack(QWidget& window);

} // namespace nuvela

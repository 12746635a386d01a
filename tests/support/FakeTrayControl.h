#pragma once

#include "platform/TrayControl.h"

namespace nuvela::test {

class FakeTrayControl final : public platform::TrayControl {
public:
    void showIcon() override { iconShown = true; ++showCount; }
    void removeIcon() override { iconShown = false; ++removeCount; }
    bool isAvailable() const override { return available; }

    // Delivers a mouse action on the icon, as the desktop would.
    void notify(int button, int second) { emit notified(button, second, 0, 0); }

    bool iconShown = false;
    bool available = true;
    int showCount = 0;
    int removeCount = 0;
};

} // namespace nuvela::test

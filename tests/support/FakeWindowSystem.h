#pragma once

#include "WindowSystem.h"

#include <QList>
#include <QPair>

namespace nuvela::test {

// Keeps the window flags as the real one does, on a screen of a fixed size, and records the calls.
class FakeWindowSystem final : public platform::WindowSystem {
public:
    bool setAlwaysOnTop(QWidget* window, int flag) override;
    QRect screenGeometry(const QWidget* window) const override;
    void endProgram() override { ++endCount; }

    QRect screen{0, 0, 1920, 1080};
    QList<QPair<const QWidget*, int>> onTopCalls;
    int endCount = 0;
};

} // namespace nuvela::test

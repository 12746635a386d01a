#pragma once

#include "WindowSystem.h"

namespace nuvela::platform {

class QtWindowSystem final : public WindowSystem {
public:
    bool setAlwaysOnTop(QWidget* window, int flag) override;
    QRect screenGeometry(const QWidget* window) const override;
    void endProgram() override;
};

} // namespace nuvela::platform

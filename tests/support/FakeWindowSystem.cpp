#include "FakeWindowSystem.h"

#include "QtWindowSystem.h"

namespace nuvela::test {

bool FakeWindowSystem::setAlwaysOnTop(QWidget* window, int flag)
{
    onTopCalls.append({window, flag});
    return platform::QtWindowSystem().setAlwaysOnTop(window, flag);
}

QRect FakeWindowSystem::screenGeometry(const QWidget*) const
{
    return screen;
}

} // namespace nuvela::test

#include "FakeWindowSystem.h"

#include "QtWindowSystem.h"

#include <QWidget>

namespace nuvela::test {

bool FakeWindowSystem::setAlwaysOnTop(QWidget* window, int flag)
{
    onTopCalls.append({window, flag});
    return platform::QtWindowSystem().setAlwaysOnTop(window, flag);
}

void FakeWindowSystem::minimize(QWidget* window, std::function<void(bool minimized)> whenKnown)
{
    if (canMinimize)
        window->showMinimized();
    else
        window->show();
    whenKnown(canMinimize);
}

QRect FakeWindowSystem::screenGeometry(const QWidget*) const
{
    return screen;
}

} // namespace nuvela::test

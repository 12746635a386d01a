#include "WindowListActivation.h"

#include "DisplayKind.h"

#ifdef NUVELA_WITH_WAYLAND
#include "WaylandSeatConnection.h"
#endif

#include <QDeadlineTimer>

#include <utility>

namespace nuvela::platform {

#ifdef NUVELA_WITH_WAYLAND

WindowListActivation::WindowListActivation() = default;
WindowListActivation::~WindowListActivation() = default;

bool WindowListActivation::activate(const QString& title, std::chrono::milliseconds wait)
{
    if (!tried_) {
        tried_ = true;
        if (isWaylandSession(displayKindNow()))
            connection_ = WaylandSeatConnection::open();
    }
    if (!connection_ || !connection_->listsWindows() || connection_->broken())
        return false;
    const QDeadlineTimer deadline(wait);
    const std::optional<WaylandSeatConnection::WindowId> window = connection_->windowTitled(title, wait);
    if (!window)
        return false;
    const std::optional<WaylandSeatConnection::Window> before = connection_->activeWindow();
    if (!connection_->activate(*window, std::chrono::milliseconds(deadline.remainingTime())))
        return false;
    previous_.reset();
    if (before && before->id != *window)
        previous_ = before->id;
    return true;
}

bool WindowListActivation::restorePrevious(std::chrono::milliseconds wait)
{
    const std::optional<quint64> previous = std::exchange(previous_, std::nullopt);
    return previous && connection_ && connection_->isOpen(*previous) && connection_->activate(*previous, wait);
}

#else

// No Wayland connection of our own in a portable build.
class WaylandSeatConnection {};

WindowListActivation::WindowListActivation() = default;
WindowListActivation::~WindowListActivation() = default;

bool WindowListActivation::activate(const QString&, std::chrono::milliseconds)
{
    return false;
}

bool WindowListActivation::restorePrevious(std::chrono::milliseconds)
{
    return false;
}

#endif

} // namespace nuvela::platform

#include "MenuExposure.h"

#include <QEvent>
#include <QMenu>
#include <QWindow>

namespace nuvela {

MenuExposure::MenuExposure(QMenu& menu, std::function<void()> shown)
    : menu_(menu)
    , onShown_(std::move(shown))
{
    // Its window may be made only as it shows.
    menu_.installEventFilter(this);
    if (QWindow* window = menu_.windowHandle())
        window->installEventFilter(this);
}

bool MenuExposure::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &menu_ && event->type() == QEvent::Show) {
        if (QWindow* window = menu_.windowHandle())
            window->installEventFilter(this);
    } else if (watched != &menu_ && event->type() == QEvent::Expose && !shown_ && menu_.windowHandle() &&
               menu_.windowHandle()->isExposed()) {
        shown_ = true;
        onShown_();
    }
    return false;
}

} // namespace nuvela

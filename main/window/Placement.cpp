#include "main/window/Form1.h"
#include "platform/WindowSystem.h"
#include "store/Store.h"
#include "store/StoreKeys.h"

#include <QMoveEvent>

namespace nuvela {

namespace {

QMargins frameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

} // namespace

void Form1::PlaceAtCorner()
{
    Store& store = services_.store;
    store.refresh();
    placeAtCorner(store.readWholeNumber(keys::Setting, keys::Ichi, 1));
}

void Form1::placeAtCorner(int corner)
{
    if (corner < 1 || corner > 4)
        return;
    const QRect screen = services_.windows.screenGeometry(this);
    const QSize outer = frameGeometry().size();
    const bool bottom = corner == 3 || corner == 4;
    const bool right = corner == 1 || corner == 3;
    const int top = bottom ? screen.bottom() + 1 - outer.height() : screen.top();
    const int left = right ? screen.right() + 1 - outer.width() : screen.left();
    // move() places the outer frame; the top first, then the left.
    move(frameGeometry().left(), top);
    move(left, top);
    cornerAwaitingFrame_ = corner;
    knownFrame_ = frameMargins(*this);
}

void Form1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    followFrame();
}

void Form1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followFrame();
}

void Form1::followFrame()
{
    if (cornerAwaitingFrame_ == 0 || !isVisible())
        return;
    const QMargins frame = frameMargins(*this);
    if (frame == knownFrame_)
        return;
    // The window manager has framed the window since it was placed: place it again on the real frame.
    const int corner = cornerAwaitingFrame_;
    placeAtCorner(corner);
    if (!frame.isNull())
        cornerAwaitingFrame_ = 0;
}

} // namespace nuvela

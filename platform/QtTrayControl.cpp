#include "platform/QtTrayControl.h"

#include <QApplication>
#include <QCursor>
#include <QSystemTrayIcon>

namespace nuvela::platform {

QtTrayControl::QtTrayControl(const QIcon& icon, QObject* parent)
    : TrayControl(parent)
    , icon_(new QSystemTrayIcon(icon, this))
{
    icon_->setToolTip(QStringLiteral("Nuvela!"));
    singleClick_.setSingleShot(true);
    connect(&singleClick_, &QTimer::timeout, this, [this] {
        const QPoint at = QCursor::pos();
        emit notified(1, 0, at.x(), at.y());
    });
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { onActivated(reason); });
}

QtTrayControl::~QtTrayControl() = default;

void QtTrayControl::showIcon() { icon_->show(); }

void QtTrayControl::removeIcon()
{
    singleClick_.stop();
    icon_->hide();
}

bool QtTrayControl::isAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void QtTrayControl::onActivated(int reason)
{
    const QPoint at = QCursor::pos();
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        singleClick_.start(QApplication::doubleClickInterval());
        break;
    case QSystemTrayIcon::DoubleClick:
        singleClick_.stop();
        emit notified(1, 1, at.x(), at.y());
        break;
    case QSystemTrayIcon::Context:
        emit notified(2, 0, at.x(), at.y());
        break;
    case QSystemTrayIcon::MiddleClick:
        emit notified(4, 0, at.x(), at.y());
        break;
    default:
        break;
    }
}

} // namespace nuvela::platform

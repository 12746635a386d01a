#include "RequestChannel.h"

#include "ChannelModule.h"
#include "RemoteRequests.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace nuvela {

RequestChannel::RequestChannel(const QString& socketPath, RemoteRequests& requests, QObject* parent)
    : QObject(parent)
    , path_(socketPath)
    , requests_(requests)
{
}

RequestChannel::~RequestChannel() = default;

bool RequestChannel::listen()
{
    if (tried_)
        return server_ != nullptr;
    tried_ = true;
    if (awaited_)
        awaited_->removeEventFilter(this);
    remote::ChannelModule& module = remote::ChannelModule::shipped();
    const remote::ChannelFunctions* channel = module.functions();
    if (!channel) {
        sayCannotListen(module.error());
        return false;
    }
    server_ = channel->newRequestServer({[this] { requests_.bringBoxForward(); },
                                         [this](const remote::Request& request, std::function<void(const remote::Reply&)> respond) {
                                             requests_.handle(request, std::move(respond));
                                         }});
    if (!server_->listen(path_)) {
        sayCannotListen(QStringLiteral("%1: %2").arg(path_, server_->error()));
        server_.reset();
        return false;
    }
    if (password_ == Password::Accepted)
        server_->open();
    else if (password_ == Password::Refused)
        server_->refuse();
    if (savesWaiting_ > 0)
        server_->pause();
    return true;
}

void RequestChannel::listenOnceOnScreen(QWidget& window)
{
    QWindow* handle = window.windowHandle();
    if (tried_ || window.isHidden() || !handle) {
        listen();
        return;
    }
    awaited_ = handle;
    handle->installEventFilter(this);
    QTimer::singleShot(LongestWaitForScreen, this, [this] { listen(); });
}

bool RequestChannel::eventFilter(QObject* watched, QEvent* event)
{
    // Queued: the window is painted first.
    if (watched == awaited_ && event->type() == QEvent::Expose && awaited_->isExposed())
        QTimer::singleShot(0, this, [this] { listen(); });
    return QObject::eventFilter(watched, event);
}

void RequestChannel::sayCannotListen(const QString& reason)
{
    std::fputs(
        QStringLiteral("nuvela: ほかの起動からの依頼は受けられません (%1)\n").arg(reason).toLocal8Bit().constData(),
        stderr);
}

void RequestChannel::open()
{
    password_ = Password::Accepted;
    if (server_)
        server_->open();
}

void RequestChannel::refuse()
{
    password_ = Password::Refused;
    if (server_)
        server_->refuse();
}

// A save may start within another's wait (from a handler its event loop runs): the first pauses,
// the last resumes.
void RequestChannel::saveWaits(bool waiting)
{
    savesWaiting_ += waiting ? 1 : -1;
    if (!server_ || savesWaiting_ != (waiting ? 1 : 0))
        return;
    if (waiting)
        server_->pause();
    else
        server_->resume();
}

} // namespace nuvela

#pragma once

#include "Channel.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>

class QWidget;
class QWindow;

namespace nuvela {

class RemoteRequests;

// The running copy's end of the channel to later starts, which wait for it until it listens. It
// listens before the start-up password is asked, so that a second start can bring the box forward;
// otherwise once the window is on the screen: loading the channel's sockets costs about as much as
// laying out the window, and no later start needs it sooner.
class RequestChannel : public QObject {
    Q_OBJECT
public:
    RequestChannel(const QString& socketPath, RemoteRequests& requests, QObject* parent = nullptr);
    ~RequestChannel() override;

    // Now, unless it already listens; whether it listens.
    bool listen();
    // Once window has been on the screen; now when it is hidden.
    void listenOnceOnScreen(QWidget& window);

    void open();
    void refuse();
    // A save of this program waits for another program's, or its wait is over: requests wait for
    // its end, as they do for the start-up password.
    void saveWaits(bool waiting);

    // Tells whoever started the program that later starts cannot reach this copy, and why.
    static void sayCannotListen(const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A window the desktop never shows (on another workspace, say) must not keep later starts out.
    static constexpr std::chrono::milliseconds LongestWaitForScreen{1000};

    QString path_;
    RemoteRequests& requests_;
    bool tried_ = false;
    std::unique_ptr<remote::RequestServer> server_;
    QPointer<QWindow> awaited_;
    enum class Password { Asked, Accepted, Refused } password_ = Password::Asked;
    int savesWaiting_ = 0;
};

} // namespace nuvela

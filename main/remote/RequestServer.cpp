#include "RequestServer.h"

#include <QLocalSocket>
#include <QLockFile>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace nuvela::remote {

namespace {

// The socket is the user's alone, but the peer is checked all the same: a request can copy
// personal data to the clipboard.
bool peerIsThisUser(QLocalSocket* socket)
{
#ifdef Q_OS_LINUX
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == getuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

} // namespace

RequestServer::RequestServer(QObject* parent)
    : QObject(parent)
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &RequestServer::takeConnection);
}

RequestServer::Claim RequestServer::claim(const QString& path)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    // A lock left by a killed program counts as free at once: its process is gone.
    if (!lock.tryLock(5000))
        return Claim::Unavailable;
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(1000)) {
        probe.disconnectFromServer();
        return Claim::AnotherCopyRuns;
    }
    // Nobody answers there: what is left is the socket of a program that ended without removing it.
    QLocalServer::removeServer(path);
    return server_.listen(path) ? Claim::Listening : Claim::Unavailable;
}

void RequestServer::open()
{
    state_ = State::Open;
    const auto held = std::exchange(held_, {});
    for (const auto& [socket, request] : held) {
        if (socket)
            answer(socket, request);
    }
}

void RequestServer::refuse()
{
    state_ = State::Refused;
    const auto held = std::exchange(held_, {});
    for (const auto& [socket, request] : held) {
        if (socket)
            answer(socket, request);
    }
}

void RequestServer::takeConnection()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void RequestServer::readRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > MaxLineLength)
            socket->abort();
        return;
    }
    const std::optional<Request> request = decode(socket->readLine(MaxLineLength + 1));
    // One request per connection; anything else on it is no command of ours.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    if (!request) {
        socket->abort();
        return;
    }
    switch (state_) {
    case State::Held:
        held_.append({socket, *request});
        emit heldForPassword();
        break;
    case State::Open:
    case State::Refused:
        answer(socket, *request);
        break;
    }
}

void RequestServer::answer(QLocalSocket* socket, const Request& request)
{
    const QPointer<QLocalSocket> guard(socket);
    const bool done = state_ == State::Open;
    if (done)
        emit requestArrived(request);
    // A handler that shows a box may outlive a command that gave up waiting.
    if (!guard)
        return;
    socket->write(encode(done ? Reply::Done : Reply::Refused));
    // The program may end right after a refusal: what is written must leave now.
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace nuvela::remote

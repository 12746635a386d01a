#include "LocalRequestServer.h"

#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nuvela::remote {

namespace {

// The socket is the user's alone, but the peer is checked all the same: a request can copy
// personal data to the clipboard.
bool peerIsThisUser(QLocalSocket* socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == getuid();
}

int openSpareDescriptor()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

int acceptOne(int listening)
{
    int descriptor;
    do {
        descriptor = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    } while (descriptor < 0 && (errno == EINTR || errno == ECONNABORTED));
    return descriptor;
}

// A command gone before its request was handled has given up on it.
bool stillWaiting(const QPointer<QLocalSocket>& socket)
{
    return socket && socket->state() == QLocalSocket::ConnectedState;
}

} // namespace

LocalRequestServer::LocalRequestServer(Handlers handlers)
    : handlers_(std::move(handlers))
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // Connections are taken here, not by Qt: it stops listening for good at the first one it cannot
    // take, as when the program has run out of descriptors.
    server_.setMaxPendingConnections(0);
}

LocalRequestServer::~LocalRequestServer()
{
    if (spareDescriptor_ >= 0)
        ::close(spareDescriptor_);
}

bool LocalRequestServer::listen(const QString& path)
{
    // The lock is ours: a socket there is one that a copy which ended did not remove.
    QLocalServer::removeServer(path);
    if (!server_.listen(path))
        return false;
    const int listening = static_cast<int>(server_.socketDescriptor());
    // Every waiting connection is taken at once, until there is none.
    ::fcntl(listening, F_SETFL, ::fcntl(listening, F_GETFL) | O_NONBLOCK);
    spareDescriptor_ = openSpareDescriptor();
    incoming_ = std::make_unique<QSocketNotifier>(listening, QSocketNotifier::Read);
    connect(incoming_.get(), &QSocketNotifier::activated, this, &LocalRequestServer::acceptConnections);
    return true;
}

QString LocalRequestServer::error() const
{
    return server_.errorString();
}

void LocalRequestServer::open()
{
    state_ = State::Open;
    answerHeld();
}

void LocalRequestServer::refuse()
{
    state_ = State::Refused;
    answerHeld();
}

void LocalRequestServer::pause()
{
    paused_ = true;
}

void LocalRequestServer::resume()
{
    paused_ = false;
    if (state_ == State::Open)
        answerHeld();
}

void LocalRequestServer::answerHeld()
{
    if (state_ == State::Open && paused_)
        return;
    const auto held = std::exchange(held_, {});
    for (const auto& [socket, request] : held) {
        if (!stillWaiting(socket))
            continue;
        if (state_ == State::Open)
            handleLater(socket, request);
        else
            finish(socket, {Reply::Kind::Refused, {}});
    }
}

void LocalRequestServer::acceptConnections()
{
    for (;;) {
        const int descriptor = acceptOne(static_cast<int>(server_.socketDescriptor()));
        if (descriptor >= 0) {
            takeConnection(descriptor);
            continue;
        }
        if ((errno == EMFILE || errno == ENFILE) && turnAwayOneConnection())
            continue;
        if (errno == EMFILE || errno == ENFILE) {
            // Not even the spare one: the connection waits until a descriptor is free.
            incoming_->setEnabled(false);
            QTimer::singleShot(RetryWhenOutOfDescriptors, incoming_.get(), [this] {
                incoming_->setEnabled(true);
                acceptConnections();
            });
        }
        return;
    }
}

// The program has run out of descriptors: the spare one makes room to take the connection and
// close it at once, so that its command is told and the copy goes on listening.
bool LocalRequestServer::turnAwayOneConnection()
{
    if (spareDescriptor_ < 0)
        spareDescriptor_ = openSpareDescriptor();
    if (spareDescriptor_ < 0)
        return false;
    ::close(spareDescriptor_);
    const int descriptor = acceptOne(static_cast<int>(server_.socketDescriptor()));
    if (descriptor >= 0)
        ::close(descriptor);
    spareDescriptor_ = openSpareDescriptor();
    return descriptor >= 0;
}

void LocalRequestServer::takeConnection(int descriptor)
{
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete socket;
        return;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(socket)) {
        socket->abort();
        return;
    }
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, &QLocalSocket::abort);
    idle->start(IdleLimit);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] { readRequest(socket, idle); });
    if (socket->bytesAvailable() > 0)
        readRequest(socket, idle);
}

void LocalRequestServer::readRequest(QLocalSocket* socket, QTimer* idle)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > MaxLineLength)
            socket->abort();
        return;
    }
    const std::optional<Request> request = decode(socket->readLine(MaxLineLength + 1));
    // One request per connection; anything else on it is no command of ours.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    delete idle;
    if (!request) {
        socket->abort();
        return;
    }
    switch (state_) {
    case State::Open:
        if (!paused_) {
            answer(socket, {Reply::Kind::Taken, {}});
            handleLater(socket, *request);
            break;
        }
        [[fallthrough]];
    case State::Held:
        answer(socket, {Reply::Kind::Held, {}});
        hold(socket, *request);
        break;
    case State::Refused:
        finish(socket, {Reply::Kind::Refused, {}});
        break;
    }
}

void LocalRequestServer::hold(QLocalSocket* socket, const Request& request)
{
    held_.append({socket, request});
    // From the event loop, as every handler: never inside the socket's own signal.
    QTimer::singleShot(0, this, [this] { handlers_.held(); });
}

// From the event loop: a handler may open a menu or a box, whose loop may see the command end and its
// socket go, which must not happen inside the socket's own signal.
void LocalRequestServer::handleLater(QLocalSocket* socket, const Request& request)
{
    QTimer::singleShot(0, this, [this, socket = QPointer(socket), request] {
        if (!stillWaiting(socket))
            return;
        // Paused since it was taken: it waits with the rest.
        if (paused_) {
            held_.append({socket, request});
            return;
        }
        handlers_.requestArrived(request, [this, socket](const Reply& reply) {
            if (stillWaiting(socket))
                finish(socket, reply);
        });
    });
}

void LocalRequestServer::answer(QLocalSocket* socket, const Reply& reply)
{
    socket->write(encode(reply));
    socket->flush();
}

void LocalRequestServer::finish(QLocalSocket* socket, const Reply& reply)
{
    // The program may end right after a refusal: what is written must leave now.
    answer(socket, reply);
    socket->disconnectFromServer();
}

} // namespace nuvela::remote

#pragma once

#include "Request.h"

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QPointer>

class QLocalSocket;

namespace nuvela::remote {

// The running copy's end of the channel: it takes the requests of later starts on the same store.
// Until the start-up password is accepted they are held, and dropped if it is refused, so that
// nothing is copied or shown before the password.
class RequestServer : public QObject {
    Q_OBJECT
public:
    explicit RequestServer(QObject* parent = nullptr);

    enum class Claim { Listening, AnotherCopyRuns, Unavailable };
    // Listens at path unless a running copy already does; a socket left by a program that was
    // killed is replaced. Two copies starting at once settle it between them under a lock.
    Claim claim(const QString& path);

    // The start-up password was accepted (or none is set): held requests are handled now, later
    // ones as they come.
    void open();
    // The start-up password was refused: every held request, and any later one, is answered so.
    void refuse();

signals:
    // A request came while the start-up password is being asked; it waits for the answer.
    void heldForPassword();
    // Handle it; the command that sent it is told it was done as soon as this returns.
    void requestArrived(const nuvela::remote::Request& request);

private:
    enum class State { Held, Open, Refused };
    void takeConnection();
    void readRequest(QLocalSocket* socket);
    void answer(QLocalSocket* socket, const Request& request);

    QLocalServer server_;
    State state_ = State::Held;
    QList<std::pair<QPointer<QLocalSocket>, Request>> held_;
};

} // namespace nuvela::remote

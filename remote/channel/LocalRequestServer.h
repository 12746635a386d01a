#pragma once

#include "Channel.h"

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>

class QLocalSocket;
class QSocketNotifier;
class QTimer;

namespace nuvela::remote {

// The running copy's end of the channel, on a local socket that only this user can reach.
class LocalRequestServer final : public QObject, public RequestServer {
    Q_OBJECT
public:
    explicit LocalRequestServer(Handlers handlers);
    ~LocalRequestServer() override;

    bool listen(const QString& path) override;
    QString error() const override;
    void open() override;
    void refuse() override;
    void pause() override;
    void resume() override;

private:
    // A connection that sends no request in this time is let go: it would hold a descriptor for ever.
    static constexpr std::chrono::seconds IdleLimit{10};
    // Out of descriptors with none to spare: accepting waits this long before it tries again.
    static constexpr std::chrono::milliseconds RetryWhenOutOfDescriptors{100};

    enum class State { Held, Open, Refused };
    void acceptConnections();
    bool turnAwayOneConnection();
    void takeConnection(int descriptor);
    void readRequest(QLocalSocket* socket, QTimer* idle);
    void handleLater(QLocalSocket* socket, const Request& request);
    void answer(QLocalSocket* socket, const Reply& reply);
    void finish(QLocalSocket* socket, const Reply& reply);
    void answerHeld();
    void hold(QLocalSocket* socket, const Request& request);

    Handlers handlers_;
    QLocalServer server_;
    std::unique_ptr<QSocketNotifier> incoming_;
    // Kept open to be closed when the program has run out of descriptors: room to turn one away.
    int spareDescriptor_ = -1;
    State state_ = State::Held;
    bool paused_ = false;
    QList<std::pair<QPointer<QLocalSocket>, Request>> held_;
};

} // namespace nuvela::remote

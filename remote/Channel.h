#pragma once

#include "Request.h"

#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>
#include <optional>

namespace nuvela::remote {

// How a hand-over to the running copy ended.
struct HandOver {
    enum class Result {
        Done,
        // Its start-up password was refused.
        Refused,
        // It took the request and could not do it; reason says why.
        Failed,
        // Nothing listens at the path.
        NoRunningCopy,
        // It did not take the request in time: stopped or hung.
        NotAnswering,
        // It let the request go without an answer: it ended, or turned the connection away.
        Lost,
    };
    Result result = Result::Done;
    // Why it failed, or a note on what it did (what a copy's conversion left out).
    QString reason;
    // The process that listens, where known.
    qint64 runningCopy = 0;
};

// The running copy's end of the channel: it takes the requests of later starts on the same store.
// Until the start-up password is accepted they are held, and dropped if it is refused, so that
// nothing is copied or shown before the password; they are held as well while the program pauses
// them.
class RequestServer {
public:
    struct Handlers {
        // A request came while requests are held (the start-up password is being asked, or they are
        // paused); it waits.
        std::function<void()> held;
        // Handle it without waiting for the person, and answer the command that sent it through respond,
        // once it is done: the command waits until then (a picker's choice, say).
        std::function<void(const Request&, std::function<void(const Reply&)> respond)> requestArrived;
    };

    virtual ~RequestServer() = default;

    // Listens at path in place of whatever a copy that ended left there: only the holder of the
    // running copy's lock listens. False, with the reason in error(), when it cannot.
    virtual bool listen(const QString& path) = 0;
    virtual QString error() const = 0;
    // The start-up password was accepted (or none is set): held requests are handled now, later
    // ones as they come.
    virtual void open() = 0;
    // The start-up password was refused: every held request, and any later one, is answered so.
    virtual void refuse() = 0;
    // For a while nothing may act (a save waits for another program's in an event loop of its own):
    // requests that come meanwhile, and those taken but not yet handled, wait for resume(). The
    // password's hold and refusal are kept apart from it.
    virtual void pause() = 0;
    virtual void resume() = 0;
};

// The channel's sockets, in the module libnuvela_channel: Qt Network is loaded by the runs that talk
// to another copy, and by the running copy once its window is up, not before every window.
class ChannelFunctions {
public:
    virtual ~ChannelFunctions() = default;

    virtual std::unique_ptr<RequestServer> newRequestServer(RequestServer::Handlers handlers) const = 0;
    // Gives the request to the running copy listening at path and waits for its answer. The copy
    // takes a request at once, and is given up on if it does not; then it answers once it has done it
    // (after its start-up password, if it is still being asked).
    virtual HandOver handOver(const QString& path, const Request& request) const = 0;
};

} // namespace nuvela::remote

#define NuvelaChannelFunctions_iid "org.nuvela.ChannelFunctions/3"
Q_DECLARE_INTERFACE(nuvela::remote::ChannelFunctions, NuvelaChannelFunctions_iid)

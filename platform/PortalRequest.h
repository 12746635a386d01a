#pragma once

#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

namespace nuvela::platform {

// One request to a desktop portal: the method answers at once with a request object, and the
// request's answer comes later in that object's Response signal. The object's path follows from the
// handle_token given, so the signal is listened for before the call and a quick answer is not missed.
class PortalRequest final : public QObject {
    Q_OBJECT
public:
    enum class Status {
        Answered,  // success: the results are the request's
        Cancelled, // the person said no
        Ended,     // the portal ended the request in another way, or the call failed (detail: how)
        NoAnswer,  // nothing came within the limit
    };
    struct Response {
        Status status = Status::Ended;
        QVariantMap results;
        QString detail;
    };
    using Answered = std::function<void(const Response& response)>;

    // Calls a method of interface on the portal with arguments, then options with a handle_token
    // added; answered exactly once, always from the event loop, unless context is gone by then.
    // Without a limit the answer may take as long as the person does.
    static void call(const QString& interface, const QString& method, const QVariantList& arguments,
                     QVariantMap options, std::optional<std::chrono::milliseconds> limit, QObject* context,
                     Answered answered);

private slots:
    void respond(uint code, const QVariantMap& results);

private:
    PortalRequest(Answered answered, QObject* context);
    void listenAt(const QString& path);
    void answer(const Response& response);

    Answered answered_;
    QStringList listened_;
};

} // namespace nuvela::platform

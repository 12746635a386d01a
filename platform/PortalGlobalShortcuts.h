#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

class QDBusObjectPath;

namespace nuvela::platform {

// Keys of the whole desktop, bound through the desktop's GlobalShortcuts portal
// (org.freedesktop.portal.GlobalShortcuts): one session for the run's life, asked for once; the
// desktop says which key each shortcut got and tells when one is pressed.
class PortalGlobalShortcuts : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE(<QDBusObjectPath>)
public:
    struct Shortcut {
        QString id;
        // What the desktop shows beside the key in its settings.
        QString description;
        // In the portal's notation: "CTRL+ALT+v".
        QString preferredTrigger;
    };
    enum class Outcome {
        // No portal, or one whose desktop offers no such keys (GNOME 43, sway, weston).
        Unavailable,
        Bound,
        // The person said no where the desktop asks.
        Refused,
        // The desktop answered the binding with an error.
        Failed,
    };
    // The key the desktop gave a shortcut, in its own words ("Ctrl+Alt+V"); empty when it gave none.
    struct Bound {
        QString id;
        QString trigger;
    };

    // On the session bus.
    explicit PortalGlobalShortcuts(QObject* parent = nullptr);

    // Once a run. The session's name (letters, digits and "_") is the keys' group in KDE's shortcut
    // settings. done is called once with the outcome, and with the keys given when bound.
    void bind(const QString& sessionName, const QList<Shortcut>& shortcuts,
              std::function<void(Outcome, const QList<Bound>&)> done);

signals:
    void activated(const QString& id);

private slots:
    void takeActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                       const QVariantMap& options);

private:
    // A portal that does not answer a call, or a session's creation, within this is taken as none;
    // a binding the desktop asks the person about waits for the person.
    static constexpr std::chrono::seconds AnswerWait{5};

    void askVersion();
    void createSession();
    void bindShortcuts();
    void finish(Outcome outcome, const QList<Bound>& bound = {});
    // The shortcuts of a response, when every one asked for is among them.
    std::optional<QList<Bound>> allBound(const QVariantMap& results) const;

    QString sessionName_;
    QList<Shortcut> shortcuts_;
    std::function<void(Outcome, const QList<Bound>&)> done_;
    bool asked_ = false;
    QString session_;
};

} // namespace nuvela::platform

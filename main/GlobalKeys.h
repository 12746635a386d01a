#pragma once

#include "PortalGlobalShortcuts.h"

#include <QObject>

namespace nuvela {

class RemoteRequests;
class Store;

namespace platform {
class Prompts;
} // namespace platform

// The field menu's key and the fill's key on the whole desktop, where its GlobalShortcuts portal
// binds them (KDE Plasma on Wayland): the menu key does what `nuvela --menu --paste` does, the fill
// key what `nuvela --fill-menu` does. Elsewhere nothing is bound, quietly, and the desktop's own
// shortcut settings run those commands. A key the desktop could not give, a refusal or an error is
// told once in a box, not at every start: the settings file keeps what was told, and after a refusal
// the desktop is not asked again.
class GlobalKeys : public QObject {
    Q_OBJECT
public:
    GlobalKeys(RemoteRequests& requests, Store& store, platform::Prompts& prompts, QObject* parent = nullptr);

    // Once a run, on a Wayland session; on X11 the desktops' own key settings are the way.
    void bind();

private:
    void bound(platform::PortalGlobalShortcuts::Outcome outcome,
               const QList<platform::PortalGlobalShortcuts::Bound>& keys);
    void run(const QString& id);
    // Shows text unless it was the last thing told, and keeps it as told; the empty text tells nothing.
    void tellOnce(const QString& text);

    RemoteRequests& requests_;
    Store& store_;
    platform::Prompts& prompts_;
    platform::PortalGlobalShortcuts portal_;
};

} // namespace nuvela

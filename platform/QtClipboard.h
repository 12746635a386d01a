#pragma once

#include "Clipboard.h"
#include "DisplayKind.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace nuvela::platform {

class WaylandClipboard;
class X11ClipboardClaim;

// Under a Wayland session the compositor's clipboard through the data-control protocol where it is
// offered, Qt's clipboard otherwise: an X11 copy made through XWayland reaches Wayland programs on
// some compositors only while an X11 window has the focus, and a native Wayland window may set the
// clipboard only then.
class QtClipboard final : public Clipboard {
public:
    QtClipboard();
    ~QtClipboard() override;

    bool setText(const QString& text) override;
    bool setTextToPaste(const QString& text, Claim claim) override;
    std::unique_ptr<QMimeData> contents() override;
    void restore(std::unique_ptr<QMimeData> contents) override;

private:
    bool setX11Text(const QString& text);
    // Qt claims the X11 clipboard with the last server time it has seen: whether the claim holds,
    // made again with the server's present time where another program's newer one had not reached Qt.
    bool claimHolds(const std::function<void()>& claimAgain);

    DisplayKind display_;
#ifdef NUVELA_WITH_WAYLAND
    // Connected on the first copy, so that a start shown on screen does not wait for the compositor.
    std::unique_ptr<WaylandClipboard> wayland_;
#endif
#ifdef NUVELA_WITH_X11
    // Made with the first copy on X.
    std::unique_ptr<X11ClipboardClaim> x11Claim_;
#endif
    // What a fill pastes, while it is on the clipboard.
    QPointer<QMimeData> toPaste_;
};

} // namespace nuvela::platform

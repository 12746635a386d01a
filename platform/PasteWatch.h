#pragma once

#include <QObject>

#include <memory>

namespace nuvela::platform {

// Tells when the program in front has fetched the text Nuvela put on the clipboard: its paste is
// done, so the next key may follow. Only that program's requests for a text count; a clipboard
// manager's, or a question for the formats alone, do not.
class PasteWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The watch of this desktop's clipboard; none where no request can be seen (a native Wayland
    // session).
    static std::unique_ptr<PasteWatch> forThisDesktop();

    // Takes the program of the window in front now as the one whose requests count; false when
    // there is no window in front that the watch can see.
    virtual bool watchProgramInFront() = 0;
    // Takes the compositor's bridge to native Wayland programs as the one whose requests count: a
    // native window in front fetches Nuvela's clipboard through it. False where there is none.
    virtual bool watchCompositorBridge() = 0;
    // Whether that program puts a paste in only a while after it fetched the text, and drops it when
    // the clipboard changes meanwhile (the browsers built on Chromium): a fill types there instead.
    virtual bool programTakesPastesLate() const = 0;
    // The next request for a text from that program, once it has been answered, emits served().
    virtual void expectPaste() = 0;
    virtual void stop() = 0;

signals:
    void served();
};

} // namespace nuvela::platform

#pragma once

#include <memory>

class QMimeData;
class QString;

namespace nuvela::platform {

// The clipboard other programs paste from.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Returns false when the desktop offers no way for the text to reach other programs now: the
    // caller tells the person, who would otherwise paste old text.
    virtual bool setText(const QString& text) = 0;

    // How a paste's text takes the clipboard: within the claim of the paste before, or by a claim of
    // its own, for a program that keeps what it fetched of a claim (GTK on Wayland pastes that again).
    enum class Claim { Kept, New };

    // For a paste that Nuvela watches (the form fill): the text on the clipboard with Nuvela as its
    // owner, whom the program that pastes asks for it. False when it could not be put there.
    virtual bool setTextToPaste(const QString& text, Claim claim) = 0;

    // What the clipboard holds now, every format fetched; and that put back as it was.
    virtual std::unique_ptr<QMimeData> contents() = 0;
    virtual void restore(std::unique_ptr<QMimeData> contents) = 0;
};

} // namespace nuvela::platform

#pragma once

class QString;

namespace nuvela::platform {

// The clipboard other programs paste from.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Returns false when the desktop offers no way for the text to reach other programs now: the
    // caller tells the person, who would otherwise paste old text.
    virtual bool setText(const QString& text) = 0;
};

} // namespace nuvela::platform

#pragma once

class QUrl;

namespace nuvela::platform {

// Hands an address to the desktop, which opens it with the user's default application.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    virtual bool open(const QUrl& url) = 0;
};

} // namespace nuvela::platform

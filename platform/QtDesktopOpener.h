/*
 * The DesktopOpener that hands addresses over through Qt's desktop services.
 */
#pragma once

#include "DesktopOpener.h"

namespace nuvela::platform {

class QtDesktopOpener final : public DesktopOpener {
public:
    bool open(const QUrl& url) override;
};

} // namespace nuvela::platform

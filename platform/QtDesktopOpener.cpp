/*
 * Passes each address to QDesktopServices and returns its answer unchanged.
 */
#include "QtDesktopOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace nuvela::platform {

bool QtDesktopOpener::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace nuvela::platform

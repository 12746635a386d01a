#include "InMemorySettings.h"

#include "StoreFile.h"

#include <QDateTime>
#include <QSettings>
#include <QString>

#include <algorithm>
#include <atomic>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvela {

// QSettings parses only files: the text reaches it through an anonymous memory file. QSettings
// keeps what it parsed per path for the whole process and trusts it while size and modification
// time to the millisecond stay the same; descriptor numbers come back, so every view is stamped
// later than the one before.
std::unique_ptr<QSettings> inMemorySettings(const QByteArray& text)
{
    const int fd = ::memfd_create("nuvela-view", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (!writeAll(fd, text)) {
        ::close(fd);
        return nullptr;
    }
    static std::atomic<qint64> lastStampMs = 0;
    qint64 previous = lastStampMs.load();
    qint64 stampMs = 0;
    do {
        stampMs = std::max(QDateTime::currentMSecsSinceEpoch(), previous + 1);
    } while (!lastStampMs.compare_exchange_weak(previous, stampMs));
    const timespec stamp{static_cast<time_t>(stampMs / 1000), static_cast<long>(stampMs % 1000) * 1000000};
    const timespec times[2] = {stamp, stamp};
    // Without its own stamp the view could be given what QSettings parsed of another text.
    if (::futimens(fd, times) != 0) {
        ::close(fd);
        return nullptr;
    }

    // QSettings reads the whole file while it is made; the descriptor is not needed after that.
    auto view = std::make_unique<QSettings>(QStringLiteral("/proc/self/fd/%1").arg(fd), QSettings::IniFormat);
    view->setFallbacksEnabled(false);
    ::close(fd);
    return view;
}

} // namespace nuvela

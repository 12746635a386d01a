#include "SaveLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvela {

namespace {

// How often a waiting save looks whether the lock came free.
constexpr useconds_t PollIntervalUs = 2000;

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

SaveLock::SaveLock(QString path)
    : path_(std::move(path))
{
}

SaveLock::~SaveLock()
{
    if (fd_ < 0)
        return;
    // Removed while still held: whoever waits on this file finds it gone once it gets the lock.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

bool SaveLock::acquire(QDeadlineTimer deadline)
{
    const QByteArray name = QFile::encodeName(path_);
    while (true) {
        const int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return false;
        }
        int locked = -1;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && (errno == EWOULDBLOCK || errno == EINTR)) {
            if (deadline.hasExpired())
                break;
            ::usleep(PollIntervalUs);
        }
        if (locked != 0) {
            ::close(fd);
            return false;
        }
        // The previous owner removes the file before it lets go: a lock on a file no longer at the
        // path locks nothing, so look again.
        struct stat atPath {};
        if (::lstat(name.constData(), &atPath) == 0 && sameFile(atPath, opened)) {
            fd_ = fd;
            return true;
        }
        ::close(fd);
        if (deadline.hasExpired())
            return false;
    }
}

} // namespace nuvela

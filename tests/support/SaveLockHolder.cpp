#include "SaveLockHolder.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace nuvela::test {

bool SaveLockHolder::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty();
}

SaveLockHolder::SaveLockHolder(const QString& lockPath)
    : path_(lockPath)
{
    holder_.start(QStandardPaths::findExecutable(QStringLiteral("flock")),
                  {QStringLiteral("--close"), lockPath, QStringLiteral("cat")});
}

bool SaveLockHolder::holds()
{
    return QTest::qWaitFor(
        [&] {
            const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return false;
            const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(fd);
            return held;
        },
        10000);
}

void SaveLockHolder::end()
{
    holder_.kill();
    holder_.waitForFinished(10000);
}

} // namespace nuvela::test

#include "WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvela {

namespace {

const QString Prefix = QStringLiteral("nuvela-save-");

int openFolder(const QByteArray& path)
{
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// A folder whose lock can be had belongs to no store: its program was killed.
void removeAbandoned(const QString& base)
{
    const QDir folder(base);
    const QStringList names = folder.entryList({Prefix + QLatin1Char('*')},
                                               QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        const int fd = openFolder(QFile::encodeName(path));
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            QDir(path).removeRecursively();
        ::close(fd);
    }
}

} // namespace

WorkFolder::WorkFolder(const QString& base)
{
    removeAbandoned(base);
    // Another program may take a new folder for abandoned between its making and its lock; then
    // the folder is gone, and another is made.
    for (int attempt = 0; attempt < 10; ++attempt) {
        QByteArray name = QFile::encodeName(base + QLatin1Char('/') + Prefix + QStringLiteral("XXXXXX"));
        if (!::mkdtemp(name.data()))
            return;
        const int fd = openFolder(name);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat atPath {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
            ::lstat(name.constData(), &atPath) == 0 && opened.st_dev == atPath.st_dev &&
            opened.st_ino == atPath.st_ino) {
            fd_ = fd;
            path_ = QFile::decodeName(name);
            return;
        }
        ::close(fd);
    }
}

WorkFolder::~WorkFolder()
{
    if (fd_ < 0)
        return;
    QDir(path_).removeRecursively();
    ::close(fd_);
}

bool WorkFolder::exists() const
{
    struct stat st {};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_nlink > 0;
}

QString WorkFolder::filePath(const QString& name) const
{
    return path_ + QLatin1Char('/') + name;
}

QString WorkFolder::runtimeBase()
{
    // Asked once: without XDG_RUNTIME_DIR, Qt makes a folder of its own and warns at every asking.
    static const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return base;
}

} // namespace nuvela

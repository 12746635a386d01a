#include "Store.h"

#include "WholeNumber.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace nuvela {

namespace {

QString addressOf(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// A hand-edited value with an unquoted comma reads as a list; show its items rather than nothing.
QString textOf(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

#ifdef Q_OS_UNIX
// QSettings syncs the file's data but not the directory entry of the rename.
bool syncDirectory(const QString& directory)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A program killed between creating the lock file and writing its entry into it leaves an empty
// lock, which QLockFile would honour for its whole stale time (30 s): every save would fail until
// then. An owner writes its entry at once, so an empty lock older than a second is left over.
bool takeLock(QLockFile& lock, const QString& lockPath)
{
    QDeadlineTimer deadline(10000);
    while (!lock.tryLock(100)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        const QFileInfo entry(lockPath);
        if (entry.exists() && entry.size() == 0 && entry.lastModified().msecsTo(QDateTime::currentDateTime()) > 1000)
            lock.removeStaleLockFile();
    }
    return true;
}

// Copies that a killed save left behind; under the lock no one else has a copy in the making.
void removeAbandonedCopies(const QFileInfo& target)
{
    const QString name = target.fileName();
    const QRegularExpression copyName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(name) + QStringLiteral("\\.save-[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6}|\\.lock)?")));
    const QDir directory = target.absoluteDir();
    for (const QString& entry : directory.entryList({name + QStringLiteral(".save-*")}, QDir::Files | QDir::Hidden)) {
        if (copyName.match(entry).hasMatch())
            QFile::remove(directory.filePath(entry));
    }
}
#endif

} // namespace

Store::Store(QString filePath)
    : filePath_(std::move(filePath))
{
    reopenReader();
}

Store::~Store() = default;

QString Store::defaultPath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\Nuvela");
#else
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Nuvela")).fileName();
#endif
}

// QSettings caches each file per path for the whole process and notices a change only by size and
// modification time to the millisecond, so a second write of the same size within a millisecond
// would go unseen. The reader therefore parses a private copy taken when the file has changed.
void Store::reopenReader()
{
#ifdef Q_OS_WIN
    reader_ = std::make_unique<QSettings>(filePath_, QSettings::NativeFormat);
    reader_->setFallbacksEnabled(false);
#else
    seen_ = stampOfFile();
    // A missing file, or one no copy could be taken of (a full temporary folder), is read in place.
    QString source = filePath_;
    QTemporaryFile view(QDir::tempPath() + QStringLiteral("/nuvela-view-XXXXXX"));
    QFile current(filePath_);
    if (seen_.exists && view.open() && current.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = current.readAll();
        if (view.write(bytes) == bytes.size() && view.flush())
            source = view.fileName();
        view.close();
    }
    reader_ = std::make_unique<QSettings>(source, QSettings::IniFormat);
    reader_->setFallbacksEnabled(false);
#endif
}

Store::FileStamp Store::stampOfFile() const
{
    FileStamp stamp;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(filePath_).constData(), &st) == 0) {
        stamp.exists = true;
        stamp.device = static_cast<qint64>(st.st_dev);
        stamp.inode = static_cast<qint64>(st.st_ino);
        stamp.size = static_cast<qint64>(st.st_size);
        stamp.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
#endif
    return stamp;
}

void Store::refresh()
{
#ifdef Q_OS_WIN
    reader_->sync();
#else
    if (stampOfFile() != seen_)
        reopenReader();
#endif
}

QString Store::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString address = addressOf(section, key);
    if (const auto it = pending_.constFind(address); it != pending_.constEnd())
        return *it;
    const QVariant value = reader_->value(address);
    if (!value.isValid())
        return defaultValue;
    return textOf(value);
}

int Store::readWholeNumber(const QString& section, const QString& key, int defaultValue) const
{
    return toWholeNumber(read(section, key, QString::number(defaultValue))).value_or(defaultValue);
}

void Store::write(const QString& section, const QString& key, const QString& value)
{
    pending_.insert(addressOf(section, key), value);
}

bool Store::flush()
{
    if (pending_.isEmpty())
        return true;
    const bool ok = replaceFile();
    pending_.clear();
    refresh();
    return ok;
}

#ifdef Q_OS_WIN
bool Store::replaceFile()
{
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it)
        reader_->setValue(it.key(), it.value());
    reader_->sync();
    return reader_->status() == QSettings::NoError;
}
#else
// Under the lock QSettings itself uses: copy the file, let QSettings apply our writes to the copy,
// then rename the copy over the file. A crash at any moment leaves either the old or the new file.
bool Store::replaceFile()
{
    const QFileInfo target(filePath_);
    const QString directory = target.absolutePath();
    if (!QDir().mkpath(directory))
        return false;

    const QString lockPath = filePath_ + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!takeLock(lock, lockPath))
        return false;
    removeAbandonedCopies(target);

    QTemporaryFile copy(filePath_ + QStringLiteral(".save-XXXXXX"));
    if (!copy.open())
        return false;
    if (target.exists()) {
        QFile current(filePath_);
        if (!current.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = current.readAll();
        if (current.error() != QFileDevice::NoError || copy.write(bytes) != bytes.size())
            return false;
    }
    copy.close();

    {
        QSettings edited(copy.fileName(), QSettings::IniFormat);
        edited.setFallbacksEnabled(false);
        for (auto it = pending_.cbegin(); it != pending_.cend(); ++it)
            edited.setValue(it.key(), it.value());
        edited.sync();
        // A format error only means QSettings skipped lines it could not parse.
        if (edited.status() == QSettings::AccessError)
            return false;
    }
    if (!QFile::setPermissions(copy.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;

    if (::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(filePath_).constData()) != 0)
        return false;
    copy.setAutoRemove(false);
    return syncDirectory(directory);
}
#endif

} // namespace nuvela

#include "Store.h"

#include "WholeNumber.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "InMemorySettings.h"
#include "SaveLock.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool isLettersOrDigits(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// A copy's name: the store's, ".save-" and six letters or digits; ".lock" or "." and six more after
// that are what QSettings made when it wrote the copy beside the store.
bool isCopyName(QByteArrayView entry, QByteArrayView copyPrefix)
{
    if (!entry.startsWith(copyPrefix) || entry.size() < copyPrefix.size() + 6)
        return false;
    const QByteArrayView rest = entry.sliced(copyPrefix.size());
    const QByteArrayView tail = rest.sliced(6);
    return isLettersOrDigits(rest.first(6)) &&
           (tail.isEmpty() || tail == ".lock" ||
            (tail.size() == 7 && tail.front() == '.' && isLettersOrDigits(tail.sliced(1))));
}

// Copies that a killed save left behind; under the lock no one else has a copy in the making. Every
// save looks, so the entries are read as they are, without QDir's name filters and sorting.
void removeAbandonedCopies(const QString& directory, const QString& fileName)
{
    DIR* folder = ::opendir(QFile::encodeName(directory).constData());
    if (!folder)
        return;
    const QByteArray copyPrefix = QFile::encodeName(fileName + QStringLiteral(".save-"));
    while (const dirent* entry = ::readdir(folder)) {
        if (isCopyName(entry->d_name, copyPrefix))
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

} // namespace

Store::Store(QString filePath)
    : filePath_(std::move(filePath))
{
    reopenReader();
}

Store::~Store() = default;

QString Store::defaultPath()
{
    // Where QSettings puts an organization's user file, asked of QStandardPaths: a QSettings made
    // only to ask would open and read that file, and block there if it were a FIFO.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Nuvela.conf");
}

void Store::reopenReader()
{
    const FileContents contents = readStoreFile(filePath_);
    seen_ = contents.stamp;
    condition_ = contents.condition;
    reader_.reset();
    unparsed_.reset();
    if (contents.condition == FileCondition::Usable)
        unparsed_ = contents.bytes;
}

void Store::refresh()
{
    // Writes not yet saved read before the file's text: a look while a save waits for its lock
    // would give them to the listener as the file's. The save's own refresh comes after them.
    if (!pending_.isEmpty() || stampOf(filePath_) == seen_)
        return;
    reopenReader();
    if (changeListener_)
        changeListener_();
}

QString Store::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString address = addressOf(section, key);
    if (const auto it = pending_.constFind(address); it != pending_.constEnd())
        return *it;
    // Parsed at the first read: a program that only saves (the wizard) never parses the file.
    if (unparsed_) {
        reader_ = inMemorySettings(*unparsed_);
        unparsed_.reset();
    }
    if (!reader_)
        return defaultValue;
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

void Store::dropWrites()
{
    pending_.clear();
    expected_.clear();
}

void Store::expect(const QString& section, const QString& key, const QString& value)
{
    expected_.insert(addressOf(section, key), value);
}

bool Store::flush()
{
    BlockingLockWait wait;
    return flush(wait);
}

bool Store::flush(SaveLockWait& wait)
{
    overtaken_ = false;
    if (pending_.isEmpty()) {
        expected_.clear();
        return true;
    }
    const bool ok = replaceFile(wait);
    dropWrites();
    refresh();
    return ok;
}

// Under the lock both programs take: QSettings applies our writes to its copy of the file in a
// work folder where its syncs cost nothing; its text then goes beside the file with the three steps
// a durable replace needs: one data sync of the new file, the rename, one sync of the folder. A
// crash at any moment leaves either the old or the new file. A store reached through a link is
// replaced where the link leads, so the link stays.
bool Store::replaceFile(SaveLockWait& wait)
{
    const QString targetPath = replaceTarget(filePath_);
    const QFileInfo target(targetPath);
    const QString directory = target.absolutePath();
    if (!QDir().mkpath(directory))
        return false;

    SaveLock lock(targetPath + QStringLiteral(".lock"));
    if (saveWaitListener_)
        saveWaitListener_(true);
    const bool taken = wait.wait([&lock] { return lock.tryAcquire(); }, QDeadlineTimer(10000));
    if (saveWaitListener_)
        saveWaitListener_(false);
    if (!taken)
        return false;
    removeAbandonedCopies(directory, target.fileName());

    const FileContents current = readStoreFile(targetPath);
    if (current.condition != FileCondition::Usable && current.condition != FileCondition::Missing)
        return false;
    if (!current.bytes.isValidUtf8() && current.bytes != replaceable_)
        return false;
    if (!expected_.isEmpty()) {
        const std::unique_ptr<QSettings> saved = inMemorySettings(current.bytes);
        if (!saved)
            return false;
        // A key the file lacks holds the empty text, as a read of a profile gives it.
        overtaken_ = std::any_of(expected_.keyValueBegin(), expected_.keyValueEnd(), [&](const auto& expected) {
            return textOf(saved->value(expected.first)) != expected.second;
        });
        if (overtaken_)
            return false;
    }
    const std::optional<QByteArray> text = work_.apply(current.bytes, pending_, directory);
    if (!text)
        return false;

    // mkostemp makes the copy 0600, as a new store must be. A file that is replaced keeps its
    // owner, group and mode: a save by another user (root through sudo) must not lock its owner
    // out, and a save that cannot keep them does not replace it.
    QByteArray copyName = QFile::encodeName(targetPath + QStringLiteral(".save-XXXXXX"));
    const int fd = ::mkostemp(copyName.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool kept =
        current.condition == FileCondition::Missing ||
        (::fchown(fd, current.access.owner, current.access.group) == 0 && ::fchmod(fd, current.access.mode) == 0);
    const bool ok = kept && writeAll(fd, *text) && ::fdatasync(fd) == 0;
    // The file keeps its identity and times through the rename.
    const FileStamp stamp = stampOfDescriptor(fd);
    if (::close(fd) != 0 || !ok || ::rename(copyName.constData(), QFile::encodeName(targetPath).constData()) != 0) {
        ::unlink(copyName.constData());
        return false;
    }
    // The reader takes the new text as it is: no need to read the file again.
    seen_ = stamp;
    condition_ = FileCondition::Usable;
    reader_.reset();
    unparsed_ = *text;
    return syncDirectory(directory);
}

std::optional<QByteArray> Store::textNotUtf8() const
{
    const FileContents current = readStoreFile(replaceTarget(filePath_));
    if (current.condition != FileCondition::Usable || current.bytes.isValidUtf8())
        return std::nullopt;
    return current.bytes;
}

// "Nuvela.conf.original", or with a number when another text is kept under that name already.
QString Store::keepOriginal(const QByteArray& text) const
{
    const QString target = replaceTarget(filePath_);
    const FileContents current = readStoreFile(target);
    for (int number = 1; number <= 100; ++number) {
        const QString path =
            target + (number == 1 ? QStringLiteral(".original") : QStringLiteral(".original-%1").arg(number));
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST)
                return QString();
            const FileContents kept = readStoreFile(path);
            if (kept.condition == FileCondition::Usable && kept.bytes == text)
                return path;
            continue;
        }
        // Root saving the person's store keeps the copy the person's.
        if (current.condition == FileCondition::Usable && ::geteuid() == 0)
            ::fchown(fd, current.access.owner, current.access.group);
        const bool written = writeAll(fd, text) && ::fdatasync(fd) == 0;
        if (::close(fd) != 0 || !written || !syncDirectory(QFileInfo(target).absolutePath())) {
            ::unlink(name.constData());
            return QString();
        }
        return path;
    }
    return QString();
}
} // namespace nuvela

#include "WorkCopy.h"

#include <QFile>
#include <QSettings>

#include <fcntl.h>
#include <unistd.h>

namespace nuvela {

namespace {

// QSaveFile (Qt 6.4) puts its file in place even when the write at its commit failed (a full
// folder), so the text may end early. QSettings writes one line per key, and section lines start
// with '[', which keys never do: the text is whole when it ends its last line and has a line for
// every key QSettings holds.
bool isWhole(const QByteArray& text, qsizetype keyCount)
{
    if (!text.isEmpty() && !text.endsWith('\n'))
        return false;
    qsizetype keyLines = 0;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = text.indexOf('\n', start);
        if (end > start && text.at(start) != '[')
            ++keyLines;
        start = end + 1;
    }
    return keyLines == keyCount;
}

} // namespace

WorkCopy::WorkCopy() = default;

WorkCopy::~WorkCopy() = default;

std::optional<QByteArray> WorkCopy::apply(const QByteArray& current, const QMap<QString, QString>& changes,
                                          const QString& fallbackBase)
{
    // What QSettings holds is only worth keeping while the store still has the text it wrote, and
    // the copy is the file it left (nothing else replaced or removed it).
    if (settings_ && (current != text_ || stampOf(path_) != left_))
        discard();
    if (!settings_ && !start(current, fallbackBase)) {
        discard();
        return std::nullopt;
    }
    const FileStamp before = left_;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (!settings_->contains(it.key()))
            ++keyCount_;
        settings_->setValue(it.key(), it.value());
    }
    settings_->sync();
    // QSettings' status misses failed writes (and keeps a format error of its parse, which hides
    // any later error). It replaces the file whenever it writes: a new file proves the write.
    const FileContents written = readStoreFile(path_);
    if (written.condition != FileCondition::Usable || written.stamp == before || !isWhole(written.bytes, keyCount_)) {
        discard();
        return std::nullopt;
    }
    left_ = written.stamp;
    text_ = written.bytes;
    return text_;
}

bool WorkCopy::start(const QByteArray& current, const QString& fallbackBase)
{
    if (!folder_ || !folder_->exists()) {
        folder_.reset();
        // Beside the store only when there is no runtime folder to be had.
        if (const QString runtime = WorkFolder::runtimeBase(); !runtime.isEmpty())
            folder_.emplace(runtime);
        if (!folder_ || !folder_->isValid())
            folder_.emplace(fallbackBase);
        if (!folder_->isValid()) {
            folder_.reset();
            return false;
        }
    }
    path_ = folder_->filePath(QStringLiteral("copy-%1.conf").arg(++generation_));
    const int fd =
        ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, current);
    left_ = stampOfDescriptor(fd);
    if (::close(fd) != 0 || !written)
        return false;
    text_ = current;
    settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
    settings_->setFallbacksEnabled(false);
    keyCount_ = settings_->allKeys().size();
    return true;
}

void WorkCopy::discard()
{
    settings_.reset();
    if (!path_.isEmpty())
        ::unlink(QFile::encodeName(path_).constData());
    path_.clear();
    left_ = {};
    text_.clear();
}

} // namespace nuvela

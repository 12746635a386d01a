#include "TemporaryStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace nuvela::test {

namespace {

// QSettings shares one cache per file path within a process, so a plain QSettings on the store's
// path would refresh the store's own view behind its back. Going through a copy at a path of its
// own keeps the two apart, as with another program.
QString snapshotPath(const QString& path)
{
    static int counter = 0;
    const QString copy = path + QStringLiteral(".snapshot") + QString::number(++counter);
    QFile::copy(path, copy);
    return copy;
}

} // namespace

TemporaryStore::TemporaryStore()
    : directoryPath_(directory_.filePath(QStringLiteral("store")))
    , path_(directoryPath_ + QStringLiteral("/Nuvela.conf"))
{
    QDir().mkpath(directoryPath_);
    store_ = std::make_unique<Store>(path_);
}

void TemporaryStore::breakWrites()
{
    QDir().rename(directoryPath_, directoryPath_ + QStringLiteral(".away"));
    QFile blocker(directoryPath_);
    blocker.open(QIODevice::WriteOnly);
}

void TemporaryStore::repairWrites()
{
    QFile::remove(directoryPath_);
    QDir().rename(directoryPath_ + QStringLiteral(".away"), directoryPath_);
}

QString TemporaryStore::fileValue(const QString& section, const QString& key) const
{
    const QString copy = snapshotPath(path_);
    QString value = QSettings(copy, QSettings::IniFormat).value(section + QLatin1Char('/') + key).toString();
    QFile::remove(copy);
    return value;
}

bool TemporaryStore::fileContains(const QString& section, const QString& key) const
{
    const QString copy = snapshotPath(path_);
    const bool contains = QSettings(copy, QSettings::IniFormat).contains(section + QLatin1Char('/') + key);
    QFile::remove(copy);
    return contains;
}

QStringList TemporaryStore::fileKeys(const QString& section) const
{
    const QString copy = snapshotPath(path_);
    QStringList keys;
    {
        QSettings file(copy, QSettings::IniFormat);
        file.beginGroup(section);
        keys = file.childKeys();
    }
    QFile::remove(copy);
    return keys;
}

void TemporaryStore::writeFile(const QString& section, const QString& key, const QString& value)
{
    const QString copy = snapshotPath(path_);
    {
        QSettings file(copy, QSettings::IniFormat);
        file.setValue(section + QLatin1Char('/') + key, value);
    }
    QFile::remove(path_);
    QFile::rename(copy, path_);
}

void TemporaryStore::writeRaw(const QByteArray& bytes)
{
    QFile::remove(path_);
    QFile file(path_);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace nuvela::test

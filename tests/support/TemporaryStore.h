#pragma once

#include "Store.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace nuvela::test {

// A store file of its own in a fresh temporary folder, and a way to look at the file as another
// program would.
class TemporaryStore {
public:
    TemporaryStore();

    const QString& path() const { return path_; }
    const QString& directory() const { return directoryPath_; }
    Store& store() { return *store_; }

    // What the file holds now, read by a separate QSettings.
    QString fileValue(const QString& section, const QString& key) const;
    bool fileContains(const QString& section, const QString& key) const;
    QStringList fileKeys(const QString& section) const;
    // Writes straight into the file, as the other program or a hand edit would.
    void writeFile(const QString& section, const QString& key, const QString& value);
    void writeRaw(const QByteArray& bytes);

    // Makes every later flush fail, even for root: the store's folder turns into a plain file.
    void breakWrites();
    void repairWrites();

private:
    QTemporaryDir directory_;
    QString directoryPath_;
    QString path_;
    std::unique_ptr<Store> store_;
};

} // namespace nuvela::test

#pragma once

#include "SaveLockWait.h"
#include "StoreFile.h"
#include "WorkCopy.h"

#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QSettings;

namespace nuvela {

// The per-user settings store that both programs share: text values addressed by section and key.
//
// Reads come from one long-lived QSettings that refresh() brings up to date with what another
// program wrote. Writes collect here and reach the file only through flush(), which replaces the
// file in one atomic step. QSettings keeps unwritten values in a process-wide cache after a failed
// write and would write them later; collecting the writes ourselves means a failed flush simply
// drops them.
class Store {
public:
    explicit Store(QString filePath = defaultPath());
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Where the programs keep their store: ~/.config/Nuvela.conf on Linux.
    static QString defaultPath();
    const QString& filePath() const { return filePath_; }

    // What the last reading of the file found; anything but Missing or Usable means the programs
    // run on defaults and every save fails.
    FileCondition condition() const { return condition_; }

    // One file status check; the file is read again only when it changed since the last look, and
    // not while there are writes to save.
    void refresh();
    // Called by refresh() each time it has read the file again (another program's save, or our own
    // flush), so that what a program shows can follow the store at the same check.
    void setChangeListener(std::function<void()> listener) { changeListener_ = std::move(listener); }
    // Called with true before a save waits for the save lock and with false once the wait is over:
    // what the wait lets run meanwhile (a program with windows keeps its event loop going) can hold
    // back what must not act in the middle of a save.
    void setSaveWaitListener(std::function<void(bool waiting)> listener) { saveWaitListener_ = std::move(listener); }

    QString read(const QString& section, const QString& key, const QString& defaultValue) const;
    // A numeric switch; a text that is no whole number reads as the default.
    int readWholeNumber(const QString& section, const QString& key, int defaultValue) const;

    void write(const QString& section, const QString& key, const QString& value);
    bool hasWrites() const { return !pending_.isEmpty(); }
    void dropWrites();
    // The next flush writes only while the file still holds value under the key, as it did when the
    // writes were made; otherwise it writes nothing, and overtaken() says that another program's save
    // came in between.
    void expect(const QString& section, const QString& key, const QString& value);
    bool overtaken() const { return overtaken_; }

    // Makes every write since the last flush durable, or none of them. Returns false when the file
    // could not be written; the writes are dropped either way. While another program saves, the
    // save waits up to 10 s, as `wait` does.
    bool flush();
    bool flush(SaveLockWait& wait);

    // A file that is not UTF-8 text (a hand edit in another encoding, a file of another tool) reads
    // with its unreadable bytes replaced, and a save would write those back over every profile: it
    // is replaced only once the person agreed to it for exactly that text, with a copy kept.
    // The file's text now, when it is such a file.
    std::optional<QByteArray> textNotUtf8() const;
    // Keeps `text` beside the file, readable by its owner alone, on the disk; the copy's path, or
    // the empty text when it could not be kept.
    QString keepOriginal(const QByteArray& text) const;
    void allowReplacing(const QByteArray& text) { replaceable_ = text; }

private:
    bool replaceFile(SaveLockWait& wait);
    void reopenReader();

    QString filePath_;
    // None while the file is missing or cannot be used: every read gives its default.
    mutable std::unique_ptr<QSettings> reader_;
    // The file's text as last read, until the first read parses it into the reader.
    mutable std::optional<QByteArray> unparsed_;
    FileStamp seen_;
    FileCondition condition_ = FileCondition::Missing;
    QMap<QString, QString> pending_;
    QMap<QString, QString> expected_;
    bool overtaken_ = false;
    std::optional<QByteArray> replaceable_;
    std::function<void()> changeListener_;
    std::function<void(bool)> saveWaitListener_;
    WorkCopy work_;
};

} // namespace nuvela

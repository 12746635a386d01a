#pragma once

#include <QString>

namespace nuvela {

// A folder of the user's own for the files QSettings makes while it writes a save, in the runtime
// folder (a tmpfs), where its syncs cost nothing. Each save has its own, under a kernel lock while
// it works; a save removes the folders of saves that were killed, so no copy of the store stays.
class WorkFolder {
public:
    // Made in `base`, after the abandoned folders there are removed.
    explicit WorkFolder(const QString& base);
    // Removes the folder and all in it.
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return fd_ >= 0; }
    QString filePath(const QString& name) const;

    // The runtime folder, or nothing when there is none to be had.
    static QString runtimeBase();

private:
    QString path_;
    int fd_ = -1;
};

} // namespace nuvela

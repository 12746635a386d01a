#pragma once

#include <QLockFile>
#include <QString>

namespace nuvela::remote {

// Which start on a store is its running copy: the one that holds this lock, for as long as it runs.
// Two starts at once settle it here, before either shows anything or loads the channel. A lock left
// by a copy that was killed is free again at once, its process being gone.
class RunningCopyLock {
public:
    // Beside the running copy's socket.
    explicit RunningCopyLock(const QString& socketPath);

    enum class Take { Taken, HeldByAnother, Unusable };
    Take take();
    // Why the lock could not be used.
    QString error() const;
    // Another process that runs holds it now.
    bool heldByAnother() const;

private:
    QLockFile lock_;
};

// The process runs and has not ended: one that ended but is not reaped yet (under a subreaper) does
// not count.
bool processRuns(qint64 pid);

} // namespace nuvela::remote

#pragma once

#include <QProcess>
#include <QString>

namespace nuvela::test {

// Another program holding the save lock, as during its save, until it is ended: flock(1) of
// util-linux in a process of its own.
class SaveLockHolder {
public:
    // Whether flock(1) is there to hold it; a case that needs it is skipped without.
    static bool available();

    explicit SaveLockHolder(const QString& lockPath);
    ~SaveLockHolder() { end(); }

    // Once the lock is taken by it, as a try of our own shows.
    bool holds();
    void end();

private:
    QString path_;
    QProcess holder_;
};

} // namespace nuvela::test

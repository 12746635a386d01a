#pragma once

#include <QByteArray>
#include <QStringList>

#include <sys/types.h>

namespace nuvela::test {

// A child process started with posix_spawn, so that threads of a test can each run their own and
// kill it at a moment of their choosing.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with `arguments`; its standard output comes back through readLine().
    bool start(const QString& program, const QStringList& arguments);
    // Waits up to `timeoutMs` for one line of its output; false at its end or on time-out.
    bool readLine(int timeoutMs);
    void kill(int signal);
    // The exit status as waitpid gives it, or -1 when the child did not end within `timeoutMs`.
    int wait(int timeoutMs);
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    QByteArray buffered_;
};

} // namespace nuvela::test

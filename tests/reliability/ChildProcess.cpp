/*
 * Starts a child with its standard output on a pipe, reads that output line by line under a time
 * limit, and signals and reaps the child. A positive pid_ marks a child not yet reaped: start()
 * sets it and wait() clears it. The destructor kills and reaps a child that is left, then closes
 * the read end.
 */
#include "ChildProcess.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace nuvela::test {

ChildProcess::~ChildProcess()
{
    if (pid_ > 0) {
        kill(SIGKILL);
        wait(5000);
    }
    if (output_ >= 0)
        ::close(output_);
}

bool ChildProcess::start(const QString& program, const QStringList& arguments)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        texts.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate made here stays open across exec, while both original pipe ends close there
    // through O_CLOEXEC. Children started from other threads therefore do not hold the write end,
    // which would keep readLine() from seeing the end of output.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    const int result = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    output_ = pipeEnds[0];
    if (result != 0)
        pid_ = -1;
    return result == 0;
}

bool ChildProcess::readLine(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (true) {
        // One read can bring several lines, so the buffer is searched before polling again.
        if (const qsizetype end = buffered_.indexOf('\n'); end >= 0) {
            buffered_.remove(0, end + 1);
            return true;
        }
        const int left = timeoutMs - int(clock.elapsed());
        pollfd watch{output_, POLLIN, 0};
        if (left <= 0 || ::poll(&watch, 1, left) <= 0)
            return false;
        char chunk[256];
        const ssize_t got = ::read(output_, chunk, sizeof chunk);
        if (got <= 0)
            return false;
        buffered_.append(chunk, got);
    }
}

void ChildProcess::kill(int signal)
{
    if (pid_ > 0)
        ::kill(pid_, signal);
}

int ChildProcess::wait(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (pid_ > 0) {
        int status = 0;
        const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
        if (ended == pid_ || (ended < 0 && errno != EINTR)) {
            // A reaped pid can be reused by the system, so it is forgotten here and a later kill()
            // does nothing.
            pid_ = -1;
            return status;
        }
        if (clock.elapsed() > timeoutMs)
            return -1;
        ::usleep(1000);
    }
    return -1;
}

} // namespace nuvela::test

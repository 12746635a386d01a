/*
 * Counts how often this process asks for the status of one chosen file. The stat and statx defined
 * here pass their path to note, which compares it with the watched one, then forward the call.
 * Choosing a path restarts the count.
 */
#include "FileStatusCounter.h"

#include <QFile>

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace {

std::string watched;
std::atomic<long> checks{0};

void note(const char* path)
{
    // The match is on exact bytes, so a relative spelling of the same file is not counted.
    if (path && !watched.empty() && watched == path)
        ++checks;
}

} // namespace

namespace nuvela::bench {

void watchFileStatus(const QString& path)
{
    watched = QFile::encodeName(path).toStdString();
    checks = 0;
}

long fileStatusChecks()
{
    return checks;
}

} // namespace nuvela::bench

// These stand in for the C library's functions in the whole process and hand each call on.
extern "C" int stat(const char* __restrict path, struct stat* __restrict buffer) noexcept
{
    using Real = int (*)(const char*, struct stat*);
    // RTLD_NEXT finds the definition after this one; a plain call would recurse.
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "stat"));
    note(path);
    return real(path, buffer);
}

extern "C" int statx(int directory, const char* __restrict path, int flags, unsigned int mask,
                     struct statx* __restrict buffer) noexcept
{
    using Real = int (*)(int, const char*, int, unsigned int, struct statx*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "statx"));
    note(path);
    return real(directory, path, flags, mask, buffer);
}

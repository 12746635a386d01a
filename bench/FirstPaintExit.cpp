// Preloaded into a program under measurement (LD_PRELOAD): ends it as soon as its first window has
// been painted, so that a whole-process timing measures the start-up to the first paint. The
// program itself is run unchanged, without any extra argument.
//
// With NUVELA_BENCH_PEAK_FILE set, the peak resident set size in KiB is written to that file. With
// NUVELA_BENCH_END_AT=map it ends the program at once when its first window is exposed instead, that
// is just after the window was mapped: a profile then holds what the program did before its map.
// With NUVELA_BENCH_SMAPS_FILE set, /proc/self/smaps is copied there at the end, to see which
// mappings the resident pages belong to.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void copyMappings()
{
    const char* file = std::getenv("NUVELA_BENCH_SMAPS_FILE");
    if (!file || !*file)
        return;
    QFile mappings(QStringLiteral("/proc/self/smaps"));
    QFile copy(QString::fromLocal8Bit(file));
    if (mappings.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
        copy.write(mappings.readAll());
}

void writePeakMemory()
{
    const char* file = std::getenv("NUVELA_BENCH_PEAK_FILE");
    if (!file || !*file)
        return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, "%ld\n", usage.ru_maxrss);
        std::fclose(out);
    }
}

// The peak first, so that the copy's own buffer is not counted in it.
void endNow()
{
    writePeakMemory();
    copyMappings();
    std::fflush(nullptr);
    ::_exit(0);
}

class FirstPaintWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (endAtMap_ && event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isExposed()) {
            endNow();
        }
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            // After this paint has reached the window's backing store and the screen.
            QTimer::singleShot(0, [] { endNow(); });
        }
        return false;
    }

private:
    const bool endAtMap_ = qEnvironmentVariable("NUVELA_BENCH_END_AT") == QStringLiteral("map");
    bool seen_ = false;
};

void watchForFirstPaint()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintWatcher(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstPaint)

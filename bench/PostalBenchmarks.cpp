// The postal-code lookup: its first call (which opens and maps the file) and later calls, on the
// shipped file. The goal is 1 ms for a lookup and 3 MB for the file; the file's size is a counter.
#include "PostalDirectory.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

using nuvela::postal::PostalDirectory;

const QString shippedFile = QStringLiteral(NUVELA_SHIPPED_POSTAL_FILE);

const QString& codeFor(int which)
{
    static const QString codes[] = {
        QStringLiteral("100-0001"),         // one town
        QStringLiteral("011-0951"),         // two towns of one city
        QStringLiteral("１００－８９９４"), // a business code, in full width
        QStringLiteral("100-0099"),         // unknown
    };
    return codes[which];
}

void addFileSize(benchmark::State& state)
{
    state.counters["file_bytes"] = double(QFileInfo(shippedFile).size());
}

void FirstLookup(benchmark::State& state)
{
    for (auto _ : state) {
        PostalDirectory directory(shippedFile);
        benchmark::DoNotOptimize(directory.addressFor(codeFor(int(state.range(0)))));
    }
    addFileSize(state);
}
BENCHMARK(FirstLookup)->DenseRange(0, 3)->ArgName("code");

void LaterLookup(benchmark::State& state)
{
    PostalDirectory directory(shippedFile);
    if (!directory.addressFor(codeFor(0))) {
        state.SkipWithError("the shipped file cannot be read");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(directory.addressFor(codeFor(int(state.range(0)))));
    addFileSize(state);
}
BENCHMARK(LaterLookup)->DenseRange(0, 3)->ArgName("code");

} // namespace

BENCHMARK_MAIN();

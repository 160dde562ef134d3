#include "tools/InspectJson.h"
#include "tools/MediaInspector.h"

#include "bench/BenchFixtures.h"

#include <QtCore/QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

// The import reads every file of a folder with the readers of its format; these benchmarks read a
// folder exactly as horavane-inspect does (still, RAW preview, RIFF, movie and XMP readers by format).
// The folder is HORAVANE_BENCH_DIR, or else the real fixtures (media only) copied kCopies times into a
// temporary folder. Bytes/s counts the size of the files, not the bytes the readers touch.

namespace {

// Enough copies that one pass takes long enough to time and the file count resembles a real shoot.
constexpr int kCopies = 40;

struct BenchFolder {
    std::unique_ptr<QTemporaryDir> copy;   // only when the fixtures were copied
    QStringList files;
    int64_t bytes = 0;
};

const BenchFolder& benchFolder() {
    static const BenchFolder folder = [] {
        BenchFolder f;
        const QByteArray given = qgetenv("HORAVANE_BENCH_DIR");
        QString dir = QString::fromLocal8Bit(given);
        if (dir.isEmpty()) {
            f.copy = bench_fixtures::copiedFixtures(QStringLiteral(HORAVANE_REAL_FIXTURES_DIR), kCopies, true);
            dir = f.copy ? f.copy->path() : QString();
        }
        f.files = dir.isEmpty() ? QStringList() : bench_fixtures::filesUnder(dir);
        for (const QString& file : f.files) {
            f.bytes += QFileInfo(file).size();
        }
        std::fprintf(stderr, "reading %lld files (%lld bytes) under %s\n", static_cast<long long>(f.files.size()),
                     static_cast<long long>(f.bytes), qPrintable(dir));
        return f;
    }();
    return folder;
}

void reportRates(benchmark::State& state, const BenchFolder& folder) {
    state.SetItemsProcessed(state.iterations() * folder.files.size());
    state.SetBytesProcessed(state.iterations() * folder.bytes);
}

void ReadFolderLikeInspect(benchmark::State& state) {
    const BenchFolder& folder = benchFolder();
    if (folder.files.isEmpty()) {
        state.SkipWithError("no files: set HORAVANE_BENCH_DIR or provide the real fixtures");
        return;
    }
    for (auto _ : state) {
        for (const QString& path : folder.files) {
            benchmark::DoNotOptimize(MediaInspector::inspect(path));
        }
    }
    reportRates(state, folder);
}
BENCHMARK(ReadFolderLikeInspect)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the JSON lines the tool prints, to show what the output costs on top of the reading.
void ReadFolderAndWriteJson(benchmark::State& state) {
    const BenchFolder& folder = benchFolder();
    if (folder.files.isEmpty()) {
        state.SkipWithError("no files: set HORAVANE_BENCH_DIR or provide the real fixtures");
        return;
    }
    for (auto _ : state) {
        for (const QString& path : folder.files) {
            benchmark::DoNotOptimize(InspectJson::fromMap(MediaInspector::inspect(path)));
        }
    }
    reportRates(state, folder);
}
BENCHMARK(ReadFolderAndWriteJson)->Unit(benchmark::kMillisecond)->UseRealTime();

}   // namespace

BENCHMARK_MAIN();

#include "folders/SingleItemSaveRun.h"
#include "platform/TimeZone.h"
#include "platform/UserDefaults.h"
#include "tools/MediaInspector.h"

#include "bench/BenchFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

// The save as horavane-inspect --shift --save runs it: each file taken into an item, given an own shift and saved in
// place through one save run with the registered default settings. The files are the real fixtures' media (no GPX
// tracks, no sidecars) copied kCopies times into a temporary folder, or the files under HORAVANE_BENCH_DIR (which
// are changed). Iterations shift by +1 h and -1 h in turn, so the files end where they began after an even count.
// bench/compare-save.sh times the tool itself against exiftool.

namespace {

constexpr int kCopies = 20;

struct BenchFolder {
    std::unique_ptr<QTemporaryDir> copy;
    QStringList files;
};

const BenchFolder& benchFolder() {
    static const BenchFolder folder = [] {
        BenchFolder f;
        QString dir = QString::fromLocal8Bit(qgetenv("HORAVANE_BENCH_DIR"));
        if (dir.isEmpty()) {
            f.copy = bench_fixtures::copiedFixtures(QStringLiteral(HORAVANE_REAL_FIXTURES_DIR), kCopies, false);
            dir = f.copy ? f.copy->path() : QString();
        }
        f.files = dir.isEmpty() ? QStringList() : bench_fixtures::filesUnder(dir);
        std::fprintf(stderr, "saving %lld files under %s\n", static_cast<long long>(f.files.size()), qPrintable(dir));
        return f;
    }();
    return folder;
}

void ShiftAndSaveLikeInspect(benchmark::State& state) {
    const BenchFolder& folder = benchFolder();
    if (folder.files.isEmpty()) {
        state.SkipWithError("no files: set HORAVANE_BENCH_DIR or provide the real fixtures");
        return;
    }
    platform::TimeZone::setProcessDefaultToGMT();
    double shift = 3600.0;
    int64_t failed = 0;
    for (auto _ : state) {
        // A new inspector and run each time: the items are taken in from the files as they are now.
        MediaInspector inspector;
        SingleItemSaveRun run(inspector.appHub(), inspector.userDefaults());
        for (const QVariantMap& report : inspector.saveWithShift(folder.files, shift, run)) {
            failed += report.value(QStringLiteral("saveErrors")).toList().isEmpty() ? 0 : 1;
        }
        run.finish();
        shift = -shift;
    }
    state.SetItemsProcessed(state.iterations() * folder.files.size());
    state.counters["failedItems"] = static_cast<double>(failed);
}
BENCHMARK(ShiftAndSaveLikeInspect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}   // namespace

BENCHMARK_MAIN();

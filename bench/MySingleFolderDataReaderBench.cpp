#include "tools/InspectJson.h"
#include "tools/MediaInspector.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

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

QStringList filesUnder(const QString& dir) {
    QStringList files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(it.next());
    }
    files.sort();
    return files;
}

// Copies of the fixtures' media folders (not the GPX tracks, not the notes).
std::unique_ptr<QTemporaryDir> copiedFixtures(const QString& fixtures) {
    auto copy = std::make_unique<QTemporaryDir>();
    if (!copy->isValid()) {
        return nullptr;
    }
    const QDir source(fixtures);
    for (int i = 0; i < kCopies; ++i) {
        const QString target = copy->filePath(QStringLiteral("copy-%1").arg(i, 2, 10, QLatin1Char('0')));
        for (const QString& folder : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (folder == QLatin1String("gpx")) {
                continue;
            }
            QDir().mkpath(QDir(target).filePath(folder));
            for (const QString& name : QDir(source.filePath(folder)).entryList(QDir::Files, QDir::Name)) {
                QFile::copy(source.filePath(folder + u'/' + name), QDir(target).filePath(folder + u'/' + name));
            }
        }
    }
    return copy;
}

const BenchFolder& benchFolder() {
    static const BenchFolder folder = [] {
        BenchFolder f;
        const QByteArray given = qgetenv("HORAVANE_BENCH_DIR");
        QString dir = QString::fromLocal8Bit(given);
        if (dir.isEmpty()) {
            f.copy = copiedFixtures(QStringLiteral(HORAVANE_REAL_FIXTURES_DIR));
            dir = f.copy ? f.copy->path() : QString();
        }
        f.files = dir.isEmpty() ? QStringList() : filesUnder(dir);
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

} // namespace

BENCHMARK_MAIN();

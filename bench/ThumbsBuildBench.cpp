#include "media/AppHub.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/media/thumbs/FakeThumbsHost.h"
#include "media/MediaFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbCacheEntry.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/HeapArenas.h"
#include "platform/MainThread.h"
#include "platform/OperationQueue.h"
#include "platform/RegisteredDefaults.h"
#include "platform/TimeZone.h"
#include "platform/UserDefaults.h"

#include "bench/BenchFixtures.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

// Thumbnails of real JPEG and HEIC files, built as the thumbnail service builds them: each file becomes a media item
// without thumbnail, and MySinglePic::buildThumb() runs for every item on a queue of HORAVANE_BENCH_THREADS threads
// (default 4): embedded thumbnail or full decode at the cached side 252, then the cache entry (compressed JPEG at
// 0.75, the 126- and 50-pixel thumbnails). The files are the fixtures' jpeg/ and heic/ folders copied round-robin
// until there are kFileCount, or the files under HORAVANE_BENCH_DIR. bench/compare-thumbs.sh runs this side by side
// with vipsthumbnail -s 252 on the same files and threads, under /usr/bin/time -v for the peak memory.

namespace {

using BenchFolder = bench_fixtures::PathFolder;

// The application's hub of the run's settings: the standard settings, set up in main().
AppHub& benchHub() {
    static media_testing::StandardSettingsHub hub;
    return hub;
}

constexpr int kFileCount = 1000;

struct BenchFiles {
    std::unique_ptr<QTemporaryDir> copy;
    QString dir;
    QStringList names;
};

// The fixtures' JPEG and HEIC files copied round-robin into one folder until there are kFileCount.
std::unique_ptr<QTemporaryDir> copiedStills(const QString& fixtures) {
    QStringList sources;
    for (const char* folder : {"jpeg", "heic"}) {
        const QDir dir(QDir(fixtures).filePath(QString::fromLatin1(folder)));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            sources.append(dir.filePath(name));
        }
    }
    auto copy = std::make_unique<QTemporaryDir>();
    if (sources.isEmpty() || !copy->isValid()) {
        return nullptr;
    }
    for (int i = 0; i < kFileCount; ++i) {
        const QString source = sources.at(i % sources.size());
        const QString target =
            copy->filePath(QStringLiteral("%1-%2").arg(i, 4, 10, QLatin1Char('0')).arg(QFileInfo(source).fileName()));
        QFile::copy(source, target);
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return copy;
}

const BenchFiles& benchFiles() {
    static const BenchFiles files = [] {
        BenchFiles f;
        f.dir = QString::fromLocal8Bit(qgetenv("HORAVANE_BENCH_DIR"));
        if (f.dir.isEmpty()) {
            f.copy = copiedStills(QStringLiteral(HORAVANE_REAL_FIXTURES_DIR));
            f.dir = f.copy ? f.copy->path() : QString();
        }
        if (!f.dir.isEmpty()) {
            f.names = QDir(f.dir).entryList(QDir::Files, QDir::Name);
        }
        std::fprintf(stderr, "thumbnails of %lld files under %s\n", static_cast<long long>(f.names.size()),
                     qPrintable(f.dir));
        return f;
    }();
    return files;
}

int benchThreads() {
    const int threads = qEnvironmentVariableIntValue("HORAVANE_BENCH_THREADS");
    return threads > 0 ? threads : 4;
}

FileFormat formatOf(const QString& name) {
    const QString extension = QFileInfo(name).suffix().toLower();
    if (extension == QLatin1String("heic") || extension == QLatin1String("heif") || extension == QLatin1String("hif")) {
        return FileFormat::kHeif;
    }
    return FileFormat::kJpeg;
}

// Items without thumbnail, as the import leaves them.
std::vector<std::shared_ptr<MySinglePic>> newItems(const BenchFiles& files, BenchFolder& folder) {
    std::vector<std::shared_ptr<MySinglePic>> pics;
    pics.reserve(static_cast<std::size_t>(files.names.size()));
    for (const QString& name : files.names) {
        auto pic = std::make_shared<MySinglePic>(name, folder, DateSource::ExifOriginal,
                                                 platform::Date::fromSecondsSince1970(0.0));
        pic->setFileFormatType(formatOf(name));
        pic->thumbs().setIsThumbSuppressed(true);
        pics.push_back(std::move(pic));
    }
    return pics;
}

void BuildThumbnails(benchmark::State& state) {
    const BenchFiles& files = benchFiles();
    if (files.names.isEmpty()) {
        state.SkipWithError("no files: set HORAVANE_BENCH_DIR or provide the real fixtures");
        return;
    }
    BenchFolder folder(files.dir);
    ThumbsController& thumbs = folder.appHub().thumbsController();
    int64_t built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::shared_ptr<MySinglePic>> pics = newItems(files, folder);
        state.ResumeTiming();
        {
            platform::OperationQueue queue(benchThreads(), QStringLiteral("benchThumbs"));
            for (const auto& pic : pics) {
                queue.addOperation([pic] { pic->thumbs().buildThumbDuringImport(); });
            }
            queue.waitUntilAllOperationsAreFinished();
        }
        state.PauseTiming();
        built = std::count_if(pics.begin(), pics.end(), [&thumbs](const auto& pic) {
            return thumbs.thumbCache().contains(pic->sessionUniqueId());
        });
        QCoreApplication::processEvents();   // the items' main-thread follow-ups
        pics.clear();
        state.ResumeTiming();
    }
    state.counters["files"] = double(files.names.size());
    state.counters["built"] = double(built);
    state.counters["threads"] = benchThreads();
    state.counters["files/s"] =
        benchmark::Counter(double(files.names.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BuildThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole service: every item on the list of items without thumbnail and shown on one timeline; runs of at most 151
// chain until the list is empty (with the 0.1 s between a check and its run). The queue width is the service's own.
void ServiceRuns(benchmark::State& state) {
    const BenchFiles& files = benchFiles();
    if (files.names.isEmpty()) {
        state.SkipWithError("no files: set HORAVANE_BENCH_DIR or provide the real fixtures");
        return;
    }
    BenchFolder folder(files.dir);
    ThumbsController& thumbs = folder.appHub().thumbsController();
    // One timeline in the main window, nothing else shown, no import or sheet.
    thumbs_testing::FakeThumbsHost host;
    host.runSources.resize(1);
    thumbs.setHost(&host);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::shared_ptr<MySinglePic>> pics = newItems(files, folder);
        host.runSources.front() = ThumbRunSource{};
        for (std::size_t i = 0; i < pics.size(); ++i) {
            pics[i]->setIndexInSource_full(int64_t(i));
            host.runSources.front().items.push_back(pics[i].get());
            thumbs.addImageWithoutThumbMAIN(*pics[i]);
        }
        host.runSources.front().length = 20;
        state.ResumeTiming();
        thumbs.checkThumbs();
        while (thumbs.imagesWithoutThumbCount() != 0 || thumbs.queuedOperationCount() != 0) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        state.PauseTiming();
        pics.clear();
        state.ResumeTiming();
    }
    thumbs.setHost(nullptr);
    state.counters["files/s"] =
        benchmark::Counter(double(files.names.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ServiceRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}   // namespace

int main(int argc, char** argv) {
    platform::limitHeapArenas();   // as the application does
    platform::TimeZone::setProcessDefaultToGMT();
    QCoreApplication app(argc, argv);
    platform::markMainThread();
    // The registered settings in memory: the benchmark never writes the user's own.
    static platform::UserDefaults defaults;
    platform::UserDefaults::setStandardForTesting(&defaults);
    platform::RegisteredDefaults::registerAll(benchHub().userDefaults());
    benchHub().userDefaults().setValue(QStringLiteral("cachedThumbSizeMode"), "2");
    benchHub().thumbsController().cachedThumbSizeModeChanged();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

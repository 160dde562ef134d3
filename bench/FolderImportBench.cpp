// The import of one large folder as the application runs it: the open-folders collection takes the folder in like a
// drop, its analysis thread loads it (classification, dates, zones, completion, pairs, sidecars) and hands the items
// to the main thread. Each iteration is a cold start of the import (a new collection, nothing of the folder known) on
// a warm page cache; it ends when every item has its dates and the folder's import has ended.
//
// The folder: HORAVANE_BENCH_DIR, or else the real fixtures' media files copied (under numbered names) until
// HORAVANE_BENCH_FILES files (default 10,000) lie in one temporary folder. Counters: items imported, progress steps
// reported, and the resident memory the imported items hold, per item.

#include "bench/BenchFixtures.h"
#include "folders/DroppedItem.h"
#include "tests/folders/CollectionPeerDoubles.h"
#include "tests/folders/import/BookkeepingWithoutViews.h"
#include "folders/import/UnattendedImportUi.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "tools/RegisteredSettingsHub.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// The folder to import: the given one, or the fixtures' media copied into a temporary folder kept for the run.
QString benchFolder() {
    if (const QByteArray given = qgetenv("HORAVANE_BENCH_DIR"); !given.isEmpty()) {
        return QString::fromLocal8Bit(given);
    }
    static QTemporaryDir copies;
    static bool filled = false;
    if (filled) {
        return copies.path();
    }
    QStringList sources;
    QDirIterator it(QStringLiteral(HORAVANE_REAL_FIXTURES_DIR), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QLatin1String("/gpx/")) && !path.endsWith(QLatin1String(".md"))) {
            sources.append(path);
        }
    }
    sources.sort();
    const qsizetype wanted = qEnvironmentVariableIsSet("HORAVANE_BENCH_FILES")
                                 ? qEnvironmentVariableIntValue("HORAVANE_BENCH_FILES")
                                 : 10000;
    for (qsizetype i = 0; !sources.isEmpty() && i < wanted; ++i) {
        const QString& source = sources.at(i % sources.size());
        const QString target = copies.filePath(
            QStringLiteral("%1_%2").arg(i / sources.size(), 4, 10, QLatin1Char('0')).arg(QFileInfo(source).fileName()));
        QFile::copy(source, target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    filled = true;
    return copies.path();
}

void BM_ImportFolder(benchmark::State& state) {
    const QString path = benchFolder();
    // Warm page cache: every file read once.
    for (const QString& name : QDir(path).entryList(QDir::Files)) {
        QFile file(QDir(path).filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.read(1 << 20).isEmpty()) {}
        }
    }
    RegisteredSettingsHub settings;
    UnattendedImportUi ui;
    import_testing::BookkeepingWithoutViews bookkeeping(settings.userDefaults(), ui);
    int64_t progressSteps = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kAdvanceProgressBar, [&progressSteps](const platform::Notification&) { ++progressSteps; });
    int64_t items = 0;
    int64_t bytesPerItem = 0;
    for (auto _ : state) {
        const int64_t before = bench_fixtures::residentBytes();
        folder_testing::FakeCollectionPeers peers;
        auto collection = std::make_unique<MyDroppedFolders>(settings, bookkeeping, peers.peers());
        const std::optional<DroppedItem> item = MyDroppedFolders::pathAndBookmarkFromAccessable(path);
        collection->processDroppedFolders({*item});
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        } while (collection->analyseThreadIsRunning() || bookkeeping.isImportInProgress() || bookkeeping.isImporting());
        items = 0;
        for (MySingleFolder* folder : collection->droppedFolders()) {
            for (MySinglePic* pic : folder->allImportRelevantFiles()) {
                items += pic->dates().spDateTimeOriginal() ? 1 : 0;
                if (MySinglePic* dependent = pic->bundleDependentImage()) {
                    items += dependent->dates().spDateTimeOriginal() ? 1 : 0;
                }
            }
        }
        state.PauseTiming();
        // The first cold import grows the heap; later ones reuse what it freed.
        bytesPerItem = std::max(bytesPerItem, items > 0 ? (bench_fixtures::residentBytes() - before) / items : 0);
        collection.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["items"] = benchmark::Counter(double(items));
    state.counters["items_per_s"] = benchmark::Counter(double(items), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["progress_steps"] = benchmark::Counter(double(progressSteps) / double(state.iterations()));
    state.counters["rss_bytes_per_item"] = benchmark::Counter(double(bytesPerItem));
}
BENCHMARK(BM_ImportFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithCoreApplication(argc, argv); }

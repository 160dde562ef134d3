// Saving and restoring a working state of 10,000 items (HORAVANE_BENCH_ITEMS): ten folders of stills dated a day
// apart, every fifth a RAW with its JPEG (so 12,000 item records), an own shift per folder and a zone map. The save
// writes the quit-time files (folders archived on a queue as wide as the processors, every member put on disk); the
// restore reads them back into folders (decoded in parallel) as the next start does. With thumbs:1 every item carries
// an 8 KB movie-position thumbnail, so that a thumbnails file of about 80 MB is written and read too.
//
// Counters: items per second, the bytes of the folders file per item, and the resident memory the restored folders
// hold, per item. Goal: each under 1 s for 10,000 items.
#include "bench/BenchFixtures.h"
#include "folders/FolderZoneMap.h"
#include "folders/MySingleFolder.h"
#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "tools/RegisteredSettingsHub.h"
#include "platform/MainThread.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "state/StateLocations.h"
#include "state/StateRestorer.h"
#include "state/StateSaver.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The registered settings with an undo manager of its own, as the application has.
class SettingsHub : public RegisteredSettingsHub {
public:
    platform::UndoManager* uManager() const override { return &m_undo; }

private:
    mutable platform::UndoManager m_undo;
};

int itemCount() {
    const int given = qEnvironmentVariableIntValue("HORAVANE_BENCH_ITEMS");
    return given > 0 ? given : 10000;
}

struct BenchState {
    QTemporaryDir dir;
    std::vector<std::unique_ptr<MySingleFolder>> folders;
    std::vector<MySingleFolder*> pointers;
};

std::unique_ptr<BenchState> buildState(AppHub& hub, int items, bool thumbs) {
    auto state = std::make_unique<BenchState>();
    constexpr int kFolders = 10;
    const platform::Date start = platform::Date::fromSecondsSince1970(1609459200.0);   // 2021-01-01
    for (int f = 0; f < kFolders; ++f) {
        const QString path = state->dir.filePath(QStringLiteral("folder %1").arg(f));
        QDir().mkpath(path);
        auto folder = std::make_unique<MySingleFolder>(hub, path, false);
        FolderZoneMap zones(QStringLiteral("Europe/Berlin"));
        for (int i = 0; i < items / kFolders; ++i) {
            const bool raw = i % 5 == 4;
            const QString name = QStringLiteral("IMG_%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(raw ? "CR2" : "JPG");
            const platform::Date date = start.addingTimeInterval(86400.0 * i + 60.0 * f);
            MySinglePic* pic =
                folder->addPic(std::make_unique<MySinglePic>(name, *folder, DateSource::ExifOriginal, date));
            if (raw) {
                auto dependent =
                    std::make_unique<MySinglePic>(QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')), *folder,
                                                  DateSource::ExifOriginal, date);
                MySinglePic* jpeg =
                    folder->addDependentPic(std::move(dependent), MySingleFolder::DependentKind::RawAndJpg);
                pic->setBundleDependentImage(jpeg);
                jpeg->setBundleMasterImage(pic);
                jpeg->setIsBundleDependentImage(true);
            }
            if (i % 7 == 0) {
                zones.addPic(*pic, QStringLiteral("Asia/Tokyo"));
            }
            if (thumbs) {
                MySinglePic::MovPositionThumbs positionThumbs;
                positionThumbs.insert(QStringLiteral("1.000"), QByteArray(8192, char('a' + i % 26)));
                pic->setMovPositionThumbs(positionThumbs);
                pic->setMovPositions({{QStringLiteral("1.000"), QVariantMap{{QStringLiteral("seconds"), 1.0}}}});
            }
        }
        folder->setZoneMaps({zones, std::nullopt});
        folder->sfUpdatePicsFromAndTill();
        folder->setSfDateModificationsFromTimeInterval(3600.0 * (f + 1), false);
        state->pointers.push_back(folder.get());
        state->folders.push_back(std::move(folder));
    }
    return state;
}

StateSaver::Request quitTimeRequest(const BenchState& state, const QString& support) {
    StateSaver::Request request;
    request.destination = support;
    request.folders = state.pointers;
    request.additionalData = {{QStringLiteral("stateVersion"), QVariant::fromValue<qint64>(903)}};
    return request;
}

void BM_SaveState(benchmark::State& bench) {
    SettingsHub hub;
    const int items = itemCount();
    const auto state = buildState(hub, items, bench.range(0) != 0);
    int64_t foldersBytes = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        QTemporaryDir support;
        bench.ResumeTiming();
        const auto saved = StateSaver::save(quitTimeRequest(*state, support.path()));
        if (!saved) {
            bench.SkipWithError(saved.error().toStdString().c_str());
            return;
        }
        bench.PauseTiming();
        foldersBytes = QFileInfo(StateLocations::quitTimeMembers(support.path()).folders).size();
        bench.ResumeTiming();
    }
    bench.counters["items/s"] = benchmark::Counter(double(items), benchmark::Counter::kIsIterationInvariantRate);
    bench.counters["fileBytesPerItem"] = double(foldersBytes) / items;
}
BENCHMARK(BM_SaveState)->Arg(0)->Arg(1)->ArgName("thumbs")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RestoreState(benchmark::State& bench) {
    SettingsHub hub;
    const int items = itemCount();
    QTemporaryDir support;
    // The folders stay on disk while they are restored: a restore reaches them.
    const auto state = buildState(hub, items, bench.range(0) != 0);
    const auto saved = StateSaver::save(quitTimeRequest(*state, support.path()));
    if (!saved) {
        bench.SkipWithError(saved.error().toStdString().c_str());
        return;
    }
    const StateLocations::Members members = StateLocations::quitTimeMembers(support.path());
    int64_t heldBytes = 0;
    for (auto _ : bench) {
        const int64_t before = bench_fixtures::residentBytes();
        auto restored = StateRestorer::restore(hub, members, {});
        if (!restored) {
            bench.SkipWithError(restored.error().toStdString().c_str());
            return;
        }
        bench.PauseTiming();
        heldBytes = bench_fixtures::residentBytes() - before;
        restored->folders.clear();
        bench.ResumeTiming();
    }
    bench.counters["items/s"] = benchmark::Counter(double(items), benchmark::Counter::kIsIterationInvariantRate);
    bench.counters["heldBytesPerItem"] = double(heldBytes) / items;
}
BENCHMARK(BM_RestoreState)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("thumbs")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// The memory a state's items hold in the application, measured once: folders built, before and after.
void BM_MemoryPerItem(benchmark::State& bench) {
    SettingsHub hub;
    const int items = itemCount();
    for (auto _ : bench) {
        const int64_t before = bench_fixtures::residentBytes();
        auto state = buildState(hub, items, false);
        bench.counters["residentBytesPerItem"] = double(bench_fixtures::residentBytes() - before) / items;
        bench.PauseTiming();
        state.reset();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_MemoryPerItem)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}   // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::markMainThread();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

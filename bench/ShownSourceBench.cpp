// The shown source of 100,000 items in 10 folders, side by side with plain references:
// - the rebuild (sort by date, natural name and folder order, numbering, filtered source) against std::stable_sort
//   with QString::localeAwareCompare for the names;
// - the random order (Fisher–Yates) against drawing a position and removing it from the list.
// Items are a day of bursts: a new second every few items, about one item in eight sharing its second with the one
// before, names numbered per folder. Run: ShownSourceBench --benchmark_min_time=1s

#include "timeline/source/RandomOrderSource.h"
#include "timeline/source/ShownSourceBuilder.h"

#include "folders/MySingleFolder.h"
#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "tools/RegisteredSettingsHub.h"
#include "platform/UserDefaults.h"

#include "bench/BenchFixtures.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {

constexpr int kFolders = 10;
constexpr int kItems = 100'000;

// The open folders, made once for the whole run.
struct Library {
    Library() {
        std::mt19937_64 random(42);
        std::uniform_int_distribution<int> folderOf(0, kFolders - 1);
        std::uniform_int_distribution<int> burst(0, 7);
        for (int f = 0; f < kFolders; ++f) {
            const QString path = QDir(dir.path()).filePath(QStringLiteral("Folder %1").arg(f));
            QDir().mkpath(path);
            folders.push_back(std::make_unique<MySingleFolder>(hub, path, false));
            folders.back()->setFolderSortGeneral(f);
        }
        std::vector<int> counters(kFolders, 0);
        double seconds = 1'700'000'000.0;
        for (int i = 0; i < kItems; ++i) {
            if (burst(random) != 0) {
                seconds += 1 + burst(random);
            }
            const int f = folderOf(random);
            MySingleFolder& folder = *folders[static_cast<size_t>(f)];
            const QString name = QStringLiteral("IMG_%1.JPG").arg(++counters[static_cast<size_t>(f)]);
            items.push_back(folder.addPic(std::make_unique<MySinglePic>(
                name, folder, DateSource::ExifOriginal, platform::Date::fromSecondsSince1970(seconds))));
        }
        // Items fall into the folders at random: the folders one after another are far from date order.
        for (auto& folder : folders) {
            raw.push_back(folder.get());
        }
    }

    RegisteredSettingsHub hub;
    QTemporaryDir dir;
    std::vector<std::unique_ptr<MySingleFolder>> folders;
    std::vector<MySingleFolder*> raw;
    std::vector<MySinglePic*> items;
};

Library& library() {
    static Library instance;
    return instance;
}

void BM_ShownSourceRebuild(benchmark::State& state) {
    Library& lib = library();
    ShownSourceBuilder::Inputs inputs;
    inputs.folders = lib.raw;
    for (auto _ : state) {
        ShownSource source = ShownSourceBuilder::build(inputs);
        benchmark::DoNotOptimize(source.filtered.data());
    }
    state.counters["items"] = kItems;
}
BENCHMARK(BM_ShownSourceRebuild)->Unit(benchmark::kMillisecond);

// The reference: every comparison asks the items and compares the names with the locale's collation.
void BM_BaselineStableSortLocaleAwareCompare(benchmark::State& state) {
    Library& lib = library();
    for (auto _ : state) {
        std::vector<MySinglePic*> all;
        for (MySingleFolder* folder : lib.raw) {
            const std::vector<MySinglePic*> own = folder->sfPicDetails_fullArray();
            all.insert(all.end(), own.begin(), own.end());
        }
        std::stable_sort(all.begin(), all.end(), [](const MySinglePic* a, const MySinglePic* b) {
            const platform::OptionalDate da = a->dates().spDateTimeModified_sort();
            const platform::OptionalDate db = b->dates().spDateTimeModified_sort();
            if (da != db) {
                return da < db;
            }
            const int names =
                QString::localeAwareCompare(a->spSortNameCachedErrorOrReal(), b->spSortNameCachedErrorOrReal());
            if (names != 0) {
                return names < 0;
            }
            return a->spCategory() < b->spCategory();
        });
        for (size_t i = 0; i < all.size(); ++i) {
            all[i]->setIndexInSource_full(static_cast<int64_t>(i));
            all[i]->setIndexInSource_filtered(static_cast<int64_t>(i));
        }
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["items"] = kItems;
}
BENCHMARK(BM_BaselineStableSortLocaleAwareCompare)->Unit(benchmark::kMillisecond);

void BM_RandomOrderShuffle(benchmark::State& state) {
    Library& lib = library();
    RandomOrderSource::Generator generator(7);
    for (auto _ : state) {
        std::vector<MySinglePic*> order = RandomOrderSource::reshuffled(lib.items, lib.items[500], generator);
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_RandomOrderShuffle)->Unit(benchmark::kMillisecond);

// The reference: n draws of a random remaining position, each taken out of the list.
void BM_BaselineDrawAndRemove(benchmark::State& state) {
    Library& lib = library();
    std::mt19937 generator(7);
    for (auto _ : state) {
        std::vector<MySinglePic*> remaining = lib.items;
        std::vector<MySinglePic*> order;
        order.reserve(remaining.size());
        while (!remaining.empty()) {
            const size_t r = generator() % remaining.size();
            order.push_back(remaining[r]);
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(r));
        }
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_BaselineDrawAndRemove)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithCoreApplication(argc, argv); }

// The map filter and the offline place search at scale.
// - A filter pass over 100,000 shown pins with the pin limit (1000) forcing it (goal: under 20 ms): the limit keeps
//   the nearest pins by measuring roughly first and exactly only near the cut; beside the reference that measures
//   every pin exactly and sorts them all by distance.
// - One keystroke of the offline search over GeoNames' 135,233 places (goal: under 2 ms): a binary search in the
//   folded-name order; beside the reference that folds every name at each key.
//
// Run: build/bench/MapFilterBench (needs the places package for the search; scripts/install-deps.sh fetches it).
#include "bench/BenchFixtures.h"

#include "map/MapGeometry.h"
#include "map/filter/MapFilter.h"
#include "map/places/PlaceTable.h"
#include "map/search/OfflineGeocoder.h"
#include "platform/TextFolding.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

constexpr size_t kFilterBenchPins = 100000;
const QStringList kFilterBenchKeys = {
    QStringLiteral("b"),  QStringLiteral("be"),  QStringLiteral("ber"),  QStringLiteral("berl"), QStringLiteral("k"),
    QStringLiteral("ko"), QStringLiteral("kol"), QStringLiteral("koln"), QStringLiteral("sa"),   QStringLiteral("san")};

const std::vector<mapfilter::PinFacts>& filterBenchPins() {
    static const std::vector<mapfilter::PinFacts> pins = [] {
        std::vector<mapfilter::PinFacts> out(kFilterBenchPins);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> lat(35.0, 60.0);
        std::uniform_real_distribution<double> lon(-10.0, 30.0);
        for (size_t i = 0; i < out.size(); ++i) {
            out[i].coordinate = {lat(random), lon(random)};
            out[i].time = 1.6e9 + static_cast<double>(i) * 30.0;
            out[i].multiSelected = i % 5000 == 0;
        }
        return out;
    }();
    return pins;
}

void BM_FilterPassWithPinLimit(benchmark::State& state) {
    const std::vector<mapfilter::PinFacts>& pins = filterBenchPins();
    mapfilter::PassInputs in;
    in.pins = pins;
    in.settings.enabled = false;
    in.settings.pinLimit = 1000;
    in.hasMain = true;
    in.anchor = kFilterBenchPins / 2;
    in.anchorCoordinate = pins[kFilterBenchPins / 2].coordinate;
    for (auto _ : state) {
        const mapfilter::PassResult r = mapfilter::filterPass(in);
        benchmark::DoNotOptimize(r.shown.data());
    }
}
BENCHMARK(BM_FilterPassWithPinLimit)->Unit(benchmark::kMillisecond);

// The reference: every pin measured exactly, all sorted.
void BM_FilterPassSortAllByDistance(benchmark::State& state) {
    const std::vector<mapfilter::PinFacts>& pins = filterBenchPins();
    const GeoCoordinate anchor = pins[kFilterBenchPins / 2].coordinate;
    for (auto _ : state) {
        std::vector<std::tuple<bool, double, size_t>> keyed;
        keyed.reserve(pins.size());
        for (size_t i = 0; i < pins.size(); ++i) {
            keyed.emplace_back(!pins[i].multiSelected, mapgeo::metersBetweenCoordinates(anchor, pins[i].coordinate), i);
        }
        std::sort(keyed.begin(), keyed.end());
        keyed.resize(1000);
        benchmark::DoNotOptimize(keyed.data());
    }
}
BENCHMARK(BM_FilterPassSortAllByDistance)->Unit(benchmark::kMillisecond);

// The application's places; none (the benchmark skipped) when the build has none.
std::shared_ptr<const places::PlaceTable> filterBenchPlaces(benchmark::State& state) {
    std::shared_ptr<const places::PlaceTable> table = geosearch::OfflineGeocoder::applicationPlaces();
    if (table->size() == 0) {
        state.SkipWithError("built without the places package");
        return nullptr;
    }
    return table;
}

void BM_OfflineSearchKeystroke(benchmark::State& state) {
    const std::shared_ptr<const places::PlaceTable> table = filterBenchPlaces(state);
    if (!table) {
        return;
    }
    qsizetype key = 0;
    for (auto _ : state) {
        const std::vector<size_t> found = table->search(kFilterBenchKeys[key++ % kFilterBenchKeys.size()], 20);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_OfflineSearchKeystroke)->Unit(benchmark::kMicrosecond);

// The reference: every name folded at each key.
void BM_OfflineSearchFoldEveryName(benchmark::State& state) {
    const std::shared_ptr<const places::PlaceTable> table = filterBenchPlaces(state);
    if (!table) {
        return;
    }
    qsizetype key = 0;
    for (auto _ : state) {
        const QString typed = platform::foldedForSearch(kFilterBenchKeys[key++ % kFilterBenchKeys.size()], true);
        std::vector<std::pair<uint32_t, size_t>> found;
        for (size_t i = 0; i < table->size(); ++i) {
            if (platform::foldedForSearch(table->name(i), true).startsWith(typed)) {
                found.emplace_back(table->population(i), i);
            }
        }
        std::partial_sort(found.begin(),
                          found.begin() + std::min<std::ptrdiff_t>(20, static_cast<std::ptrdiff_t>(found.size())),
                          found.end(), std::greater<>());
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_OfflineSearchFoldEveryName)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithCoreApplication(argc, argv); }

// Placing locations on the map: one drag step of the main pin with 1,000 selected located items following (goal:
// under 5 ms, the pins handed to a 1920 × 1080 map view), and the nearest point of a 100,000-point track for the snap
// (goal: under 2 ms) by the latitude-sorted index beside a linear scan of every point (the same answers).
//
// Run: build/bench/MapPlacingBench (QT_QPA_PLATFORM defaults to offscreen).
#include "bench/BenchFixtures.h"
#include "bench/BenchMapHub.h"

#include "map/placing/LocationPlacing.h"
#include "shell/map/widget/MapView.h"
#include "media/item/MySinglePic.h"
#include "platform/UserDefaults.h"
#include "shell/map/MyLocationController.h"

#include <QtWidgets/QApplication>

#include <limits>
#include <memory>
#include <random>

namespace {

constexpr int kPlacingBenchItems = 1000;
constexpr int kPlacingBenchTrackPoints = 100000;

void BM_DragStepWithThousandFollowers(benchmark::State& state) {
    MapView view;
    view.resize(1920, 1080);
    bench_fixtures::MapBenchHub hub(view);
    bench_fixtures::PathFolder folder(QStringLiteral("/bench/placing"), EditMode::SingleItem);
    std::vector<std::unique_ptr<MySinglePic>> items;
    for (int i = 0; i < kPlacingBenchItems; ++i) {
        auto pic = std::make_unique<MySinglePic>(QStringLiteral("p%1.jpg").arg(i), folder, DateSource::ExifOriginal,
                                                 platform::Date::fromSecondsSince1970(1.6e9 + i));
        pic->setSpSingleFolder(&folder);
        pic->location().setPosition(MySinglePic::Coordinate{40.0 + (i % 40) * 0.02, 5.0 + (i / 40) * 0.02});
        hub.all.push_back(pic.get());
        hub.multi.insert(pic.get());
        items.push_back(std::move(pic));
    }
    hub.selected = &folder;
    hub.main = items.front().get();
    view.setRegion(mapgeo::regionMakeWithDistance({40.4, 5.25}, 120000, 120000), false);
    MyLocationController controller(hub);
    controller.setSurface(&hub);
    controller.enableObservers();
    controller.showAnnotationsForSelectedFolder();
    controller.setMovingOn(true);
    double now = 1000.0;
    controller.setDragClock([&now] { return now; });
    const uint64_t pin = controller.pinFor(*hub.main)->id();
    controller.pinDragStarted(pin);
    double step = 0.0;
    for (auto _ : state) {
        now += 0.06;   // every step is due
        step += 1e-4;
        controller.pinDragMoved(pin, {40.0 + step, 5.0 + step});
    }
    state.counters["followers"] = kPlacingBenchItems - 1;
}

struct PlacingBenchTrack {
    PlacingBenchTrack() {
        // A wandering track of 100,000 points around Lake Cerknica, and pointers near it.
        std::mt19937 random(11);
        std::normal_distribution<double> stepDist(0.0, 0.0004);
        GeoCoordinate c{45.75, 14.35};
        for (int i = 0; i < kPlacingBenchTrackPoints; ++i) {
            c.latitude += stepDist(random);
            c.longitude += stepDist(random);
            points.push_back(c);
        }
        std::uniform_int_distribution<size_t> pick(0, points.size() - 1);
        std::normal_distribution<double> near(0.0, 0.002);
        for (int i = 0; i < 256; ++i) {
            const GeoCoordinate& p = points[pick(random)];
            queries.push_back({p.latitude + near(random), p.longitude + near(random)});
        }
    }
    std::vector<GeoCoordinate> points;
    std::vector<GeoCoordinate> queries;
};

const PlacingBenchTrack& placingBenchTrack() {
    static const PlacingBenchTrack track;
    return track;
}

void BM_SnapNearestIndexed(benchmark::State& state) {
    const PlacingBenchTrack& track = placingBenchTrack();
    const mapplacing::TrackPointIndex index(track.points);
    size_t q = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.nearest(track.queries[q++ % track.queries.size()]));
    }
}

// The reference: every point's distance at each step.
void BM_SnapNearestLinearScan(benchmark::State& state) {
    const PlacingBenchTrack& track = placingBenchTrack();
    size_t q = 0;
    for (auto _ : state) {
        const GeoCoordinate& c = track.queries[q++ % track.queries.size()];
        double best = std::numeric_limits<double>::infinity();
        size_t bestIndex = 0;
        for (size_t i = 0; i < track.points.size(); ++i) {
            const double d = mapplacing::haversineKm(c, track.points[i]);
            if (d < best) {
                best = d;
                bestIndex = i;
            }
        }
        benchmark::DoNotOptimize(bestIndex);
    }
}

BENCHMARK(BM_DragStepWithThousandFollowers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapNearestIndexed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapNearestLinearScan)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QApplication>(argc, argv); }

// The map's rectangle selection over 100,000 pins of the active folder on a 1920 × 1080 map: one step of a drag
// (goal: under 16 ms) through the map's selection controller, which looks only at the pins inside the rectangle's
// bounds, at those marked and at those of the selection the drag began with; beside the reference that tests every
// pin at each step. Both change the pins' marks and hand the changed pins to the map view.
//
// Run: build/bench/MapSelectionBench (QT_QPA_PLATFORM defaults to offscreen).
#include "bench/BenchFixtures.h"
#include "bench/BenchMapHub.h"

#include "map/selection/MapSelection.h"
#include "shell/map/widget/MapView.h"
#include "media/item/MySinglePic.h"
#include "shell/map/MapPin.h"
#include "shell/map/MapSelectionController.h"

#include <QtWidgets/QApplication>

#include <memory>
#include <random>

namespace {

constexpr int kSelBenchPins = 100000;

struct SelBenchWorld {
    SelBenchWorld() : hub(view), pins(hub), selection(hub, pins) {
        view.resize(1920, 1080);
        folder = std::make_unique<bench_fixtures::PathFolder>(QStringLiteral("/bench/selection"), EditMode::SingleItem);
        std::mt19937 random(47);
        std::uniform_real_distribution<double> lat(40.0, 50.0);
        std::uniform_real_distribution<double> lon(0.0, 20.0);
        for (int i = 0; i < kSelBenchPins; ++i) {
            auto pic =
                std::make_unique<MySinglePic>(QStringLiteral("p%1.jpg").arg(i), *folder, DateSource::ExifOriginal,
                                              platform::Date::fromSecondsSince1970(1.6e9 + i));
            pic->setSpSingleFolder(folder.get());
            pic->location().setPosition(MySinglePic::Coordinate{lat(random), lon(random)});
            hub.all.push_back(pic.get());
            items.push_back(std::move(pic));
        }
        hub.selected = folder.get();
        view.setRegion({{45.0, 10.0}, 10.0, 20.0}, false);
        pins.setSurface(&hub);
        pins.enableObservers();
        pins.showAnnotationsForSelectedFolder();
        selection.setView(&view);
    }

    MapView view;
    bench_fixtures::MapBenchHub hub;
    MyLocationController pins;
    MapSelectionController selection;
    std::unique_ptr<bench_fixtures::PathFolder> folder;
    std::vector<std::unique_ptr<MySinglePic>> items;
};

SelBenchWorld& selBenchWorld() {
    static SelBenchWorld world;
    return world;
}

// The rectangle of step i of a drag from (600, 300) growing and shrinking by 2 points a step (about 4,000 pins).
QRectF selBenchRect(int64_t i) {
    const double grow = static_cast<double>(i % 100 < 50 ? i % 100 : 100 - i % 100) * 2.0;
    return {600.0, 300.0, 150.0 + grow, 100.0 + grow};
}

void BM_RectangleDragStep(benchmark::State& state) {
    SelBenchWorld& world = selBenchWorld();
    world.selection.setRectSelectionEnabled(true);
    world.selection.rectDragStarted(Qt::NoModifier);
    int64_t i = 0;
    for (auto _ : state) {
        const QRectF rect = selBenchRect(i++);
        world.selection.rectDragMoved(rect, rect.bottomRight(), Qt::NoModifier);
    }
    world.selection.setRectSelectionEnabled(false);
    state.counters["pins"] = static_cast<double>(world.pins.activeFolderPinCount());
}

// The reference: every pin tested against the rectangle at every step, its marks changed, the changed pins handed on.
void BM_RectangleDragStepTestingEveryPin(benchmark::State& state) {
    SelBenchWorld& world = selBenchWorld();
    const std::vector<MapPin*> pins = world.pins.activeFolderPinList();
    int64_t i = 0;
    for (auto _ : state) {
        const QRectF rect = selBenchRect(i++);
        const mapselection::RectArea area(rect, [&world](QPointF p) { return world.view.coordinateAt(p); });
        std::vector<MapPin*> changed;
        PicSet picked;
        for (MapPin* pin : pins) {
            const bool inside = area.contains(pin->coordinate());
            const bool selected =
                mapselection::rectOutcome(false, inside, false) == mapselection::RectOutcome::Selected;
            if (selected) {
                picked.insert(pin->relatedPic());
            }
            if (selected != pin->isMultiSelected) {
                pin->isMultiSelected = selected;
                changed.push_back(pin);
            }
        }
        world.pins.pushPins(changed);
        benchmark::DoNotOptimize(picked.size());
    }
    for (MapPin* pin : pins) {
        pin->isMultiSelected = false;
    }
    world.pins.pushPins();
}

BENCHMARK(BM_RectangleDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectangleDragStepTestingEveryPin)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QApplication>(argc, argv); }

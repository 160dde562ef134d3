// The map's pins: 10,000 located items in five folders, the 2,000 of the active folder shown on a 1920 × 1080 map.
// A pin rebuild (goal: under 20 ms) and a selection change inside the folder (goal: under 2 ms), each handing the
// pins to the map view; beside a reference without the image cache that rebuilds every pin at each change. One
// frame of the map with its 2,000 pins is timed too (for information), and one with all 10,000 pins in view (goal:
// under 8 ms) beside the frame drawn as before: the map drawn anew without pins and every pin's image drawn after it.
//
// Run: build/bench/MapPinsBench (QT_QPA_PLATFORM defaults to offscreen).
#include "bench/BenchFixtures.h"
#include "bench/BenchMapHub.h"

#include "shell/map/widget/MapView.h"
#include "map/MapRenderer.h"
#include "map/land/LandShapes.h"
#include "media/AppHub.h"
#include "media/MediaFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "shell/map/MyLocationController.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <memory>

namespace {

constexpr int kPinsBenchFolders = 5;
constexpr int kPinsBenchPerFolder = 2000;

struct PinsBenchWorld {
    PinsBenchWorld() : hub(view) {
        hub.handsOnlyChangedPins = false;   // the figures were taken with every pin handed on at each change
        view.resize(1920, 1080);
        for (int f = 0; f < kPinsBenchFolders; ++f) {
            folders.push_back(std::make_unique<bench_fixtures::PathFolder>(QStringLiteral("/bench/folder%1").arg(f)));
            for (int i = 0; i < kPinsBenchPerFolder; ++i) {
                auto pic = std::make_unique<MySinglePic>(QStringLiteral("p%1_%2.jpg").arg(f).arg(i), *folders.back(),
                                                         DateSource::ExifOriginal,
                                                         platform::Date::fromSecondsSince1970(1.6e9 + i));
                pic->setSpSingleFolder(folders.back().get());
                pic->location().setPosition(MySinglePic::Coordinate{40.0 + f + (i % 50) * 0.02, 5.0 + (i / 50) * 0.02});
                hub.all.push_back(pic.get());
                items.push_back(std::move(pic));
            }
        }
        hub.selected = folders.front().get();
        hub.main = items.front().get();
        view.setRegion(mapgeo::regionMakeWithDistance({40.5, 5.4}, 120000, 120000), false);
    }

    MapView view;
    bench_fixtures::MapBenchHub hub;
    std::vector<std::unique_ptr<bench_fixtures::PathFolder>> folders;
    std::vector<std::unique_ptr<MySinglePic>> items;
};

PinsBenchWorld& pinsBenchWorld() {
    static PinsBenchWorld world;
    return world;
}

void BM_PinRebuild(benchmark::State& state) {
    PinsBenchWorld& world = pinsBenchWorld();
    MyLocationController controller(world.hub);
    controller.setSurface(&world.hub);
    controller.enableObservers();
    controller.showAnnotationsForSelectedFolder();
    for (auto _ : state) {
        controller.folderEditModeChanged();   // forgets the folder: every pin is made anew
        benchmark::DoNotOptimize(controller.managedPins().size());
    }
    state.counters["pins"] = static_cast<double>(controller.managedPins().size());
}

void BM_SelectionChange(benchmark::State& state) {
    PinsBenchWorld& world = pinsBenchWorld();
    MyLocationController controller(world.hub);
    controller.setSurface(&world.hub);
    controller.enableObservers();
    controller.showAnnotationsForSelectedFolder();
    size_t next = 1;
    for (auto _ : state) {
        world.hub.main = world.items[next].get();
        next = next % 1999 + 1;
        controller.picSelectionChanged();
    }
    world.hub.main = world.items.front().get();
}

// The reference: no shared images, and every pin made and drawn again at each selection change.
void BM_SelectionChangeRebuildingEverything(benchmark::State& state) {
    PinsBenchWorld& world = pinsBenchWorld();
    const mappins::PinColors colors = mappins::pinColorsFor(QColor(40, 120, 220), false, false);
    size_t next = 1;
    for (auto _ : state) {
        MySinglePic* main = world.items[next].get();
        next = next % 1999 + 1;
        std::vector<std::unique_ptr<MapPin>> pins;
        std::vector<MapPinDrawing> drawings;
        uint64_t id = 1;
        for (MySinglePic* pic : world.hub.visibleItemsOf(world.hub.selected)) {
            auto pin = std::make_unique<MapPin>(id++);
            pin->setRelatedPic(pic);
            pin->setCoordinate({pic->location().position()->latitude, pic->location().position()->longitude}, 0);
            pin->isMainSelection = pic == main;
            MapPinDrawing d;
            d.id = pin->id();
            d.coordinate = pin->coordinate();
            d.image = mappins::drawPinImage(
                mappins::pinStateFor(false, false, pin->isMainSelection, false, false, false, 0), colors, 1.0);
            d.centerOffset = mappins::kPinCenterOffset;
            d.zPriority = mappins::pinZPriority(pin->isMainSelection, false, false);
            drawings.push_back(std::move(d));
            pins.push_back(std::move(pin));
        }
        world.view.setPins(std::move(drawings));
    }
}

void BM_FrameWithPins(benchmark::State& state) {
    PinsBenchWorld& world = pinsBenchWorld();
    MyLocationController controller(world.hub);
    controller.setSurface(&world.hub);
    controller.enableObservers();
    controller.showAnnotationsForSelectedFolder();
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        world.view.render(&painter);
    }
    state.counters["pins"] = static_cast<double>(world.view.pins().size());
}

// Every item of the five folders as a pin drawing, as the controller hands them to the view: one shared pin image.
std::vector<MapPinDrawing> allPinDrawings(const PinsBenchWorld& world) {
    const mappins::PinColors colors = mappins::pinColorsFor(QColor(40, 120, 220), false, false);
    const QImage image =
        mappins::drawPinImage(mappins::pinStateFor(false, false, false, false, false, false, 0), colors, 1.0);
    std::vector<MapPinDrawing> drawings;
    uint64_t id = 1;
    for (const auto& pic : world.items) {
        MapPinDrawing d;
        d.id = id++;
        d.coordinate = {pic->location().position()->latitude, pic->location().position()->longitude};
        d.image = image;
        d.centerOffset = mappins::kPinCenterOffset;
        d.zPriority = mappins::pinZPriority(false, false, false);
        drawings.push_back(std::move(d));
    }
    return drawings;
}

// The map framed on all five folders for the frames of all their pins; framed back on the first when done.
class AllPinsFraming {
public:
    explicit AllPinsFraming(PinsBenchWorld& world) : m_world(world) {
        world.view.setRegion(mapgeo::regionMakeWithDistance({42.5, 5.4}, 620000, 620000), false);
    }
    ~AllPinsFraming() {
        m_world.view.setPins({});
        m_world.view.setRegion(mapgeo::regionMakeWithDistance({40.5, 5.4}, 120000, 120000), false);
    }

private:
    PinsBenchWorld& m_world;
};

// One frame of the map with all 10,000 pins in view (goal: under 8 ms).
void BM_FrameWithTenThousandPins(benchmark::State& state) {
    PinsBenchWorld& world = pinsBenchWorld();
    const AllPinsFraming framing(world);
    world.view.setPins(allPinDrawings(world));
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        world.view.render(&painter);
    }
    state.counters["pins"] = static_cast<double>(world.view.pins().size());
}

// The reference, as such a frame was drawn before: the map drawn anew without pins, then every pin drawn at its place
// in z order, one image after the other.
void BM_FrameWithTenThousandPinsEachDrawn(benchmark::State& state) {
    PinsBenchWorld& world = pinsBenchWorld();
    const AllPinsFraming framing(world);
    world.view.setPins({});
    std::vector<MapPinDrawing> drawings = allPinDrawings(world);
    std::stable_sort(drawings.begin(), drawings.end(),
                     [](const MapPinDrawing& a, const MapPinDrawing& b) { return a.zPriority < b.zPriority; });
    MapRenderer::Inputs ground;
    ground.land = &LandShapes::builtIn();
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        MapRenderer::render(painter, world.view.projection(), ground);
        for (const MapPinDrawing& d : drawings) {
            painter.drawImage(d.frameIn(world.view.projection()).topLeft(), d.image);
        }
    }
    state.counters["pins"] = static_cast<double>(drawings.size());
}

BENCHMARK(BM_PinRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionChangeRebuildingEverything)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithPins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithTenThousandPins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithTenThousandPinsEachDrawn)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QApplication>(argc, argv); }

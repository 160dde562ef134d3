// The map's rectangle selection over 100,000 pins of the active folder on a 1920 × 1080 map: one step of a drag
// (goal: under 16 ms) through the map's selection controller, which looks only at the pins inside the rectangle's
// bounds, at those marked and at those of the selection the drag began with; beside the reference that tests every
// pin at each step. Both change the pins' marks and hand the changed pins to the map view.
//
// Run: build/bench/MapSelectionBench (QT_QPA_PLATFORM defaults to offscreen).
#include "bench/BenchFixtures.h"

#include "map/selection/MapSelection.h"
#include "map/widget/MapView.h"
#include "media/MediaFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/UserDefaults.h"
#include "shell/map/MapPin.h"
#include "shell/map/MapSelectionController.h"
#include "shell/map/MyLocationController.h"

#include <QtWidgets/QApplication>

#include <memory>
#include <random>

namespace {

constexpr int kSelBenchPins = 100000;

// A folder whose items are changed one by one, as the map's selections need.
class SelBenchFolder final : public MediaFolder {
public:
    QString sfFolderPath() const override { return QStringLiteral("/bench/selection"); }
    QString sfFolder() const override { return QStringLiteral("selection"); }
    int32_t sfEditMode() const override { return 2; }
    bool isCompound() const override { return false; }
    std::vector<MediaFolder*> folders() override { return {this}; }
    int32_t modifyImportBecauseOfCommand() const override { return 0; }
    int64_t folderSortGeneral() const override { return 0; }
    bool isQuicktimeMVHDTimezoneCorrectionEnabled() const override { return false; }
    platform::TimeZone sourceTimeZoneForPic(const MySinglePic&) const override { return platform::TimeZone::gmt(); }
    int64_t imageCounter() const override { return m_counter; }
    void setImageCounter(int64_t counter) override { m_counter = counter; }

private:
    int64_t m_counter = 0;
};

class SelBenchHub : public LocationControllerHub, public MapPinSurface, public MapSelectionHub {
public:
    explicit SelBenchHub(MapView& view) : m_view(view) {}
    MySinglePic* mainSelection() const override { return nullptr; }
    PicSet multiSelection() const override { return {}; }
    MediaFolder* selectedFolder() const override { return selected; }
    std::vector<MySinglePic*> visibleItemsOf(const MediaFolder*) const override { return all; }
    std::vector<MySinglePic*> filteredSource() const override { return all; }
    platform::UserDefaults& defaults() const override { return m_defaults; }
    platform::UndoManager* undoManager() const override { return nullptr; }
    QColor folderColorFor(const MySinglePic&, bool) const override { return QColor(40, 120, 220); }
    QColor dragFocusColor() const override { return QColor(0, 122, 255); }
    bool isDark() const override { return false; }
    bool isMapActive() const override { return true; }
    void showStatusText(const QString&) override {}
    void refreshAfterLocationChange() override {}
    void pinsBuilt(bool) override {}
    void pinStatesUpdated(bool) override {}
    void selectItem(MySinglePic&) override {}
    void showPins(std::vector<MapPinDrawing> pins) override { m_view.setPins(std::move(pins)); }
    bool updatePins(std::vector<MapPinDrawing> pins) override {
        m_view.updatePins(std::move(pins));
        return true;
    }
    double backingScale() const override { return 1.0; }
    void setPinDraggingEnabled(bool) override {}
    void toggleSelectionStateFor(MySinglePic&, int) override {}
    void removeCurrentFromMultiSelectionAndSelect(MySinglePic*) override {}
    std::vector<MySinglePic*> sortedAllSelectedThumbs() const override { return {}; }
    void setSelectionFromSet(const PicSet&, MySinglePic*) override {}
    void deselectAll() override {}
    void selectOnly(MySinglePic&) override {}
    void selectFolderWithCurrentImage() override {}
    PicSet unselectedMediaWithoutLocationBetween(const PicSet&) const override { return {}; }
    void setAutoCamBlocked(bool) override {}
    bool isAppBlocked() const override { return false; }
    bool usesMetricSystem() const override { return true; }

    MediaFolder* selected = nullptr;
    std::vector<MySinglePic*> all;

private:
    MapView& m_view;
    mutable platform::UserDefaults m_defaults;
};

struct SelBenchWorld {
    SelBenchWorld() : hub(view), pins(hub), selection(hub, pins) {
        view.resize(1920, 1080);
        folder = std::make_unique<SelBenchFolder>();
        std::mt19937 random(47);
        std::uniform_real_distribution<double> lat(40.0, 50.0);
        std::uniform_real_distribution<double> lon(0.0, 20.0);
        for (int i = 0; i < kSelBenchPins; ++i) {
            auto pic = std::make_unique<MySinglePic>(QStringLiteral("p%1.jpg").arg(i), folder.get(), DateSource::ExifOriginal,
                                                     platform::Date::fromSecondsSince1970(1.6e9 + i));
            pic->setSpSingleFolder(folder.get());
            pic->setPosition(MySinglePic::Coordinate{lat(random), lon(random)});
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
    SelBenchHub hub;
    MyLocationController pins;
    MapSelectionController selection;
    std::unique_ptr<SelBenchFolder> folder;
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
            const bool selected = mapselection::rectOutcome(false, inside, false) == mapselection::RectOutcome::Selected;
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

} // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QApplication>(argc, argv); }

// The rubber band over a strip of 100,000 items in one folder changed item by item, side by side with a reference that
// tests every item's frame against the rectangle and sorts the whole selection again on each update:
// - a plain rectangle over a screen's width of thumbs, moved by one slot per update;
// - a Shift rectangle over the same, added to 50,000 items selected at the press.
// The target is an update under 16 ms (one frame). Run: StripRectangleBench --benchmark_min_time=1s

#include "bench/TimelineBenchLibrary.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"
#include "timeline/source/ShownSourceBuilder.h"
#include "timeline/view/StripDragSelection.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "tools/RegisteredSettingsHub.h"

#include "bench/BenchFixtures.h"

#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kItems = 100'000;
constexpr double kScreenWidth = 1920.0;
constexpr double kStripHeight = 220.0;

struct Library : bench_timelines::ShownFolder {
    Library() : ShownFolder(kItems) {
        geometry = StripGeometry::forStoredHeight(150.0, kStripHeight, false);
        geometry.updateWidth(kScreenWidth, kItems, false);
        top = geometry.rows(kStripHeight, true, true).activeMoveTop;
    }
    // A rectangle over the raised row from slot `first`, a screen wide.
    [[nodiscard]] QRectF band(int64_t first) const {
        return {geometry.imageXAtIndex(first) - 2.0, top + geometry.thumbSize / 2.0 - 10.0, kScreenWidth, 20.0};
    }

    StripGeometry geometry;
    float top = 0.0f;
};

Library& library() {
    static Library instance;
    return instance;
}

void rectangleUpdates(benchmark::State& state, InputModifiers modifiers, int64_t selectedAtPress) {
    Library& lib = library();
    MyTimeline& timeline = lib.controller->theTimelineView_1();
    const std::vector<MySinglePic*>& items = timeline.source_filtered();
    timeline.deselectAll();
    if (selectedAtPress > 0) {
        timeline.selectThumb(items[0]);
        timeline.multiSelectAllFrom(nullptr, items[0], items[static_cast<size_t>(selectedAtPress - 1)], false);
    }
    StripDragSelection selection(timeline);
    selection.pressed(modifiers, false, false, -1, timeline.picSelectionCurrentIndex());
    selection.beginRectangle({});
    int64_t first = kItems / 2;
    for (auto _ : state) {
        selection.applyRectangle(lib.band(first), lib.geometry, lib.top);
        first = first + 1 < kItems - 100 ? first + 1 : kItems / 2;
    }
    selection.end({}, {});
    state.counters["selected"] = static_cast<double>(timeline.multiSelectionNEW().size());
}

void BM_RectangleUpdate(benchmark::State& state) { rectangleUpdates(state, {}, 0); }
BENCHMARK(BM_RectangleUpdate)->Unit(benchmark::kMillisecond);

void BM_ShiftRectangleUpdateOver50000Selected(benchmark::State& state) {
    rectangleUpdates(state, InputModifiers{.shift = true}, 50'000);
}
BENCHMARK(BM_ShiftRectangleUpdateOver50000Selected)->Unit(benchmark::kMillisecond);

// The reference: every item's frame is tested against the rectangle, the selection is rebuilt from the press's set
// and sorted again.
void referenceUpdates(benchmark::State& state, int64_t selectedAtPress) {
    Library& lib = library();
    const std::vector<MySinglePic*>& items = lib.controller->theTimelineView_1().source_filtered();
    std::vector<MySinglePic*> start(items.begin(), items.begin() + selectedAtPress);
    int64_t first = kItems / 2;
    for (auto _ : state) {
        const QRectF r = lib.band(first);
        std::vector<MySinglePic*> selected = start;
        for (int64_t i = 0; i < kItems; ++i) {
            const QRectF frame = lib.geometry.imageRectAtIndex(i, lib.top);
            if (frame.intersects(r) && lib.folder->holdsPic(items[static_cast<size_t>(i)])) {
                selected.push_back(items[static_cast<size_t>(i)]);
            }
        }
        std::sort(selected.begin(), selected.end(), [](const MySinglePic* a, const MySinglePic* b) {
            return a->indexInSource_full() < b->indexInSource_full();
        });
        selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
        benchmark::DoNotOptimize(selected.data());
        first = first + 1 < kItems - 100 ? first + 1 : kItems / 2;
    }
}

void BM_BaselineTestEveryFrameAndResort(benchmark::State& state) { referenceUpdates(state, 0); }
BENCHMARK(BM_BaselineTestEveryFrameAndResort)->Unit(benchmark::kMillisecond);

void BM_BaselineTestEveryFrameAndResortOver50000Selected(benchmark::State& state) { referenceUpdates(state, 50'000); }
BENCHMARK(BM_BaselineTestEveryFrameAndResortOver50000Selected)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithCoreApplication(argc, argv); }

// Dragging over a strip of 100,000 items in one folder changed item by item, side by side with a reference that
// tests every item's drop slot against the pointer and re-sorts the whole list by the previewed dates:
// - the drop position for a pointer moved by one slot per update (target: under 1 ms);
// - the previewed order of 1,000 dragged items dropped one second after an item (target: under 16 ms).
// Run: StripDropBench --benchmark_min_time=1

#include "bench/TimelineBenchLibrary.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"
#include "timeline/source/ShownSourceBuilder.h"
#include "timeline/view/DragPreview.h"
#include "timeline/view/DropPosition.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "tools/RegisteredSettingsHub.h"

#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kItems = 100'000;
constexpr int kDragged = 1'000;
constexpr double kScreenWidth = 1920.0;
constexpr double kStripHeight = 220.0;

struct Library : bench_timelines::ShownFolder {
    Library() : ShownFolder(kItems) {
        const std::vector<MySinglePic*>& source = controller->source_filtered();
        dragged.assign(source.begin() + 10'000, source.begin() + 10'000 + kDragged);
        draggedSet = PicSet(dragged.begin(), dragged.end());
        input.geometry = StripGeometry::forStoredHeight(150.0, kStripHeight, false);
        input.geometry.updateWidth(kScreenWidth, kItems, false);
        input.rows = input.geometry.rows(kStripHeight, true, true);
        input.source = &source;
        input.drawerSelection = 1;
        input.selectedFolder = folder.get();
        input.selectedFolderMode = EditMode::SingleItem;
        input.dragged = &draggedSet;
        input.multiSelectionOfTwoOrMore = true;
    }
    // The pointer over the right half of item i's thumb.
    [[nodiscard]] QPointF pointer(int64_t i) const {
        const QRectF frame = timeline_drop::StripDropTarget::frameForPic(input, i, false);
        return {frame.x() + frame.width() * 0.75, frame.center().y()};
    }

    std::vector<MySinglePic*> dragged;
    PicSet draggedSet;
    timeline_drop::StripDropTarget::Input input;
};

Library& library() {
    static Library instance;
    return instance;
}

void DropPosition(benchmark::State& state) {
    Library& lib = library();
    timeline_drop::StripDropTarget::Input in = lib.input;
    int delay = 0;
    int64_t i = 50'000;
    for (auto _ : state) {
        in.point = lib.pointer(i);
        in.visible = QRectF(in.point.x() - kScreenWidth / 2.0, 0.0, kScreenWidth, kStripHeight);
        benchmark::DoNotOptimize(timeline_drop::StripDropTarget::compute(in, delay));
        i = i < 60'000 ? i + 1 : 50'000;
    }
}
BENCHMARK(DropPosition)->Unit(benchmark::kMicrosecond);

// The reference: every item's drop slot is tested against the pointer.
void DropPositionReference(benchmark::State& state) {
    Library& lib = library();
    timeline_drop::StripDropTarget::Input in = lib.input;
    int64_t i = 50'000;
    for (auto _ : state) {
        in.point = lib.pointer(i);
        int64_t found = -1;
        for (int64_t j = 0; j < kItems; ++j) {
            if (timeline_drop::StripDropTarget::frameForPicDD(in, j, false).contains(in.point)) {
                found = j;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
        i = i < 60'000 ? i + 1 : 50'000;
    }
}
BENCHMARK(DropPositionReference)->Unit(benchmark::kMicrosecond);

void PreviewOfDraggedItems(benchmark::State& state) {
    Library& lib = library();
    drag_preview::DropInput in;
    in.source = &lib.controller->source_filtered();
    in.main = lib.dragged.front();
    in.multiSelection = lib.dragged;
    in.selectedFolderMode = EditMode::SingleItem;
    in.visiblePreviewsCount = 9;
    int64_t target = 50'000;
    for (auto _ : state) {
        in.drop = {target, timeline_drop::kSecondAfter};
        benchmark::DoNotOptimize(drag_preview::forDrop(in));
        target = target < 50'100 ? target + 1 : 50'000;
    }
}
BENCHMARK(PreviewOfDraggedItems)->Unit(benchmark::kMillisecond);

// The reference: the whole list re-sorted by the previewed dates.
void PreviewReference(benchmark::State& state) {
    Library& lib = library();
    const std::vector<MySinglePic*>& source = lib.controller->source_filtered();
    int64_t target = 50'000;
    for (auto _ : state) {
        const double d = source[static_cast<size_t>(target)]->dates().spDateTimeModified_sort()->secondsSince1970() +
                         1.0 - lib.dragged.front()->dates().spDateTimeModified_sort()->secondsSince1970();
        drag_preview::addTempDate(lib.dragged, d);
        std::vector<MySinglePic*> all = source;
        drag_preview::sortByTempDate(all);
        benchmark::DoNotOptimize(all);
        target = target < 50'100 ? target + 1 : 50'000;
    }
}
BENCHMARK(PreviewReference)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();

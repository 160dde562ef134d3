// The timeline strip with 100,000 items, side by side with a strip that frames and paints every item:
// - layout: the width, the visible and layer ranges, the layer pass and the label plan for one scroll position,
//   against computing the cell of every item;
// - painting: a full-screen frame of two timelines (1920 points wide) into an image, against painting the whole
//   strip.
// Items carry a small thumbnail, every fifth a new day. Run: TimelineStripBench --benchmark_min_time=1s

#include "bench/BenchFixtures.h"
#include "timeline/drawing/StripPainter.h"
#include "timeline/drawing/TimelineColors.h"
#include "timeline/view/StripCalendar.h"
#include "timeline/view/TimelineDateFormatters.h"
#include "timeline/view/TimelineLabelPlanner.h"
#include "timeline/view/TimelineThumbLayers.h"

#include "bench/TimelineBenchLibrary.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "tools/RegisteredSettingsHub.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kItems = 100'000;
constexpr double kScreenWidth = 1920.0;
constexpr double kStripHeight = 220.0;

struct Library {
    Library() {
        folder = std::make_unique<MySingleFolder>(hub, dir.path(), false);
        folder->setFolderSortGeneral(1);
        items = bench_timelines::fillFolder(*folder, kItems, true, 2000);
        geometry = StripGeometry::forStoredHeight(150.0, kStripHeight, true);
        geometry.updateWidth(kScreenWidth, kItems, false);
    }
    StripScene scene(double x) const {
        StripScene s;
        s.source = &items;
        s.geometry = geometry;
        s.rows = geometry.rows(kStripHeight, true, true);
        s.height = kStripHeight;
        s.visible = QRectF(x, 0, kScreenWidth, kStripHeight);
        s.drawerSelection = items.front()->spCategory();
        s.picSelection = items[10];
        s.calendar = &calendar;
        s.colors = &colors;
        s.displayGaps = true;
        return s;
    }

    RegisteredSettingsHub hub;
    QTemporaryDir dir;
    std::unique_ptr<MySingleFolder> folder;
    std::vector<MySinglePic*> items;
    StripGeometry geometry;
    StripCalendar calendar{platform::TimeZone::system(), "en_US"};
    TimelineDateFormatters formatters{"en_US"};
    TimelineColors colors{{QColor(Qt::red), QColor(Qt::blue)}, false};
};

Library& library() {
    static Library lib;
    return lib;
}

void layoutAt(Library& lib, TimelineThumbLayers& layers, double x) {
    StripGeometry g = lib.geometry;
    g.updateWidth(kScreenWidth, kItems, false);
    const StripScene scene = lib.scene(x);
    const StripGeometry::Range visible = g.visibleThumbsRange(x, kScreenWidth, kItems, 2);
    layers.updateThumbs(
        lib.items, TimelineThumbLayers::layerRange(visible, kItems),
        [&scene](MySinglePic& pic, int64_t i) {
            const StripPainter::CellPlacement place = StripPainter::placeCell(scene, pic, i);
            return TimelineThumbLayers::Look{place.layerRect, 1.0, 0};
        },
        1.0);
    TimelineLabelPlanner::Inputs in;
    const int64_t base = std::max<int64_t>(0, visible.location - 64);
    for (int64_t i = base; i < visible.end(); ++i) {
        in.items.push_back({lib.items[static_cast<size_t>(i)]->dates().spDateTimeModified_sort(), i, false});
    }
    in.first = visible.location - base;
    in.end = visible.end() - base;
    in.mode = 1;
    in.now = platform::Date::now();
    in.thumbSize = g.thumbSize;
    in.spacing = g.theThumbMargin;
    in.borderMargin = g.borderMarginHorizontal + static_cast<double>(base) * g.pitch();
    in.visibleX = x;
    in.stripWidth = g.updateWidth(kScreenWidth, kItems, false);
    const QFontMetricsF metrics(StripPainter::labelFont(g.thumbSize));
    in.textWidth = [&metrics](const QString& text, bool) { return metrics.horizontalAdvance(text); };
    benchmark::DoNotOptimize(TimelineLabelPlanner(lib.formatters, lib.calendar).plan(in).size());
}

void BM_StripLayout(benchmark::State& state) {
    Library& lib = library();
    TimelineThumbLayers layers(0, nullptr);
    const double x = 40'000.0;
    layoutAt(lib, layers, x);
    layers.queue().waitUntilAllOperationsAreFinished();
    for (auto _ : state) {
        layoutAt(lib, layers, x);
    }
}
BENCHMARK(BM_StripLayout)->Unit(benchmark::kMillisecond);

// The reference: the cell of every item, as a strip that frames everything would compute on each pass.
void BM_BaselineFrameEveryItem(benchmark::State& state) {
    Library& lib = library();
    const StripScene scene = lib.scene(40'000.0);
    for (auto _ : state) {
        double sum = 0.0;
        for (int64_t i = 0; i < kItems; ++i) {
            sum += StripPainter::placeCell(scene, *lib.items[static_cast<size_t>(i)], i).frame.x();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BaselineFrameEveryItem)->Unit(benchmark::kMillisecond);

void paintTwoTimelines(Library& lib, StripPainter& painter, QImage& screen, bool everything) {
    QPainter p(&screen);
    for (int strip = 0; strip < 2; ++strip) {
        const double x = 40'000.0 + strip * 500.0;
        StripScene scene = lib.scene(x);
        p.save();
        p.translate(-x, strip * kStripHeight);
        const QRectF dirty = everything
                                 ? QRectF(0, 0, lib.geometry.updateWidth(kScreenWidth, kItems, false), kStripHeight)
                                 : scene.visible;
        StripPainter::paintBackground(p, scene.visible, scene);
        painter.paint(p, dirty, scene);
        p.restore();
    }
}

void BM_FullScreenFrameTwoTimelines(benchmark::State& state) {
    Library& lib = library();
    StripPainter painter;
    QImage screen(static_cast<int>(kScreenWidth), static_cast<int>(2 * kStripHeight),
                  QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    paintTwoTimelines(lib, painter, screen, false);   // the cell backgrounds are cached from here on
    for (auto _ : state) {
        paintTwoTimelines(lib, painter, screen, false);
    }
}
BENCHMARK(BM_FullScreenFrameTwoTimelines)->Unit(benchmark::kMillisecond);

// The reference: every item of both strips painted on every frame (what lands outside the screen is clipped).
void BM_BaselinePaintEveryItem(benchmark::State& state) {
    Library& lib = library();
    StripPainter painter;
    QImage screen(static_cast<int>(kScreenWidth), static_cast<int>(2 * kStripHeight),
                  QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    for (auto _ : state) {
        paintTwoTimelines(lib, painter, screen, true);
    }
}
BENCHMARK(BM_BaselinePaintEveryItem)->Unit(benchmark::kMillisecond)->Iterations(2);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QGuiApplication>(argc, argv); }

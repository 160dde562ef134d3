// The grid view with 100,000 items, side by side with QListView's icon mode at its defaults over the same model:
// - reset and layout: a new list in the model until every row is laid out;
// - scrolling: one row down and a full-screen viewport (1920 × 1080 points) painted into an image;
// - a rectangle drawn over the grid: one pointer move that covers about 300 items.
// The grid also runs in list mode with left-to-right flow and wrapping, the alternative QListView offers.
// The first 2,000 items carry a small thumbnail, every fifth item starts a new day. Run: GridViewBench --benchmark_min_time=1s

#include "bench/BenchFixtures.h"
#include "grid/GridListModel.h"
#include "shell/grid/VQSView.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"

#include "bench/TimelineBenchLibrary.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "tools/RegisteredSettingsHub.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kItems = 100'000;
const QSize kViewport(1920, 1080);
// Rows scrolled over before starting again at the top: their items (the first 2,000) have thumbnails.
constexpr int kScrolledRows = 100;

struct Library {
    Library() {
        folder = std::make_unique<MySingleFolder>(hub, dir.path(), false);
        folder->setFolderSortGeneral(1);
        items = bench_timelines::fillFolder(*folder, kItems, true, 2000);
        timelinesHub.selected = folder.get();
        MyTimelinesController::Peers peers;
        peers.defaults = &hub.userDefaults();
        controller = std::make_unique<MyTimelinesController>(timelinesHub, peers);
        controller->theTimelineView_1().setSource_filtered(items);
    }

    RegisteredSettingsHub hub;
    QTemporaryDir dir;
    std::unique_ptr<MySingleFolder> folder;
    std::vector<MySinglePic*> items;
    bench_timelines::SelectedFolderHub timelinesHub;
    std::unique_ptr<MyTimelinesController> controller;
};

Library& library() {
    static Library lib;
    return lib;
}

// The grid as the application sets it up (icon mode), or in list mode with left-to-right flow and wrapping.
std::unique_ptr<VQSView> makeGrid(bool listMode) {
    Library& lib = library();
    VQSView::Context context;
    context.defaults = &lib.hub.userDefaults();
    context.selectedFolder = [&lib] { return static_cast<MediaFolder*>(lib.folder.get()); };
    auto grid = std::make_unique<VQSView>(lib.controller->theTimelineView_1(), 3, std::move(context));
    if (listMode) {
        grid->setViewMode(QListView::ListMode);
        grid->setFlow(QListView::LeftToRight);
        grid->setWrapping(true);
        grid->setUniformItemSizes(true);
        grid->setLayoutMode(QListView::Batched);
    }
    grid->resize(kViewport);
    grid->setPresenting(true);
    grid->show();
    return grid;
}

// QListView's icon mode at its defaults over the same model and the same cells.
std::unique_ptr<QListView> makeBaseline(GridListModel& model) {
    auto view = std::make_unique<QListView>();
    view->setViewMode(QListView::IconMode);
    view->setModel(&model);
    view->resize(kViewport);
    view->show();
    return view;
}

// Lays out until the last row has its place (batched layouts take several passes of the event loop).
void layOutFully(QListView& view, GridListModel& model) {
    view.doItemsLayout();
    const QModelIndex last = model.index(model.rowCount() - 1);
    for (int pass = 0; pass < 10'000 && view.visualRect(last).isEmpty(); ++pass) {
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

void resetAndLayout(benchmark::State& state, QListView& view, GridListModel& model) {
    Library& lib = library();
    const std::vector<MySinglePic*> half(lib.items.begin(), lib.items.begin() + kItems / 2);
    bool full = true;
    for (auto _ : state) {
        model.setSource(full ? half : lib.items);   // a different list each time: a real reset
        full = !full;
        layOutFully(view, model);
    }
}

// Scrolls one row at a time over the first rows (whose items have thumbnails) and paints the viewport each time.
void scrollRowAndPaint(benchmark::State& state, QListView& view, double rowHeight) {
    QImage frame(kViewport, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(0);
    const int row = static_cast<int>(rowHeight);
    for (auto _ : state) {
        bar->setValue(bar->value() + row > kScrolledRows * row ? 0 : bar->value() + row);
        frame.fill(Qt::white);
        QPainter painter(&frame);
        view.viewport()->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_GridResetAndLayout(benchmark::State& state) {
    auto grid = makeGrid(state.range(0) == 1);
    resetAndLayout(state, *grid, grid->gridModel());
}
BENCHMARK(BM_GridResetAndLayout)->Arg(0)->Arg(1)->ArgName("listMode")->Unit(benchmark::kMillisecond);

void BM_IconModeDefaultsResetAndLayout(benchmark::State& state) {
    GridListModel model;
    auto view = makeBaseline(model);
    resetAndLayout(state, *view, model);
}
BENCHMARK(BM_IconModeDefaultsResetAndLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GridScrollRowAndPaint(benchmark::State& state) {
    auto grid = makeGrid(state.range(0) == 1);
    layOutFully(*grid, grid->gridModel());
    scrollRowAndPaint(state, *grid, grid->geometry().cellHeight);
}
BENCHMARK(BM_GridScrollRowAndPaint)->Arg(0)->Arg(1)->ArgName("listMode")->Unit(benchmark::kMillisecond);

void BM_IconModeDefaultsScrollRowAndPaint(benchmark::State& state) {
    GridListModel model;
    model.setSource(library().items);
    auto view = makeBaseline(model);
    layOutFully(*view, model);
    scrollRowAndPaint(state, *view, view->visualRect(model.index(0)).height());
}
BENCHMARK(BM_IconModeDefaultsScrollRowAndPaint)->Unit(benchmark::kMillisecond);

// One move of the pointer while a rectangle is drawn from the top left corner over about 300 items.
void BM_GridRubberBandUpdate(benchmark::State& state) {
    auto grid = makeGrid(false);
    layOutFully(*grid, grid->gridModel());
    QWidget* viewport = grid->viewport();
    const QPointF start(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, start, viewport->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    const double rows = 300.0 / static_cast<double>(grid->columns());
    bool wide = true;
    for (auto _ : state) {
        const QPointF to(kViewport.width() - (wide ? 10 : 60), grid->geometry().cellHeight * rows);
        wide = !wide;
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, start, viewport->mapToGlobal(start), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}
BENCHMARK(BM_GridRubberBandUpdate)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QApplication>(argc, argv); }

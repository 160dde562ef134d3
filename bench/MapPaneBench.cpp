// The map pane: the overlapping pins' menu of 500 stacked pins, from the hit list to the built menu with each pin's
// head as icon (goal: under 50 ms), and one selection step of the preview strip (the location tile takes the next
// item, its preview from the bar's cache, and is drawn at 250 points; goal: under 8 ms) beside the reference that
// rebuilds every tile of a previews bar of 20 tiles for the step.
//
// Run: build/bench/MapPaneBench (QT_QPA_PLATFORM defaults to offscreen).
#include "bench/BenchFixtures.h"
#include "bench/BenchImageItems.h"

#include "map/pane/MapMenus.h"
#include "bench/BenchPreviewsHost.h"
#include "previews/PreviewsBarController.h"
#include "shell/map/MapMenuPresenter.h"
#include "shell/previews/PreviewsBarView.h"

#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using bench_fixtures::PathFolder;

constexpr int kPaneBenchPins = 500;
constexpr int kPaneBenchTiles = 20;

QImage paneBenchPicture(int seed) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 37) % 360, 160, 200));
    QPainter painter(&image);
    painter.drawEllipse(QRect(40 + seed % 100, 40, 120, 120));
    return image;
}

void BM_OverlappingPinsMenu(benchmark::State& state) {
    std::mt19937 random(5);
    std::vector<mapmenus::OverlapPin> pins;
    for (int i = 0; i < kPaneBenchPins; ++i) {
        mapmenus::OverlapPin pin;
        pin.id = static_cast<uint64_t>(i + 1);
        pin.indexFull = static_cast<int64_t>(random() % 100000);
        pin.name = QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        pin.rated = i % 7 == 0;
        pin.marked = i % 11 == 0;
        pins.push_back(pin);
    }
    // The pins share their head images, as the map's image cache shares them by state and colour.
    QImage head(17, 15, QImage::Format_ARGB32_Premultiplied);
    head.fill(QColor(220, 60, 40));
    const QIcon icon(QPixmap::fromImage(head));
    for (auto _ : state) {
        const std::optional<mapmenus::OverlapEntry> entry = mapmenus::overlapEntry(pins, pins.front().id);
        std::unique_ptr<QMenu> menu(map_menu_presenter::overlapMenu(
            *entry, [&icon](uint64_t) { return icon; }, nullptr));
        benchmark::DoNotOptimize(menu->actions().size());
    }
}
BENCHMARK(BM_OverlappingPinsMenu)->Unit(benchmark::kMillisecond);

// The timeline behind the strip: items over the fixtures' JPEG files, the map's main item among them.
class PaneBenchPreviewsHost : public BenchPreviewsHostBase {
public:
    std::vector<std::shared_ptr<MySinglePic>> items;
    std::vector<MySinglePic*> source;
    size_t index = 0;

    std::vector<MySinglePic*> shownSource() const override { return source; }
    int64_t selectionCurrentIndex() const override { return static_cast<int64_t>(index); }
    const MySinglePic* mainItem() const override { return source[index]; }
    MySinglePic* locationMainSelection() const override { return source[index]; }
    MapPreviewState mapPreviewState() const override { return MapPreviewState::TopLeft; }
};

// One step: the location tile takes the next item (its preview in the bar's cache, as after the first pass over the
// items) and the strip's square is drawn.
void BM_PreviewStripStep(benchmark::State& state) {
    platform::RegisteredDefaults::registerAll(platform::UserDefaults::standard());
    const QString dirPath = QStringLiteral(HORAVANE_REAL_FIXTURES_DIR "/jpeg");
    const QDir dir(dirPath);
    PathFolder folder(dirPath);
    PaneBenchPreviewsHost host;
    for (const QString& name : dir.entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
        auto pic = bench_fixtures::imageItem(dir.filePath(name), &folder, static_cast<uint32_t>(host.items.size() + 1));
        host.items.push_back(pic);
        host.source.push_back(pic.get());
    }
    if (host.source.size() < 2) {
        state.SkipWithError("no JPEG fixtures");
        return;
    }
    ThumbsController thumbs{folder.appHub()};
    PreviewsBarController bar(host, thumbs, platform::UserDefaults::standard());
    PreviewsBarView view(bar, PreviewsBarView::Hooks{});
    bar.addLocationPreview();
    bar.setLocationStripWidth(250);
    // The first pass builds every item's location preview into the cache.
    for (host.index = 0; host.index < host.source.size(); ++host.index) {
        bar.updateJustLocation();
        while (bar.locationPreview().image.isNull() && !bar.locationPreview().isMissing) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }
    QImage target(250, 250, QImage::Format_ARGB32_Premultiplied);
    size_t step = 0;
    int64_t cached = 0;
    for (auto _ : state) {
        host.index = step++ % host.source.size();
        bar.updateJustLocation();
        cached += bar.locationPreview().image.isNull() ? 0 : 1;
        target.fill(Qt::transparent);
        QPainter painter(&target);
        view.paintTile(painter, bar.locationPreview());
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["cachedShare"] = static_cast<double>(cached) / static_cast<double>(std::max<size_t>(step, 1));
}
BENCHMARK(BM_PreviewStripStep)->Unit(benchmark::kMillisecond);

// The reference: every tile of a bar rebuilt (scaled from its picture and drawn) for the same step.
void BM_PreviewStripStepReferenceEveryTile(benchmark::State& state) {
    std::vector<QImage> pictures;
    for (int i = 0; i < kPaneBenchTiles; ++i) {
        pictures.push_back(paneBenchPicture(i).scaled(1600, 1200));
    }
    QImage bar(kPaneBenchTiles * 250, 250, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&bar);
        for (int i = 0; i < kPaneBenchTiles; ++i) {
            const QImage tile =
                pictures[static_cast<size_t>(i)].scaled(242, 242, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawImage(i * 250 + 4, 4, tile);
        }
        benchmark::DoNotOptimize(bar.constBits());
    }
}
BENCHMARK(BM_PreviewStripStepReferenceEveryTile)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QApplication>(argc, argv); }

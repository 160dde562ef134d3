// The map pane: the overlapping pins' menu of 500 stacked pins, from the hit list to the built menu with each pin's
// head as icon (goal: under 50 ms), and one selection step of the preview strip (a new item's picture drawn, goal:
// under 8 ms) beside the reference that rebuilds every tile of a previews bar of 20 tiles for the step.
//
// Run: build/bench/MapPaneBench (QT_QPA_PLATFORM defaults to offscreen).
#include "bench/BenchFixtures.h"

#include "map/pane/MapMenus.h"
#include "shell/map/MapMenuPresenter.h"
#include "shell/map/MapPreviewStrip.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <benchmark/benchmark.h>

#include <random>

namespace {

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
        std::unique_ptr<QMenu> menu(map_menu_presenter::overlapMenu(*entry, [&icon](uint64_t) { return icon; }, nullptr));
        benchmark::DoNotOptimize(menu->actions().size());
    }
}
BENCHMARK(BM_OverlappingPinsMenu)->Unit(benchmark::kMillisecond);

// One step: the strip takes the next item's picture and draws once.
void BM_PreviewStripStep(benchmark::State& state) {
    MapPreviewStrip strip(nullptr);
    strip.resize(250, 250);
    std::vector<QImage> pictures;
    for (int i = 0; i < 8; ++i) {
        pictures.push_back(paneBenchPicture(i));
    }
    QImage target(250, 250, QImage::Format_ARGB32_Premultiplied);
    size_t step = 0;
    for (auto _ : state) {
        strip.setImage(pictures[step++ % pictures.size()]);
        strip.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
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
            const QImage tile = pictures[static_cast<size_t>(i)].scaled(242, 242, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawImage(i * 250 + 4, 4, tile);
        }
        benchmark::DoNotOptimize(bar.constBits());
    }
}
BENCHMARK(BM_PreviewStripStepReferenceEveryTile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QApplication>(argc, argv); }

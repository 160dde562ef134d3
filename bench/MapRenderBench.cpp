// The map's frame and its tiles. At 1920 × 1080, one frame over tiles already in memory (goal: under 8 ms), beside a
// renderer that culls nothing (every tile held in memory is drawn, the painter clipping what falls outside); and 40
// tiles not yet cached, loaded from a tile server on 127.0.0.1 (goal: under 300 ms), two requests at a time.
//
// Run: build/bench/MapRenderBench (QT_QPA_PLATFORM defaults to offscreen).
#include "bench/BenchFixtures.h"

#include "map/MapProjection.h"
#include "map/land/LandShapes.h"
#include "map/tiles/TileFetcherLibrary.h"
#include "map/tiles/TileLoader.h"
#include "map/MapRenderer.h"
#include "tests/map/LocalTileServer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

#include <algorithm>

namespace {

constexpr QSize kBenchViewSize(1920, 1080);

std::unique_ptr<TileLoader> benchLoader(const QString& cache, const QString& urlTemplate) {
    std::unique_ptr<TileFetcher> fetcher = tilefetcherlibrary::makeFetcher();
    if (!fetcher) {
        return nullptr;
    }
    fetcher->configure("horaVane-bench/1.0", cache, 64 * 1024 * 1024);
    auto loader = std::make_unique<TileLoader>(std::move(fetcher));
    loader->setSource({urlTemplate, 19, QString()});
    return loader;
}

bool benchLoadAll(TileLoader& loader, int consumer, const std::vector<TileKey>& keys) {
    loader.setWanted(consumer, keys);
    QElapsedTimer clock;
    clock.start();
    const auto loaded = [&] {
        return std::all_of(keys.begin(), keys.end(),
                           [&](const TileKey& k) { return loader.tile(k) || loader.hasFailed(k); });
    };
    while (!loaded() && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return loaded();
}

MapProjection benchView() {
    MapProjection projection;
    projection.setViewSize(QSizeF(kBenchViewSize));
    projection.setCenterAndScale(mapgeo::mapPointForCoordinate({47.37, 8.54}), MapProjection::scaleForZoomLevel(12.0));
    return projection;
}

// Frame over tiles in memory: the view's own tiles, and as many elsewhere as memory holds.
void BM_MapFrameWithCachedTiles(benchmark::State& state) {
    const bool cull = state.range(0) != 0;
    testing_support::LocalTileServer server(0);
    QTemporaryDir cache;
    std::unique_ptr<TileLoader> loader = benchLoader(cache.path(), server.urlTemplate());
    if (!loader) {
        state.SkipWithError("no tile fetcher library");
        return;
    }
    const MapProjection view = benchView();
    std::vector<TileKey> elsewhere;
    for (int i = 0; static_cast<int>(elsewhere.size()) < TileLoader::kMemoryTiles - 60; ++i) {
        elsewhere.push_back({12, 100 + i % 40, 100 + i / 40});
    }
    benchLoadAll(*loader, 1, elsewhere);
    const std::vector<TileKey> visible = MapRenderer::visibleTiles(view, 19);
    if (!benchLoadAll(*loader, 2, visible)) {
        state.SkipWithError("tiles did not load");
        return;
    }
    QImage frame(kBenchViewSize, QImage::Format_ARGB32_Premultiplied);
    MapRenderer::Inputs in;
    in.tiles = loader.get();
    in.land = &LandShapes::builtIn();
    in.cull = cull;
    for (auto _ : state) {
        QPainter painter(&frame);
        benchmark::DoNotOptimize(MapRenderer::render(painter, view, in));
    }
    state.counters["visible_tiles"] = static_cast<double>(visible.size());
    state.counters["tiles_in_memory"] = static_cast<double>(loader->memoryKeys().size());
    state.SetLabel(cull ? "culling" : "baseline: no culling");
}
BENCHMARK(BM_MapFrameWithCachedTiles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// 40 tiles not in any cache, from the local server.
void BM_MapFortyColdTiles(benchmark::State& state) {
    testing_support::LocalTileServer server(0);
    std::vector<TileKey> keys;
    for (int i = 0; i < 40; ++i) {
        keys.push_back({14, 8000 + i % 8, 5000 + i / 8});
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir cache;
        std::unique_ptr<TileLoader> loader = benchLoader(cache.path(), server.urlTemplate());
        if (!loader) {
            state.SkipWithError("no tile fetcher library");
            return;
        }
        state.ResumeTiming();
        if (!benchLoadAll(*loader, 1, keys)) {
            state.SkipWithError("tiles did not load");
            return;
        }
    }
    state.counters["max_in_flight"] = server.maxPending;
}
BENCHMARK(BM_MapFortyColdTiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QGuiApplication>(argc, argv); }

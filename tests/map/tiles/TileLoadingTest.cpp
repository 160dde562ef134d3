#include "map/land/LandShapes.h"
#include "map/tiles/TileFetcherLibrary.h"
#include "map/tiles/TileLoader.h"
#include "shell/map/widget/MapView.h"

#include "tests/map/LocalTileServer.h"
#include "tests/map/OnlineTestFetcher.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::LocalTileServer;
using testing_support::waitUntil;

const QByteArray kTestUserAgent = "horaVane-test/1.0 (tile loading test)";

struct LoaderUnderTest {
    std::unique_ptr<TileLoader> loader;
    int arrived = 0;
    int failed = 0;
};

std::unique_ptr<TileLoader> makeLoader(const QString& cacheFolder, const QString& urlTemplate) {
    // Only this test's own server on 127.0.0.1 is asked.
    std::unique_ptr<TileFetcher> fetcher =
        testing_support::onlineTestFetcher(kTestUserAgent, cacheFolder, 20 * 1024 * 1024);
    if (!fetcher) {
        return nullptr;
    }
    auto loader = std::make_unique<TileLoader>(std::move(fetcher));
    loader->setSource({urlTemplate, 19, QStringLiteral("test tiles")});
    return loader;
}

std::vector<TileKey> tileBlock(int z, int count) {
    std::vector<TileKey> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back({z, 100 + i % 8, 200 + i / 8});
    }
    return keys;
}

bool allLoaded(const TileLoader& loader, const std::vector<TileKey>& keys) {
    return std::all_of(keys.begin(), keys.end(), [&loader](const TileKey& k) { return loader.tile(k) != nullptr; });
}

TEST(TileLoadingTest, TheTestProgramsAreOffline) {
    // The application's map in any test draws its land without asking the network.
    EXPECT_EQ(tilefetcherlibrary::makeFetcher().get(), nullptr);
}

TEST(TileLoadingTest, TemplatesNameOneFixedHost) {
    // The host of every tile is the template's: a placeholder before the path would let the tile number pick the
    // server.
    struct Case {
        const char* urlTemplate;
        bool usable;
    };
    const Case cases[] = {
        {"https://tile.openstreetmap.org/{z}/{x}/{y}.png", true},
        {"http://127.0.0.1:8080/{z}/{x}/{y}.png", true},
        {"https://tiles.example/map?z={z}&x={x}&y={y}", true},
        {"https://{x}.tiles.example/{z}/{y}.png", false},
        {"https://tiles{z}.example/{z}/{x}/{y}.png", false},
        {"https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png", false},
        {"https://tiles.example:{z}/{z}/{x}/{y}.png", false},
        {"https://{y}@tiles.example/{z}/{x}/{y}.png", false},
        {"https://tiles.example{z}/{x}/{y}.png", false},
        {"https://tiles.example/{z}/{x}.png", false},
        {"file:///tiles/{z}/{x}/{y}.png", false},
        {"tiles.example/{z}/{x}/{y}.png", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileSource::isUsableTemplate(QString::fromLatin1(c.urlTemplate)), c.usable) << c.urlTemplate;
    }
}

TEST(TileLoadingTest, AtMostTwoRequestsOnTwoConnectionsWithTheUserAgent) {
    LocalTileServer server;
    QTemporaryDir cache;
    std::unique_ptr<TileLoader> loader = makeLoader(cache.path(), server.urlTemplate());
    ASSERT_TRUE(loader);
    QSignalSpy finished(loader.get(), &TileLoader::didFinishLoading);
    const std::vector<TileKey> keys = tileBlock(10, 24);
    loader->setWanted(1, keys);
    EXPECT_LE(loader->inFlightCount(), TileLoader::kMaxInFlight);
    ASSERT_TRUE(waitUntil([&] { return allLoaded(*loader, keys); }));
    EXPECT_EQ(server.requests, 24);   // the wanted tiles, nothing more
    EXPECT_EQ(server.maxPending, 2);
    EXPECT_LE(server.maxOpenConnections, 2);
    for (const QByteArray& userAgent : server.userAgents) {
        EXPECT_EQ(userAgent, kTestUserAgent);
    }
    EXPECT_TRUE(waitUntil([&] { return finished.count() == 1; }));
}

TEST(TileLoadingTest, TilesThatLeaveTheViewAreNotLoaded) {
    LocalTileServer server;
    server.delayMs = 100;
    QTemporaryDir cache;
    std::unique_ptr<TileLoader> loader = makeLoader(cache.path(), server.urlTemplate());
    ASSERT_TRUE(loader);
    loader->setWanted(1, tileBlock(10, 24));
    const std::vector<TileKey> now = tileBlock(11, 3);
    loader->setWanted(1, now);
    ASSERT_TRUE(waitUntil([&] { return allLoaded(*loader, now) && loader->isIdle(); }));
    // The two started before the move, then the three wanted now.
    EXPECT_LE(server.requests, 5);
}

TEST(TileLoadingTest, SecondViewReadsFreshTilesFromDiskAndRevalidatesStaleOnes) {
    struct Case {
        const char* name;
        QByteArray cacheControl;
        QByteArray etag;
        int secondRequests;   // requests the second view makes
        int notModified;
    };
    const Case cases[] = {
        {"max-age: from disk, no request", "max-age=3600", {}, 0, 0},
        {"no-cache with ETag: revalidated, 304", "no-cache", "\"tile-v1\"", 6, 6},
    };
    for (const Case& c : cases) {
        LocalTileServer server;
        server.cacheControl = c.cacheControl;
        server.etag = c.etag;
        QTemporaryDir cache;
        const std::vector<TileKey> keys = tileBlock(12, 6);
        {
            std::unique_ptr<TileLoader> first = makeLoader(cache.path(), server.urlTemplate());
            ASSERT_TRUE(first);
            first->setWanted(1, keys);
            ASSERT_TRUE(waitUntil([&] { return allLoaded(*first, keys); })) << c.name;
        }
        const int before = server.requests;
        std::unique_ptr<TileLoader> second = makeLoader(cache.path(), server.urlTemplate());
        second->setWanted(1, keys);
        ASSERT_TRUE(waitUntil([&] { return allLoaded(*second, keys); })) << c.name;
        EXPECT_EQ(server.requests - before, c.secondRequests) << c.name;
        EXPECT_EQ(server.notModified, c.notModified) << c.name;
    }
}

TEST(TileLoadingTest, ServerGoneShowsCachedTilesAndTheLandAndReportsTheFailure) {
    LocalTileServer server;
    server.cacheControl = "no-cache";
    QTemporaryDir cache;
    const std::vector<TileKey> cached = tileBlock(12, 2);
    std::unique_ptr<TileLoader> loader = makeLoader(cache.path(), server.urlTemplate());
    ASSERT_TRUE(loader);
    loader->setWanted(1, cached);
    ASSERT_TRUE(waitUntil([&] { return allLoaded(*loader, cached); }));
    server.stop();

    // Offline: a stale cached tile still comes (from disk), an uncached one fails.
    std::unique_ptr<TileLoader> offline = makeLoader(cache.path(), server.urlTemplate());
    QSignalSpy failed(offline.get(), &TileLoader::didFailLoading);
    offline->setWanted(1, {cached[0], {12, 3000, 3000}});
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    EXPECT_TRUE(offline->tile(cached[0]));
    EXPECT_FALSE(offline->tile({12, 3000, 3000}));
    EXPECT_TRUE(offline->hasFailed({12, 3000, 3000}));

    // A map over the dead server reports the failure and shows the land.
    MapView view;
    view.resize(640, 400);
    QSignalSpy mapFailed(&view, &MapView::didFailLoadingMap);
    std::unique_ptr<TileLoader> dead = makeLoader(cache.path(), server.urlTemplate());
    view.setTileLoader(dead.get());
    view.setRegion(mapgeo::regionMakeWithDistance({46.8, 8.2}, 900000, 900000), false);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return mapFailed.count() >= 1; }));
    ASSERT_FALSE(LandShapes::builtIn().isEmpty()) << "the build converts the world data into the application";
    const QImage image = view.renderNow();
    // Switzerland's middle is land, drawn in the land colour.
    const QPoint middle = view.pointFor({46.8, 8.2}).toPoint();
    EXPECT_EQ(image.pixelColor(middle), QColor(0xf2, 0xef, 0xe9));
}

TEST(TileLoadingTest, SnapshotWaitsForItsTilesOrReportsThem) {
    LocalTileServer server;
    QTemporaryDir cache;
    std::unique_ptr<TileLoader> loader = makeLoader(cache.path(), server.urlTemplate());
    ASSERT_TRUE(loader);
    MapView view;
    view.setTileLoader(loader.get());
    MapView::SnapshotOptions options;
    options.region = mapgeo::regionMakeWithDistance({47.0, 8.0}, 5000, 5000);
    options.size = {200, 150};
    std::optional<MapView::Snapshot> shot;
    view.snapshot(options, [&](const MapView::Snapshot& s) { shot = s; });
    ASSERT_TRUE(waitUntil([&] { return shot.has_value(); }));
    EXPECT_TRUE(shot->error.isEmpty());
    ASSERT_FALSE(shot->image.isNull());
    // The test tiles are red all over.
    EXPECT_EQ(shot->image.pixelColor(100, 75), QColor(200, 30, 30));
    EXPECT_NEAR(shot->pointForCoordinate({47.0, 8.0}).x(), 100.0, 1.0);

    server.stop();
    std::unique_ptr<TileLoader> dead = makeLoader(QString(), server.urlTemplate());
    view.setTileLoader(dead.get());
    options.region = mapgeo::regionMakeWithDistance({-20.0, 130.0}, 5000, 5000);
    shot.reset();
    view.snapshot(options, [&](const MapView::Snapshot& s) { shot = s; });
    ASSERT_TRUE(waitUntil([&] { return shot.has_value(); }));
    EXPECT_FALSE(shot->error.isEmpty());
}

}   // namespace

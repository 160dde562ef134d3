// What a hostile or broken server can do to the map's tiles and the location search: answers without end, a huge
// declared length, a compressed bomb, redirects to another server. Each must stay bounded while it streams (memory,
// disk cache), end the request, and leave the map showing the tile as failed.
#include "map/land/LandShapes.h"
#include "map/search/NominatimGeocoder.h"
#include "map/tiles/TileFetcherLibrary.h"
#include "map/tiles/TileLoader.h"
#include "shell/map/widget/MapView.h"

#include "tests/map/HostileHttpServer.h"
#include "tests/map/LocalTileServer.h"
#include "tests/map/OnlineTestFetcher.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"

#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using testing_support::HostileHttpServer;
using testing_support::waitUntil;
using Mode = HostileHttpServer::Mode;

constexpr qint64 kMiB = 1024 * 1024;

// The process's resident memory now and at its peak, in bytes (Linux).
qint64 hostileStatusBytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(static_cast<qsizetype>(qstrlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return -1;
}

// Starts a new peak at what the process holds now; answers the memory it holds.
qint64 hostileResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
    return hostileStatusBytes("VmRSS:");
}

struct FolderSize {
    qint64 total = 0;
    qint64 largest = 0;
};

FolderSize hostileFolderSize(const QString& folder) {
    FolderSize size;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        size.total += it.fileInfo().size();
        size.largest = std::max(size.largest, it.fileInfo().size());
    }
    return size;
}

std::unique_ptr<TileFetcher> hostileFetcher(const QString& cacheFolder, qint64 cacheBytes) {
    return testing_support::onlineTestFetcher("horaVane-test/1.0 (hostile answers test)", cacheFolder, cacheBytes);
}

std::unique_ptr<TileLoader> hostileLoader(const QString& cacheFolder, qint64 cacheBytes, const QString& urlTemplate) {
    std::unique_ptr<TileFetcher> fetcher = hostileFetcher(cacheFolder, cacheBytes);
    if (!fetcher) {
        return nullptr;
    }
    auto loader = std::make_unique<TileLoader>(std::move(fetcher));
    loader->setSource({urlTemplate, 19, QStringLiteral("hostile tiles")});
    return loader;
}

TEST(HostileAnswersTest, TileAnswersAreCutWhileTheyStreamAndNeverCached) {
    // The application's cache limit; the figures are printed for the record.
    constexpr qint64 kCacheBytes = 256 * kMiB;
    struct Case {
        const char* name;
        Mode mode;
        QString failure = QStringLiteral("The answer is too large.");
    };
    const Case cases[] = {
        {"endless chunked", Mode::EndlessChunked},
        {"endless chunked text (a cache compresses text in memory)", Mode::EndlessChunkedText},
        {"1.5 GB declared", Mode::HugeContentLength},
        {"gzip bomb", Mode::GzipBomb},
        {"endless until the connection closes", Mode::EndlessUntilClose},
        {"endless header lines", Mode::EndlessHead, QStringLiteral("The answer's headers are too large.")},
    };
    for (const Case& c : cases) {
        HostileHttpServer server(c.mode);
        QTemporaryDir cache;
        std::unique_ptr<TileLoader> loader = hostileLoader(cache.path(), kCacheBytes, server.urlTemplate());
        ASSERT_TRUE(loader);
        QString failure;
        QObject::connect(loader.get(), &TileLoader::tileFailed,
                         [&failure](const TileKey&, const QString& e) { failure = e; });
        const TileKey key{12, 2100, 1400};
        const qint64 before = hostileResetPeak();
        QElapsedTimer clock;
        clock.start();
        loader->setWanted(1, {key});
        ASSERT_TRUE(waitUntil([&] { return !failure.isEmpty(); }, 30000)) << c.name;
        const qint64 abortMs = clock.elapsed();
        const qint64 peakGrowth = hostileStatusBytes("VmHWM:") - before;
        EXPECT_EQ(failure, c.failure) << c.name;
        EXPECT_TRUE(loader->hasFailed(key)) << c.name;
        EXPECT_EQ(loader->tile(key), nullptr) << c.name;
        // The request ended: the connection is closed.
        EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; })) << c.name;
        // Memory: the limit of one tile and what the network had under way, never the answer.
        EXPECT_LT(peakGrowth, 64 * kMiB) << c.name;
        const FolderSize folder = hostileFolderSize(cache.path());
        EXPECT_LE(folder.largest, TileLoader::kMaxTileBytes + 64 * 1024) << c.name;
        EXPECT_LE(folder.total, kCacheBytes) << c.name;
        std::printf(
            "[ figures  ] %s: aborted after %lld ms, server sent %.1f MB, peak memory +%.1f MB, cache %.1f MB\n",
            c.name, static_cast<long long>(abortMs), server.bytesSent() / 1e6, peakGrowth / 1e6, folder.total / 1e6);
        // Nothing of it was kept: asked again later, the tile is asked of the server again.
        std::unique_ptr<TileLoader> again = hostileLoader(cache.path(), kCacheBytes, server.urlTemplate());
        QSignalSpy failedAgain(again.get(), &TileLoader::tileFailed);
        const int requests = server.requests();
        again->setWanted(1, {key});
        ASSERT_TRUE(waitUntil([&] { return failedAgain.count() == 1; }, 30000)) << c.name;
        EXPECT_EQ(server.requests(), requests + 1) << c.name;
    }
}

TEST(HostileAnswersTest, MapOverAnEndlessServerShowsTheLandAndReportsTheFailure) {
    HostileHttpServer server(Mode::EndlessChunked);
    QTemporaryDir cache;
    std::unique_ptr<TileLoader> loader = hostileLoader(cache.path(), 64 * kMiB, server.urlTemplate());
    ASSERT_TRUE(loader);
    MapView view;
    view.resize(640, 400);
    QSignalSpy mapFailed(&view, &MapView::didFailLoadingMap);
    // The built-in land is read once per process, whenever the map first draws: read before the measure, so the
    // figure is what the tiles cost, not when the land happened to be read.
    (void)LandShapes::builtIn();
    const qint64 before = hostileResetPeak();
    view.setTileLoader(loader.get());
    view.setRegion(mapgeo::regionMakeWithDistance({46.8, 8.2}, 900000, 900000), false);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return mapFailed.count() >= 1; }, 60000));
    const qint64 peakGrowth = hostileStatusBytes("VmHWM:") - before;
    std::printf("[ figures  ] map over an endless server: %d requests, server sent %.1f MB, peak memory +%.1f MB\n",
                server.requests(), server.bytesSent() / 1e6, peakGrowth / 1e6);
    EXPECT_LT(peakGrowth, 64 * kMiB);
    EXPECT_LE(hostileFolderSize(cache.path()).total, 64 * kMiB);
    if (LandShapes::builtIn().isEmpty()) {
        GTEST_SKIP() << "built without the world data: no land to see";
    }
    // Every tile failed: Switzerland's middle shows the land colour, not a tile.
    const QImage image = view.renderNow();
    EXPECT_EQ(image.pixelColor(view.pointFor({46.8, 8.2}).toPoint()), QColor(0xf2, 0xef, 0xe9));
}

TEST(HostileAnswersTest, DiskCacheStaysWithinItsLimit) {
    // Tiles of about 1 MB into a cache of 8 MiB: the folder never holds more, while the tiles come and after.
    constexpr qint64 kCacheBytes = 8 * kMiB;
    HostileHttpServer server(Mode::SizedPng, {}, 1000 * 1000);
    QTemporaryDir cache;
    std::unique_ptr<TileLoader> loader = hostileLoader(cache.path(), kCacheBytes, server.urlTemplate());
    ASSERT_TRUE(loader);
    std::vector<TileKey> keys;
    for (int i = 0; i < 30; ++i) {
        keys.push_back({14, 8000 + i, 5000});
    }
    qint64 largestSeen = 0;
    QObject::connect(loader.get(), &TileLoader::tileArrived, [&](const TileKey&) {
        largestSeen = std::max(largestSeen, hostileFolderSize(cache.path()).total);
    });
    loader->setWanted(1, keys);
    ASSERT_TRUE(waitUntil([&] { return loader->isIdle(); }, 60000));
    for (const TileKey& key : keys) {
        EXPECT_NE(loader->tile(key), nullptr);
    }
    const FolderSize folder = hostileFolderSize(cache.path());
    std::printf(
        "[ figures  ] 30 tiles of %.2f MB: cache folder at most %.2f MB while loading, %.2f MB after "
        "(limit %.2f MB)\n",
        static_cast<double>(folder.largest) / 1e6, largestSeen / 1e6, folder.total / 1e6, kCacheBytes / 1e6);
    EXPECT_LE(largestSeen, kCacheBytes);
    EXPECT_LE(folder.total, kCacheBytes);
    // It still caches: the last tile comes from the disk without a request.
    std::unique_ptr<TileLoader> second = hostileLoader(cache.path(), kCacheBytes, server.urlTemplate());
    const int requests = server.requests();
    second->setWanted(1, {keys.back()});
    ASSERT_TRUE(waitUntil([&] { return second->tile(keys.back()) != nullptr; }));
    EXPECT_EQ(server.requests(), requests);
}

TEST(HostileAnswersTest, RedirectsStayOnTheTemplatesServer) {
    testing_support::LocalTileServer elsewhere;   // another server on another port: must never be asked
    const QByteArray elsewhereBase =
        QStringLiteral("http://127.0.0.1:%1").arg(QUrl(elsewhere.urlTemplate()).port()).toUtf8();
    struct Case {
        const char* name;
        QByteArray location;   // before the request's path; {port} is the redirecting server's own
        bool arrives;
    };
    const Case cases[] = {
        {"to another port", elsewhereBase, false},
        {"to another host name of the same server", "http://localhost:{port}", false},
        {"on the same server, relative", "/ok", true},
        {"on the same server, absolute", "http://127.0.0.1:{port}/ok", true},
    };
    for (const Case& c : cases) {
        HostileHttpServer server(Mode::Redirect, c.location);
        QTemporaryDir cache;
        std::unique_ptr<TileLoader> loader = hostileLoader(cache.path(), 8 * kMiB, server.urlTemplate());
        ASSERT_TRUE(loader);
        QString failure;
        QObject::connect(loader.get(), &TileLoader::tileFailed,
                         [&failure](const TileKey&, const QString& e) { failure = e; });
        const TileKey key{10, 500, 300};
        loader->setWanted(1, {key});
        ASSERT_TRUE(waitUntil([&] { return loader->isIdle(); }, 20000)) << c.name;
        EXPECT_EQ(loader->tile(key) != nullptr, c.arrives) << c.name << ": " << failure.toStdString();
        EXPECT_EQ(elsewhere.requests, 0) << c.name;
        for (const QByteArray& host : server.hosts()) {
            EXPECT_TRUE(host.startsWith("127.0.0.1:")) << c.name << ": asked as " << host.constData();
        }
        if (!c.arrives) {
            EXPECT_TRUE(failure.contains(QStringLiteral("another host"))) << c.name << ": " << failure.toStdString();
        }
    }
}

TEST(HostileAnswersTest, AKeptConnectionTheServerClosedIsAskedAgainOnANewOne) {
    // The server closes a kept connection when the next request comes on it, as one that closed it just then would.
    HostileHttpServer server(Mode::DropsKeptConnections);
    QTemporaryDir cache;
    std::unique_ptr<TileLoader> loader = hostileLoader(cache.path(), 8 * kMiB, server.urlTemplate());
    ASSERT_TRUE(loader);
    QString failure;
    QObject::connect(loader.get(), &TileLoader::tileFailed,
                     [&failure](const TileKey&, const QString& e) { failure = e; });
    const TileKey first{10, 500, 300};
    const TileKey second{10, 501, 300};
    loader->setWanted(1, {first});
    ASSERT_TRUE(waitUntil([&] { return loader->tile(first) != nullptr; })) << failure.toStdString();
    loader->setWanted(1, {second});
    ASSERT_TRUE(waitUntil([&] { return loader->isIdle(); }));
    EXPECT_NE(loader->tile(second), nullptr) << failure.toStdString();
    // The first, the second on the kept connection (closed unanswered), the second again on a new one.
    EXPECT_EQ(server.requests(), 3);
}

TEST(HostileAnswersTest, SearchAnswersAreCutWhileTheyStream) {
    struct Case {
        const char* name;
        Mode mode;
        QByteArray redirect;
    };
    testing_support::LocalTileServer elsewhere;
    const QByteArray elsewhereBase =
        QStringLiteral("http://127.0.0.1:%1").arg(QUrl(elsewhere.urlTemplate()).port()).toUtf8();
    const Case cases[] = {
        {"endless chunked", Mode::EndlessChunked, {}},
        {"endless chunked text", Mode::EndlessChunkedText, {}},
        {"1.5 GB declared", Mode::HugeContentLength, {}},
        {"redirect to another server", Mode::Redirect, elsewhereBase},
    };
    for (const Case& c : cases) {
        HostileHttpServer server(c.mode, c.redirect);
        std::unique_ptr<TileFetcher> fetcher = hostileFetcher(QString(), 0);
        ASSERT_TRUE(fetcher);
        geosearch::NominatimGeocoder geocoder(std::move(fetcher), server.baseUrl(), QStringLiteral("en"));
        std::optional<QString> error;
        const qint64 before = hostileResetPeak();
        QElapsedTimer clock;
        clock.start();
        geocoder.search(QStringLiteral("Berlin"), [&error](std::vector<geosearch::Suggestion> r, const QString& e) {
            EXPECT_TRUE(r.empty());
            error = e;
        });
        ASSERT_TRUE(waitUntil([&] { return error.has_value(); }, 30000)) << c.name;
        const qint64 refusedMs = clock.elapsed();
        const qint64 peakGrowth = hostileStatusBytes("VmHWM:") - before;
        EXPECT_FALSE(error->isEmpty()) << c.name;
        EXPECT_LT(peakGrowth, 32 * kMiB) << c.name;
        EXPECT_EQ(elsewhere.requests, 0) << c.name;
        if (c.redirect.isEmpty()) {
            // A streaming answer ends with its connection (a refused redirect's connection may stay open for more).
            EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; })) << c.name;
        }
        std::printf("[ figures  ] search, %s: refused after %lld ms (%s), server sent %.1f MB, peak memory +%.1f MB\n",
                    c.name, static_cast<long long>(refusedMs), qPrintable(*error), server.bytesSent() / 1e6,
                    peakGrowth / 1e6);
    }
}

}   // namespace

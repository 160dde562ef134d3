#pragma once

#include "map/tiles/TileFetcher.h"
#include "map/tiles/TileFetcherLibrary.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

// The HTTP fetcher as the application loads it, online for this test's own servers on 127.0.0.1 (every test program
// is offline otherwise), configured with the user agent and disk cache given (an empty folder: no cache).
inline std::unique_ptr<TileFetcher> onlineTestFetcher(const QByteArray& userAgent, const QString& cacheFolder,
                                                      qint64 cacheBytes) {
    const ScopedEnv online(tilefetcherlibrary::kOfflineMapVariable, "0");
    QString error;
    std::unique_ptr<TileFetcher> fetcher = tilefetcherlibrary::makeFetcher(&error);
    if (!fetcher) {
        ADD_FAILURE() << "no fetcher: " << error.toStdString();
        return nullptr;
    }
    fetcher->configure(userAgent, cacheFolder, cacheBytes);
    return fetcher;
}

}   // namespace testing_support

#include "media/thumbs/ThumbCache.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// An entry told apart by the size of its data.
ThumbCache::Entry entryOfSize(int size) {
    auto entry = std::make_shared<ThumbCacheEntry>();
    entry->compressedData = QByteArray(size, 'x');
    return entry;
}

// The data sizes of the entries the handler saw, in order.
struct Evictions {
    std::vector<qsizetype> sizes;
    void attach(ThumbCache& cache) {
        cache.setEvictionHandler(
            [this](const ThumbCacheEntry& entry) { sizes.push_back(entry.compressedData.size()); });
    }
};

TEST(ThumbCache, EveryEntryThatLeavesReachesTheHandler) {
    ThumbCache cache;
    Evictions seen;
    seen.attach(cache);
    cache.setObject(entryOfSize(1), 1);
    cache.setObject(entryOfSize(2), 2);
    cache.setObject(entryOfSize(3), 3);

    cache.setObject(entryOfSize(10), 1);   // replaced
    cache.removeObjectForKey(2);   // removed
    EXPECT_TRUE(cache.evictObjectForKey(3));   // dropped unasked, as memory pressure would
    EXPECT_FALSE(cache.evictObjectForKey(3));
    cache.removeObjectForKey(99);   // nothing there: nothing reported
    EXPECT_EQ(seen.sizes, (std::vector<qsizetype>{1, 2, 3}));

    cache.setObject(entryOfSize(4), 4);
    cache.removeAllObjects();
    EXPECT_EQ(seen.sizes, (std::vector<qsizetype>{1, 2, 3, 4, 10}));
    EXPECT_EQ(cache.count(), 0u);
}

TEST(ThumbCache, TheCountLimitDropsTheLeastRecentlyUsed) {
    ThumbCache cache(2);
    Evictions seen;
    seen.attach(cache);
    cache.setObject(entryOfSize(1), 1);
    cache.setObject(entryOfSize(2), 2);
    ASSERT_TRUE(cache.objectForKey(1));
    cache.setObject(entryOfSize(3), 3);
    EXPECT_EQ(seen.sizes, (std::vector<qsizetype>{2}));
    EXPECT_TRUE(cache.contains(1));
    EXPECT_TRUE(cache.contains(3));

    cache.evictLeastRecentlyUsed(1);
    EXPECT_EQ(seen.sizes, (std::vector<qsizetype>{2, 1}));

    ThumbCache unlimited(0);
    for (ThumbCache::Key key = 0; key < 50; ++key) {
        unlimited.setObject(entryOfSize(1), key);
    }
    EXPECT_EQ(unlimited.count(), 50u);
    unlimited.setCountLimit(20);
    EXPECT_EQ(unlimited.count(), 20u);
}

TEST(ThumbCache, TheHandlerMayUseTheCacheFromAnyThread) {
    ThumbCache cache(8);
    std::atomic<int> reported{0};
    cache.setEvictionHandler([&](const ThumbCacheEntry&) {
        (void)cache.count();   // the cache's lock is free while the handler runs
        ++reported;
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&cache, t] {
            for (ThumbCache::Key i = 0; i < 200; ++i) {
                cache.setObject(entryOfSize(1), ThumbCache::Key(t * 1000) + i);
                (void)cache.objectForKey(i);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(cache.count(), 8u);
    EXPECT_EQ(reported.load(), 4 * 200 - 8);
}

}   // namespace

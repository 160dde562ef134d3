#include "media/thumbs/DecodedThumbCache.h"

#include "tests/media/thumbs/ThumbTestImages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace thumbs_testing;
using Kind = DecodedThumbCache::Kind;

namespace {

std::shared_ptr<const ThumbCacheEntry> entryOf(const QImage& image, int cachedSide = 252) {
    return std::make_shared<const ThumbCacheEntry>(*ThumbCacheEntry::fromImage(image, true, cachedSide, false).entry);
}

// The bytes of one decoded 126-pixel thumbnail of a 400 x 300 image (126 x 95, 32 bits a pixel).
constexpr int64_t kPrevBytes = 126 * 95 * 4;

TEST(DecodedThumbCache, KeepsTheLeastRecentlyUsedOutOfItsBudget) {
    DecodedThumbCache cache(3 * kPrevBytes);
    std::vector<std::shared_ptr<const ThumbCacheEntry>> entries;
    std::vector<qint64> firstKeys;
    for (int i = 0; i < 4; ++i) {
        entries.push_back(entryOf(filledImage(400, 300)));
    }
    for (int i = 0; i < 3; ++i) {
        firstKeys.push_back(cache.image(entries[i], Kind::Prev).cacheKey());
    }
    EXPECT_EQ(cache.image(entries[0], Kind::Prev).cacheKey(), firstKeys[0]);   // kept, and now the most recent
    const QImage fourth = cache.image(entries[3], Kind::Prev);
    EXPECT_EQ(fourth.size(), QSize(126, 95));
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_EQ(cache.bytes(), 3 * kPrevBytes);
    // The second went (least recently used); the first and third stayed.
    EXPECT_EQ(cache.image(entries[0], Kind::Prev).cacheKey(), firstKeys[0]);
    EXPECT_EQ(cache.image(entries[2], Kind::Prev).cacheKey(), firstKeys[2]);
    EXPECT_NE(cache.image(entries[1], Kind::Prev).cacheKey(), firstKeys[1]);

    cache.setByteBudget(kPrevBytes);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_LE(cache.bytes(), kPrevBytes);
    // An image larger than the whole budget is answered, not kept.
    cache.setByteBudget(kPrevBytes - 1);
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.image(entries[0], Kind::Prev).size(), QSize(126, 95));
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.bytes(), 0);
}

TEST(DecodedThumbCache, AnswersEachKindAndNothingForAnEntryWithout) {
    DecodedThumbCache cache;
    const auto large = entryOf(filledImage(400, 300));
    const auto small = entryOf(filledImage(100, 80));
    EXPECT_EQ(cache.image(large, Kind::Prev).size(), QSize(126, 95));
    EXPECT_EQ(cache.image(large, Kind::Mini).size(), QSize(50, 38));
    EXPECT_TRUE(cache.image(small, Kind::Prev).isNull());
    EXPECT_EQ(cache.image(small, Kind::Mini).size(), QSize(50, 40));
    EXPECT_TRUE(cache.image(nullptr, Kind::Mini).isNull());
    EXPECT_EQ(cache.count(), 3u);

    cache.forget(*large);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.bytes(), 50 * 40 * 4);
    cache.clear();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.bytes(), 0);
}

// An entry that is gone must not lend its picture to the entry that takes its address: the item's new thumbnail
// would show the old one.
TEST(DecodedThumbCache, AnEntryGoneIsNotAnsweredForTheOneAtItsAddress) {
    DecodedThumbCache cache;
    ThumbCacheEntry storage = *entryOf(filledImage(400, 300, false, Qt::red));
    // Two owners in turn of the same storage, as an entry freed and another allocated in its place.
    auto firstOwner = std::make_shared<int>(1);
    std::shared_ptr<const ThumbCacheEntry> first(firstOwner, &storage);
    EXPECT_GT(QColor(cache.image(first, Kind::Prev).pixel(60, 40)).red(), 240);
    first.reset();
    firstOwner.reset();

    storage = *entryOf(filledImage(400, 300, false, Qt::blue));
    auto secondOwner = std::make_shared<int>(2);
    const std::shared_ptr<const ThumbCacheEntry> second(secondOwner, &storage);
    const QColor shown = cache.image(second, Kind::Prev).pixel(60, 40);
    EXPECT_LT(shown.red(), 10);
    EXPECT_GT(shown.blue(), 240);
    EXPECT_EQ(cache.count(), 1u);
}

TEST(DecodedThumbCache, ThreadsShareItWithinTheBudget) {
    DecodedThumbCache cache(8 * kPrevBytes);
    std::vector<std::shared_ptr<const ThumbCacheEntry>> entries;
    for (int i = 0; i < 32; ++i) {
        entries.push_back(entryOf(filledImage(400, 300)));
    }
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                for (std::size_t i = t; i < entries.size(); i += 2) {
                    if (cache.image(entries[i], round % 2 ? Kind::Mini : Kind::Prev).isNull()) {
                        ++wrong;
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_LE(cache.bytes(), 8 * kPrevBytes);
}

}   // namespace

#include "fullscreen/layers/FspLayerCache.h"
#include "fullscreen/layers/FspLayers.h"

#include "media/item/MySinglePic.h"
#include "tests/media/MediaTestDoubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::shared_ptr<MySinglePic> picWithId(uint32_t id, FileFormat format = FileFormat::kJpeg) {
    auto pic = std::make_shared<MySinglePic>(media_testing::neutralHub(), QStringLiteral("P.JPG"),
                                             DateSource::ExifOriginal, std::nullopt);
    pic->setSessionUniqueId(id);
    pic->setFileFormatType(format);
    return pic;
}

FspLayerCacheEntry entryShowing(int width) {
    FspLayerCacheEntry entry;
    entry.contents = QImage(width, 1, QImage::Format_RGB32);
    return entry;
}

}   // namespace

TEST(FspLayerCache, KeepsTheSixMostRecentItemsAndAHitDoesNotRebuild) {
    FspLayerCache cache;
    std::vector<std::shared_ptr<MySinglePic>> pics;
    for (uint32_t id = 417; id < 424; ++id) {
        pics.push_back(picWithId(id));
    }
    EXPECT_EQ(cache.layerCacheKeyForPic(*pics[0]), QStringLiteral("417_0"));
    for (size_t i = 0; i < 6; ++i) {
        cache.setEntry(*pics[i], entryShowing(static_cast<int>(i) + 1));
    }
    // Shown again: first in the order, its layer kept even when it is stored once more.
    ASSERT_TRUE(cache.layerCacheDictionaryForPic(*pics[0]));
    cache.setEntry(*pics[0], entryShowing(99));
    EXPECT_EQ(cache.layerCacheDictionaryForPic(*pics[0])->contents.width(), 1);
    // A seventh item drops the least recently shown one.
    cache.setEntry(*pics[6], entryShowing(7));
    EXPECT_FALSE(cache.contains(QStringLiteral("418_0")));
    EXPECT_TRUE(cache.contains(QStringLiteral("417_0")));
    EXPECT_EQ(cache.order().size(), 6);
}

TEST(FspLayerCache, DroppingARawItemTakesAllItsPreviewTypesAndItsPartner) {
    auto raw = picWithId(50, FileFormat::kRaw);
    auto jpeg = picWithId(51);
    auto other = picWithId(52);
    raw->setBundleDependentImage(jpeg.get());
    jpeg->setBundleMasterImage(raw.get());
    // The RAW file cached under each of its three preview types, its JPEG and an unrelated item.
    int64_t typeNow = 0;
    FspLayerCache cache([&typeNow](const MySinglePic&) { return typeNow; });
    const FspLayerCacheEntry any = entryShowing(1);
    for (typeNow = 0; typeNow <= 2; ++typeNow) {
        cache.setEntry(*raw, any);
    }
    cache.setEntry(*jpeg, any);
    cache.setEntry(*other, any);
    EXPECT_EQ(cache.order().size(), 5);
    cache.updateCachesFor(*raw);
    EXPECT_EQ(cache.order(), QStringList{QStringLiteral("52_0")});
    // A JPEG loses only its own entry.
    cache.setEntry(*jpeg, any);
    cache.updateCachesFor(*jpeg);
    EXPECT_EQ(cache.order(), QStringList{QStringLiteral("52_0")});
}

TEST(FspLayerCache, MarksAnEntryAsATemporaryMovieFrameOnlyWhenThereIsOne) {
    FspLayerCache cache;
    auto movie = picWithId(9);
    cache.changeCacheToTempMoviePreviewFor(*movie);
    EXPECT_FALSE(cache.layerCacheDictionaryForPic(*movie));
    cache.setEntry(*movie, entryShowing(3));
    cache.changeCacheToTempMoviePreviewFor(*movie);
    const std::optional<FspLayerCacheEntry> entry = cache.layerCacheDictionaryForPic(*movie);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->isTempMoviePreview);
    EXPECT_EQ(entry->contents.width(), 3);
}

TEST(FspLayerEngine, AnimationsFollowTheClockAndTellTheirEnd) {
    FspManualClock clock;
    FspLayerEngine engine(clock);
    auto layer = engine.addLayer(QStringLiteral("photo"), 1.0);
    layer->setFrame({0, 0, 100, 100});
    int finished = 0;
    int removed = 0;
    engine.addAnimation(*layer, QStringLiteral("b"),
                        {QStringLiteral("bounds"), QSizeF(100, 100), QSizeF(300, 300), 0.25, FspTiming::Linear,
                         QStringLiteral("zoom"), [&](bool done) { done ? ++finished : ++removed; }});
    layer->bounds = QSizeF(300, 300);
    clock.advance(0.125);
    EXPECT_TRUE(engine.tick());
    EXPECT_EQ(engine.presentationBounds(*layer), QSizeF(200, 200));
    clock.advance(0.125);
    EXPECT_FALSE(engine.tick());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(engine.presentationBounds(*layer), QSizeF(300, 300));
    // Removed before its end: told it did not finish.
    engine.addAnimation(*layer, QStringLiteral("o"),
                        {QStringLiteral("opacity"), 0.0, 1.0, 0.5, FspTiming::EaseOut, {}, [&](bool done) {
                             done ? ++finished : ++removed;
                         }});
    engine.removeAllAnimations(*layer);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(finished, 1);
}

#include "media/thumbs/ThumbCacheEntry.h"

#include "codecs/ThumbImageCodec.h"
#include "tests/media/thumbs/ThumbTestImages.h"

#include <gtest/gtest.h>

using namespace thumbs_testing;

namespace {

// What an entry holds, as sizes: an empty size where the part is absent.
struct MakeUp {
    QSize compressed;   // the decoded "compressedData"
    QSize prev;
    QSize mini;
    QSize maxi;
};

MakeUp makeUpOf(const ThumbCacheEntry& entry) {
    MakeUp m;
    m.compressed = ThumbImageCodec::imageFromData(entry.compressedData).size();
    // The recorded sizes are those of the decoded images.
    const QImage prev = entry.decodePrevThumb();
    const QImage mini = entry.decodeMiniThumb();
    m.prev = prev.isNull() ? QSize() : prev.size();
    m.mini = mini.isNull() ? QSize() : mini.size();
    EXPECT_EQ(m.prev, entry.prevThumbSize);
    EXPECT_EQ(m.mini, entry.miniThumbSize);
    EXPECT_EQ(entry.decodeMiniThumb(prev).size(), entry.miniThumbSize);
    if (!entry.maxiThumbData.isEmpty()) {
        m.maxi = ThumbImageCodec::imageFromData(entry.maxiThumbData).size();
    } else if (!entry.maxiThumbImage.isNull()) {
        m.maxi = entry.maxiThumbImage.size();
    }
    return m;
}

void expectMakeUp(const ThumbCacheEntry& entry, const MakeUp& expected) {
    const MakeUp actual = makeUpOf(entry);
    EXPECT_EQ(actual.compressed, expected.compressed);
    EXPECT_EQ(actual.prev, expected.prev);
    EXPECT_EQ(actual.mini, expected.mini);
    EXPECT_EQ(actual.maxi, expected.maxi);
}

TEST(ThumbCacheEntry, MadeFromAnImage) {
    const struct {
        const char* name;
        QSize image;
        bool downSizing;
        int cachedSide;
        bool keepsMaxi;
        MakeUp expected;
    } cases[] = {
        // Not larger than 126 on either edge: no "prevThumb", the mini is scaled from the image itself.
        {"AtMostPrevSide", {126, 80}, true, 252, false, {{126, 80}, {}, {50, 32}, {}}},
        {"ScaledToCachedSide", {400, 300}, true, 252, false, {{252, 189}, {126, 95}, {50, 38}, {}}},
        // The 252-pixel copy is kept only at the cached side 500.
        {"HighResAtSide252", {400, 300}, true, 252, true, {{252, 189}, {126, 95}, {50, 38}, {}}},
        {"HighResAtSide500", {800, 600}, true, 500, true, {{500, 375}, {126, 95}, {50, 38}, {252, 189}}},
        {"HighResButShortEdgeAt252", {800, 252}, true, 500, true, {{500, 158}, {126, 40}, {50, 16}, {}}},
        {"WithoutDownSizing", {800, 600}, false, 252, false, {{800, 600}, {126, 95}, {50, 38}, {}}},
        {"SmallImageGrowsToMini", {8, 4}, true, 252, false, {{8, 4}, {}, {50, 25}, {}}},
        // Cached sides under 126 keep the 126-pixel thumbnail apart; at 126 it is the cached one.
        {"CachedSideUnderPrevSide", {400, 300}, true, 50, false, {{50, 38}, {126, 95}, {50, 38}, {}}},
        {"CachedSideAtPrevSide", {400, 300}, true, 126, false, {{126, 95}, {126, 95}, {50, 38}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MadeThumbCacheEntry made = ThumbCacheEntry::fromImage(filledImage(c.image.width(), c.image.height()),
                                                                    c.downSizing, c.cachedSide, c.keepsMaxi);
        ASSERT_TRUE(made.entry);
        EXPECT_EQ(made.largestThumbSize, QSizeF(c.image));
        EXPECT_TRUE(isJpeg(made.entry->compressedData));
        expectMakeUp(*made.entry, c.expected);
    }
    EXPECT_FALSE(ThumbCacheEntry::fromImage(QImage(), true, 252, true).entry);
}

// The small thumbnails are decoded from what the entry keeps: they must show the image, whichever data they come
// from (the cached one, or their own under a cached side of 50), with and without alpha.
TEST(ThumbCacheEntry, SmallThumbnailsShowTheImage) {
    for (const int cachedSide : {50, 126, 252, 500}) {
        for (const bool alpha : {false, true}) {
            SCOPED_TRACE(testing::Message() << "side " << cachedSide << (alpha ? " with alpha" : ""));
            QImage image = filledImage(400, 300, alpha, Qt::red);
            for (int y = 0; y < 300; ++y) {
                for (int x = 200; x < 400; ++x) {
                    image.setPixelColor(x, y, QColor(0, 0, 255, alpha ? 128 : 255));
                }
            }
            const MadeThumbCacheEntry made = ThumbCacheEntry::fromImage(image, true, cachedSide, false);
            ASSERT_TRUE(made.entry);
            EXPECT_EQ(made.entry->prevThumbData.isEmpty(), cachedSide >= ThumbCacheEntry::kPrevSide);
            const QImage prev = made.entry->decodePrevThumb();
            const QImage mini = made.entry->decodeMiniThumb();
            for (const QImage& shown : {prev, mini}) {
                ASSERT_FALSE(shown.isNull());
                const QColor left = shown.pixelColor(2, shown.height() / 2);
                const QColor right = shown.pixelColor(shown.width() - 3, shown.height() / 2);
                EXPECT_GT(left.red(), 240);
                EXPECT_LT(left.blue(), 15);
                EXPECT_GT(right.blue(), 240);
                EXPECT_LT(right.red(), 15);
                EXPECT_NEAR(right.alpha(), alpha ? 128 : 255, 1);
            }
        }
    }
}

TEST(ThumbCacheEntry, ImagesWithAlphaKeepTheirAlpha) {
    const MadeThumbCacheEntry made = ThumbCacheEntry::fromImage(filledImage(600, 400, true), true, 500, true);
    ASSERT_TRUE(made.entry);
    EXPECT_TRUE(isTiff(made.entry->compressedData));
    EXPECT_TRUE(ThumbImageCodec::imageFromData(made.entry->compressedData).hasAlphaChannel());
    // "maxiThumb" is the image itself when it has alpha, JPEG data at 0.5 otherwise.
    EXPECT_TRUE(made.entry->maxiThumbData.isEmpty());
    EXPECT_EQ(made.entry->maxiThumbImage.size(), QSize(252, 168));

    const MadeThumbCacheEntry opaque = ThumbCacheEntry::fromImage(filledImage(600, 400), true, 500, true);
    ASSERT_TRUE(opaque.entry);
    EXPECT_EQ(firstQuantizationValue(opaque.entry->maxiThumbData), 16);
    EXPECT_TRUE(opaque.entry->maxiThumbImage.isNull());
}

TEST(ThumbCacheEntry, MadeFromStoredData) {
    const struct {
        const char* name;
        QSize stored;
        bool keepsMaxi;
        MakeUp expected;
    } cases[] = {
        // Stored data wider than 252 gets its 252-pixel copy whatever the cached side is now.
        {"WideWithHighRes", {400, 300}, true, {{400, 300}, {126, 95}, {50, 38}, {252, 189}}},
        {"WideWithoutHighRes", {400, 300}, false, {{400, 300}, {126, 95}, {50, 38}, {}}},
        // Only the width is compared for the 252-pixel copy.
        {"TallWithHighRes", {200, 400}, true, {{200, 400}, {63, 126}, {25, 50}, {}}},
        {"Small", {100, 80}, true, {{100, 80}, {}, {50, 40}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray data =
            ThumbImageCodec::compressedDataFromImage(filledImage(c.stored.width(), c.stored.height()));
        const MadeThumbCacheEntry made = ThumbCacheEntry::fromCompressedData(data, c.keepsMaxi);
        ASSERT_TRUE(made.entry);
        EXPECT_EQ(made.entry->compressedData, data);   // the data handed in, unchanged
        EXPECT_EQ(made.largestThumbSize, QSizeF(c.stored));
        expectMakeUp(*made.entry, c.expected);
    }
    EXPECT_FALSE(ThumbCacheEntry::fromCompressedData(QByteArray("broken"), true).entry);
    EXPECT_FALSE(ThumbCacheEntry::fromCompressedData(QByteArray(), true).entry);
}

}   // namespace

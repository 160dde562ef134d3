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
    m.prev = entry.prevThumb.isNull() ? QSize() : entry.prevThumb.size();
    m.mini = entry.miniThumb.isNull() ? QSize() : entry.miniThumb.size();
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MadeThumbCacheEntry made = ThumbCacheEntry::fromImage(
            filledImage(c.image.width(), c.image.height()), c.downSizing, c.cachedSide, c.keepsMaxi);
        ASSERT_TRUE(made.entry);
        EXPECT_EQ(made.largestThumbSize, QSizeF(c.image));
        EXPECT_TRUE(isJpeg(made.entry->compressedData));
        expectMakeUp(*made.entry, c.expected);
    }
    EXPECT_FALSE(ThumbCacheEntry::fromImage(QImage(), true, 252, true).entry);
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
        const QByteArray data = ThumbImageCodec::compressedDataFromImage(filledImage(c.stored.width(), c.stored.height()));
        const MadeThumbCacheEntry made = ThumbCacheEntry::fromCompressedData(data, c.keepsMaxi);
        ASSERT_TRUE(made.entry);
        EXPECT_EQ(made.entry->compressedData, data);   // the data handed in, unchanged
        EXPECT_EQ(made.largestThumbSize, QSizeF(c.stored));
        expectMakeUp(*made.entry, c.expected);
    }
    EXPECT_FALSE(ThumbCacheEntry::fromCompressedData(QByteArray("broken"), true).entry);
    EXPECT_FALSE(ThumbCacheEntry::fromCompressedData(QByteArray(), true).entry);
}

} // namespace

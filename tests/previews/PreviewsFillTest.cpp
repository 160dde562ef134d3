#include "previews/PreviewsFill.h"

#include <gtest/gtest.h>

using namespace previews_fill;
using Kind = Assignment::Kind;

namespace {

// The source index each tile gets (-1 emptied, -2 untouched, -3 kept).
std::vector<int64_t> fillIndices(const Result& result) {
    std::vector<int64_t> out;
    for (const Assignment& a : result.tiles) {
        out.push_back(a.kind == Kind::Assign ? a.index : a.kind == Kind::Clear ? -1 : a.kind == Kind::Keep ? -3 : -2);
    }
    return out;
}

}   // namespace

TEST(PreviewsFill, CentreThenAlternatingBeforeAndAfter) {
    const std::vector<Tile> nine(9);
    struct Case {
        const char* name;
        int64_t count;
        int64_t index;
        bool centreOnly;
        std::vector<int64_t> expected;
    };
    for (const Case& c : {
             Case{"first of five", 5, 0, false, {0, -1, 1, -1, 2, -1, 3, -1, 4}},
             Case{"last of five", 5, 4, false, {4, 3, -1, 2, -1, 1, -1, 0, -1}},
             Case{"middle", 100, 50, false, {50, 49, 51, 48, 52, 47, 53, 46, 54}},
             Case{"centre only", 100, 50, true, {50, -1, -1, -1, -1, -1, -1, -1, -1}},
         }) {
        EXPECT_EQ(fillIndices(fillTiles(nine, c.count, c.index, false, c.centreOnly)), c.expected) << c.name;
    }
}

TEST(PreviewsFill, NoSelectionOrAStaleIndexEmptiesTheVisibleTiles) {
    std::vector<Tile> tiles(5, {.hasItem = true});
    tiles[1].isLocation = true;
    tiles[4].hidden = true;
    const Result none = fillTiles(tiles, 5, -1, false, false);
    EXPECT_TRUE(none.clearAll);
    EXPECT_FALSE(none.staleIndex);
    EXPECT_EQ(fillIndices(none), (std::vector<int64_t>{-1, -2, -1, -1, -2}));
    const Result stale = fillTiles(tiles, 5, 5, false, false);
    EXPECT_TRUE(stale.clearAll);
    EXPECT_TRUE(stale.staleIndex);
    EXPECT_EQ(fillIndices(stale), fillIndices(none));
}

TEST(PreviewsFill, OnlyEmptyAfterGrowthKeepsTheFilledTilesAndContinuesTheDistance) {
    // Seven tiles filled around 10, then the bar grew to eleven; the location tile and a hidden tile do not count.
    std::vector<Tile> tiles(11);
    for (int i = 0; i < 7; ++i) {
        tiles[i].hasItem = true;
    }
    tiles.insert(tiles.begin() + 2, Tile{.isLocation = true, .hasItem = true});
    tiles.push_back(Tile{.hidden = true});
    const Result result = fillTiles(tiles, 20, 10, true, false);
    EXPECT_EQ(fillIndices(result), (std::vector<int64_t>{-3, -3, -2, -3, -3, -3, -3, -3, 6, 14, 5, 15, -2}));
    EXPECT_EQ(result.tiles[11].slot, 10);
}

TEST(PreviewsFill, VisibleRangeAndArrows) {
    EXPECT_EQ(visibleRange(0, 9, 5), (VisibleRange{0, 5, false, true}));
    EXPECT_EQ(visibleRange(4, 9, 5), (VisibleRange{0, 5, true, false}));
    EXPECT_EQ(visibleRange(50, 9, 100), (VisibleRange{46, 9, true, true}));
    EXPECT_EQ(visibleRange(-1, 9, 100), (VisibleRange{}));
    EXPECT_EQ(visibleRange(0, 9, 1), (VisibleRange{0, 1, false, false}));
}

#include "previews/PreviewsBarGeometry.h"

#include <gtest/gtest.h>

namespace {

PreviewsBarGeometry horizontalBar(double width, double height) {
    PreviewsBarGeometry g;
    g.width = width;
    g.height = height;
    return g;
}

}   // namespace

TEST(PreviewsBarGeometry, PreviewHeightFollowsTheBarAndNeverFallsBelow100) {
    EXPECT_EQ(horizontalBar(1000, 300).previewHeight(), 162);
    EXPECT_EQ(horizontalBar(1000, 300.7).previewHeight(), 162);
    EXPECT_EQ(horizontalBar(1000, 200).previewHeight(), 100);
    EXPECT_EQ(PreviewsBarGeometry{}.previewHeight(), 100);   // no bar view
    PreviewsBarGeometry grid = horizontalBar(1000, 300);
    grid.isGridBottomFront = true;
    EXPECT_EQ(grid.previewHeight(), 142);
    PreviewsBarGeometry side;
    side.isVertical = true;
    side.width = 300.5;
    side.height = 900;
    EXPECT_DOUBLE_EQ(side.previewHeight(), 242.5);   // not rounded
}

TEST(PreviewsBarGeometry, SlotCountIsTheOddNumberOfVisibleTilesPlusTwoOnEachSide) {
    struct Case {
        double length;
        bool location;
        int slots;
    };
    // Preview height 150 (bar 288 high), margin 25.
    for (const Case c : {Case{1000, false, 9}, Case{1000, true, 10}, Case{900, false, 9}, Case{800, false, 7},
                         Case{170, false, 3}, Case{0, false, 3}}) {
        PreviewsBarGeometry g = horizontalBar(c.length, 288);
        g.isLocationPreviewActive = c.location;
        EXPECT_EQ(g.slotCount(), c.slots) << c.length;
    }
    PreviewsBarGeometry noView;
    EXPECT_EQ(noView.slotCount(), 3);
}

TEST(PreviewsBarGeometry, VerticalSideInsetAndBordersByTileSide) {
    PreviewsBarGeometry g;
    g.isVertical = true;
    g.width = 150 + 138 - 80;   // preview height 150
    g.height = 900;
    EXPECT_EQ(g.tileSide().side, 113);   // 112.5 rounds up
    EXPECT_EQ(g.tileSide().inset, 18);

    struct Case {
        double side;
        bool mono;
        int mode;
        double active;
        double passive;
    };
    for (const Case c :
         {Case{233, true, 0, 3, 1}, Case{233, false, 0, 4, 1}, Case{234, true, 0, 4, 1}, Case{234, false, 0, 5, 1},
          Case{301, true, 0, 4, 1}, Case{301, true, 1, 4, 2}, Case{301, true, 2, 4, 2}, Case{300, true, 2, 4, 1}}) {
        PreviewsBarGeometry h = horizontalBar(2000, c.side + 138);
        h.monoFolderColors = c.mono;
        h.displayMode = c.mode;
        EXPECT_EQ(h.activeBorder(), c.active) << c.side;
        EXPECT_EQ(h.passiveBorder(), c.passive) << c.side;
    }
}

TEST(PreviewsBarGeometry, CentreFrameAndImageSide) {
    PreviewsBarGeometry g;
    g.isVertical = true;
    g.width = 208;   // preview height 150: side 113, inset 18, d = 3
    g.height = 900;
    EXPECT_EQ(g.centerFrameVertical(), QRectF(-18, -18, 113 + 6 + 36, 113 + 6 + 36));
    EXPECT_EQ(g.largerImageWidth(true), 155 - 2 * 3);
    EXPECT_EQ(g.largerImageWidth(false), 150 - 2 * 1);
    EXPECT_EQ(horizontalBar(1000, 288).largerImageWidth(true), 148);
}

TEST(PreviewsBarGeometry, InformationViewSizeClass) {
    EXPECT_EQ(PreviewsBarGeometry::bivTargetSize(std::nullopt), 1);
    EXPECT_EQ(PreviewsBarGeometry::bivTargetSize(1), 1);
    EXPECT_EQ(PreviewsBarGeometry::bivTargetSize(0), 2);
    EXPECT_EQ(PreviewsBarGeometry::bivTargetSize(5), 0);
    EXPECT_EQ(PreviewsBarGeometry::bivTargetHeightFor(0), 505);
    EXPECT_EQ(PreviewsBarGeometry::bivTargetHeightFor(1), 419);
    EXPECT_EQ(PreviewsBarGeometry::bivTargetHeightFor(2), 353);
}

TEST(PreviewsBarGeometry, HorizontalLayoutAlternatesAroundTheCentreAndGrowsTheSelection) {
    PreviewsBarGeometry g = horizontalBar(1000, 288);   // side 150
    g.monoFolderColors = false;
    std::vector<PreviewsBarGeometry::TileInput> tiles(7, {.hasItem = true});
    tiles[2].isSelection = true;
    tiles[5].hidden = true;
    tiles.insert(tiles.begin() + 2, {.isLocation = true});
    tiles.back().hasItem = false;
    const PreviewsBarGeometry::Layout layout = g.layout(tiles);
    const double y = 288 - 150 - 29;
    // The location tile and the hidden one are skipped: the list's tiles 0, 1, 3, 4, 5, 7 take slots 0 to 5.
    EXPECT_EQ(layout.tiles[0].frame, QRectF(425 - 3, y - 3, 156, 156));   // centre: active 4 - passive 1
    EXPECT_EQ(layout.tiles[1].frame, QRectF(250, y, 150, 150));
    EXPECT_FALSE(layout.tiles[2].laidOut);
    EXPECT_EQ(layout.tiles[3].frame, QRectF(600 - 3, y - 3, 156, 156));   // the selection
    EXPECT_EQ(layout.tiles[3].borderWidth, 4);
    EXPECT_EQ(layout.activeIndex, 3);
    EXPECT_EQ(layout.tiles[4].frame.x(), 75);
    EXPECT_FALSE(layout.tiles[6].laidOut);
    EXPECT_EQ(layout.tiles[5].frame.x(), 775);
    EXPECT_EQ(layout.tiles[7].frame.x(), 425 - 3 * 175);
    EXPECT_EQ(layout.tiles[7].borderWidth, 1);   // empty
    EXPECT_FALSE(layout.topArrow.has_value());
    // Flipped for the view: 29 below the top edge.
    EXPECT_EQ(g.toView(layout.tiles[1].frame), QRectF(250, 29, 150, 150));
}

TEST(PreviewsBarGeometry, MonoColoursGrowTheSelectionAndMarkTheMultiSelection) {
    PreviewsBarGeometry g = horizontalBar(1000, 288);
    std::vector<PreviewsBarGeometry::TileInput> tiles(3, {.hasItem = true});
    tiles[1].inMultiSelection = true;
    const PreviewsBarGeometry::Layout layout = g.layout(tiles);
    EXPECT_EQ(layout.tiles[0].frame.width(), 150 + 2 * (3 - 1 + 2));
    EXPECT_EQ(layout.tiles[0].extraToRemove, 4);
    EXPECT_EQ(layout.tiles[1].borderWidth, 2);
    EXPECT_EQ(layout.tiles[1].frame.width(), 154);
    EXPECT_EQ(layout.tiles[2].borderWidth, 1);
    EXPECT_EQ(layout.activeIndex, -1);
}

TEST(PreviewsBarGeometry, VerticalLayoutPlacesTheArrowsBesideTheNeighbours) {
    PreviewsBarGeometry g;
    g.isVertical = true;
    g.width = 208;   // preview height 150: side 113, inset 18, q 27
    g.height = 1000;
    g.monoFolderColors = false;
    const std::vector<PreviewsBarGeometry::TileInput> tiles(3, {.hasItem = true});
    const PreviewsBarGeometry::Layout layout = g.layout(tiles);
    const double x0 = 47;   // floor((208 - 113) / 2)
    const double y0 = std::floor((1000 + 80) / 2.0 - 113 / 2.0);
    const double r = 4 - 1;
    EXPECT_EQ(layout.tiles[0].frame, QRectF(x0 - r - 18, y0 - r - 18, 113 + 2 * r + 36, 113 + 2 * r + 36));
    const QRectF before(x0 - 18, y0 + (25 + 113 + 85) + 18, 113, 113);
    const QRectF after(x0 + 18, y0 - (25 + 113 + 85) - 18, 113, 113);
    EXPECT_EQ(layout.tiles[1].frame, before);
    EXPECT_EQ(layout.tiles[2].frame, after);
    EXPECT_EQ(layout.topArrow, QRectF(before.right(), before.top(), 36, 27).adjusted(10, 10, -10, -10));
    EXPECT_EQ(layout.bottomArrow, QRectF(after.left() - 36, after.bottom() - 27, 36, 27).adjusted(10, 10, -10, -10));
}

TEST(PreviewsCacheBudget, CountByMegapixelsNeverBelowTheMinimum) {
    struct Case {
        double height;
        double scale;
        int slots;
        int64_t count;
    };
    for (const Case c : {Case{250, 1, 9, 240}, Case{200, 2, 9, 93}, Case{1000, 2, 7, 14}, Case{250.9, 1, 9, 240}}) {
        PreviewsCacheBudget budget{.previewHeight = c.height, .scaleFactor = c.scale, .slotCount = c.slots};
        EXPECT_EQ(budget.requiredCacheCount(), c.count) << c.height;
    }
    EXPECT_EQ((PreviewsCacheBudget{.slotCount = 9}).minimalCacheCount(), 18);
}

TEST(PreviewsArrow, PolygonInItsBoxForEachMode) {
    EXPECT_EQ(previewsArrowPolygon(QRectF(0, 0, 120, 80), 1),
              QPolygonF({{120, 60}, {90, 80}, {90, 67}, {60, 67}, {60, 53}, {90, 53}, {90, 40}}));
    EXPECT_EQ(previewsArrowPolygon(QRectF(0, 0, 120, 80), 0),
              QPolygonF({{0, 20}, {30, 40}, {30, 27}, {60, 27}, {60, 13}, {30, 13}, {30, 0}}));
    // A small button: the box is the bounds, d = 10, e = 15.
    EXPECT_EQ(previewsArrowPolygon(QRectF(0, 0, 30, 30), 0),
              QPolygonF({{0, 15}, {15, 30}, {15, 20}, {30, 20}, {30, 10}, {15, 10}, {15, 0}}));
}

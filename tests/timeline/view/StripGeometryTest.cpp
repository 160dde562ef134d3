#include "timeline/drawing/DrawingHelpers.h"
#include "timeline/view/StripGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Stored height -> the sizes of the strip, with room for everything (B 400, one timeline).
struct HeightCase {
    double height;
    float t, thumbSize, margin, marginOrig, roundValue, extension, selectionBorder, cap, arm, m0;
};
const std::vector<HeightCase> kHeights = {
    {82, 33, 31, 26, 36, 2, 7, 5, 4, 7, 11},         {97, 41, 39, 26, 36, 3, 7, 5, 4, 7, 13.667f},
    {128, 57, 55, 26, 36, 3, 7, 5, 4, 7, 19},        {146, 68, 66, 28, 40, 3, 7, 5, 5, 8, 22.667f},
    {150, 70, 68, 28, 40, 3, 7, 5, 5, 8, 23.333f},   {162, 78, 76, 30, 44, 4, 7, 5, 5, 8, 26},
    {177, 88, 86, 32, 48, 4, 7, 5, 5, 8, 29.333f},   {188, 95, 93, 32, 48, 4, 8, 6, 6, 9, 31.667f},
    {192, 98, 96, 34, 52, 5, 8, 6, 6, 9, 32.667f},   {206, 108, 106, 36, 56, 5, 8, 6, 6, 9, 36},
    {222, 119, 117, 36, 56, 5, 8, 6, 6, 9, 39.667f},
};

}   // namespace

TEST(StripGeometry, HeightTableFromTheFloat32Formula) {
    for (const HeightCase& c : kHeights) {
        SCOPED_TRACE(c.height);
        // A main strip of 1000 leaves the raise uncorrected (m0).
        const StripGeometry g = StripGeometry::forStoredHeight(c.height, 1000.0, false);
        EXPECT_EQ(g.baseSize, c.t);
        EXPECT_EQ(g.thumbSize, c.thumbSize);
        EXPECT_EQ(g.theThumbMargin, c.margin);
        EXPECT_EQ(g.borderMarginHorizontal_orig, c.marginOrig);
        EXPECT_EQ(g.roundValue, c.roundValue);
        EXPECT_EQ(g.theThumbExtention, c.extension);
        EXPECT_EQ(g.addBorderSelection, c.selectionBorder);
        EXPECT_EQ(g.dropBracketCapSize, c.cap);
        EXPECT_EQ(g.dropBracketArmLength, c.arm);
        EXPECT_NEAR(g.thumbMovementFromCenter, c.m0, 0.001);
    }
}

TEST(StripGeometry, HeightIsClampedAndCappedByTheRoomOfTheMainStrip) {
    // Stored 60 is raised to 82.
    const StripGeometry low = StripGeometry::forStoredHeight(60.0, 400.0, false);
    EXPECT_EQ(low.height, 82.0f);
    EXPECT_EQ(low.thumbSize, 31.0f);
    EXPECT_FALSE(low.heightWasCapped);
    // Stored 300 with B 344 and one timeline: cap 144 + 78 * 30 / 60 = 183, T 92; the size tracking should start.
    const StripGeometry capped = StripGeometry::forStoredHeight(300.0, 344.0, false);
    EXPECT_EQ(capped.height, 183.0f);
    EXPECT_EQ(capped.baseSize, 92.0f);
    EXPECT_TRUE(capped.heightWasCapped);
    // Two timelines with B 150: 144 even when 222 is stored; without a main strip (B 0) the smallest cap too.
    EXPECT_EQ(StripGeometry::forStoredHeight(222.0, 150.0, true).height, 144.0f);
    EXPECT_EQ(StripGeometry::forStoredHeight(222.0, 0.0, false).height, 144.0f);
    EXPECT_EQ(StripGeometry::forStoredHeight(222.0, 400.0, false).height, 222.0f);
    // A height that is not a number counts as the smallest.
    EXPECT_EQ(StripGeometry::forStoredHeight(NAN, 400.0, false).height, 82.0f);
}

TEST(StripGeometry, WidthMarginsAndFrames) {
    StripGeometry g = StripGeometry::forStoredHeight(128.0, 400.0, false);   // thumbSize 55, margin 26
    EXPECT_EQ(g.updateWidth(100.0, 3, false), 3 * 81 - 26 + 72);   // 289
    EXPECT_EQ(g.updateWidth(1000.0, 3, false), 998.0f);   // the reference width less 2
    EXPECT_EQ(g.updateWidth(1000.0, 3, true), 3 * 81 - 26 + 2 * 472);
    EXPECT_EQ(g.borderMarginHorizontal, 472.0f);
    EXPECT_EQ(g.xtraScrollAreaWidth(), 436.0f);
    g.updateWidth(100.0, 3, false);
    EXPECT_EQ(g.thumbRectCalculatedAtIndex(-1, 3, 10.0f), QRectF());
    EXPECT_EQ(g.thumbRectCalculatedAtIndex(3, 3, 10.0f), QRectF());
    // Frame of item 1: x = 81 + 36 - 3 - 7, side 2 * 7 + 2 * 3 + 55.
    EXPECT_EQ(g.thumbRectCalculatedAtIndex(1, 3, 10.0f), QRectF(107.0, 0.0, 75.0, 75.0));
}

TEST(StripGeometry, RaisedAndLoweredRowsKeepRoomForLabels) {
    const StripGeometry g = StripGeometry::forStoredHeight(128.0, 400.0, false);
    const StripGeometry::Rows roomy = g.rows(400.0, true, true);
    EXPECT_GT(roomy.activeMoveTop, roomy.activeMoveBot);
    // A low strip with labels and overlay scrollers: the lowered row keeps 48 points below it, the raise shrinks but
    // never below 2.
    const StripGeometry::Rows low = g.rows(128.0, true, true);
    EXPECT_GE(low.activeMoveTop - low.activeMoveBot, 2.0f * 2.0f - 1.0f);
    EXPECT_GE(g.correctedThumbMoveFromCenter(128.0, true, true), 2.0f);
    EXPECT_GE(g.correctedThumbMoveFromCenter(60.0, true, false), 5.0f);
}

TEST(StripGeometry, HitTestsAndVisibleRanges) {
    StripGeometry g = StripGeometry::forStoredHeight(128.0, 400.0, false);   // pitch 81, margin 36
    g.updateWidth(100.0, 10, false);
    // Left of slot 0: the first item, but no index without snap.
    EXPECT_EQ(g.picAtXLocation(0.0, 10), 0);
    EXPECT_EQ(g.picIndexAtHorizontalMouseLocation(0.0, 10, false), -1);
    EXPECT_EQ(g.picIndexAtHorizontalMouseLocation(0.0, 10, true), 0);
    // Beyond the last: none, or the last with snap.
    EXPECT_EQ(g.picAtXLocation(5000.0, 10), std::nullopt);
    EXPECT_EQ(g.picIndexAtHorizontalMouseLocation(5000.0, 10, false), -1);
    EXPECT_EQ(g.picIndexAtHorizontalMouseLocation(5000.0, 10, true), 9);
    // Half the gap before an image belongs to it.
    EXPECT_EQ(g.picIndexAtHorizontalMouseLocation(36.0 + 81.0 - 12.0, 10, false), 1);
    EXPECT_EQ(g.picIndexAtHorizontalMouseLocation(36.0 + 81.0 - 14.0, 10, false), 0);
    // Empty source.
    EXPECT_EQ(g.picIndexAtHorizontalMouseLocation(100.0, 0, true), -1);
    EXPECT_EQ(g.picAtXLocation(100.0, 0), std::nullopt);
    EXPECT_EQ(g.trueVisibleThumbsRange(0.0, 500.0, 0), (StripGeometry::Range{StripGeometry::Range::kNotFound, 0}));
    EXPECT_EQ(g.visibleThumbsRange(0.0, 500.0, 0, 2), (StripGeometry::Range{0, 0}));
    // Scrolled past the end: the last item.
    EXPECT_EQ(g.visibleThumbsRange(5000.0, 500.0, 10, 2), (StripGeometry::Range{9, 1}));
    EXPECT_EQ(g.visibleThumbsRange(0.0, 405.0, 10, 2), (StripGeometry::Range{0, 7}));
    EXPECT_EQ(g.trueVisibleThumbsRange(81.0 * 2, 405.0, 10), (StripGeometry::Range{1, 6}));
}

TEST(StripGeometry, CornerFactorBracketsAndWholeSeconds) {
    EXPECT_EQ(StripGeometry::cornerValueForThumbSize(40), 1.0f);
    EXPECT_EQ(StripGeometry::cornerValueForThumbSize(77), 2.0f);
    EXPECT_EQ(StripGeometry::cornerValueForThumbSize(97), 3.0f);
    EXPECT_EQ(StripGeometry::cornerValueForThumbSize(98), 4.0f);
    EXPECT_DOUBLE_EQ(StripGeometry::correctedFactor(1.0, 1000, 1050), 0.9);
    EXPECT_DOUBLE_EQ(StripGeometry::correctedFactor(1.0, 1000, 1100), 1.0);
    EXPECT_DOUBLE_EQ(StripGeometry::correctedFactor(1.0, 0, 0), 0.9);
    EXPECT_DOUBLE_EQ(StripGeometry::correctedFactor(1.0, 4000, 3000, true), 0.9);

    EXPECT_EQ(DrawingHelpers::bracketSizeFor(67).cap, 4.0);
    EXPECT_EQ(DrawingHelpers::bracketSizeFor(68).arm, 8.0);
    EXPECT_EQ(DrawingHelpers::bracketSizeFor(95).cap, 6.0);
    EXPECT_TRUE(DrawingHelpers::dropBracketOfTypeWithSize(4, 100, QRectF(0, 0, 10, 10)).isEmpty());
    EXPECT_EQ(DrawingHelpers::dropBracketOfTypeWithSize(0, 100, QRectF(0, 0, 10, 10)).size(), 8);

    using platform::Date;
    // 1.9 s apart across two whole seconds: more than one; within one whole second: not. Floors before 1970 too.
    EXPECT_TRUE(DrawingHelpers::datesDifferByMoreThanOneSecond(Date::fromSecondsSince1970(10.1),
                                                               Date::fromSecondsSince1970(12.0)));
    EXPECT_FALSE(DrawingHelpers::datesDifferByMoreThanOneSecond(Date::fromSecondsSince1970(10.0),
                                                                Date::fromSecondsSince1970(11.9)));
    EXPECT_TRUE(DrawingHelpers::datesDifferByMoreThanOneSecond(Date::fromSecondsSince1970(-10.1),
                                                               Date::fromSecondsSince1970(-8.2)));
    EXPECT_FALSE(DrawingHelpers::datesDifferByMoreThanOneSecond(Date::fromSecondsSince1970(-10.0),
                                                                Date::fromSecondsSince1970(-8.1)));
}

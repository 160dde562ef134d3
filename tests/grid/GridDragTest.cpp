#include "grid/GridAutoScroll.h"
#include "grid/GridDropTarget.h"

#include "tests/timeline/TimelinesTestDoubles.h"

#include <gtest/gtest.h>

using namespace timeline_testing;
using timeline_drop::Committed;

namespace {

// The fixture's list (A0..A11 one second apart, item by item; then B0, B1) in rows of four cells.
struct DropRig {
    explicit DropRig(TimelinesFixture& f, EditMode mode = EditMode::SingleItem) : fixture(f) {
        in.geometry = GridGeometry::forThumbSize(87.0, false);
        in.columns = 4;
        in.source = &f.main().source_filtered();
        in.visible = QRectF(0, 0, in.geometry.cellWidth * 4, in.geometry.cellHeight * 10);
        in.selectedFolder = f.a;
        in.selectedFolderMode = mode;
        in.dragged = &dragged;
    }
    // A point `fraction` across item i's cell, halfway down.
    QPointF at(int64_t index, double fraction) const {
        const QRectF cell = in.geometry.cellFrame(index, in.columns);
        return {cell.left() + cell.width() * fraction, cell.center().y()};
    }
    GridDropTarget::Result drop(QPointF point) {
        in.point = point;
        return GridDropTarget::compute(in, delay);
    }

    TimelinesFixture& fixture;
    GridDropTarget::Input in;
    PicSet dragged;
    int delay = 0;
};

}   // namespace

// The zones across a cell give the strip's drop types; Option (or the Space toggle) with two or more dragged items
// spreads them between two neighbours; a point past the list aims after the last item at the outer edge.
TEST(GridDropTarget, ZonesOptionAndTheEndOfTheList) {
    TimelinesFixture fixture(12, 2);
    DropRig rig(fixture);
    rig.dragged = {fixture.itemsA[1]};
    const double gapHalf = rig.in.geometry.cell.theThumbMargin / 2.0 / rig.in.geometry.cellWidth;
    struct Case {
        int64_t index;
        double fraction;
        Committed committed;
    };
    const Case plain[] = {
        {5, gapHalf / 2.0, {5, timeline_drop::kBefore}},
        {5, 0.3, {5, timeline_drop::kSecondBefore}},
        {5, 0.7, {5, timeline_drop::kSecondAfter}},
        {5, 1.0 - gapHalf / 2.0, {5, timeline_drop::kAfter}},
        {3, 0.99, {3, timeline_drop::kAfter}},   // the end of a row: after it, the next row's first follows
        {2, gapHalf / 2.0, {2, timeline_drop::kSecondBefore}},   // the dragged item before it: a second before
    };
    for (const Case& c : plain) {
        SCOPED_TRACE(c.index * 100 + static_cast<int64_t>(c.fraction * 100));
        EXPECT_EQ(rig.drop(rig.at(c.index, c.fraction)).committed, c.committed);
    }
    // Option does nothing for one dragged item; with two its halves spread them before or after the target.
    rig.in.modifiers.option = true;
    EXPECT_EQ(rig.drop(rig.at(5, 0.3)).committed, (Committed{5, timeline_drop::kSecondBefore}));
    rig.dragged = {fixture.itemsA[1], fixture.itemsA[9]};
    EXPECT_EQ(rig.drop(rig.at(5, 0.3)).committed, (Committed{4, timeline_drop::kBetweenPrevious}));
    const GridDropTarget::Result right = rig.drop(rig.at(5, 0.7));
    EXPECT_EQ(right.committed, (Committed{5, timeline_drop::kBetweenPrevious}));
    EXPECT_TRUE(right.isMultiAltDragging);
    EXPECT_EQ(rig.drop(rig.at(13, 0.7)).committed, Committed{});   // nothing after the last item to spread towards
    rig.in.modifiers.option = false;
    rig.in.altDragOverridden = true;
    EXPECT_EQ(rig.drop(rig.at(5, 0.7)).committed, (Committed{5, timeline_drop::kBetweenPrevious}));
    rig.in.altDragOverridden = false;
    // Below the rows, and right of the short last row: after the last item, with the outer-edge gap.
    for (const QPointF& p : {QPointF(5, rig.in.geometry.cellHeight * 4 + 10), rig.at(14, 0.5)}) {
        const GridDropTarget::Result end = rig.drop(p);
        EXPECT_EQ(end.committed, (Committed{13, timeline_drop::kAfter}));
        EXPECT_TRUE(end.usesExtendedDrawArea);
    }
    // Outside the visible part nothing is aimed at.
    EXPECT_EQ(rig.drop(QPointF(-1, 10)).committed, Committed{});
}

// A dragged item never takes the drop (it would land beside itself); in folder mode only another folder's items do;
// a shelf move shows no drop position at all.
TEST(GridDropTarget, RefusesTargetsTheStripRefuses) {
    TimelinesFixture fixture(12, 2);
    DropRig single(fixture);
    single.dragged = {fixture.itemsA[1], fixture.itemsA[2]};
    EXPECT_EQ(single.drop(single.at(1, 0.7)).committed, Committed{});
    EXPECT_EQ(single.drop(single.at(2, 0.3)).committed, Committed{});
    EXPECT_TRUE(single.drop(single.at(3, 0.7)).committed.isDrop());
    single.in.secondIsShelf = true;
    single.in.selectionMoveType = 1;
    EXPECT_EQ(single.drop(single.at(3, 0.7)).committed, Committed{});

    DropRig folder(fixture, EditMode::Folder);
    folder.dragged = {fixture.itemsA.begin(), fixture.itemsA.end()};
    EXPECT_EQ(folder.drop(folder.at(6, 0.7)).committed, Committed{});
    EXPECT_EQ(folder.drop(folder.at(12, 0.7)).committed, (Committed{12, timeline_drop::kSecondAfter}));
    DropRig none(fixture, EditMode::None);
    EXPECT_EQ(none.drop(none.at(6, 0.7)).committed, Committed{});
}

// Near an edge that can still scroll the grid moves towards it at a speed set by the pointer's depth in the zone,
// by the time the clock says has passed (a late tick counts at most 0.1 s); fractions of points carry over.
TEST(GridAutoScroll, MovesByTimeTowardsTheNearEdge) {
    struct Case {
        double y, scroll;
        int direction;
    };
    const Case cases[] = {{10, 100, -1}, {10, 0, 0},     {390, 100, 1}, {390, 500, 0},
                          {200, 100, 0}, {-20, 100, -1}, {420, 100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(GridAutoScroll::direction(c.y, 400, c.scroll, 500), c.direction);
    }
    int64_t now = 1000;
    GridAutoScroll scroll([&now] { return now; });
    EXPECT_EQ(scroll.tick(400, 400, 100, 500), 100);   // the first tick starts the clock
    EXPECT_TRUE(scroll.isRunning());
    now += 100;
    EXPECT_EQ(scroll.tick(400, 400, 100, 500), 250);   // at the edge: 1500 points a second
    now += 2000;
    EXPECT_EQ(scroll.tick(400, 400, 250, 500), 400);   // a stalled timer counts 0.1 s
    now += 100;
    EXPECT_EQ(scroll.tick(400, 400, 450, 500), 500);   // held to the end
    EXPECT_EQ(scroll.tick(400, 400, 500, 500), 500);
    EXPECT_FALSE(scroll.isRunning());   // nothing left to scroll
    // Just inside the zone: about 213 points a second, a fifth of a point a millisecond.
    EXPECT_EQ(scroll.tick(49.5, 400, 100, 500), 100);
    double y = 100;
    for (int i = 0; i < 10; ++i) {
        now += 1;
        y = scroll.tick(49.5, 400, y, 500);
    }
    EXPECT_EQ(y, 98);
    scroll.stop();
    EXPECT_FALSE(scroll.isRunning());
}

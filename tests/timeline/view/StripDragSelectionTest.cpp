#include "timeline/view/StripDragSelection.h"

#include "tests/timeline/TimelinesTestDoubles.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"

#include <gtest/gtest.h>

namespace {

using timeline_testing::idx;
using timeline_testing::kCommand;
using timeline_testing::kNone;
using timeline_testing::kShift;
using timeline_testing::setOf;
using timeline_testing::TimelinesFixture;
using Kind = StripDragSelection::Kind;

// A strip of 128-point thumbs; the raised row's images sit from y 30 upwards.
struct Strip {
    StripGeometry geometry = StripGeometry::forStoredHeight(128.0, 300.0, false);
    float top = 30.0f;
    [[nodiscard]] double left(int64_t i) const { return geometry.imageXAtIndex(i); }
    [[nodiscard]] double right(int64_t i) const { return left(i) + geometry.thumbSize; }
    [[nodiscard]] double rowMid() const { return top + geometry.borderMarginVertical + geometry.thumbSize / 2.0; }
    // A rectangle over the row from x0 to x1.
    [[nodiscard]] QRectF across(double x0, double x1) const { return {x0, rowMid() - 10.0, x1 - x0, 20.0}; }
    [[nodiscard]] QPointF centre(int64_t i) const { return {left(i) + geometry.thumbSize / 2.0, rowMid()}; }
};

// The extension tests hit-test by x alone: the item at x is floor(x).
int64_t picAtX(const QPointF& p) { return static_cast<int64_t>(std::floor(p.x())); }

TEST(StripDragSelection, TheDragKindFromThePress) {
    TimelinesFixture f;
    f.hub.folderMode = EditMode::SingleItem;
    StripDragSelection sel(f.main());
    f.b->setIsEXIFIgnored(true);
    struct Case {
        const char* name;
        QPointF pointer;
        int64_t pressed;
        InputModifiers mods;
        bool rect;
        bool remove;
        Kind expected;
    };
    const int64_t a2 = idx(f.itemsA[2]);
    const int64_t b1 = idx(f.itemsB[1]);
    const Case cases[] = {
        {"4.9 points both ways: nothing", {104.9, 104.9}, a2, kNone, false, false, Kind::None},
        {"5 points along x: a move", {105.0, 100.0}, a2, kNone, false, false, Kind::Move},
        {"5 points along y: a move", {100.0, 95.0}, a2, kNone, false, false, Kind::Move},
        {"Command never moves", {110.0, 100.0}, a2, kCommand, false, false, Kind::Extension},
        {"Shift never moves", {110.0, 100.0}, a2, kShift, false, false, Kind::Extension},
        {"a remove drag extends", {110.0, 100.0}, a2, kNone, false, true, Kind::Extension},
        {"the press chose a rectangle", {110.0, 100.0}, b1, kNone, true, false, Kind::Rectangle},
        {"another folder's item extends", {110.0, 100.0}, b1, kNone, false, false, Kind::Extension},
        {"empty space extends", {110.0, 100.0}, -1, kNone, false, false, Kind::Extension},
    };
    for (const Case& c : cases) {
        StripDragSelection::DragStart in;
        in.start = {100.0, 100.0};
        in.pointer = c.pointer;
        in.pressModifiers = c.mods;
        in.canBeginNewDrag = true;
        in.shouldStartRectSelection = c.rect;
        in.isRemoveDrag = c.remove;
        in.mouseDownOnPicIndex = c.pressed;
        in.shiftDragStart = c.pressed;
        EXPECT_EQ(sel.decideDrag(in).kind, c.expected) << c.name;
    }

    // An ignored folder's item (selected) never moves.
    f.hub.selected = f.b;
    StripDragSelection::DragStart in;
    in.start = {0.0, 0.0};
    in.pointer = {20.0, 0.0};
    in.canBeginNewDrag = true;
    in.mouseDownOnPicIndex = b1;
    EXPECT_EQ(sel.decideDrag(in).kind, Kind::Extension);
    f.hub.selected = f.a;

    // A press that was not taken starts nothing, unless it held back the deselection of empty space: then a
    // rectangle, deselecting first without Command or Shift.
    in.canBeginNewDrag = false;
    EXPECT_EQ(sel.decideDrag(in).kind, Kind::None);
    in.wasDeselectOnNextClickPrevented = true;
    StripDragSelection::DragDecision held = sel.decideDrag(in);
    EXPECT_EQ(held.kind, Kind::Rectangle);
    EXPECT_TRUE(held.deselectFirst);
    in.pressModifiers = kShift;
    EXPECT_FALSE(sel.decideDrag(in).deselectFirst);

    // The second press of a double click: only a plain drag from an item of the selected folder, as a Shift one.
    in = {};
    in.start = {0.0, 0.0};
    in.pointer = {20.0, 0.0};
    in.canBeginNewDrag = true;
    in.clickCount = 2;
    in.mouseDownOnPicIndex = in.shiftDragStart = a2;
    const StripDragSelection::DragDecision second = sel.decideDrag(in);
    EXPECT_EQ(second.kind, Kind::Extension);
    EXPECT_TRUE(second.shiftFromDoubleClick);
    in.modifiersNow = kShift;
    EXPECT_EQ(sel.decideDrag(in).kind, Kind::None);
    in.modifiersNow = {};
    in.shiftDragStart = in.mouseDownOnPicIndex = b1;
    EXPECT_EQ(sel.decideDrag(in).kind, Kind::None);
    // Blocked, or another drag running: nothing.
    in.shiftDragStart = in.mouseDownOnPicIndex = a2;
    in.clickCount = 1;
    in.blocked = true;
    EXPECT_EQ(sel.decideDrag(in).kind, Kind::None);
    in.blocked = false;
    in.otherDragRunning = true;
    EXPECT_EQ(sel.decideDrag(in).kind, Kind::None);
}

TEST(StripDragSelection, RubberBandFrames) {
    using Band = StripDragSelection::Band;
    const QRectF v(100.0, 0.0, 500.0, 150.0);
    struct Case {
        const char* name;
        Band band;
        QRectF expected;
    };
    const Case cases[] = {
        {"down and right, corners rounded down", {{120.7, 80.2}, {200.5, 40.9}, v}, {120.0, 40.0, 80.0, 40.0}},
        {"any movement is at least one point", {{120.0, 80.0}, {120.3, 80.4}, v}, {120.0, 80.0, 1.0, 1.0}},
        {"limited to the visible width", {{120.0, 80.0}, {900.0, 90.0}, v}, {120.0, 80.0, 480.0, 10.0}},
        {"limited below the top", {{120.0, 80.0}, {130.0, 400.0}, v}, {120.0, 80.0, 10.0, 69.0}},
        {"limited at the bottom", {{120.0, 80.0}, {130.0, -40.0}, v}, {120.0, 0.0, 10.0, 80.0}},
        {"boxed, first strip", {{120.0, 80.0}, {130.0, 400.0}, v, true, true}, {120.0, 80.0, 10.0, 68.0}},
        {"boxed, second strip", {{120.0, 80.0}, {130.0, 400.0}, v, true, false}, {120.0, 80.0, 10.0, 65.0}},
        {"boxed, kept off the left and bottom edge",
         {{50.0, 80.0}, {1.0, 0.5}, QRectF(0, 0, 500, 150), true, true},
         {4.0, 2.0, 46.0, 78.0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripDragSelection::rubberBand(c.band), c.expected) << c.name;
    }
}

TEST(StripDragSelection, ARectangleSelectsTheSelectedFoldersItemsInTheRaisedRow) {
    TimelinesFixture f;
    f.hub.folderMode = EditMode::SingleItem;
    MyTimeline& tl = f.main();
    StripDragSelection sel(tl);
    const Strip s;
    const auto drag = [&](const QRectF& r, InputModifiers mods = kNone) {
        sel.pressed(mods, false, false, -1, tl.picSelectionCurrentIndex());
        sel.beginRectangle(r.topLeft());
        sel.applyRectangle(r, s.geometry, s.top);
    };
    const auto finish = [&](const QPointF& pointer) { sel.end(pointer, [&](int64_t i) { return s.centre(i); }); };

    // From the gap right of A1 to the gap before A5: A2, A3, A4.
    drag(s.across(s.right(1) + 2.0, s.left(5) - 2.0));
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[2], f.itemsA[3], f.itemsA[4]}));
    EXPECT_TRUE(f.controller->hasAnyDrag());
    // At the end the item nearest the pointer is main.
    finish(s.centre(4));
    EXPECT_EQ(tl.picSelection(), f.itemsA[4]);
    EXPECT_FALSE(f.controller->hasAnyDrag());
    EXPECT_TRUE(tl.isMultiSelectionConsistent());

    // Over A8..B2: the other folder's items stay out.
    drag(s.across(s.left(8), s.right(idx(f.itemsB[2]))));
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[8], f.itemsA[9]}));
    finish(s.centre(idx(f.itemsB[2])));
    EXPECT_EQ(tl.picSelection(), f.itemsA[9]);

    // A single item: it alone is main at the end.
    drag(s.across(s.left(6) + 2.0, s.right(6) - 2.0));
    finish(s.centre(0));
    EXPECT_EQ(tl.picSelection(), f.itemsA[6]);
    EXPECT_TRUE(tl.multiSelectionNEW().empty());
    // Only the main item: no multi-selection.
    drag(s.across(s.left(6) + 2.0, s.right(6) - 2.0));
    EXPECT_TRUE(tl.multiSelectionNEW().empty());
    finish(s.centre(6));

    // Wholly above the raised row, wholly in a gap, or beyond the last slot: nothing.
    const struct {
        const char* name;
        QRectF r;
    } empties[] = {
        {"above the row",
         QRectF(s.left(1), s.rowMid() + s.geometry.thumbSize / 2.0 + 5.0, s.right(4) - s.left(1), 20.0)},
        {"below the row", QRectF(s.left(1), 2.0, s.right(4) - s.left(1), s.top - 5.0)},
        {"in one gap", s.across(s.right(2) + 1.0, s.left(3) - 1.0)},
        {"beyond the last slot", s.across(s.right(13) + 20.0, s.right(13) + 200.0)},
    };
    for (const auto& e : empties) {
        drag(e.r);
        EXPECT_TRUE(tl.multiSelectionNEW().empty()) << e.name;
        finish(e.r.center());
    }

    // Shift adds to the selection of the press; off the row it stays as it was.
    drag(s.across(s.left(1), s.right(2)));
    finish(s.centre(1));
    drag(QRectF(s.left(5), 2.0, 10.0, 5.0), kShift);
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[1], f.itemsA[2]}));
    drag(s.across(s.left(5), s.right(6)), kShift);
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[1], f.itemsA[2], f.itemsA[5], f.itemsA[6]}));
    finish(s.centre(6));
    EXPECT_EQ(tl.picSelection(), f.itemsA[6]);
}

TEST(StripDragSelection, ACommandRectangleTogglesAndGivesTheMainItemBack) {
    TimelinesFixture f;
    f.hub.folderMode = EditMode::SingleItem;
    MyTimeline& tl = f.main();
    StripDragSelection sel(tl);
    const Strip s;
    tl.selectThumb(f.itemsA[2]);
    tl.selectThumbWithAddingToMultiSelection(f.itemsA[3], false);   // A2, A3; A3 main
    sel.pressed(kCommand, false, false, -1, idx(f.itemsA[3]));
    sel.beginRectangle({s.left(4), s.rowMid()});

    // Over A4 and A5: they join.
    sel.applyRectangle(s.across(s.left(4), s.right(5)), s.geometry, s.top);
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[2], f.itemsA[3], f.itemsA[4], f.itemsA[5]}));
    EXPECT_EQ(tl.picSelection(), f.itemsA[3]);
    // Back over A3 (the main item): it leaves, and so does the main selection.
    sel.applyRectangle(s.across(s.left(3), s.right(5)), s.geometry, s.top);
    EXPECT_EQ(tl.picSelection(), nullptr);
    EXPECT_EQ(sel.wasMainCache(), f.itemsA[3]);
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[2], f.itemsA[4], f.itemsA[5]}));
    // Off it again: it is main once more.
    sel.applyRectangle(s.across(s.left(4), s.right(5)), s.geometry, s.top);
    EXPECT_EQ(tl.picSelection(), f.itemsA[3]);
    EXPECT_EQ(sel.wasMainCache(), nullptr);
    // Over A2 and A3, both selected at the press: nothing is left selected, and no main item comes back.
    sel.applyRectangle(s.across(s.left(2), s.right(3)), s.geometry, s.top);
    EXPECT_EQ(tl.multiSelectionNEW(), PicSet());
    EXPECT_EQ(tl.picSelection(), nullptr);
    sel.end(s.centre(3), [&](int64_t i) { return s.centre(i); });
    EXPECT_EQ(tl.picSelection(), nullptr);
    EXPECT_FALSE(f.controller->hasAnyDrag());
}

TEST(StripDragSelection, ExtensionDrags) {
    TimelinesFixture f;
    f.hub.folderMode = EditMode::SingleItem;
    MyTimeline& tl = f.main();
    StripDragSelection sel(tl);
    const auto at = [](int64_t i) { return QPointF(static_cast<double>(i) + 0.5, 0.0); };

    // Plain: the single selection follows the pointer; an item of another folder becomes the target.
    tl.selectThumb(f.itemsA[1]);
    sel.pressed(kNone, false, false, 1, 1);
    sel.beginExtension(false);
    for (int64_t i : {2, 3}) {
        sel.extensionStep(at(i), 1000.0, picAtX);
    }
    EXPECT_EQ(tl.picSelection(), f.itemsA[3]);
    sel.extensionStep(at(idx(f.itemsB[0])), 1000.0, picAtX);
    EXPECT_EQ(tl.picSelection(), nullptr);
    EXPECT_EQ(tl.currentSelectionTarget(), f.itemsB[0]);
    sel.end({}, {});

    // Command, pressed on A3 (made main by the press): forward over three items and back over two toggles only the
    // first item passed. A fast move is split so that no item is passed over.
    tl.selectThumb(f.itemsA[3]);
    sel.pressed(kCommand, false, false, 3, -1);
    sel.takeStartSet();
    sel.extendAt(at(3), picAtX);
    sel.beginExtension(false);
    sel.extensionStep(at(3), 2.0, picAtX);
    sel.extensionStep(at(6), 2.0, picAtX);   // half a thumb is 1 point: 4, 5 and 6 are all passed
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[3], f.itemsA[4], f.itemsA[5], f.itemsA[6]}));
    EXPECT_EQ(tl.picSelection(), f.itemsA[6]);
    sel.extensionStep(at(5), 2.0, picAtX);
    sel.extensionStep(at(4), 2.0, picAtX);
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[3], f.itemsA[4]}));
    EXPECT_EQ(tl.picSelection(), f.itemsA[4]);
    // Items of other folders are never toggled in.
    sel.extensionStep(at(idx(f.itemsB[1])), 1000.0, picAtX);
    EXPECT_FALSE(tl.multiSelectionNEW().contains(f.itemsB[1]));
    sel.end({}, {});

    // Shift: A2..A6 selected with A6 main, pressed on A6; back inside the run from the far end deselects beyond
    // the pointer; past its start extends again.
    tl.selectThumb(f.itemsA[2]);
    tl.multiSelectAllFrom(nullptr, f.itemsA[2], f.itemsA[6], false);
    ASSERT_EQ(tl.picSelection(), f.itemsA[6]);
    sel.pressed(kShift, false, false, 6, 6);
    sel.populateStartRanges(f.itemsA[6], false);
    EXPECT_EQ(sel.startRange(), (StripGeometry::Range{2, 5}));
    sel.beginExtension(false);
    sel.extensionStep(at(4), 1000.0, picAtX);
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[2], f.itemsA[3], f.itemsA[4]}));
    EXPECT_EQ(tl.picSelection(), f.itemsA[4]);
    EXPECT_EQ(sel.startRange(), (StripGeometry::Range{2, 3}));
    sel.extensionStep(at(8), 1000.0, picAtX);
    EXPECT_EQ(tl.multiSelectionNEW().size(), 7u);
    EXPECT_EQ(tl.picSelection(), f.itemsA[8]);
    sel.end({}, {});

    // A folder shifted as a whole knows no Shift or Command: the drag goes on as a plain one.
    f.hub.folderMode = EditMode::Folder;
    tl.selectThumb(f.itemsA[1]);
    sel.pressed(kCommand, false, true, 1, 1);
    sel.beginExtension(false);
    sel.extensionStep(at(5), 2.0, picAtX);
    EXPECT_EQ(tl.picSelection(), f.itemsA[5]);
    EXPECT_TRUE(tl.multiSelectionNEW().empty());
    sel.end({}, {});
}

TEST(StripDragSelection, StartRangesAndNeighbourRules) {
    TimelinesFixture f(10, 4);
    f.hub.folderMode = EditMode::SingleItem;
    MyTimeline& tl = f.main();
    StripDragSelection sel(tl);
    // Selected: A2, A3, A4 and A7 (main A4).
    tl.selectThumb(f.itemsA[2]);
    tl.multiSelectAllFrom(nullptr, f.itemsA[2], f.itemsA[4], false);
    tl.selectThumbWithAddingToMultiSelection(f.itemsA[7], false);
    tl.selectThumbPossiblyKeepingMultiSelection(f.itemsA[4], false);
    ASSERT_EQ(tl.multiSelectionNEW().size(), 4u);

    sel.pressed(kNone, false, false, 3, 4);
    sel.populateStartRanges(f.itemsA[3], false);
    EXPECT_EQ(sel.startRange(), (StripGeometry::Range{2, 3}));
    // Limited: only the side towards the press's main item (after A3 here).
    sel.populateStartRanges(f.itemsA[3], true);
    EXPECT_EQ(sel.startRange(), (StripGeometry::Range{3, 2}));
    sel.pressed(kNone, false, false, 3, 1);
    sel.populateStartRanges(f.itemsA[3], true);
    EXPECT_EQ(sel.startRange(), (StripGeometry::Range{2, 2}));

    // Next main: the farther neighbour, the earlier on a tie, the only one, none.
    const PicSet s = setOf({f.itemsA[1], f.itemsA[3], f.itemsA[7], f.itemsA[8]});
    EXPECT_EQ(sel.nextMainAfterMultiDeselecting(f.itemsA[3], s), f.itemsA[7]);
    EXPECT_EQ(sel.nextMainAfterMultiDeselecting(f.itemsA[7], s), f.itemsA[3]);
    EXPECT_EQ(sel.nextMainAfterMultiDeselecting(f.itemsA[1], s), f.itemsA[3]);
    EXPECT_EQ(sel.nextMainAfterMultiDeselecting(f.itemsA[5], s), nullptr);
    EXPECT_EQ(sel.nextMainAfterMultiDeselecting(f.itemsA[2], setOf({f.itemsA[0], f.itemsA[2], f.itemsA[4]})),
              f.itemsA[0]);
    EXPECT_EQ(sel.nextMainAfterMultiDeselecting(f.itemsA[2], setOf({f.itemsA[2]})), nullptr);

    // Adjacent: next to each other, or with only other folders' items between; the item just before the later one
    // is not looked at.
    EXPECT_TRUE(sel.isAdjacent(f.itemsA[3], f.itemsA[4]));
    EXPECT_TRUE(sel.isAdjacent(f.itemsA[3], f.itemsA[5]));
    EXPECT_FALSE(sel.isAdjacent(f.itemsA[3], f.itemsA[6]));
    EXPECT_TRUE(sel.isAdjacent(f.itemsA[9], f.itemsB[2]));
    f.hub.selected = f.b;
    EXPECT_TRUE(sel.isAdjacent(f.itemsA[1], f.itemsA[8]));
}

}   // namespace

#include "timeline/view/DragAutoScroll.h"
#include "tests/media/MediaTestDoubles.h"
#include "timeline/view/DragPreview.h"
#include "timeline/view/DropDates.h"
#include "timeline/view/DropIndicators.h"
#include "timeline/view/DropPosition.h"

#include "tests/timeline/TimelinesTestDoubles.h"

#include "folders/MyCompoundFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"

#include <gtest/gtest.h>

namespace {

using namespace timeline_drop;
using timeline_testing::TimelinesFixture;

constexpr InputModifiers kNone{};
constexpr InputModifiers kOption{.option = true};
constexpr InputModifiers kCommand{.command = true};
constexpr InputModifiers kOptionCommand{.option = true, .command = true};

double seconds(int h, int m, double s) { return testing_support::utcDate(2024, 6, 1, h, m, 0).secondsSince1970() + s; }

// A strip over the fixture's list: thumbs 100 wide with 16-point gaps from x = 40, every row at y = 10.
StripDropTarget::Input stripInput(TimelinesFixture& f, const PicSet& dragged, QPointF point) {
    StripDropTarget::Input in;
    in.geometry.thumbSize = 100.0f;
    in.geometry.theThumbMargin = 16.0f;
    in.geometry.borderMarginHorizontal = 40.0f;
    in.geometry.borderMarginVertical = 0.0f;
    in.rows = {30.0f, 10.0f};
    in.visible = QRectF(0, 0, 100000, 200);
    in.source = &f.main().source_filtered();
    in.drawerSelection = f.a->folderSortGeneral();
    in.selectedFolder = f.a;
    in.selectedFolderMode = EditMode::SingleItem;
    in.dragged = &dragged;
    in.point = point;
    return in;
}

// The middle height of item i's drop slot and the x of a point `dx` from the start of its thumb.
QPointF at(const StripDropTarget::Input& in, int64_t i, double dx) {
    const QRectF slot = StripDropTarget::frameForPicDD(in, i, false);
    return {in.geometry.borderMarginHorizontal + 116.0 * static_cast<double>(i) + dx, slot.center().y()};
}

}   // namespace

// The four zones of a slot, the ends that reach a thumb further out and the Option halves.
TEST(DropPosition, ZonesGiveTheFourTypesAndTheOptionHalves) {
    const QRectF slot(-8, 0, 116, 100);   // thumb 0..100, half gaps of 8
    struct Case {
        double x;
        bool first, last, between;
        int type;
    };
    const Case cases[] = {
        {-4, false, false, false, kBefore},         {20, false, false, false, kSecondBefore},
        {60, false, false, false, kSecondAfter},    {104, false, false, false, kAfter},
        {-50, false, false, false, kNoDrop},        {-50, true, false, false, kBefore},
        {150, false, false, false, kNoDrop},        {150, false, true, false, kAfter},
        {-4, false, false, true, kBetweenPrevious}, {20, false, false, true, kBetweenPrevious},
        {60, false, false, true, kBetweenNext},     {104, false, false, true, kBetweenNext},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zoneType(QPointF(c.x, 50), slot, 16, c.first, c.last, c.between), c.type) << c.x;
    }
    EXPECT_EQ(commit(7, kBetweenPrevious), (Committed{6, 5}));
    EXPECT_EQ(commit(7, kBetweenNext), (Committed{7, 5}));
    EXPECT_EQ(commit(7, kNoDrop), (Committed{}));
}

// Over the strip: the halves of a thumb give 2 and 3, the gap halves 1 and 4, and crossing the middle of a gap
// switches from 4 on the left item to 1 on the right one; dragged items and their neighbours refine the type.
TEST(DropPosition, TheStripTargetFollowsThePointerAndTheNeighbourRules) {
    TimelinesFixture f;
    const PicSet dragged{f.itemsA[5]};
    int delay = 0;
    const auto drop = [&](int64_t i, double dx, InputModifiers mods = kNone, const PicSet* set = nullptr) {
        StripDropTarget::Input in = stripInput(f, set ? *set : dragged, QPointF());
        in.point = at(in, i, dx);
        in.modifiers = mods;
        return StripDropTarget::compute(in, delay);
    };
    EXPECT_EQ(drop(2, 20).committed, (Committed{2, kSecondBefore}));
    EXPECT_EQ(drop(2, 80).committed, (Committed{2, kSecondAfter}));
    EXPECT_EQ(drop(2, 107.9).committed, (Committed{2, kAfter}));
    EXPECT_EQ(drop(2, 108.1).committed, (Committed{3, kBefore}));
    // Next to the dragged item: before A6 becomes one second before it, after A4 one second after it.
    const StripDropTarget::Result adjacent = drop(6, -4);
    EXPECT_EQ(adjacent.committed, (Committed{6, kSecondBefore}));
    EXPECT_TRUE(adjacent.isDragAdjacentInMulti);
    EXPECT_EQ(drop(4, 104).committed, (Committed{4, kSecondAfter}));
    // The dragged item itself is no target.
    EXPECT_FALSE(drop(5, 20).committed.isDrop());
    // Before the first item: the outer edge, with the zone a thumb further left.
    const StripDropTarget::Result edge = drop(0, -30);
    EXPECT_EQ(edge.committed, (Committed{0, kBefore}));
    EXPECT_TRUE(edge.usesExtendedDrawArea);
    // The boundary between the selected folder's last item and the other folder's first: the tall indicator.
    const StripDropTarget::Result boundary = drop(10, -4);
    EXPECT_EQ(boundary.committed, (Committed{10, kBefore}));
    EXPECT_TRUE(boundary.needsDoubleHeightArrows);
    // Option with two dragged items: the left half of k is between k - 1 and k, the right half between k and k + 1;
    // nothing on the first item's left half.
    const PicSet two{f.itemsA[5], f.itemsA[6]};
    EXPECT_EQ(drop(2, 20, kOption, &two).committed, (Committed{1, kBetweenPrevious}));
    EXPECT_EQ(drop(2, 80, kOption, &two).committed, (Committed{2, kBetweenPrevious}));
    EXPECT_FALSE(drop(0, 20, kOption, &two).committed.isDrop());
    // With one dragged item Option changes nothing.
    EXPECT_EQ(drop(2, 20, kOption).committed, (Committed{2, kSecondBefore}));
}

// Items of a folder imported without metadata are never a target; the item after one accepts 2 but not 1.
TEST(DropPosition, AnIgnoredFolderRefusesDropsBeside) {
    TimelinesFixture f;
    f.b->setIsEXIFIgnored(true);
    NeighbourInput n;
    n.target = f.itemsA[1];
    n.previous = f.itemsB[0];
    n.selectedFolder = f.a;
    n.type = kBefore;
    EXPECT_EQ(applyNeighbourRules(n).type, kNoDrop);
    n.type = kSecondBefore;
    EXPECT_EQ(applyNeighbourRules(n).type, kSecondBefore);
    n.type = kBetweenPrevious;
    EXPECT_EQ(applyNeighbourRules(n).type, kNoDrop);
    // In folder mode a gap drop at the selected folder's boundary becomes one second beside it.
    NeighbourInput folder;
    folder.target = f.itemsB[0];
    folder.previous = f.itemsA[9];
    folder.selectedFolder = f.a;
    folder.folderMode = true;
    folder.type = kBefore;
    const NeighbourResult r = applyNeighbourRules(folder);
    EXPECT_EQ(r.type, kSecondBefore);
    EXPECT_TRUE(r.boundary);
    EXPECT_TRUE(r.leftOneUp);
}

// Option counts with two or more dragged items in single-item mode; with a shelf only from the third tick;
// Option and Command together ask for a shelf move there; the toggle never spreads in folder mode.
TEST(DropPosition, TheBetweenBehaviour) {
    int delay = 0;
    BetweenInput in{.modifiers = kOption, .singleItemMode = true, .draggedCount = 2};
    EXPECT_TRUE(betweenBehaviour(in, delay).on);
    in.draggedCount = 1;
    EXPECT_FALSE(betweenBehaviour(in, delay).on);
    in = {.modifiers = kCommand, .singleItemMode = true, .draggedCount = 3, .secondIsShelf = true};
    EXPECT_FALSE(betweenBehaviour(in, delay).on);
    EXPECT_FALSE(betweenBehaviour(in, delay).on);
    EXPECT_TRUE(betweenBehaviour(in, delay).on);
    in.modifiers = kOptionCommand;
    EXPECT_FALSE(betweenBehaviour(in, delay).on);
    EXPECT_EQ(delay, 0);
    in = {.altDragOverridden = true, .singleItemMode = true, .draggedCount = 2};
    EXPECT_TRUE(betweenBehaviour(in, delay).on);
    in.singleItemMode = false;
    EXPECT_FALSE(betweenBehaviour(in, delay).on);
}

// A drop over the other timeline only moves the items to or from the shelf when that timeline shows nothing, or
// with exactly Option and Command held while a shelf is shown; everything else places them in time.
TEST(DropPosition, AShelfMoveOrAPlaceInTime) {
    struct Case {
        bool fromOther;
        bool targetEmpty;
        InputModifiers modifiers;
        bool shelfShown;
        int expected;
    };
    const Case cases[] = {
        {true, true, {}, false, 1},   // an empty mirror
        {true, true, {}, true, 1},   // the empty shelf
        {true, false, kOptionCommand, true, 1},
        {true, false, kOptionCommand, false, 0},   // no shelf shown
        {true, false, {.shift = true, .option = true, .command = true}, true, 0},
        {true, false, kOption, true, 0},
        {true, false, {}, true, 0},
        {false, true, {}, true, 0},   // the drag's own timeline
        {false, false, kOptionCommand, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(selectionMoveType(c.fromOther, c.targetEmpty, c.modifiers, c.shelfShown), c.expected);
    }
}

TEST(DragImage, ThePresentedItems) {
    // 40 dragged with 10 visible slots: the main item and 15 on each side, after and before in turn.
    TimelinesFixture many(60, 0);
    std::vector<MySinglePic*> dragged(many.itemsA.begin() + 10, many.itemsA.begin() + 50);
    const std::vector<MySinglePic*> shown = presentedItems(dragged, many.itemsA[30], 10);
    ASSERT_EQ(shown.size(), 31u);
    EXPECT_EQ(shown[0], many.itemsA[30]);
    EXPECT_EQ(shown[1], many.itemsA[31]);
    EXPECT_EQ(shown[2], many.itemsA[29]);
    EXPECT_EQ(shown[30], many.itemsA[15]);
    // Near the end of the list only the side that has items goes on.
    EXPECT_EQ(presentedItems(dragged, many.itemsA[48], 10).size(), 1u + 1u + 15u);
}

// Whole-second arithmetic of the drop types and the outer-edge gap.
TEST(DropDates, TheMoveOfEachType) {
    using drop_dates::moveFor;
    const double main = seconds(9, 0, 0);
    const double t = seconds(12, 0, 0);
    struct Case {
        int type;
        std::optional<double> previous, next;
        double lands;
    };
    const Case cases[] = {
        {kBefore, seconds(11, 59, 57), std::nullopt, seconds(11, 59, 59)},   // -1.5 rounds up to -1
        {kAfter, std::nullopt, seconds(12, 0, 5), seconds(12, 0, 3)},
        {kSecondBefore, seconds(11, 0, 0), seconds(13, 0, 0), seconds(11, 59, 59)},
        {kSecondAfter, seconds(11, 0, 0), seconds(13, 0, 0), seconds(12, 0, 1)},
        {kBefore, std::nullopt, std::nullopt, seconds(11, 59, 55)},   // outer edge, 5 s
        {kAfter, std::nullopt, std::nullopt, seconds(12, 0, 5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(main + moveFor(c.type, t, main, c.previous, c.next, 5.0), c.lands) << c.type;
    }
    EXPECT_EQ(*drop_dates::wholeSeconds(platform::Date::fromSecondsSince1970(seconds(12, 0, 0.8))), seconds(12, 0, 0));
    // One step up: 10 s; the index stays within 0..14; a hand-edited value is held or taken as 0.
    const int up = drop_dates::steppedGapIndex(drop_dates::outerEdgeGapIndex(QVariant()), true);
    EXPECT_EQ(drop_dates::outerEdgeGap(up), 10.0);
    EXPECT_EQ(drop_dates::steppedGapIndex(0, false), 0);
    EXPECT_EQ(drop_dates::steppedGapIndex(14, true), 14);
    EXPECT_EQ(drop_dates::outerEdgeGapIndex(QVariant(20)), 14);
    EXPECT_EQ(drop_dates::outerEdgeGapIndex(QVariant(-3)), 0);
    EXPECT_EQ(drop_dates::outerEdgeGapIndex(QVariant(2.5)), 0);
    EXPECT_EQ(drop_dates::outerEdgeGapIndex(QVariant(QStringLiteral("x"))), 0);
    EXPECT_EQ(drop_dates::outerEdgeGapIndex(QVariant(QStringLiteral("3"))), 3);
    // The status text picks its unit.
    EXPECT_TRUE(drop_dates::outerEdgeGapText(59).contains(QLatin1String("59")));
    EXPECT_TRUE(drop_dates::outerEdgeGapText(61).contains(QLatin1String(": 1 ")));
    EXPECT_TRUE(drop_dates::outerEdgeGapText(7200).contains(QLatin1String(": 2 ")));
}

// The record a committed drop makes in single-item mode, in folder mode and for a compound folder.
TEST(DropDates, TheCommittedChange) {
    TimelinesFixture f;
    drop_dates::CommitInput in;
    in.source = &f.main().source_filtered();
    in.selectedFolderMode = EditMode::SingleItem;
    in.main = f.itemsA[1];
    in.sortedMultiSelection = {f.itemsA[0], f.itemsA[1], f.itemsA[2]};
    in.drop = {7, kSecondAfter};   // A7 is 12:00:07
    DropDateChange change = drop_dates::commitDrop(in);
    EXPECT_EQ(change.kind, DropDateChange::Kind::MoveItems);
    EXPECT_EQ(change.items.size(), 3u);
    EXPECT_EQ(change.seconds, 7.0);
    // Spread between A7 and A8.
    in.drop = {7, kBetweenPrevious};
    change = drop_dates::commitDrop(in);
    EXPECT_EQ(change.kind, DropDateChange::Kind::Spread);
    EXPECT_EQ(change.to.secondsSince1970() - change.from.secondsSince1970(), 1.0);
    // A spread never reaches a folder shifted as a whole.
    in.selectedFolderMode = EditMode::Folder;
    EXPECT_EQ(drop_dates::commitDrop(in).kind, DropDateChange::Kind::None);

    // Folder mode: original 08:00:00, target 09:30:00, one second after it.
    timeline_testing::Folders folders(f.appHub);
    MySingleFolder& shifted = folders.add(QStringLiteral("S"), 1);
    MySingleFolder& other = folders.add(QStringLiteral("O"), 2);
    MySinglePic* moved =
        folder_testing::addItem(shifted, QStringLiteral("M.JPG"), testing_support::utcDate(2024, 6, 1, 8));
    MySinglePic* target =
        folder_testing::addItem(other, QStringLiteral("T.JPG"), testing_support::utcDate(2024, 6, 1, 9, 30));
    const std::vector<MySinglePic*> list{moved, target};
    drop_dates::CommitInput folderDrop;
    folderDrop.source = &list;
    folderDrop.selectedFolderMode = EditMode::Folder;
    folderDrop.main = moved;
    folderDrop.drop = {1, kSecondAfter};
    change = drop_dates::commitDrop(folderDrop);
    EXPECT_EQ(change.kind, DropDateChange::Kind::FolderShift);
    EXPECT_EQ(change.seconds, 5401.0);
    // A compound folder: the main item's own folder already shifted by 60 s, the drop asks for 3600 s.
    MySingleFolder& second = folders.add(QStringLiteral("S2"), 3);
    shifted.setSfDateModificationsFromTimeInterval(60.0, false);
    MyCompoundFolder compound(f.appHub, {&shifted, &second});
    f.appHub.selected = &compound;
    const MySinglePic* placed =
        folder_testing::addItem(other, QStringLiteral("P.JPG"), testing_support::utcDate(2024, 6, 1, 9, 0, 1));
    const std::vector<MySinglePic*> list2{moved, const_cast<MySinglePic*>(placed)};
    folderDrop.source = &list2;
    folderDrop.drop = {1, kSecondBefore};   // 09:00:00 = 08:00:00 + 3600
    change = drop_dates::commitDrop(folderDrop);
    f.appHub.selected = nullptr;
    EXPECT_EQ(change.kind, DropDateChange::Kind::FolderShiftBy);
    EXPECT_EQ(change.seconds, 3540.0);
    EXPECT_EQ(change.folders.size(), 2u);
}

// The preview: items spread between two neighbours, the moved items with their context sorted by temporary dates,
// and one preview per position.
TEST(DragPreview, SpreadContextAndSchedule) {
    EXPECT_EQ(drop_dates::spreadSeconds(0, 10, 3), (std::vector<double>{3, 5, 8}));

    TimelinesFixture f(20, 0);
    drag_preview::DropInput in;
    in.source = &f.main().source_filtered();
    in.main = f.itemsA[2];
    in.drop = {10, kSecondAfter};   // A2 goes to 12:00:11, one second after A10
    in.selectedFolderMode = EditMode::SingleItem;
    in.visiblePreviewsCount = 4;
    const drag_preview::Record record = drag_preview::forDrop(in);
    // Context: A9 and A11 lie within 2 s of the target A10 and are not counted; three are counted on each side
    // beyond them. A2 takes A11's second and goes first by its name.
    const std::vector<QString> expected{QStringLiteral("A6.JPG"),  QStringLiteral("A7.JPG"),  QStringLiteral("A8.JPG"),
                                        QStringLiteral("A9.JPG"),  QStringLiteral("A10.JPG"), QStringLiteral("A2.JPG"),
                                        QStringLiteral("A11.JPG"), QStringLiteral("A12.JPG"), QStringLiteral("A13.JPG"),
                                        QStringLiteral("A14.JPG")};
    EXPECT_EQ(timeline_testing::names(record.items), expected);
    EXPECT_EQ(record.mainPosition, 5);
    EXPECT_EQ(f.itemsA[2]->dates().tempMoveDateByDuringLiveMod(), 9.0);

    drag_preview::Schedule schedule;
    EXPECT_TRUE(schedule.update({3, 2}, 0));
    EXPECT_FALSE(schedule.update({3, 2}, 0));   // the same position: one preview
    schedule.published({3, 2});
    EXPECT_FALSE(schedule.update({3, 2}, 0));
    EXPECT_TRUE(schedule.update({4, 2}, 0));
    EXPECT_FALSE(schedule.update({5, 2}, 40));   // the strip scrolls: the pending preview fires first
}

// The thumb date view's preview: the moved items take the picked date's distance from the main item and the whole
// list is sorted by it; an item that still carries a date previewed by an earlier edit is put back first.
TEST(DragPreview, TheDateViewsOrder) {
    TimelinesFixture f(4, 2);   // A0..A3 at 12:00:00..03, B0 and B1 at 12:00:04 and 05
    const std::vector<MySinglePic*>& source = f.main().source_filtered();
    const platform::Date a1 = *f.itemsA[1]->dates().spDateTimeModified_sort();
    struct Case {
        const char* what;
        std::vector<MySinglePic*> moved;
        double seconds;   // the picked date after A1's date
        std::vector<QString> order;
        int64_t mainPosition;
    };
    const Case cases[] = {
        {"folder mode: the whole folder after B",
         {f.itemsA[0], f.itemsA[1], f.itemsA[2], f.itemsA[3]},
         10,
         {"B0.JPG", "B1.JPG", "A0.JPG", "A1.JPG", "A2.JPG", "A3.JPG"},
         3},
        {"the main item alone past two others",
         {f.itemsA[1]},
         2.5,
         {"A0.JPG", "A2.JPG", "A3.JPG", "A1.JPG", "B0.JPG", "B1.JPG"},
         3},
        {"a multi-selection before everything",
         {f.itemsA[1], f.itemsB[1]},
         -60,
         {"A1.JPG", "B1.JPG", "A0.JPG", "A2.JPG", "A3.JPG", "B0.JPG"},
         0},
        {"the date it has: the order stays",
         {f.itemsA[1]},
         0,
         {"A0.JPG", "A1.JPG", "A2.JPG", "A3.JPG", "B0.JPG", "B1.JPG"},
         1},
    };
    for (const Case& c : cases) {
        // A date left from an earlier preview on an item this edit does not move.
        drag_preview::addTempDate({f.itemsB[0]}, -3600);
        drag_preview::clearBeforeDateView(source, c.moved);
        const drag_preview::Record record =
            drag_preview::forDateView(source, f.itemsA[1], c.moved, a1.addingTimeInterval(c.seconds));
        EXPECT_EQ(timeline_testing::names(record.items), c.order) << c.what;
        EXPECT_EQ(record.mainPosition, c.mainPosition) << c.what;
        // The list itself keeps its order.
        EXPECT_EQ(timeline_testing::names(source).front(), QStringLiteral("A0.JPG")) << c.what;

        // With the selection list or the map showing, every item also takes its place in the whole source.
        drag_preview::clearBeforeDateView(source, c.moved);
        const drag_preview::Record placed =
            drag_preview::forDateView(source, f.itemsA[1], c.moved, a1.addingTimeInterval(c.seconds), &source);
        EXPECT_EQ(timeline_testing::names(placed.items), c.order) << c.what;
        for (size_t i = 0; i < placed.items.size(); ++i) {
            EXPECT_EQ(placed.items[i]->dates().tempIdxFullDuringLiveMod(), static_cast<int64_t>(i)) << c.what;
        }
    }
}

// Brackets beside the target, warnings where the neighbours leave no room, nothing further away.
TEST(DropIndicators, BracketsAndWarnings) {
    TimelinesFixture f(6, 0);   // one second apart
    const auto frame = [](int64_t i) { return QRectF(40.0 + 116.0 * static_cast<double>(i), 10, 100, 100); };
    drop_indicators::Input in{.source = &f.main().source_filtered(), .spacing = 16, .frameOf = frame};
    using drop_indicators::Arrow;
    // Before the first item: an opening bracket with a closing one a point to its left.
    in.target = 0;
    in.type = kBefore;
    EXPECT_EQ(drop_indicators::plan(in),
              (std::vector<Arrow>{{0, 0, 1, QRectF(32, 10, 1, 100)}, {0, 1, 1, QRectF(31, 10, 1, 100)}}));
    // After the last item: a closing bracket and an opening one just right of it.
    in.target = 5;
    in.type = kAfter;
    EXPECT_EQ(drop_indicators::plan(in),
              (std::vector<Arrow>{{5, 1, 1, QRectF(727, 10, 1, 100)}, {5, 0, 1, QRectF(728, 10, 1, 100)}}));
    // Between two items 1 s apart with three dragged: both sides warn; a single dragged item: neither.
    in.target = 2;
    in.type = kBetweenNext;
    in.multiSelectionCount = 3;
    std::vector<Arrow> arrows = drop_indicators::plan(in);
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[0].mode, 2);
    EXPECT_EQ(arrows[1].mode, 2);
    in.multiSelectionCount = 0;
    arrows = drop_indicators::plan(in);
    EXPECT_EQ(arrows[0].mode, 1);
    EXPECT_EQ(arrows[1].mode, 1);
    // One second after an item whose neighbour is 1 s later warns, unless the dragged items are adjacent.
    in.type = kSecondAfter;
    EXPECT_EQ(drop_indicators::plan(in), (std::vector<Arrow>{{2, 2, 2, frame(2)}}));
    in.isDragAdjacentInMulti = true;
    EXPECT_EQ(drop_indicators::plan(in).front().mode, 1);
    in.type = kNoDrop;
    EXPECT_TRUE(drop_indicators::plan(in).empty());
}

// Within 50 points of an end that can still scroll each tick brings the point 50 points past the pointer into view:
// faster nearer the edge, never past the strip's ends, and the scroll stops once the pointer leaves the zones.
TEST(DragAutoScroll, TicksFollowThePointerUntilAnEnd) {
    struct Case {
        const char* name;
        DragAutoScroll::Strip strip;
        std::optional<double> x;
    };
    const Case cases[] = {
        {"right zone", {580.0, 0.0, 600.0, 2000.0}, 30.0},
        {"right edge", {599.0, 0.0, 600.0, 2000.0}, 49.0},
        {"left zone", {10.0, 100.0, 600.0, 2000.0}, 60.0},
        {"left zone near the start", {10.0, 20.0, 600.0, 2000.0}, 0.0},
        {"clamped at the end", {599.0, 1390.0, 600.0, 2000.0}, 1400.0},
        {"at the end", {599.0, 1400.0, 600.0, 2000.0}, std::nullopt},
        {"middle", {300.0, 100.0, 600.0, 2000.0}, std::nullopt},
        {"strip that fits", {599.0, 0.0, 600.0, 600.0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragAutoScroll scroll;
        EXPECT_EQ(scroll.pointerMoved(c.strip), c.x.has_value());
        EXPECT_EQ(scroll.tick(c.strip), c.x);
        EXPECT_EQ(scroll.isRunning(), c.x.has_value());
    }
    // Once the pointer left the zone a tick stops the scroll.
    DragAutoScroll scroll;
    ASSERT_TRUE(scroll.pointerMoved({580.0, 0.0, 600.0, 2000.0}));
    EXPECT_EQ(scroll.tick({300.0, 30.0, 600.0, 2000.0}), std::nullopt);
    EXPECT_FALSE(scroll.isRunning());
}

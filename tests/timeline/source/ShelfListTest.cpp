#include "timeline/source/SelectionKeeping.h"
#include "timeline/view/DropDates.h"
#include "timeline/source/SourceFilter.h"

#include "tests/timeline/TimelinesTestDoubles.h"

#include "media/item/MySinglePic.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using timeline_testing::TimelinesFixture;

class HidesOne : public SourceFilter {
public:
    explicit HidesOne(const MySinglePic* hidden) : m_hidden(hidden) {}
    bool evaluate(const MySinglePic& pic) const override { return &pic != m_hidden; }
    QString predicateFormat() const override { return QStringLiteral("hidesOne"); }

private:
    const MySinglePic* m_hidden;
};

// The shelf lists its items of both folders in full-source order, numbered within the shelf and per folder; a
// filter that hides a shelf item takes it off the list but not off the shelf.
TEST(TimelinesShelfList, FullSourceOrderNumberedPerFolderAndFiltered) {
    TimelinesFixture f(10, 4, true);
    MyTimelinesController& c = *f.controller;
    MyTimeline* shelf = c.addTimelineForMode(SecondTimeline::Shelf);
    shelf->setView(&f.view2);
    shelf->source_shelf_full()->insert({f.itemsB[2], f.itemsA[7], f.itemsA[1], f.itemsB[0]});
    f.rebuild();
    EXPECT_EQ(shelf->source_filtered(),
              (std::vector<MySinglePic*>{f.itemsA[1], f.itemsA[7], f.itemsB[0], f.itemsB[2]}));
    for (size_t i = 0; i < shelf->source_filtered().size(); ++i) {
        EXPECT_EQ(shelf->source_filtered()[i]->indexInSource_filtered(), static_cast<int64_t>(i));
    }
    EXPECT_EQ(f.itemsA[7]->indexInFolder_filtered(), 1);
    EXPECT_EQ(f.itemsB[0]->indexInFolder_filtered(), 0);
    EXPECT_EQ(f.itemsB[2]->indexInFolder_filtered(), 1);
    EXPECT_EQ(f.main().source_filtered().size(), 10u);

    const HidesOne filter(f.itemsA[7]);
    ShownSourceBuilder::Inputs in;
    in.folders = f.folders.all();
    in.filter = &filter;
    in.shelf = c.source_allShelfs();
    c.setShownSource(ShownSourceBuilder::build(in));
    EXPECT_EQ(shelf->source_filtered(), (std::vector<MySinglePic*>{f.itemsA[1], f.itemsB[0], f.itemsB[2]}));
    EXPECT_TRUE(shelf->source_shelf_full()->contains(f.itemsA[7]));
}

// Trashing the last item of the shelf leaves an empty shelf without a selection.
TEST(TimelinesShelfList, TrashingTheLastShelfItem) {
    TimelinesFixture f;
    MyTimelinesController& c = *f.controller;
    MyTimeline& main = f.main();
    main.selectThumb(f.itemsA[2]);
    c.shelfMoveSelection();
    MyTimeline* shelf = c.timeline_shelf();
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->picSelection(), f.itemsA[2]);
    f.itemsA[2]->setIsMovedToTrash(true);
    c.removePicFromSubTLs(*f.itemsA[2]);
    EXPECT_TRUE(shelf->source_shelf_full()->empty());
    EXPECT_TRUE(shelf->source_filtered().empty());
    EXPECT_EQ(shelf->picSelection(), nullptr);
}

// A drop on the other timeline: onto the shelf the dragged items move there with their selection (one undo step
// takes them back), from the shelf onto the main timeline they leave it; onto a mirror the drop timeline takes the
// selection over, except in the mirrored mode; a drop on the origin itself hands nothing over.
TEST(TimelinesShelfList, ADropOnTheOtherTimelineHandsTheSelectionOver) {
    TimelinesFixture f;
    MyTimelinesController& c = *f.controller;
    MyTimeline& main = f.main();
    MyTimeline* shelf = c.addTimelineForMode(SecondTimeline::Shelf);
    ASSERT_NE(shelf, nullptr);
    shelf->setView(&f.view2);
    main.selectThumb(f.itemsA[2]);
    c.multiSelectionAdd(f.itemsA[3], main, false);
    c.handOverDroppedSelection(main, main);
    EXPECT_EQ(main.picSelection(), f.itemsA[2]);
    c.handOverDroppedSelection(main, *shelf);
    EXPECT_EQ(*shelf->source_shelf_full(), PicSet({f.itemsA[2], f.itemsA[3]}));
    EXPECT_EQ(shelf->source_filtered(), (std::vector<MySinglePic*>{f.itemsA[2], f.itemsA[3]}));
    EXPECT_EQ(shelf->picSelection(), f.itemsA[2]);
    EXPECT_EQ(shelf->multiSelectionNEW().size(), 2u);
    EXPECT_EQ(main.picSelection(), nullptr);
    EXPECT_EQ(std::count(main.source_filtered().cbegin(), main.source_filtered().cend(), f.itemsA[3]), 0);
    EXPECT_EQ(&c.timeline_previewOrigin(), shelf);
    ASSERT_TRUE(f.appHub.undo.canUndo());
    f.appHub.undo.undo();
    EXPECT_TRUE(shelf->source_shelf_full()->empty());
    EXPECT_EQ(main.source_filtered().size(), 14u);

    shelf->selectThumb(nullptr);
    shelf->source_shelf_full()->insert(f.itemsA[5]);
    f.rebuild();
    shelf->selectThumb(f.itemsA[5]);
    // The drag hides the main timeline's own selection; the drop replaces it for good.
    main.selectThumb(f.itemsA[8]);
    c.dragStartedFrom(*shelf, MyTimelinesController::Gesture::Move);
    c.redrawDraggedPics({f.itemsA[5]}, *shelf);
    EXPECT_EQ(main.picSelection(), nullptr);
    EXPECT_EQ(main.hiddenPicSelection(), f.itemsA[8]);
    c.handOverDroppedSelection(*shelf, main);
    c.dragEnded();
    EXPECT_TRUE(shelf->source_shelf_full()->empty());
    EXPECT_EQ(main.picSelection(), f.itemsA[5]);
    EXPECT_EQ(main.hiddenPicSelection(), nullptr);

    c.removeLastTimeline();
    MyTimeline* mirror = c.addTimelineForMode(SecondTimeline::Mirror);
    ASSERT_NE(mirror, nullptr);
    mirror->setView(&f.view2);
    c.setSelectionsMode(SelectionsMode::Independent);
    main.selectThumb(f.itemsA[1]);
    c.multiSelectionAdd(f.itemsA[2], main, false);
    c.handOverDroppedSelection(main, *mirror);
    EXPECT_EQ(mirror->picSelection(), f.itemsA[1]);
    EXPECT_EQ(main.picSelection(), nullptr);
    // The origin keeps the first item after the moved ones in view through the drop's rebuild.
    EXPECT_EQ(main.picToKeepFocused(), f.itemsA[3]);
    SelectionKeeping::rebuild(c, 0, [&f] { f.rebuild(); });
    EXPECT_EQ(main.targetOrPicSelection(), f.itemsA[3]);
    EXPECT_EQ(mirror->picSelection(), f.itemsA[1]);
    EXPECT_EQ(main.focusX(), -1.0);
    // The last items moved: the anchor is the one before them; nothing selected, no anchor.
    const std::vector<MySinglePic*> shown = main.source_filtered();
    ASSERT_EQ(shown.size(), 14u);
    main.selectThumb(shown[13]);
    c.multiSelectionAdd(shown[12], main, false);
    EXPECT_EQ(main.picToKeepFocusedAfterDraggingThumbs(), shown[11]);
    main.selectThumb(nullptr);
    EXPECT_EQ(main.picToKeepFocusedAfterDraggingThumbs(), nullptr);
    c.setSelectionsMode(SelectionsMode::Mirrored);
    mirror->selectThumb(f.itemsA[4]);
    c.handOverDroppedSelection(*mirror, main);
    EXPECT_EQ(mirror->picSelection(), f.itemsA[4]);
}

// A move drag let go (from the strip or the grid alike): off the timelines, or where no drop lands, only the drag
// ends; over the item it aims at the dates change; over the empty shelf the items go there with their selection,
// as one undo step and without a date change, and the drag ends only after that, so that its end cannot bring back
// what the drop replaced.
TEST(TimelinesShelfList, ALetGoMoveDragDropsWhereItWasReleased) {
    TimelinesFixture f;
    f.hub.folderMode = EditMode::SingleItem;
    MyTimelinesController& c = *f.controller;
    MyTimeline& main = f.main();
    MyTimeline* shelf = c.addTimelineForMode(SecondTimeline::Shelf);
    ASSERT_NE(shelf, nullptr);
    shelf->setView(&f.view2);
    main.selectThumb(f.itemsA[2]);
    MySinglePic* moved = f.itemsA[2];
    const timeline_drop::Committed afterItem6{6, timeline_drop::kSecondAfter};
    std::vector<std::pair<bool, bool>> ends;   // (dropped, the shelf held the item by then)
    const auto letGo = [&](MyTimeline* target, timeline_drop::Committed drop, int moveType) {
        MyTimelinesController::MoveDrop release;
        release.target = target;
        release.main = moved;
        release.drop = drop;
        release.selectionMoveType = moveType;
        return c.dropMovedSelection(main, release, [&](bool dropped) {
            ends.emplace_back(dropped, shelf->source_shelf_full()->contains(moved));
        });
    };
    EXPECT_FALSE(letGo(nullptr, afterItem6, 0));
    EXPECT_FALSE(letGo(shelf, timeline_drop::Committed{}, 0));
    EXPECT_EQ(ends, (std::vector<std::pair<bool, bool>>{{false, false}, {false, false}}));
    EXPECT_TRUE(f.hub.dropChanges.empty());
    EXPECT_EQ(f.hub.folderDropsRefused, 0);   // media changed one by one: no folder to explain

    EXPECT_TRUE(letGo(&main, afterItem6, 0));
    ASSERT_EQ(f.hub.dropChanges.size(), 1u);
    EXPECT_EQ(f.hub.dropChanges[0].kind, DropDateChange::Kind::MoveItems);
    EXPECT_EQ(f.hub.dropChanges[0].seconds, 5.0);
    EXPECT_TRUE(shelf->source_shelf_full()->empty());

    const size_t steps = f.appHub.undo.undoStepCount();
    ends.clear();
    EXPECT_TRUE(letGo(shelf, timeline_drop::Committed{}, 1));
    EXPECT_EQ(ends, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_EQ(f.hub.dropChanges.size(), 1u);
    EXPECT_EQ(shelf->picSelection(), moved);
    EXPECT_EQ(main.picSelection(), nullptr);
    EXPECT_EQ(f.appHub.undo.undoStepCount(), steps + 1);
    f.appHub.undo.undo();
    EXPECT_TRUE(shelf->source_shelf_full()->empty());
    EXPECT_EQ(main.picSelection(), moved);

    // A folder shifted as a whole let go over a timeline where no drop lands is told why nothing moved; let go off
    // the timelines it is not.
    f.hub.folderMode = EditMode::Folder;
    EXPECT_FALSE(letGo(&main, timeline_drop::Committed{}, 0));
    EXPECT_EQ(f.hub.folderDropsRefused, 1);
    EXPECT_FALSE(letGo(nullptr, timeline_drop::Committed{}, 0));
    EXPECT_EQ(f.hub.folderDropsRefused, 1);
    EXPECT_TRUE(f.hub.dropChanges.size() == 1u);
}

// Gestures: each sets only its own flag (the keyboard move and a drag entering the grid the keyboard one, which is
// no drag of the strips); the auto-scroll target lies 50 points past the pointer on the side of the strip the
// pointer is on.
TEST(TimelinesGestures, ModesAndAutoScroll) {
    TimelinesFixture f;
    MyTimelinesController& c = *f.controller;
    using Gesture = MyTimelinesController::Gesture;
    struct Row {
        Gesture gesture;
        bool keyboard;
    };
    const Row rows[] = {
        {Gesture::KeyboardMove, true}, {Gesture::DragIntoGrid, true}, {Gesture::Move, false},
        {Gesture::Extension, false},   {Gesture::Rectangle, false},   // a strip drag runs when it ends below
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.gesture));
        c.dragStartedFrom(f.main(), row.gesture);
        EXPECT_EQ(c.isSelectionKeyboardMoving(), row.keyboard);
        EXPECT_EQ(c.hasAnyDrag(), !row.keyboard);
        EXPECT_EQ(c.dragOrigin(), &f.main());
    }
    c.dragEnded();
    EXPECT_FALSE(c.hasAnyDrag());
    EXPECT_EQ(c.dragOrigin(), nullptr);
    EXPECT_EQ(MyTimelinesController::autoScrollTargetX(400.0, 600.0), 450.0);
    EXPECT_EQ(MyTimelinesController::autoScrollTargetX(300.0, 600.0), 250.0);
    EXPECT_EQ(MyTimelinesController::autoScrollTargetX(10.0, 0.0), 60.0);
}

}   // namespace

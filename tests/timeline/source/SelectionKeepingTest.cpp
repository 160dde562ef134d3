#include "timeline/source/SelectionKeeping.h"
#include "timeline/source/SourceFilter.h"

#include "tests/timeline/TimelinesTestDoubles.h"

#include "media/item/MySinglePic.h"

#include <gtest/gtest.h>

namespace {

using timeline_testing::TimelinesFixture;

class HidingFilter : public SourceFilter {
public:
    bool evaluate(const MySinglePic& pic) const override { return !hidden.contains(const_cast<MySinglePic*>(&pic)); }
    QString predicateFormat() const override { return QStringLiteral("hiding"); }
    PicSet hidden;
};

class SelectionKeepingTest : public testing::Test {
protected:
    void rebuild(int option) {
        SelectionKeeping::rebuild(*f.controller, option, [this, option] {
            ShownSourceBuilder::Inputs in;
            in.folders = f.folders.all();
            in.filter = filter.hidden.empty() ? nullptr : &filter;
            in.optimized = option != 0;
            in.previousFull = &f.controller->source_full();
            in.previousHidden = &f.controller->allFilteredImages();
            f.controller->setShownSource(ShownSourceBuilder::build(in));
        });
    }
    TimelinesFixture f;
    HidingFilter filter;
};

// A filter edit that hides the selection clears it and remembers it; taking the filter back restores it at the same
// x, with its multi-selection in a folder whose items change one by one.
TEST_F(SelectionKeepingTest, FilterEditsRememberAndRestoreTheSelection) {
    MyTimeline& main = f.main();
    main.selectThumb(f.itemsA[3]);
    main.selectThumbWithAddingToMultiSelection(f.itemsA[4], true);
    main.selectThumbWithAddingToMultiSelection(f.itemsA[3], true);
    f.view1.anchor = TimelineView::Anchor{f.itemsA[3], 120.0};
    filter.hidden = {f.itemsA[3], f.itemsA[4]};
    rebuild(1);
    EXPECT_EQ(main.picSelection(), nullptr);
    EXPECT_TRUE(main.multiSelectionNEW().empty());
    EXPECT_EQ(main.preFilter_selection(), f.itemsA[3]);

    f.view1.anchor = TimelineView::Anchor{f.itemsA[6], 300.0};
    filter.hidden.clear();
    f.posts = 0;
    rebuild(1);
    EXPECT_EQ(main.picSelection(), f.itemsA[3]);
    EXPECT_EQ(main.multiSelectionNEW(), PicSet({f.itemsA[3], f.itemsA[4]}));
    ASSERT_FALSE(f.view1.focused.empty());
    EXPECT_EQ(f.view1.focused.back(), std::make_pair(f.itemsA[3], 120.0));
    EXPECT_EQ(f.posts, 1);
    EXPECT_EQ(main.focusX(), -1.0);
}

// With the full-screen preview in front, a filter edit that hides the shown item moves on to the next shown one
// (never wrapping around: after the last, the one before it) and announces it; with nothing shown, the item is
// remembered and shown again once the filter lets it be. Each edit makes the preview say which filters it shows.
TEST_F(SelectionKeepingTest, TheFullScreenPreviewMovesOnToTheNextShownItem) {
    MyTimeline& main = f.main();
    f.hub.previewTimeline = &main;
    f.hub.fullScreen = true;
    main.selectThumb(f.itemsA[3]);
    main.fspStarted(nullptr);
    filter.hidden = {f.itemsA[3], f.itemsA[4]};
    f.posts = 0;
    rebuild(1);
    EXPECT_EQ(main.picSelection(), f.itemsA[5]);
    EXPECT_EQ(f.posts, 1);
    EXPECT_EQ(f.hub.filterStatusShown, 1);

    // The last item hidden: the one before it is the nearest shown. Every item hidden: nothing is shown, the item
    // is remembered and comes back with the filter.
    const std::vector<MySinglePic*> all = f.controller->source_full();
    MySinglePic* last = main.source_filtered().back();
    MySinglePic* beforeLast = main.source_filtered()[main.source_filtered().size() - 2];
    main.selectThumb(last);
    filter.hidden = {last};
    rebuild(1);
    EXPECT_EQ(main.picSelection(), beforeLast);
    filter.hidden = PicSet(all.begin(), all.end());
    rebuild(1);
    EXPECT_EQ(main.picSelection(), nullptr);
    EXPECT_EQ(main.preFilter_selection_fsp(), beforeLast);

    filter.hidden.clear();
    rebuild(1);
    EXPECT_EQ(main.picSelection(), beforeLast);
    EXPECT_EQ(main.preFilter_selection_fsp(), nullptr);
    EXPECT_EQ(f.hub.filterStatusShown, 4);
}

// With the grid's selection mode shown, the grid that presents the timeline keeps its own anchor at its height
// through a filter edit, takes the restored selection back to the height it had before the first edit when the
// filter goes (not to where the strip or a later anchor stood), and does not scroll for the selection's
// announcement.
TEST_F(SelectionKeepingTest, TheGridKeepsItsAnchorAndTakesTheRestoredSelectionToItsHeight) {
    MyTimeline& main = f.main();
    timeline_testing::RecordingView grid;
    main.setGridView(&grid);
    f.hub.gridSelectionMode = true;
    main.selectThumb(f.itemsA[3]);
    f.view1.anchor = TimelineView::Anchor{f.itemsA[3], 120.0};
    grid.anchor = TimelineView::Anchor{f.itemsA[6], 240.0};
    filter.hidden = {f.itemsA[3]};
    rebuild(1);
    ASSERT_FALSE(grid.focused.empty());
    EXPECT_EQ(grid.focused.back(), std::make_pair(f.itemsA[6], 240.0));

    // A second edit keeps the first one's memory: the grid's anchor stands at the remembered height.
    grid.anchor = TimelineView::Anchor{f.itemsA[8], 60.0};
    filter.hidden = {f.itemsA[3], f.itemsA[5]};
    rebuild(1);
    EXPECT_EQ(grid.focused.back(), std::make_pair(f.itemsA[8], 240.0));

    grid.anchor = TimelineView::Anchor{f.itemsA[7], 100.0};
    filter.hidden.clear();
    rebuild(1);
    EXPECT_EQ(main.picSelection(), f.itemsA[3]);
    EXPECT_EQ(grid.focused.back(), std::make_pair(f.itemsA[3], 240.0));
    EXPECT_EQ(grid.caredForChanges, (std::vector<bool>{true, false, true, false, true, false}));
    main.setGridView(nullptr);
}

// A kept selection target of another folder: with the grid's selection mode shown it becomes the preview origin's
// main item and the sidebar follows it to its folder; on the strips alone it stays a target and the folder stays.
TEST_F(SelectionKeepingTest, TheGridTakesAnotherFoldersItemAndTheSidebarFollows) {
    for (const bool gridShown : {true, false}) {
        SCOPED_TRACE(gridShown);
        MyTimeline& main = f.main();
        timeline_testing::RecordingView grid;
        main.setGridView(&grid);
        f.hub.gridSelectionMode = gridShown;
        f.hub.folderSwitches = 0;
        main.clearSelectionForced();
        main.setCurrentSelectionTarget(f.itemsB[1]);
        filter.hidden = {f.itemsA[2]};
        rebuild(1);
        EXPECT_EQ(main.picSelection(), gridShown ? f.itemsB[1] : nullptr);
        EXPECT_EQ(main.currentSelectionTarget(), gridShown ? nullptr : f.itemsB[1]);
        EXPECT_EQ(f.hub.folderSwitches, gridShown ? 1 : 0);
        filter.hidden.clear();
        rebuild(0);
        main.setGridView(nullptr);
    }
}

// A delayed refresh that hides the selection selects the next shown item and forgets the memory.
TEST_F(SelectionKeepingTest, DelayedRefreshMovesToTheNextShownItem) {
    MyTimeline& main = f.main();
    main.selectThumb(f.itemsA[3]);
    filter.hidden = {f.itemsA[3]};
    rebuild(2);
    EXPECT_EQ(main.picSelection(), f.itemsA[4]);
    EXPECT_EQ(main.preFilter_selection(), nullptr);
}

// Of a multi-selection only one member stays shown: it becomes the main item and the multi-selection goes.
TEST_F(SelectionKeepingTest, OneShownSurvivorOfAMultiSelection) {
    MyTimeline& main = f.main();
    main.selectThumb(f.itemsA[3]);
    main.selectThumbWithAddingToMultiSelection(f.itemsA[4], true);
    main.selectThumbWithAddingToMultiSelection(f.itemsA[5], true);
    main.selectThumbWithAddingToMultiSelection(f.itemsA[3], true);
    filter.hidden = {f.itemsA[3], f.itemsA[4]};
    rebuild(1);
    EXPECT_EQ(main.picSelection(), f.itemsA[5]);
    EXPECT_TRUE(main.multiSelectionNEW().empty());
}

// The end of a drag chose the item to keep (focusX -3.0): a plain rebuild selects it in the drag's timeline, as
// the main item in the selected folder, as the target in another.
TEST_F(SelectionKeepingTest, ItemChosenByTheEndOfADrag) {
    for (const bool otherFolder : {false, true}) {
        SCOPED_TRACE(otherFolder);
        MyTimeline& main = f.main();
        main.clearSelectionForced();
        MySinglePic* kept = otherFolder ? f.itemsB[1] : f.itemsA[6];
        main.setFocusX(-3.0);
        main.setPicToKeepFocused(kept);
        f.controller->dragStartedFrom(main, MyTimelinesController::Gesture::Move);
        rebuild(0);
        f.controller->dragEnded();
        EXPECT_EQ(main.picSelection(), otherFolder ? nullptr : kept);
        EXPECT_EQ(main.currentSelectionTarget(), otherFolder ? kept : nullptr);
        EXPECT_EQ(main.focusX(), -1.0);
        EXPECT_EQ(main.picToKeepFocused(), nullptr);
    }
}

}   // namespace

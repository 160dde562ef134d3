#include "tests/timeline/TimelinesTestDoubles.h"

#include "media/item/MySinglePic.h"
#include "platform/NotificationNames.h"

#include <gtest/gtest.h>

namespace {

using timeline_testing::TimelinesFixture;

PicSet setOf(std::initializer_list<MySinglePic*> pics) { return PicSet(pics); }

// Removing a multi-selection redraws item by item below 250 items and the whole strip from 250 on.
TEST(TimelinesControllerRedraw, WholeStripFrom250Items) {
    for (const int count : {249, 250}) {
        SCOPED_TRACE(count);
        TimelinesFixture f(count, 0);
        MyTimeline& main = f.main();
        main.setPicSelectionSilentExtreme(f.itemsA[0]);
        main.setSelectedThumbs(f.itemsA);
        f.view1.reset();
        f.controller->multiSelectionRemoveAll(main, true);
        EXPECT_TRUE(main.multiSelectionNEW().empty());
        EXPECT_EQ(f.view1.refreshed.size(), count < 250 ? 249u : 0u);
        EXPECT_EQ(f.view1.redraws, count < 250 ? 0 : 1);
    }
}

// A re-filter that leaves the shown items as they are hands nothing to the strip and redraws nothing (the date labels
// are placed again); one that hides an item, or a full build, hands the new list over.
TEST(TimelinesControllerRedraw, ARefilterThatChangesNothingRedrawsNothing) {
    struct Case {
        const char* name;
        bool refilterOnly;
        bool hideOne;
        bool handedOver;
    };
    const Case cases[] = {{"same items, re-filter", true, false, false},
                          {"one item hidden, re-filter", true, true, true},
                          {"same items, full build", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimelinesFixture f;
        f.appHub.defaults.setValue(QStringLiteral("displayTimelineLabels"), true);
        ShownSourceBuilder::Inputs in;
        in.folders = f.folders.all();
        in.optimized = c.refilterOnly;
        in.previousFull = &f.controller->source_full();
        in.previousHidden = &f.controller->allFilteredImages();
        if (c.hideOne) {
            PicSet shown(f.itemsA.begin() + 1, f.itemsA.end());
            shown.insert(f.itemsB.begin(), f.itemsB.end());
            in.quickSelection = shown;
        }
        const int changesBefore = f.view1.sourceChanges;
        const int labelsBefore = f.view1.dateLayerRebuilds;
        f.view1.reset();
        f.controller->setShownSource(ShownSourceBuilder::build(in), c.refilterOnly);
        EXPECT_EQ(f.view1.sourceChanges - changesBefore, c.handedOver ? 1 : 0);
        EXPECT_EQ(f.view1.redraws > 0, c.handedOver);
        EXPECT_EQ(f.view1.dateLayerRebuilds - labelsBefore, c.handedOver ? 0 : 1);
        EXPECT_EQ(f.main().source_filtered().size(), f.itemsA.size() + f.itemsB.size() - (c.hideOne ? 1 : 0));
    }
}

TEST(TimelinesControllerSelection, MultiSelectionIsNeverASingleItem) {
    TimelinesFixture f;
    MyTimeline& main = f.main();
    MySinglePic* a0 = f.itemsA[0];
    MySinglePic* a1 = f.itemsA[1];
    main.selectThumb(a0);
    // Adding to an empty multi-selection takes the old main item along.
    f.posts = 0;
    main.selectThumbWithAddingToMultiSelection(a1, true);
    EXPECT_EQ(main.multiSelectionNEW(), setOf({a0, a1}));
    EXPECT_EQ(main.picSelection(), a1);
    EXPECT_EQ(f.posts, 1);
    // The main item alone, already a member: nothing changes.
    f.controller->multiSelectionAddFromSet({a1}, main);
    EXPECT_EQ(main.multiSelectionNEW(), setOf({a0, a1}));
    // Removing one of two empties the set; the main item stays.
    f.controller->multiSelectionRemove(a0, main, true);
    EXPECT_TRUE(main.multiSelectionNEW().empty());
    EXPECT_EQ(main.picSelection(), a1);
    // Removing the main item of three passes the main selection on to a remaining member.
    main.setSelectedThumbs({f.itemsA[2], f.itemsA[3], a1});
    f.controller->multiSelectionRemove(a1, main, false);
    EXPECT_EQ(main.multiSelectionNEW(), setOf({f.itemsA[2], f.itemsA[3]}));
    EXPECT_TRUE(main.multiSelectionNEW().contains(main.picSelection()));
}

// "changedPicSelectionCurrentIndex" once per change; clearing the main item with scrolling that did scroll posts
// nothing from the operation itself, and selecting the main item again changes nothing.
TEST(TimelinesControllerSelection, ChangeMainSelectionPostsOncePerChange) {
    struct Case {
        const char* name;
        bool startSelected;
        bool select;   // select an item, or clear
        bool scrolling;
        bool viewScrolls;
        int posts;
    };
    const Case cases[] = {
        {"SelectWithScroll", false, true, true, true, 1},
        {"SelectWithoutScroll", false, true, false, false, 1},
        {"ClearWithScrollThatScrolled", true, false, true, true, 0},
        {"ClearWithScrollThatDidNotScroll", true, false, true, false, 1},
        {"ClearWithoutScroll", true, false, false, false, 1},
        {"SameItemAgain", true, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimelinesFixture f;
        MyTimeline& main = f.main();
        MySinglePic* item = f.itemsA[3];
        if (c.startSelected) {
            main.setPicSelectionSilentExtreme(item);
        }
        f.view1.scrollAnswer = c.viewScrolls;
        f.posts = 0;
        f.controller->changeMainSelectionTo(c.select ? item : nullptr, c.scrolling, main);
        EXPECT_EQ(f.posts, c.posts);
        EXPECT_EQ(main.picSelection(), c.select ? item : nullptr);
    }
}

TEST(TimelinesControllerModes, ModesFollowTheSecondTimelinesRole) {
    TimelinesFixture f;
    MyTimelinesController& c = *f.controller;
    EXPECT_EQ(c.selectionsMode(), SelectionsMode::None);
    MyTimeline* mirror = c.addTimelineForMode(SecondTimeline::Mirror);
    ASSERT_NE(mirror, nullptr);
    mirror->setView(&f.view2);
    EXPECT_EQ(c.selectionsModeKey(), "timelinesSelectionsMode_mirrored");
    EXPECT_EQ(c.selectionsMode(), SelectionsMode::Independent);
    EXPECT_EQ(mirror->source_filtered(), c.source_filtered());

    // Mirrored: both show the preview origin's selection through one set.
    MyTimeline& main = f.main();
    main.selectThumb(f.itemsA[1]);
    main.selectThumbWithAddingToMultiSelection(f.itemsA[2], true);
    c.toggleTimelinesSelectionsMode(SelectionsMode::Mirrored);
    EXPECT_EQ(c.selectionsMode(), SelectionsMode::Mirrored);
    EXPECT_EQ(mirror->multiSelectionSet(), main.multiSelectionSet());
    EXPECT_EQ(mirror->picSelection(), f.itemsA[2]);
    main.selectThumbWithAddingToMultiSelection(f.itemsA[3], true);
    EXPECT_EQ(mirror->picSelection(), f.itemsA[3]);
    // A change in the timeline that is not the preview origin stays there.
    mirror->setPicSelectionSilentExtreme(f.itemsA[1]);
    EXPECT_EQ(main.picSelection(), f.itemsA[3]);
    mirror->setPicSelectionSilentExtreme(f.itemsA[3]);

    // 3 to 1: equal but separate sets.
    c.toggleTimelinesSelectionsMode(SelectionsMode::Independent);
    EXPECT_EQ(mirror->multiSelectionNEW(), main.multiSelectionNEW());
    EXPECT_NE(mirror->multiSelectionSet(), main.multiSelectionSet());
    f.controller->multiSelectionRemove(f.itemsA[1], main, false);
    EXPECT_TRUE(mirror->multiSelectionNEW().contains(f.itemsA[1]));

    // To 2: every timeline but the preview origin loses its selection.
    c.toggleTimelinesSelectionsMode(SelectionsMode::Exclusive);
    EXPECT_EQ(mirror->picSelection(), nullptr);
    EXPECT_TRUE(mirror->multiSelectionNEW().empty());
    EXPECT_EQ(main.picSelection(), f.itemsA[3]);
    // Exclusive: selecting in the mirror clears the main timeline.
    c.setLastFirstResp(mirror);
    mirror->selectThumb(f.itemsA[5]);
    EXPECT_EQ(main.picSelection(), nullptr);

    // The shelf keeps its own mode; removing the timeline leaves its slot filled for the next one.
    c.removeLastTimeline();
    EXPECT_EQ(c.theTimelineView_2(), nullptr);
    EXPECT_EQ(c.theOtherTimeline(main), mirror);
    EXPECT_EQ(c.selectionsMode(), SelectionsMode::None);
    EXPECT_EQ(c.addTimelineForMode(SecondTimeline::Shelf), mirror);
    EXPECT_EQ(c.selectionsModeKey(), "timelinesSelectionsMode");
    EXPECT_EQ(c.selectionsMode(), SelectionsMode::Independent);
}

// The mode is stored as text under the key of the second timeline's role: a stored number that names no mode (a
// hand-edited or older setting) reads as independent, and a set mode reads back as itself.
TEST(TimelinesControllerModes, StoredModesReadAsNamedOrIndependent) {
    TimelinesFixture f;
    MyTimelinesController& c = *f.controller;
    ASSERT_NE(c.addTimelineForMode(SecondTimeline::Mirror), nullptr);
    const struct {
        QVariant stored;
        SelectionsMode mode;
    } rows[] = {
        {QStringLiteral("1"), SelectionsMode::Independent}, {QStringLiteral("2"), SelectionsMode::Exclusive},
        {QStringLiteral("3"), SelectionsMode::Mirrored},    {QStringLiteral("0"), SelectionsMode::Independent},
        {QStringLiteral("7"), SelectionsMode::Independent}, {QStringLiteral("-1"), SelectionsMode::Independent},
        {QStringLiteral("x"), SelectionsMode::Independent}, {QVariant::fromValue<qint64>(2), SelectionsMode::Exclusive},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored.toString().toStdString());
        f.appHub.defaults.setValue(c.selectionsModeKey(), row.stored);
        const SelectionsMode read = c.selectionsMode();
        EXPECT_EQ(read, row.mode);
        c.setSelectionsMode(read);
        EXPECT_EQ(c.selectionsMode(), read);
    }
}

TEST(TimelinesControllerFolders, ChangingFolderTurnsMainItemsIntoTargetsAndBack) {
    TimelinesFixture f;
    MyTimeline& main = f.main();
    main.selectThumb(f.itemsA[1]);
    main.selectThumbWithAddingToMultiSelection(f.itemsA[2], true);
    f.posts = 0;
    f.controller->willChangeToFolder(f.b);
    EXPECT_EQ(main.picSelection(), nullptr);
    EXPECT_EQ(main.currentSelectionTarget(), f.itemsA[2]);
    EXPECT_TRUE(main.multiSelectionNEW().empty());
    EXPECT_EQ(f.posts, 1);

    f.controller->willChangeToFolder(f.a);
    EXPECT_EQ(main.picSelection(), f.itemsA[2]);
    EXPECT_EQ(main.currentSelectionTarget(), nullptr);

    // While undoing or redoing no target is set.
    f.controller->willChangeToFolder(f.b, true);
    EXPECT_EQ(main.picSelection(), nullptr);
    EXPECT_EQ(main.currentSelectionTarget(), nullptr);
}

// The next candidate: on-screen neighbours first (forward before backward), a thumb cut off at the left edge
// when nothing ahead was cut off, else the list order; a list of the main item alone changes nothing.
TEST(TimelinesControllerSelection, NextCandidatePrefersThumbsOnScreen) {
    struct Case {
        const char* name;
        std::vector<int> candidates;   // positions among A's items (main item at 5)
        int64_t firstVisible;
        int64_t lastVisible;
        double leftCut;
        double rightCut;
        int expected;
    };
    const Case cases[] = {
        {"ForwardNeighbourOnScreen", {2, 7}, 0, 9, 0, 0, 7},
        {"BackwardWhenTheForwardRunEnds", {3, 8}, 2, 6, 0, 0, 3},
        {"CutOffAtTheLeft", {3, 9}, 4, 6, 30, 0, 3},
        {"CutOffAheadWins", {3, 9}, 4, 6, 30, 30, 9},
        {"OffScreenFallsBackToListOrder", {2, 5, 8}, 20, 30, 0, 0, 8},
        {"LastCandidateGoesBack", {2, 5}, 20, 30, 0, 0, 2},
        {"MainItemAloneStays", {5}, 0, 9, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimelinesFixture f;
        MyTimeline& main = f.main();
        main.setPicSelectionSilentExtreme(f.itemsA[5]);
        f.view1.firstVisible = c.firstVisible;
        f.view1.lastVisible = c.lastVisible;
        f.view1.leftCut = c.leftCut;
        f.view1.rightCut = c.rightCut;
        std::vector<MySinglePic*> candidates;
        for (const int i : c.candidates) {
            candidates.push_back(f.itemsA[static_cast<size_t>(i)]);
        }
        f.posts = 0;
        main.selectNextThumbFromSortedTargetArray(candidates);
        EXPECT_EQ(main.picSelection(), f.itemsA[static_cast<size_t>(c.expected)]);
        EXPECT_EQ(f.posts, c.expected == 5 ? 0 : 1);
    }
}

TEST(TimelinesControllerSelection, InvertSelection) {
    {
        SCOPED_TRACE("EverythingSelected");
        TimelinesFixture f;
        MyTimeline& main = f.main();
        main.setPicSelectionSilentExtreme(f.itemsA[0]);
        main.setSelectedThumbs(f.itemsA);
        main.invertSelection();
        EXPECT_EQ(main.picSelection(), nullptr);
        EXPECT_TRUE(main.multiSelectionNEW().empty());
    }
    {
        SCOPED_TRACE("OneLeftOut");
        TimelinesFixture f;
        MyTimeline& main = f.main();
        std::vector<MySinglePic*> allButOne = f.itemsA;
        allButOne.erase(allButOne.begin() + 4);
        main.setPicSelectionSilentExtreme(f.itemsA[0]);
        main.setSelectedThumbs(allButOne);
        main.invertSelection();
        EXPECT_EQ(main.picSelection(), f.itemsA[4]);
        EXPECT_TRUE(main.multiSelectionNEW().empty());
    }
    {
        SCOPED_TRACE("MainItemAlone");
        TimelinesFixture f;
        MyTimeline& main = f.main();
        main.selectThumb(f.itemsA[3]);
        main.invertSelection();
        EXPECT_EQ(main.multiSelectionNEW().size(), f.itemsA.size() - 1);
        EXPECT_FALSE(main.multiSelectionNEW().contains(f.itemsA[3]));
        EXPECT_NE(main.picSelection(), f.itemsA[3]);
        EXPECT_TRUE(main.isMultiSelectionConsistent());
    }
}

// A closed folder's items leave every selection set and field, whatever its edit mode, and its shelf undo
// steps go: nothing may point at the folder's items once they are destroyed.
TEST(TimelinesControllerFolders, ClosingAFolderForgetsItsItemsEverywhere) {
    TimelinesFixture f(10, 4, true);
    MyTimelinesController& c = *f.controller;
    MyTimeline& main = f.main();
    MyTimeline* shelf = c.addTimelineForMode(SecondTimeline::Shelf);
    shelf->setView(&f.view2);
    // Two shelf moves: one of A's items and one of B's.
    main.selectThumb(f.itemsB[0]);
    c.shelfMoveSelection();
    c.setLastFirstResp(&main);
    main.selectThumb(f.itemsA[0]);
    c.shelfMoveSelection();
    ASSERT_TRUE(f.appHub.undo.canUndo());
    c.setLastFirstResp(&main);
    // A selection made by rectangle in B while A is the selected folder, and a target in B.
    main.setPicSelectionSilentExtreme(f.itemsB[1]);
    main.setSelectedThumbs({f.itemsB[1], f.itemsB[2], f.itemsB[3]});
    main.setPreFilter_selection(f.itemsB[2]);

    c.removeFolder(*f.b);
    EXPECT_EQ(main.picSelection(), nullptr);
    EXPECT_TRUE(main.multiSelectionNEW().empty());
    EXPECT_EQ(main.preFilter_selection(), nullptr);
    EXPECT_FALSE(shelf->source_shelf_full()->contains(f.itemsB[0]));
    for (MySinglePic* pic : c.source_full()) {
        EXPECT_NE(pic->spSingleRealFolder(), f.b);
    }
    // The remaining undo step (A's item) still works; B's is gone.
    f.appHub.undo.undo();
    EXPECT_FALSE(shelf->source_shelf_full()->contains(f.itemsA[0]));
    EXPECT_FALSE(f.appHub.undo.canUndo());
}

// After a move to the Trash a timeline that lost its main item takes the nearest survivor of its remembered
// multi-selection: from the old main item's place onward, else backward; the remembered items are always forgotten.
TEST(TimelinesControllerTrash, LostMainItemComesBackFromTheRememberedMultiSelection) {
    struct Case {
        const char* name;
        std::vector<int> trashed;   // of A2, A4 (main), A6, A8
        bool mainCleared;   // the run let go of the main item (else it is only marked trashed)
        int expectedMain;   // -1: none
    };
    const Case cases[] = {
        {"NextAfterTheMainItem", {4}, true, 6},           {"TrashedMainItemCountsAsGone", {4}, false, 6},
        {"BackwardWhenAllLaterWent", {4, 6, 8}, true, 2}, {"AllTrashedLeavesNoMainItem", {2, 4, 6, 8}, true, -1},
        {"MainItemStillThereStays", {6}, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimelinesFixture f;
        MyTimeline& main = f.main();
        main.setPicSelectionSilentExtreme(f.itemsA[4]);
        main.setSelectedThumbs({f.itemsA[8], f.itemsA[2], f.itemsA[6], f.itemsA[4]});
        main.rememberMultiSelection();
        ASSERT_TRUE(main.hasRememberedMultiSelection());
        for (const int i : c.trashed) {
            f.itemsA[static_cast<size_t>(i)]->setIsMovedToTrash(true);
        }
        f.controller->multiSelectionRemoveAll(main, false);
        if (c.mainCleared) {
            main.setPicSelectionSilentExtreme(nullptr);
        }
        main.revalidateMultiSelection();
        EXPECT_EQ(main.picSelection(), c.expectedMain < 0 ? nullptr : f.itemsA[static_cast<size_t>(c.expectedMain)]);
        EXPECT_FALSE(main.hasRememberedMultiSelection());
    }
    // A single selected item is not remembered.
    TimelinesFixture f;
    f.main().selectThumb(f.itemsA[1]);
    f.main().rememberMultiSelection();
    EXPECT_FALSE(f.main().hasRememberedMultiSelection());
}

TEST(TimelinesShelf, MoveUndoRedo) {
    TimelinesFixture f;
    MyTimelinesController& c = *f.controller;
    MyTimeline& main = f.main();
    main.selectThumb(f.itemsA[2]);
    main.selectThumbWithAddingToMultiSelection(f.itemsA[4], true);
    // The shelf is shown by the first move.
    c.shelfMoveSelection();
    MyTimeline* shelf = c.timeline_shelf();
    ASSERT_NE(shelf, nullptr);
    shelf->setView(&f.view2);
    const std::vector<MySinglePic*> moved{f.itemsA[2], f.itemsA[4]};
    EXPECT_EQ(shelf->source_filtered(), moved);
    EXPECT_EQ(f.itemsA[4]->indexInSource_filtered(), 1);
    EXPECT_EQ(main.source_filtered().size(), f.itemsA.size() + f.itemsB.size() - 2);
    EXPECT_EQ(shelf->picSelection(), f.itemsA[4]);
    EXPECT_EQ(shelf->multiSelectionNEW(), setOf({f.itemsA[2], f.itemsA[4]}));
    EXPECT_EQ(main.picSelection(), nullptr);
    EXPECT_EQ(f.appHub.undo.undoActionName(), "Move to Shelf");

    f.appHub.undo.undo();
    EXPECT_TRUE(shelf->source_filtered().empty());
    EXPECT_EQ(main.source_filtered().size(), f.itemsA.size() + f.itemsB.size());
    EXPECT_EQ(main.picSelection(), f.itemsA[4]);
    EXPECT_TRUE(main.isMultiSelectionConsistent());

    f.appHub.undo.redo();
    EXPECT_EQ(shelf->source_filtered(), moved);
    EXPECT_EQ(shelf->picSelection(), f.itemsA[4]);

    // Removing the shelf brings the items back with the next rebuild and drops its undo steps.
    int reloads = 0;
    platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kReloadThumbs, [&](const platform::Notification&) { ++reloads; });
    c.removeLastTimeline();
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(f.appHub.undo.canUndo());
    f.rebuild();
    EXPECT_EQ(main.source_filtered().size(), f.itemsA.size() + f.itemsB.size());
}

// A folder shifted as a whole moves as a whole, and comes back whole.
TEST(TimelinesShelf, FolderShiftedAsAWholeMovesWhole) {
    TimelinesFixture f;
    MyTimelinesController& c = *f.controller;
    MyTimeline& main = f.main();
    f.hub.selected = f.b;
    main.selectThumb(f.itemsB[1]);
    c.shelfMoveSelection();
    MyTimeline* shelf = c.timeline_shelf();
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->source_filtered(), f.itemsB);
    f.appHub.undo.undo();
    EXPECT_TRUE(shelf->source_filtered().empty());
    EXPECT_EQ(main.picSelection(), f.itemsB[1]);
    EXPECT_TRUE(main.multiSelectionNEW().empty());
}

}   // namespace

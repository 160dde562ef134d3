#include "media/item/ItemDates.h"
#include "tests/datetime/DateTestDoubles.h"
#include "platform/NotificationNames.h"

#include <gtest/gtest.h>

using namespace date_testing;
using Which = DateTimeline::Which;

TEST(UndoRestoration, SingleItemUndoSwitchesTheFolderBackToSingleItemMode) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/u"), {utc(2021, 7, 4, 9)}, true);
    MySinglePic* pic = folder->sfPicDetailsAtIndex(0);
    engines.singleChanges.updateThumbValues({{pic, 60.0}}, pic);
    engines.endPass();
    folder->setSfEditMode(EditMode::Folder);
    int modeChanges = 0;
    const auto token = platform::NotificationCenter::main().observe(
        notifications::kChangedFolderEditMode, [&](const platform::Notification&) { ++modeChanges; });

    engines.hub.undo.undo();
    EXPECT_EQ(folder->sfEditMode(), EditMode::SingleItem);
    EXPECT_EQ(modeChanges, 1);
    EXPECT_EQ(engines.views.selectedRows, std::vector<MySingleFolder*>{folder.get()});
    EXPECT_TRUE(engines.changes.kinds.empty());
}

TEST(UndoRestoration, FocusReturnsToTheTimelineTheChangeCameFrom) {
    DateEngines engines;
    engines.timeline.secondTimeline = true;
    engines.timeline.state = 3;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/u"), {utc(2021, 7, 4, 9)}, true);
    MySinglePic* pic = folder->sfPicDetailsAtIndex(0);
    engines.singleChanges.updateThumbValues({{pic, 60.0}}, pic);
    engines.endPass();

    engines.hub.undo.undo();
    EXPECT_EQ(engines.timeline.simpleCleared, std::vector<Which>{Which::Second});
    EXPECT_EQ(engines.timeline.focused, std::vector<Which>{Which::Main});
    engines.hub.undo.redo();
    EXPECT_EQ(engines.timeline.simpleCleared, (std::vector<Which>{Which::Second, Which::Main}));
    EXPECT_EQ(engines.timeline.focused, (std::vector<Which>{Which::Main, Which::Second}));
}

// With the grid's selection mode shown, the grid leaves the scrolling to the restoration while a selection comes
// back and then shows the restored main item. A location step of a shelf item brings the shelf's grid forward and
// focuses the shelf; a step of an item elsewhere the main timeline.
TEST(UndoRestoration, TheGridScrollsOnceTheSelectionIsBackAndTheShelfGridComesForward) {
    using Events = std::vector<std::string>;
    DateEngines engines;
    engines.views.gridSelectionMode = true;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/u"), {utc(2021, 7, 4, 9), utc(2021, 7, 4, 10)}, true);
    MySinglePic* shelved = folder->sfPicDetailsAtIndex(0);
    MySinglePic* shown = folder->sfPicDetailsAtIndex(1);
    engines.singleChanges.updateThumbValues({{shelved, 60.0}}, shelved);
    engines.endPass();
    engines.hub.undo.undo();
    EXPECT_EQ(engines.views.gridEvents, (Events{"held", "shown", "released"}));
    EXPECT_EQ(engines.timeline.selection, shelved);

    engines.views.gridEvents.clear();
    engines.views.previewOpening = true;
    engines.timeline.secondTimeline = true;
    engines.timeline.secondIsShelf = true;
    engines.timeline.shelf = {shelved};
    engines.hub.undo.redo();   // not a location step: no grid comes forward
    EXPECT_EQ(engines.views.gridEvents, (Events{"held", "shown", "released"}));
    EXPECT_EQ(engines.timeline.focused, std::vector<Which>{Which::Second});
    // A location step of the shelved item, as the items register theirs.
    engines.hub.undo.registerUndo(shelved, [&engines, shelved] {
        engines.hub.setUndoRedoLastAffectedObject(shelved);
        engines.hub.setUndoRedoSelection(shelved);
        engines.hub.setDidUndoRedoMapAction(true);
    });
    engines.endPass();
    engines.views.gridEvents.clear();
    engines.hub.undo.undo();
    EXPECT_EQ(engines.views.gridEvents, (Events{"held", "front:shelf", "shown", "released"}));

    engines.singleChanges.updateThumbValues({{shown, 60.0}}, shown);
    engines.endPass();
    engines.hub.undo.undo();
    EXPECT_EQ(engines.timeline.focused.back(), Which::Main);
}

// Steps registered on the items of a folder in folder mode (tag additions, location moves, own shifts made before
// the mode changed) must go with the folder: the undo manager does not keep its targets alive.
TEST(UndoRestoration, ClosingAFolderRemovesItsItemStepsWhateverItsModeAndKeepsOthers) {
    DateEngines engines;
    auto closing = folderWith(engines.hub, QStringLiteral("/tmp/closing"), {utc(2021, 7, 4, 9)}, true);
    auto staying = folderWith(engines.hub, QStringLiteral("/tmp/staying"), {utc(2021, 7, 4, 9)}, true);
    MySinglePic* other = staying->sfPicDetailsAtIndex(0);
    engines.singleChanges.updateThumbValues({{other, 60.0}}, other);
    engines.endPass();
    engines.singleChanges.updateThumbValues({{closing->sfPicDetailsAtIndex(0), 60.0}}, nullptr);
    engines.endPass();
    closing->setSfEditMode(EditMode::Folder);
    engines.folderShift.dragChangedDates(120.0, closing.get(), FolderDateShift::Sender::None);
    engines.endPass();

    engines.restoration.clearUndoRedoFromFolder(*closing);
    closing.reset();
    ASSERT_TRUE(engines.hub.undo.canUndo());
    engines.hub.undo.undo();   // the staying folder's step, nothing of the closed one
    EXPECT_EQ(other->dates().singlePicModification(), 0.0);
    EXPECT_FALSE(engines.hub.undo.canUndo());
}

TEST(UndoRestoration, ClearingEverythingEmptiesTheUndoManager) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/u"), {utc(2021, 7, 4, 9)}, false);
    engines.folderShift.dragChangedDates(60.0, folder.get(), FolderDateShift::Sender::None);
    engines.endPass();
    engines.restoration.clearAllFromAllFolders();
    EXPECT_FALSE(engines.hub.undo.canUndo());
}

// A step of tracks alone shows the map, lets the located views redraw and then hands the list back (rows, selection,
// the end of its undo state), in that order; the date refresh and the focus are not run. The item a step of an item's
// own link delivers is selected again.
TEST(UndoRestoration, AStepOfTracksIsRestoredThroughTheTracksList) {
    DateEngines engines;
    engines.timeline.secondTimeline = true;
    engines.timeline.state = 1;
    int target = 0;
    engines.hub.undo.registerUndo(&target, [&] { engines.tracks.inUndoRedo = true; });
    engines.endPass();
    engines.hub.undo.undo();
    EXPECT_EQ(engines.tracks.calls, (std::vector<std::string>{"map", "located", "finished"}));
    EXPECT_TRUE(engines.timeline.focused.empty());
    EXPECT_TRUE(engines.changes.kinds.empty());
    EXPECT_GE(engines.tracks.keyClears, 2);   // before the step and after the restoration

    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/u"), {utc(2021, 7, 4, 9), utc(2021, 7, 4, 10)}, true);
    MySinglePic* linked = folder->sfPicDetailsAtIndex(1);
    engines.tracks.calls.clear();
    engines.hub.undo.registerUndo(&target, [&] {
        engines.tracks.inUndoRedo = true;
        engines.restoration.setUndoRedoLastAffectedObject(linked);
        engines.restoration.undoRedoAddImageToMultiSelection(linked);
    });
    engines.endPass();
    engines.hub.undo.undo();
    EXPECT_EQ(engines.tracks.calls, (std::vector<std::string>{"located", "finished"}));   // the map stays as it is
    EXPECT_EQ(engines.timeline.selection, linked);
    EXPECT_EQ(engines.views.selectedRows, std::vector<MySingleFolder*>{folder.get()});
}

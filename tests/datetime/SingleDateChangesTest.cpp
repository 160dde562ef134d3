#include "media/item/ItemDates.h"
#include "tests/datetime/DateTestDoubles.h"

#include "platform/Localized.h"

#include <gtest/gtest.h>

using namespace date_testing;

TEST(SingleDateChanges, SpreadingBetweenNeighboursRoundsHalvesAwayFromZeroAndUndoes) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/s"),
                             {utc(2021, 7, 4, 9), utc(2021, 7, 4, 10, 0, 5), utc(2021, 7, 4, 11)}, true);
    engines.hub.selected = folder.get();
    const std::vector<MySinglePic*> pics = folder->sfPicDetails_fullArray();
    const auto before = newDates(pics);

    // 10:00:02.5, 10:00:05 and 10:00:07.5; the second is already at its target and gets no record.
    engines.singleChanges.dragChangedSinglePicAltModeDates(pics, utc(2021, 7, 4, 10), utc(2021, 7, 4, 10, 0, 10));
    engines.endPass();
    const auto after = newDates(pics);
    EXPECT_EQ(after[0], utc(2021, 7, 4, 10, 0, 3));
    EXPECT_EQ(after[1], utc(2021, 7, 4, 10, 0, 5));
    EXPECT_EQ(after[2], utc(2021, 7, 4, 10, 0, 8));
    EXPECT_EQ(pics[1]->dates().singlePicModification(), 0.0);
    EXPECT_EQ(engines.hub.undo.undoActionName(), QStringLiteral("Spread Dates of Photos"));
    EXPECT_EQ(engines.changes.kinds, std::vector<int64_t>{1});

    engines.hub.undo.undo();
    EXPECT_EQ(newDates(pics), before);
    engines.hub.undo.redo();
    EXPECT_EQ(newDates(pics), after);
    EXPECT_EQ(engines.changes.kinds, std::vector<int64_t>{1});
}

TEST(SingleDateChanges, OneItemBetweenTwoSecondsGoesToTheLaterSecond) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/s"), {utc(2021, 7, 4, 9)}, true);
    MySinglePic* pic = folder->sfPicDetailsAtIndex(0);
    engines.singleChanges.dragChangedSinglePicAltModeDates({pic}, utc(2021, 7, 4, 10), utc(2021, 7, 4, 10, 0, 1));
    EXPECT_EQ(pic->dates().spDateTimeModified(), utc(2021, 7, 4, 10, 0, 1));
}

TEST(SingleDateChanges, MoveSkipsTrashedItemsAndIsOneNamedStep) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/s"), {utc(2021, 7, 4, 9), utc(2021, 7, 4, 10)}, true);
    MySinglePic* kept = folder->sfPicDetailsAtIndex(0);
    MySinglePic* trashed = folder->sfPicDetailsAtIndex(1);
    trashed->setIsMovedToTrash(true);
    engines.timeline.selection = kept;
    engines.timeline.multi = {kept, trashed};

    engines.singleChanges.dragChangedSinglePicModeDate({kept, trashed}, 60.0);
    EXPECT_EQ(kept->dates().spDateTimeModified(), utc(2021, 7, 4, 9, 1));
    EXPECT_EQ(trashed->dates().singlePicModification(), 0.0);
    EXPECT_EQ(engines.hub.undo.undoActionName(), platform::localized(QStringLiteral("dragInSingleMode")));
    engines.hub.undo.undo();
    EXPECT_EQ(kept->dates().spDateTimeModified(), utc(2021, 7, 4, 9));
    EXPECT_FALSE(engines.hub.undo.canUndo());
    EXPECT_EQ(engines.timeline.selection, kept);
}

TEST(SingleDateChanges, MoveOfZeroRefreshesWithoutAChangeAndOutOfRangeIsRefused) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/s"), {utc(4999, 12, 31, 23, 59, 0)}, true);
    MySinglePic* pic = folder->sfPicDetailsAtIndex(0);
    engines.singleChanges.dragChangedSinglePicModeDate({pic}, 0.0);
    EXPECT_EQ(engines.views.sourceRebuilds, 1);
    EXPECT_TRUE(engines.changes.kinds.empty());

    engines.singleChanges.dragChangedSinglePicModeDate({pic}, 60.0);
    EXPECT_EQ(engines.views.beeps, 1);
    EXPECT_EQ(pic->dates().singlePicModification(), 0.0);
    EXPECT_FALSE(engines.hub.undo.canUndo());
    engines.singleChanges.dragChangedSinglePicModeDate({pic}, 59.0);
    EXPECT_EQ(pic->dates().singlePicModification(), 59.0);
}

TEST(SingleDateChanges, ZeroRecordsComeBackIntoTheSelectionOnUndo) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/s"),
                             {utc(2021, 7, 4, 9), utc(2021, 7, 4, 10), utc(2021, 7, 4, 11)}, true);
    const std::vector<MySinglePic*> pics = folder->sfPicDetails_fullArray();
    engines.singleChanges.updateThumbValues({{pics[1], 30.0}, {pics[0], 0.0}, {pics[2], 0.0}}, pics[1]);
    engines.endPass();
    engines.timeline.clearSelection();

    engines.hub.undo.undo();
    EXPECT_EQ(pics[1]->dates().singlePicModification(), 0.0);
    EXPECT_EQ(engines.timeline.multi, pics);   // source order
    EXPECT_EQ(engines.timeline.selection, pics[1]);
}

TEST(SingleDateChanges, ResetGivesEveryChangedItemItsDateAsRead) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/s"), {utc(2021, 7, 4, 9), utc(2021, 7, 4, 10)}, true);
    engines.hub.selected = folder.get();
    const std::vector<MySinglePic*> pics = folder->sfPicDetails_fullArray();
    pics[0]->dates().updateSinglePicModificationBy(120.0);
    pics[1]->dates().updateSinglePicModificationBy(-7.5);
    engines.singleChanges.dateValuesResetSingleMode();
    engines.endPass();
    EXPECT_EQ(pics[0]->dates().singlePicModification(), 0.0);
    EXPECT_EQ(pics[1]->dates().singlePicModification(), 0.0);
    EXPECT_EQ(engines.hub.undo.undoActionName(), platform::localized(QStringLiteral("resetAllInSingleMode")));
    engines.hub.undo.undo();
    EXPECT_EQ(pics[0]->dates().singlePicModification(), 120.0);
    EXPECT_EQ(pics[1]->dates().singlePicModification(), -7.5);
}

#include "media/item/ItemDates.h"
#include "tests/datetime/DateTestDoubles.h"
#include "tests/media/MediaTestDoubles.h"

#include "folders/MyCompoundFolder.h"
#include "platform/Localized.h"

#include <gtest/gtest.h>

using namespace date_testing;
using Sender = FolderDateShift::Sender;

namespace {

// A folder whose first item lies 30 s after the lower limit and whose last lies 59 s before the upper one.
std::unique_ptr<MySingleFolder> edgeFolder(AppHub& hub) {
    return folderWith(hub, QStringLiteral("/tmp/edge"), {utc(1, 1, 2, 0, 0, 30), utc(4999, 12, 31, 23, 59, 0)}, false);
}

}   // namespace

TEST(FolderDateShift, RangeCheckAcceptsTheLimitsAndRefusesBeyondWithABeep) {
    struct Case {
        const char* name;
        double total;
        bool accepted;
    };
    const Case cases[] = {{"FirstOnLowerLimit", -30, true},
                          {"FirstBeforeLowerLimit", -31, false},
                          {"LastOnUpperLimit", 59, true},
                          {"LastAfterUpperLimit", 60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DateEngines engines;
        auto folder = edgeFolder(engines.hub);
        engines.folderShift.dragChangedDates(c.total, folder.get(), Sender::None);
        engines.endPass();
        EXPECT_EQ(folder->sfDateModificationsTimeInterval(), c.accepted ? c.total : 0.0);
        EXPECT_EQ(engines.views.beeps, c.accepted ? 0 : 1);
        EXPECT_EQ(engines.hub.undo.canUndo(), c.accepted);
        // A refusal refreshes the views without announcing a change.
        EXPECT_EQ(engines.changes.kinds, c.accepted ? std::vector<int64_t>{2} : std::vector<int64_t>{});
        EXPECT_EQ(engines.views.sourceRebuilds, 1);
    }
}

TEST(FolderDateShift, ShiftUndoneAndRedoneGivesTheSameDatesAndRestoresTheSelection) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/a"), {utc(2021, 7, 4, 10), utc(2021, 7, 4, 11)}, false);
    engines.hub.selected = folder.get();
    MySinglePic* first = folder->sfPicDetailsAtIndex(0);
    engines.timeline.selection = first;
    const auto before = first->dates().spDateTimeModified();

    engines.folderShift.dragChangedDates(3600.0, Sender::None);
    engines.endPass();
    const auto shifted = first->dates().spDateTimeModified();
    ASSERT_TRUE(shifted);
    EXPECT_EQ(*shifted, before->addingTimeInterval(3600));
    EXPECT_EQ(folder->sfFrom(), shifted);
    EXPECT_EQ(engines.hub.undo.undoActionName(), platform::localized(QStringLiteral("undoDateChangeText")));

    engines.timeline.selection = nullptr;
    engines.hub.undo.undo();
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 0.0);
    EXPECT_EQ(first->dates().spDateTimeModified(), before);
    EXPECT_EQ(engines.timeline.selection, first);   // the selection of the change comes back
    engines.hub.undo.redo();
    EXPECT_EQ(first->dates().spDateTimeModified(), shifted);
    EXPECT_EQ(folder->sfDateModifications().value(MySingleFolder::kDmHours), QStringLiteral("1"));
    // Undo and redo announce no change of their own.
    EXPECT_EQ(engines.changes.kinds, std::vector<int64_t>{2});
}

TEST(FolderDateShift, UndoOfAShiftMadeWithoutSelectionClearsIt) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/a"), {utc(2021, 7, 4, 10)}, false);
    engines.hub.selected = folder.get();
    engines.folderShift.dragChangedDates(60.0, Sender::None);
    engines.endPass();
    engines.timeline.selection = folder->sfPicDetailsAtIndex(0);
    engines.hub.undo.undo();
    EXPECT_EQ(engines.timeline.selection, nullptr);
    EXPECT_EQ(engines.timeline.clears, 1);
}

TEST(FolderDateShift, UndoWithATrashedSelectionSelectsTheFolderFirstShownItem) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/a"), {utc(2021, 7, 4, 10), utc(2021, 7, 4, 11)}, false);
    engines.hub.selected = folder.get();
    MySinglePic* first = folder->sfPicDetailsAtIndex(0);
    MySinglePic* second = folder->sfPicDetailsAtIndex(1);
    engines.timeline.selection = second;
    engines.folderShift.dragChangedDates(60.0, Sender::None);
    engines.endPass();
    second->setIsMovedToTrash(true);
    engines.hub.undo.undo();
    EXPECT_EQ(engines.timeline.selection, first);
}

TEST(FolderDateShift, FieldsChangeOnlyWhenTheTotalOrTheDirectionChanges) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/a"), {utc(2021, 7, 4, 10)}, false);
    engines.hub.selected = folder.get();

    engines.folderShift.dateValuesModify({QStringLiteral("+"), 0.0, 0, 0, 0, std::nullopt});
    engines.endPass();
    EXPECT_FALSE(engines.hub.undo.canUndo());

    // Only the direction switched to "-" with every amount 0: a change, undone back to "+".
    engines.folderShift.dateValuesModify({QStringLiteral("-"), 0.0, 0, 0, 0, std::nullopt});
    engines.endPass();
    EXPECT_TRUE(folder->hasChangedDirection());
    EXPECT_EQ(folder->sfDateModifications().value(MySingleFolder::kDmDirection), QStringLiteral("-"));
    engines.hub.undo.undo();
    EXPECT_FALSE(folder->hasChangedDirection());
    EXPECT_EQ(folder->sfDateModifications().value(MySingleFolder::kDmDirection), QStringLiteral("+"));

    // The days field with the folder's own text is no request.
    engines.folderShift.dateValuesModify({QStringLiteral("+"), 2.0, 0, 0, 0, QStringLiteral("0")});
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 0.0);
    engines.folderShift.dateValuesModify({QStringLiteral("-"), 1.0, 2, 3, 4, QStringLiteral("1")});
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), -(86400.0 + 7200 + 180 + 4));
}

TEST(FolderDateShift, ADropBackToZeroClearsAPendingMinusDirection) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/a"), {utc(2021, 7, 4, 10)}, false);
    folder->setSfDateModificationsFromTimeInterval(-60.0, true);
    folder->setTempHasChangedDirection(true);
    engines.folderShift.dragChangedDates(0.0, folder.get(), Sender::None);
    EXPECT_FALSE(folder->hasChangedDirection());
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 0.0);
}

TEST(FolderDateShift, ActionNameFollowsTheSender) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/a"), {utc(2021, 7, 4, 10)}, false);
    folder->setSfDateModificationsFromTimeInterval(60.0, false);
    engines.folderShift.dragChangedDates(0.0, folder.get(), Sender::Reset);
    engines.endPass();
    EXPECT_EQ(engines.hub.undo.undoActionName(), platform::localized(QStringLiteral("resetAllInFolderMode")));
    engines.folderShift.dragChangedDates(60.0, folder.get(), Sender::Hub);
    engines.endPass();
    EXPECT_EQ(engines.hub.undo.undoActionName(), platform::localized(QStringLiteral("undoDateChangeText")));
}

TEST(FolderDateShift, KeyboardLiveMoveRegistersAnUnchangedTotal) {
    DateEngines engines;
    auto folder = folderWith(engines.hub, QStringLiteral("/tmp/a"), {utc(2021, 7, 4, 10)}, false);
    engines.timeline.liveMove = true;
    EXPECT_EQ(engines.folderShift.dragChangedDatesForSubfolder(0.0, *folder, Sender::None),
              FolderDateShift::Result::Changed);
    engines.timeline.liveMove = false;
    EXPECT_EQ(engines.folderShift.dragChangedDatesForSubfolder(0.0, *folder, Sender::None),
              FolderDateShift::Result::NoChange);
    engines.timeline.hasTimeline = false;
    EXPECT_EQ(engines.folderShift.dragChangedDatesForSubfolder(60.0, *folder, Sender::None),
              FolderDateShift::Result::Nothing);
}

TEST(FolderDateShift, CompoundMembersPassTheRangeCheckEachAndUndoInOneStep) {
    DateEngines engines;
    auto a = folderWith(engines.hub, QStringLiteral("/tmp/a"), {utc(2021, 7, 4, 10)}, false);
    auto b = folderWith(engines.hub, QStringLiteral("/tmp/b"), {utc(4999, 12, 31, 23, 0, 0)}, false);
    auto c = folderWith(engines.hub, QStringLiteral("/tmp/c"), {utc(2020, 1, 1)}, false);
    MyCompoundFolder compound(engines.hub, {a.get(), b.get(), c.get()});
    engines.hub.selected = &compound;

    engines.folderShift.dateValuesModify({QStringLiteral("+"), 0.0, 2, 0, 0, std::nullopt});
    engines.endPass();
    EXPECT_EQ(a->sfDateModificationsTimeInterval(), 7200.0);
    EXPECT_EQ(b->sfDateModificationsTimeInterval(), 0.0);
    EXPECT_EQ(c->sfDateModificationsTimeInterval(), 7200.0);
    EXPECT_EQ(engines.views.beeps, 1);
    engines.hub.undo.undo();
    EXPECT_EQ(a->sfDateModificationsTimeInterval(), 0.0);
    EXPECT_EQ(c->sfDateModificationsTimeInterval(), 0.0);
    EXPECT_FALSE(engines.hub.undo.canUndo());
    engines.hub.undo.redo();
    EXPECT_EQ(a->sfDateModificationsTimeInterval(), 7200.0);
    EXPECT_EQ(c->sfDateModificationsTimeInterval(), 7200.0);
}

TEST(FolderDateShift, CompoundFieldsLeftEmptyKeepEachMemberOwnValue) {
    DateEngines engines;
    auto a = folderWith(engines.hub, QStringLiteral("/tmp/a"), {utc(2021, 7, 4, 10)}, false);
    auto b = folderWith(engines.hub, QStringLiteral("/tmp/b"), {utc(2021, 7, 4, 10)}, false);
    a->setSfDateModificationsFromTimeInterval(-(3600.0 + 60), true);   // "-" 0 1 1 0
    b->setSfDateModificationsFromTimeInterval(7200.0 + 5, false);   // "+" 0 2 0 5
    MyCompoundFolder compound(engines.hub, {a.get(), b.get()});
    engines.hub.selected = &compound;
    // Only the minutes are set: each member keeps its direction, hours and seconds.
    engines.folderShift.dateValuesModify({std::nullopt, std::nullopt, std::nullopt, 30, std::nullopt, std::nullopt});
    EXPECT_EQ(a->sfDateModificationsTimeInterval(), -(3600.0 + 1800));
    EXPECT_EQ(b->sfDateModificationsTimeInterval(), 7200.0 + 1800 + 5);
}

TEST(FolderDateShift, IncrementFormKeepsTheMembersApart) {
    DateEngines engines;
    auto a = folderWith(engines.hub, QStringLiteral("/tmp/a"), {utc(2021, 7, 4, 10)}, false);
    auto b = folderWith(engines.hub, QStringLiteral("/tmp/b"), {utc(2021, 7, 4, 10)}, false);
    b->setSfDateModificationsFromTimeInterval(-60.0, true);
    b->setTempHasChangedDirection(false);
    engines.folderShift.dragChangedDatesWithDiff(3600.0, {a.get(), b.get()}, Sender::None);
    EXPECT_EQ(a->sfDateModificationsTimeInterval(), 3600.0);
    EXPECT_EQ(b->sfDateModificationsTimeInterval(), 3540.0);
}

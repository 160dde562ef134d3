// The selection commands over a real folder: select all takes the selected folder's shown items, deselect all empties
// the selection.

#include "datetime/DateShiftDisplay.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/grid/VQSView.h"
#include "shell/AppController.h"
#include "shell/window/status/StatusTexts.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindowController.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/shell/StripTestSupport.h"
#include "shell/window/MainWindow.h"
#include "shell/window/status/StatusStrip.h"
#include "platform/NotificationCenter.h"
#include "tests/shell/ShellTestDoubles.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

TEST(SelectionCommands, SelectAllAndDeselectAllOverAFolder) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, QDir(fixtures).filePath("jpeg")));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    ASSERT_TRUE(shell_testing::waitUntil([&] { return !timeline.sortedVisibleThumbsFromSelectedFolder().empty(); }));
    const std::vector<MySinglePic*> shown = timeline.sortedVisibleThumbsFromSelectedFolder();
    ASSERT_GE(shown.size(), 2u);

    controller.perform(CommandId::SelectAll);
    EXPECT_EQ(timeline.picSelection(), shown.front());
    EXPECT_EQ(timeline.multiSelectionNEW().size(), shown.size());
    EXPECT_TRUE(timeline.isMultiSelectionConsistent());
    EXPECT_EQ(static_cast<int64_t>(shown.size()), folder->sfPics());

    // A second time the main item stays where it is.
    timeline.setPicSelection(shown.back());
    controller.perform(CommandId::SelectAll);
    EXPECT_EQ(timeline.picSelection(), shown.back());
    EXPECT_EQ(timeline.multiSelectionNEW().size(), shown.size());

    controller.perform(CommandId::DeselectAll);
    EXPECT_EQ(timeline.picSelection(), nullptr);
    EXPECT_TRUE(timeline.multiSelectionNEW().empty());

    // In single mode the status text counts a multi-selection; without one it shows the open folders again.
    QLabel* status = controller.mainWindow()->statusStrip()->statusText();
    const QString folders = status->text();
    folder->setSfEditMode(EditMode::SingleItem);
    platform::NotificationCenter::main().post(notifications::kChangedFolderEditMode);
    controller.perform(CommandId::SelectAll);
    const auto count = static_cast<int64_t>(shown.size());
    EXPECT_EQ(status->text(), shiftdisplay::selectionCountText(count, count, folder->mediaTypesState()));
    controller.perform(CommandId::DeselectAll);
    EXPECT_EQ(status->text(), folders);
    // A filter's text comes first.
    controller.statusTexts().setFilteredText(QStringLiteral("Keepers"));
    controller.perform(CommandId::SelectAll);
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("(Keepers)   -   "))) << status->text().toStdString();
    controller.perform(CommandId::DeselectAll);
}

// From the grid: a selection target in another folder becomes the main item alone and its folder the selected
// folder; without a target the main item's folder is selected.
TEST(SelectionCommands, TheGridSelectionSelectsItsFolder) {
    shell_testing::ShellEnvironment environment;
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a"));
    const QString b = dir.filePath(QStringLiteral("b"));
    for (const QString& path : {a, b}) {
        QDir().mkpath(path);
        for (int i = 0; i < 2; ++i) {
            const std::string stamp =
                QStringLiteral("2024:06:0%1 12:0%2:00").arg(path == a ? 1 : 2).arg(i).toStdString();
            ASSERT_FALSE(
                still_testing::writeFile(path, QStringLiteral("IMG_%1.JPG").arg(i), still_testing::jpegTaken(stamp))
                    .isEmpty());
        }
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 800);
    ASSERT_TRUE(shell_testing::openedOnStrip(controller, a, 2));
    MediaFolder* folderA = controller.selectedFolder();
    controller.openFolders({b});
    ASSERT_TRUE(shell_testing::waitUntil(
        [&] { return controller.timelinesController().source_full().size() == 4 && !controller.isAppBlocked(); },
        20000));
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kGrid,
                                                                  MainNavigator::Source::Control);
    auto* grid = controller.mainWindow()->findChild<VQSView*>(QStringLiteral("grid1"));
    ASSERT_TRUE(grid && grid->isVisible());
    MyTimeline& timeline = grid->theTimelineView();
    if (controller.selectedFolder() != folderA) {
        controller.selectFolder(folderA, false);
    }
    ASSERT_EQ(controller.selectedFolder(), folderA);
    MySinglePic* inB = nullptr;
    for (MySinglePic* pic : controller.timelinesController().source_full()) {
        if (pic->spSingleRealFolder() != folderA) {
            inB = pic;
        }
    }
    ASSERT_NE(inB, nullptr);

    timeline.setCurrentSelectionTarget(inB);
    controller.perform(CommandId::SelectFolderWithAndCurrentVqsSelection);
    EXPECT_EQ(controller.selectedFolder(), inB->spSingleRealFolder());
    EXPECT_EQ(timeline.picSelection(), inB);
    EXPECT_EQ(timeline.currentSelectionTarget(), nullptr);

    // No target: the main item's folder (already selected: nothing changes).
    controller.perform(CommandId::SelectFolderWithAndCurrentVqsSelection);
    EXPECT_EQ(controller.selectedFolder(), inB->spSingleRealFolder());
    EXPECT_EQ(timeline.picSelection(), inB);
}

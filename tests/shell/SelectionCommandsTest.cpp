// The selection commands over a real folder: select all takes the selected folder's shown items, deselect all empties
// the selection.

#include "datetime/DateShiftDisplay.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/AppController.h"
#include "shell/MainWindow.h"
#include "shell/StatusStrip.h"
#include "platform/NotificationCenter.h"
#include "tests/shell/ShellTestDoubles.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QDir>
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

    controller.perform(QStringLiteral("selectAll:"));
    EXPECT_EQ(timeline.picSelection(), shown.front());
    EXPECT_EQ(timeline.multiSelectionNEW().size(), shown.size());
    EXPECT_TRUE(timeline.isMultiSelectionConsistent());
    EXPECT_EQ(static_cast<int64_t>(shown.size()), folder->sfPics());

    // A second time the main item stays where it is.
    timeline.setPicSelection(shown.back());
    controller.perform(QStringLiteral("selectAll:"));
    EXPECT_EQ(timeline.picSelection(), shown.back());
    EXPECT_EQ(timeline.multiSelectionNEW().size(), shown.size());

    controller.perform(QStringLiteral("deselectAll:"));
    EXPECT_EQ(timeline.picSelection(), nullptr);
    EXPECT_TRUE(timeline.multiSelectionNEW().empty());

    // In single mode the status text counts a multi-selection; without one it shows the open folders again.
    QLabel* status = controller.mainWindow()->statusStrip()->statusText();
    const QString folders = status->text();
    folder->setSfEditMode(2);
    platform::NotificationCenter::main().post(QStringLiteral("changedFolderEditMode"));
    controller.perform(QStringLiteral("selectAll:"));
    const auto count = static_cast<int64_t>(shown.size());
    EXPECT_EQ(status->text(), shiftdisplay::selectionCountText(count, count, folder->mediaTypesState()));
    controller.perform(QStringLiteral("deselectAll:"));
    EXPECT_EQ(status->text(), folders);
    // A filter's text comes first.
    controller.setCurrentlyFilteredString(QStringLiteral("Keepers"));
    controller.perform(QStringLiteral("selectAll:"));
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("(Keepers)   -   "))) << status->text().toStdString();
    controller.perform(QStringLiteral("deselectAll:"));
}

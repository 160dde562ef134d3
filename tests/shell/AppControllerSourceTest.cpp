#include "shell/AppController.h"

#include "timeline/controller/MyTimelinesController.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

using namespace shell_testing;

// The end of a folder's import rebuilds the shown source; so does "reloadThumbs" after the folder was closed.
TEST(AppControllerSource, ImportAndClosingRebuildTheShownSource) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    const QString jpegs = QDir(fixtures).filePath("jpeg");
    const size_t files = static_cast<size_t>(QDir(jpegs).entryList(QDir::Files).size());
    controller.openFolders({jpegs});
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == files; }));
    const std::vector<MySinglePic*>& full = controller.timelinesController().source_full();
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        EXPECT_LE(full[i]->dates().spDateTimeModified_sort(), full[i + 1]->dates().spDateTimeModified_sort());
    }
    EXPECT_EQ(controller.timelinesController().source_filtered(), full);

    controller.theDataSource().deleteFolder(*controller.theDataSource().droppedFolders().front());
    EXPECT_TRUE(controller.timelinesController().source_full().empty());
    EXPECT_TRUE(controller.timelinesController().source_filtered().empty());
}

#include "shell/AppController.h"
#include "shell/sidebar/FolderSelectionControl.h"
#include "shell/window/MainWindow.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

using namespace shell_testing;

// Parts the empty first window does not show are made when first needed: launched, the window shows without the
// folder's shift fields; a folder of real pictures opened and selected (shifted as a whole, the default) makes them,
// shown beside the folder pull-down with the folder's shift.
TEST(LaunchLaterParts, TheShiftFieldsAreMadeWhenFirstNeeded) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_NE(controller.mainWindow(), nullptr);
    ASSERT_TRUE(controller.mainWindow()->isVisible());
    FolderSelectionControl* control = controller.folderSelectionControl();
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->hasMadeShiftFields());

    for (const char* path : {"jpeg/Canon.jpg", "jpeg/Kodak.jpg"}) {
        ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(path), dir.path()).isEmpty()) << path;
    }
    ASSERT_TRUE(openedOneFolderWithMedia(controller, dir.path()));
    selectFolderRow(controller, 0);
    const MyTimeline& shown = controller.timelinesController().timeline_previewOrigin();
    ASSERT_TRUE(waitUntil([&] { return shown.source_filtered().size() == 2; }, 20000));

    ASSERT_TRUE(waitUntil([&] { return control->hasMadeShiftFields(); }, 5000));
    QWidget* fields = control->shiftFields();
    ASSERT_NE(fields, nullptr);
    EXPECT_TRUE(fields->isVisibleTo(fields->parentWidget()));
    auto* hours = fields->findChild<QComboBox*>(QStringLiteral("dateHours"));
    ASSERT_NE(hours, nullptr);
    EXPECT_EQ(hours->currentText(), QStringLiteral("0"));
}

// After a save the saved changes are no longer undoable, in folder mode and in single-media mode alike: their dates
// are in the files now, and a redo after an undo would move them a second time.

#include "shell/AppController.h"
#include "shell/datetime/AppDateEngines.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "shell/window/MainWindow.h"

#include "datetime/SingleDateChanges.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/UndoManager.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace shell_testing;

TEST(SavedChangesUndo, ASavedFolderHasNothingLeftToUndo) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    for (const EditMode mode : {EditMode::Folder, EditMode::SingleItem}) {
        SCOPED_TRACE(mode == EditMode::Folder ? "folder mode" : "single-media mode");
        ShellEnvironment environment;
        QTemporaryDir copies;
        ASSERT_TRUE(copies.isValid());
        for (const char* name : {"jpeg/Canon.jpg", "jpeg/Sony.jpg"}) {
            ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), copies.path()).isEmpty()) << name;
        }
        AppController controller;
        controller.applicationDidFinishLaunching();
        ASSERT_TRUE(openedOneFolderWithMedia(controller, copies.path()));
        MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
        ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() == folder; }));
        if (mode == EditMode::Folder) {
            auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
            ASSERT_NE(bar, nullptr);
            bar->hours()->setCurrentIndex(2);
            Q_EMIT bar->hours()->activated(2);
        } else {
            controller.changeEditMode(EditMode::SingleItem);
            ASSERT_EQ(folder->sfEditMode(), EditMode::SingleItem);
            MySinglePic* pic = folder->sfPicDetails_fullArray().front();
            controller.dateEngines().singleChanges().updateThumbValues({{pic, 60.0}}, pic);
        }
        controller.uManager()->closeEventGroup();
        ASSERT_TRUE(folder->isUnsavedFolder());
        ASSERT_TRUE(controller.uManager()->canUndo());

        ASSERT_TRUE(saveAllThroughTheSheet(controller, *folder));
        EXPECT_FALSE(controller.uManager()->canUndo());
        EXPECT_FALSE(controller.uManager()->canRedo());
        EXPECT_FALSE(folder->isUnsavedFolder());
    }
}

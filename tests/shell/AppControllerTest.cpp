#include "shell/AppController.h"
#include "shell/MainWindow.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

// The start-up path the executable takes: the controller exists, launching finishes on the event loop,
// the main window is shown, and tearing it all down leaves no hub behind.
TEST(AppController, LaunchShowsTheMainWindowAndQuitsCleanly) {
    {
        AppController controller;
        EXPECT_EQ(AppController::shared(), &controller);
        EXPECT_EQ(&AppHub::shared(), &controller);
        controller.applicationDidFinishLaunching();
        QCoreApplication::processEvents();
        ASSERT_NE(controller.mainWindow(), nullptr);
        EXPECT_TRUE(controller.mainWindow()->isVisible());
    }
    EXPECT_EQ(AppController::shared(), nullptr);
}

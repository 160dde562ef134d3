#include "shell/AppController.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowController.h"

#include "platform/UserDefaults.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

using namespace shell_testing;

// Entering full screen switches to the full-screen settings family and height before the window changes and is
// remembered for the next launch; leaving goes back to the standard ones. A change the window manager makes alone
// (no command) is followed the same way.
TEST(FullScreenTransition, SettingsFamilyAndHeightFollowTheWindow) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    MainWindow* window = controller.mainWindow();
    ASSERT_NE(window, nullptr);
    MainWindowController* windowController = controller.mainWindowController();
    ASSERT_NE(windowController, nullptr);
    controller.userDefaults().setValue(QStringLiteral("timelineHeight_FUS"), 170.0);
    controller.userDefaults().setValue(QStringLiteral("timelineHeight_STD"), 120.0);

    controller.perform(QStringLiteral("toggleFullScreen:"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_FALSE(controller.isFullscreenChanging());
    EXPECT_TRUE(windowController->needsFullscreenSettings());
    EXPECT_EQ(windowController->completedKey(QStringLiteral("timelineHeight")), QStringLiteral("timelineHeight_FUS"));
    EXPECT_EQ(controller.currentTimelineHeightTarget(), 170.0);
    EXPECT_TRUE(controller.userDefaults().boolForKey(QStringLiteral("wasFullScreenOnQuit")));

    controller.perform(QStringLiteral("toggleFullScreen:"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_FALSE(windowController->needsFullscreenSettings());
    EXPECT_EQ(controller.currentTimelineHeightTarget(), 120.0);
    EXPECT_FALSE(controller.userDefaults().boolForKey(QStringLiteral("wasFullScreenOnQuit")));

    // The window manager's own change.
    window->showFullScreen();
    QCoreApplication::processEvents();
    EXPECT_TRUE(windowController->needsFullscreenSettings());
    EXPECT_FALSE(controller.isFullscreenChanging());
    EXPECT_EQ(controller.currentTimelineHeightTarget(), 170.0);
    window->showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(windowController->needsFullscreenSettings());
}

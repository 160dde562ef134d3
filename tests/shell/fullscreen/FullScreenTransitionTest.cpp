#include "shell/AppController.h"
#include "shell/window/MainWindowFullScreen.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "platform/UserDefaults.h"

#include "shell/timeline/MyTimelineView.h"
#include "shell/datetime/ThumbDateView.h"
#include "timeline/controller/MyTimeline.h"

#include "tests/shell/DragTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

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

    controller.perform(CommandId::ToggleFullScreen);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_FALSE(controller.isFullscreenChanging());
    EXPECT_TRUE(windowController->needsFullscreenSettings());
    EXPECT_EQ(windowController->completedKey(QStringLiteral("timelineHeight")), QStringLiteral("timelineHeight_FUS"));
    EXPECT_EQ(controller.currentTimelineHeightTarget(), 170.0);
    EXPECT_TRUE(controller.userDefaults().boolForKey(QStringLiteral("wasFullScreenOnQuit")));

    controller.perform(CommandId::ToggleFullScreen);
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

// Leaving full screen returns to the frame of before, brought back within one point of the screen's room when it
// was larger; a screen change keeps the frame on the screens.
TEST(FullScreenTransition, TheFrameComesBackWithinTheScreen) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    MainWindow* window = controller.mainWindow();
    ASSERT_NE(window, nullptr);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect room = screen->availableGeometry();
    window->setMinimumSize(200, 150);
    window->show();

    const QRect inside(room.x() + 40, room.y() + 30, room.width() / 2, room.height() / 2);
    window->setGeometry(inside);
    controller.perform(CommandId::ToggleFullScreen);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->isFullScreen());
    controller.perform(CommandId::ToggleFullScreen);
    QCoreApplication::processEvents();
    ASSERT_FALSE(window->isFullScreen());
    EXPECT_EQ(window->geometry(), inside);

    // Larger than the room: one point more than it each way (the window system places it).
    window->setGeometry(room.x(), room.y(), room.width() + 400, room.height() + 300);
    controller.perform(CommandId::ToggleFullScreen);
    QCoreApplication::processEvents();
    controller.perform(CommandId::ToggleFullScreen);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->geometry().size(), QSize(room.width() + 1, room.height() + 1));

    // Partly off the screen after a screen change: moved back inside its room.
    window->setGeometry(room.right() - 99, room.bottom() - 99, 300, 200);
    controller.mainWindowScreenDidChange();
    EXPECT_EQ(window->geometry(), QRect(room.x() + room.width() - 300, room.y() + room.height() - 200, 300, 200));
}

// A thumb date view open over the main item when full screen is entered or left points at the item again once the
// strip has its new size.
TEST(FullScreenTransition, TheThumbDateViewPointsAtItsItemAgain) {
    TwelvePicturesApp app;
    AppController& controller = app.controller;
    MyTimelineView* strip = openedOnStrip(controller, app.dir.path(), 12);
    ASSERT_NE(strip, nullptr);
    MainWindow* window = controller.mainWindow();
    window->show();
    MyTimeline& timeline = strip->timeline();
    MySinglePic* pic = timeline.source_filtered().at(3);
    timeline.setPicSelection(pic);
    controller.perform(CommandId::ChangeDates);
    ThumbDateView* view = controller.thumbDateView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    const auto pointsAtItem = [&] {
        const std::optional<QRect> frame = strip->screenFrameOfPic(pic);
        return frame && view->frameGeometry().bottom() + 1 == frame->top() &&
               std::abs(view->frameGeometry().center().x() - frame->center().x()) <= 1;
    };
    ASSERT_TRUE(pointsAtItem());
    for (int i = 0; i < 2; ++i) {
        const QRect before = view->frameGeometry();
        controller.perform(CommandId::ToggleFullScreen);
        EXPECT_TRUE(waitUntil(pointsAtItem)) << i;
        EXPECT_NE(view->frameGeometry(), before) << i;
        EXPECT_TRUE(view->isVisible());
    }
}

#include "shell/AppController.h"
#include "shell/FolderSelectionControl.h"
#include "shell/MainWindow.h"
#include "shell/MyTimelineView.h"
#include "shell/StripDragAndDrop.h"
#include "shell/preferences/PrefWindow.h"
#include "shell/tray/AppStateTray.h"
#include "shell/tray/MyTrayWindow.h"
#include "timeline/controller/MyTimeline.h"

#include "tests/shell/DragTestSupport.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using namespace shell_testing;

// When another window becomes active, what runs only while the main window has the keyboard ends: the keyboard
// move of the selection, the folders window over the strip; with two strips (and a colour per folder) their focus
// rings dim. Coming back un-dims the ring of the strip with the focus only.
TEST(WindowActivation, AnotherActiveWindowEndsTheKeyboardMoveAndDimsTheRings) {
    TwelvePicturesApp app;
    MyTimelineView* strip = app.openChangingItemByItem();
    ASSERT_NE(strip, nullptr);
    AppController& controller = app.controller;
    controller.userDefaults().setValue(QStringLiteral("useMonoFolderColors"), false);
    controller.perform(QStringLiteral("addTimelineMirror:"));
    QCoreApplication::processEvents();
    auto* mirror = controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip2"));
    ASSERT_NE(mirror, nullptr);
    MainWindow* window = controller.mainWindow();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    strip->setFocus(Qt::OtherFocusReason);

    const std::optional<QPointF> over = pointOver(*strip, 2);
    ASSERT_TRUE(over.has_value());
    mouse(*strip, QEvent::MouseButtonPress, *over, Qt::LeftButton);
    mouse(*strip, QEvent::MouseButtonRelease, *over, Qt::NoButton);
    QKeyEvent meta(QEvent::KeyPress, Qt::Key_Meta, Qt::AltModifier);
    QApplication::sendEvent(strip, &meta);
    ASSERT_TRUE(strip->dragAndDrop().liveMove().isEnabled());
    controller.folderSelectionControl()->showFolderSelectionWindow();
    ASSERT_TRUE(controller.folderSelectionControl()->isFoldersWindowOpen());

    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(strip->dragAndDrop().liveMove().isEnabled());
    EXPECT_FALSE(controller.folderSelectionControl()->isFoldersWindowOpen());
    EXPECT_TRUE(strip->isCustomFocusRingDimmed());
    EXPECT_TRUE(mirror->isCustomFocusRingDimmed());

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(waitUntil([&] { return !strip->isCustomFocusRingDimmed(); }));
    EXPECT_TRUE(mirror->isCustomFocusRingDimmed());
}

// The state tray follows the main window: the preferences window taking the keyboard hides it, the main window
// taking it back shows it again (the main window keeps the keyboard while the preferences are still up).
TEST(WindowActivation, TheTrayFollowsTheMainWindow) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    MainWindow* window = controller.mainWindow();
    ASSERT_NE(window, nullptr);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    controller.perform(QStringLiteral("showAppStateTray:"));
    ASSERT_NE(controller.stateTray(), nullptr);
    QWidget* tray = controller.stateTray()->window();
    ASSERT_NE(tray, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(tray));
    controller.perform(QStringLiteral("showPrefPanel:"));
    MyPrefWindow* prefs = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        prefs = prefs ? prefs : qobject_cast<MyPrefWindow*>(top);
    }
    ASSERT_NE(prefs, nullptr);
    prefs->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(prefs));
    EXPECT_FALSE(tray->isVisible());

    // Back with the preferences still up: the tray shows, the main window keeps the keyboard.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(tray->isVisible());
    EXPECT_TRUE(window->isActiveWindow());

    // Gone for the preferences again, back once they close.
    prefs->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(prefs));
    EXPECT_FALSE(tray->isVisible());
    prefs->hide();
    EXPECT_TRUE(waitUntil([&] { return tray->isVisible(); }));
}

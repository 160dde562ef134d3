#include "shell/AppController.h"
#include "shell/filters/FilterWindow.h"
#include "shell/saving/LogController.h"
#include "filters/FilterSourceController.h"
#include "shell/sidebar/FolderSelectionControl.h"
#include "shell/window/MainWindow.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/timeline/StripDragAndDrop.h"
#include "shell/preferences/PrefWindow.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyTrayWindow.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/drawing/TimelineColors.h"

#include "tests/shell/DragTestSupport.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

// A mirror below the strip, with a colour per folder (so that focus rings are drawn): the mirror's strip.
MyTimelineView* addedMirrorWithFolderColours(AppController& controller) {
    controller.userDefaults().setValue(QStringLiteral("useMonoFolderColors"), false);
    controller.perform(CommandId::AddTimelineMirror);
    QCoreApplication::processEvents();
    return controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip2"));
}

}   // namespace

// When another window becomes active, what runs only while the main window has the keyboard ends: the keyboard
// move of the selection, the folders window over the strip; with two strips (and a colour per folder) their focus
// rings dim. Coming back un-dims the ring of the strip with the focus only.
TEST(WindowActivation, AnotherActiveWindowEndsTheKeyboardMoveAndDimsTheRings) {
    TwelvePicturesApp app;
    MyTimelineView* strip = app.openChangingItemByItem();
    ASSERT_NE(strip, nullptr);
    AppController& controller = app.controller;
    MyTimelineView* mirror = addedMirrorWithFolderColours(controller);
    ASSERT_NE(mirror, nullptr);
    MainWindow* window = controller.mainWindow();
    ASSERT_TRUE(shownAndActive(window));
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

// With two strips and a colour per folder the strip with the keyboard is ringed: the ring stands around its scroll
// area and moves with the keyboard to the other strip.
TEST(WindowActivation, TheFocusedStripOfTwoIsRinged) {
    TwelvePicturesApp app;
    MyTimelineView* strip = app.openChangingItemByItem();
    ASSERT_NE(strip, nullptr);
    AppController& controller = app.controller;
    MyTimelineView* mirror = addedMirrorWithFolderColours(controller);
    ASSERT_NE(mirror, nullptr);
    MainWindow* window = controller.mainWindow();
    ASSERT_TRUE(shownAndActive(window));
    QWidget* place = strip->scrollArea()->parentWidget();
    ASSERT_NE(place, nullptr);
    // A pixel of the left side of the ring around the main strip's area.
    const QRect area = strip->scrollArea()->geometry();
    const QPoint side(area.left() + 1, area.center().y());
    const auto pixel = [&] { return place->grab().toImage().pixelColor(side); };

    mirror->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return mirror->hasFocus(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(strip->focusRing().drawn);
    const QColor without = pixel();

    strip->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return strip->hasFocus(); }));
    QCoreApplication::processEvents();
    const strip_focus_ring::Ring ring = strip->focusRing();
    ASSERT_TRUE(ring.drawn);
    EXPECT_TRUE(ring.full);
    EXPECT_FALSE(mirror->focusRing().drawn);
    const QColor with = pixel();
    EXPECT_NE(with, without) << with.name().toStdString();
    // The ring's colour over what lies beneath, at half strength at least.
    const QColor expected = TimelineColors::blended(without, QColor(ring.fill().rgb()), ring.fill().alphaF());
    EXPECT_NEAR(with.redF(), expected.redF(), 0.03);
    EXPECT_NEAR(with.greenF(), expected.greenF(), 0.03);
    EXPECT_NEAR(with.blueF(), expected.blueF(), 0.03);
}

// The state tray follows the main window: the preferences window taking the keyboard hides it, the main window
// taking it back shows it again (the main window keeps the keyboard while the preferences are still up).
TEST(WindowActivation, TheTrayFollowsTheMainWindow) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    MainWindow* window = controller.mainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(shownAndActive(window));
    controller.perform(CommandId::ShowAppStateTray);
    ASSERT_NE(controller.stateTray(), nullptr);
    QWidget* tray = controller.stateTray()->window();
    ASSERT_NE(tray, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(tray));
    controller.perform(CommandId::ShowPrefPanel);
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

// The preferences come forward clear of the floating windows: the error log lying over them closes, the filter
// window beside them stays.
TEST(WindowActivation, ThePreferencesCloseTheFloatingWindowsOverThem) {
    ShellEnvironment environment;
    // The filter window of the extended filters.
    environment.defaults().setValue(QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"),
                                    true);
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    controller.perform(CommandId::ShowPrefPanel);
    MyPrefWindow* prefs = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        prefs = prefs ? prefs : qobject_cast<MyPrefWindow*>(top);
    }
    ASSERT_NE(prefs, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(prefs));
    const QRect frame = prefs->frameGeometry();
    prefs->close();

    controller.showErrorLog();
    QWidget* log = controller.logController();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(log));
    log->move(frame.center() - QPoint(20, 20));
    controller.filterSourceController()->generalFilterSelectTemplate(3);
    controller.perform(CommandId::CustomizeFilter, 0);
    FilterWindow* filter = FilterWindow::existing();
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(waitUntil([&] { return filter->isVisible(); }));
    filter->move(frame.right() + 40, frame.top());
    ASSERT_FALSE(filter->frameGeometry().intersects(frame));

    controller.perform(CommandId::ShowPrefPanel);
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_FALSE(log->isVisible());
    EXPECT_TRUE(filter->isVisible());
}

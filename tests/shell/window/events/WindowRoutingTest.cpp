#include "shell/AppController.h"
#include "shell/window/dimming/DimmOverlay.h"
#include "shell/window/dimming/DimmProgress.h"
#include "shell/window/MainWindow.h"
#include "shell/timeline/MyTimelineView.h"

#include "timeline/controller/MyTimeline.h"

#include "media/item/MySinglePic.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

// A press and release the way the window system delivers them: to the window, which finds the widget.
void clickThroughWindow(QWidget& widget, const QPointF& point) {
    QWindow* window = widget.window()->windowHandle();
    const QPoint at = window->mapFromGlobal(widget.mapToGlobal(point.toPoint()));
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    // The strip counts its own click series: the next click starts a new one.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
}

}   // namespace

// Keys and clicks that come through the main window reach the view with the focus: the strip moves its selection
// on Right, the folder outline gets the key when it has the focus, and under the dimming overlay the strip gets no
// key. The click that gives an unfocused strip the focus keeps its selection; the next one on empty strip clears it.
TEST(WindowRouting, KeysReachTheFocusedViewAndAFocusingClickKeepsTheSelection) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(wrotePlainPictures(dir.path(), 12, [](int) { return QColor(20, 60, 160); }));
    AppController controller;
    controller.applicationDidFinishLaunching();
    MainWindow* window = controller.mainWindow();
    window->resize(1200, 800);
    ASSERT_TRUE(shownAndActive(window));
    MyTimelineView* strip = openedOnStrip(controller, dir.path(), 12);
    ASSERT_NE(strip, nullptr);
    auto* outline = window->findChild<QTreeView*>(QStringLiteral("folderOutline"));
    ASSERT_NE(outline, nullptr);
    MyTimeline& timeline = strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_EQ(items.size(), 12u);
    const std::optional<QPointF> over3 = pointOver(*strip, 3);
    ASSERT_TRUE(over3.has_value());
    const QPointF empty(over3->x(), 2.0);

    clickThroughWindow(*strip, *over3);
    ASSERT_EQ(timeline.picSelection(), items[3]);
    ASSERT_TRUE(strip->hasFocus());
    QTest::keyClick(window->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(timeline.picSelection(), items[4]);

    outline->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(timeline.picSelection(), items[4]) << "the key belongs to the outline";

    // A click on empty strip that only brings the focus back keeps the selection; a second one clears it.
    clickThroughWindow(*strip, empty);
    EXPECT_TRUE(strip->hasFocus());
    EXPECT_EQ(timeline.picSelection(), items[4]);
    clickThroughWindow(*strip, empty);
    EXPECT_EQ(timeline.picSelection(), nullptr);

    clickThroughWindow(*strip, *over3);
    ASSERT_EQ(timeline.picSelection(), items[3]);
    controller.dimmProgress()->addDimmView(QStringLiteral("Importing"));
    ASSERT_TRUE(controller.dimmProgress()->isDimmViewVisible());
    strip->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(timeline.picSelection(), items[3]) << "typing under the overlay does nothing";
    controller.dimmProgress()->removeDimmView();
    strip->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(timeline.picSelection(), items[4]);
}

#include "shell/AppController.h"
#include "shell/window/MainWindow.h"
#include "shell/timeline/MyTimelineView.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/drawing/StripPainter.h"

#include "media/item/MySinglePic.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <functional>

using namespace shell_testing;

namespace {

void click(QWidget& widget, const QPointF& point, Qt::KeyboardModifiers mods = {}) {
    const QPointF global = widget.mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(&widget, &release);
}

void key(QWidget& widget, int code, Qt::KeyboardModifiers mods = {}) {
    QKeyEvent press(QEvent::KeyPress, code, mods);
    QApplication::sendEvent(&widget, &press);
}

}   // namespace

// With the folder chosen in the sidebar, a click on a thumbnail makes it the selected item, Right moves the
// selection on, Ctrl+click takes the main item away, a click on empty strip deselects and the wheel
// scrolls the strip sideways.
TEST(TimelineStripInput, AClickSelectsAndArrowsAndTheWheelMove) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(wrotePlainPictures(dir.path(), 30, [](int) { return QColor(20, 160, 20); }));
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1200, 800);
    MyTimelineView* strip = openedOnStrip(controller, dir.path(), 30);
    ASSERT_NE(strip, nullptr);
    MyTimeline& timeline = strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_EQ(items.size(), 30u);

    const std::optional<QPointF> over3 = pointOver(*strip, 3);
    ASSERT_TRUE(over3.has_value());
    click(*strip, *over3);
    EXPECT_EQ(timeline.picSelection(), items[3]);
    EXPECT_TRUE(strip->hasFocus() || QApplication::focusWidget() == nullptr);

    key(*strip, Qt::Key_Right);
    EXPECT_EQ(timeline.picSelection(), items[4]);
    key(*strip, Qt::Key_Left);
    key(*strip, Qt::Key_Left);
    EXPECT_EQ(timeline.picSelection(), items[2]);

    // Ctrl stands for Command: Ctrl+click on the main item deselects it.
    const std::optional<QPointF> over2 = pointOver(*strip, 2);
    ASSERT_TRUE(over2.has_value());
    click(*strip, *over2, Qt::ControlModifier);
    EXPECT_EQ(timeline.picSelection(), nullptr);
    click(*strip, *over2);
    EXPECT_EQ(timeline.picSelection(), items[2]);
    // Empty strip between the thumbnails and the labels: nothing selected.
    click(*strip, QPointF(over2->x(), 2.0));
    EXPECT_EQ(timeline.picSelection(), nullptr);

    // A single click on a date label deselects one double-click interval later; a second click of the series
    // keeps the selection.
    click(*strip, *over2);
    ASSERT_EQ(timeline.picSelection(), items[2]);
    strip->repaint();
    const auto& labels = strip->lastScene().labels;
    const auto date = std::find_if(labels.begin(), labels.end(), [](const auto& l) { return l.isDate; });
    ASSERT_NE(date, labels.end());
    const QPointF onLabel(date->x + 2.0, StripPainter::dateRowY(strip->lastScene()) + 4.0);
    ASSERT_NE(StripPainter::labelAt(strip->lastScene(), onLabel), nullptr);
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < interval + 50) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);   // the click on the item ends its series
    }
    click(*strip, onLabel);
    click(*strip, onLabel);
    EXPECT_FALSE(waitUntil([&] { return timeline.picSelection() == nullptr; }, interval + 300));
    waited.restart();
    while (waited.elapsed() < interval + 50) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    click(*strip, onLabel);
    EXPECT_EQ(timeline.picSelection(), items[2]);
    EXPECT_TRUE(waitUntil([&] { return timeline.picSelection() == nullptr; }, interval + 2000));

    // End scrolls to the end; a wheel notch up scrolls back by four lines of 10 points.
    QScrollBar* bar = strip->scrollArea()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    key(*strip, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    const QPointF at(strip->visibleRect().x() + 50.0, 50.0);
    QWheelEvent wheel(at, strip->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip, &wheel);
    EXPECT_EQ(bar->value(), bar->maximum() - 40);
    key(*strip, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
}

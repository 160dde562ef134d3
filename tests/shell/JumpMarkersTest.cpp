#include "shell/AppController.h"
#include "shell/menus/MainMenus.h"
#include "shell/window/MainWindow.h"
#include "shell/strips/MyTimelineView.h"
#include "shell/strips/StripDragAndDrop.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "media/item/MySinglePic.h"

#include "tests/media/StillFileBuilders.h"
#include "tests/shell/DragTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using namespace shell_testing;

// Markers set from the menu move between media and name themselves in the items' titles; the digit of a marker
// pressed while thumbnails are dragged on the strip jumps to its medium, a digit without a marked medium does nothing.
TEST(JumpMarkers, SetFromTheMenuAndJumpedToDuringADrag) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    for (int i = 0; i < 8; ++i) {
        const std::string stamp = QStringLiteral("2024:06:01 12:%1:00").arg(i, 2, 10, QLatin1Char('0')).toStdString();
        ASSERT_FALSE(still_testing::writeFile(dir.path(), QStringLiteral("IMG_%1.JPG").arg(i), still_testing::jpegTaken(stamp))
                         .isEmpty());
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 800);
    MyTimelineView* strip = openedOnStrip(controller, dir.path(), 8);
    ASSERT_NE(strip, nullptr);
    strip->repaint();
    MyTimeline& timeline = strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_EQ(items.size(), 8u);

    controller.mainWindow()->activateWindow();
    strip->setFocus();
    ASSERT_TRUE(waitUntil([&] { return controller.mainWindow()->isActiveWindow(); }));
    const auto title = [&](qint64 n) {
        QAction* item = controller.menus()->item(QStringLiteral("markPhoto:"), n);
        controller.menus()->validate();
        return item ? item->text() : QString();
    };
    const auto canShow = [&](qint64 n) {
        MenuItemInfo item;
        item.action = QStringLiteral("showMarkedPhoto:");
        item.tag = n;
        return controller.validateMenuItem(item).enabled;
    };
    timeline.selectThumb(items[1]);
    EXPECT_EQ(title(2), QStringLiteral("Set Marker 2"));
    EXPECT_FALSE(canShow(2));
    controller.perform(QStringLiteral("markPhoto:"), 2);
    EXPECT_EQ(items[1]->marker(), 2);
    EXPECT_EQ(title(2), QStringLiteral("Remove Marker 2"));
    EXPECT_TRUE(canShow(2));
    timeline.selectThumb(items[5]);
    EXPECT_EQ(title(2), QStringLiteral("Replace Marker 2"));
    controller.perform(QStringLiteral("markPhoto:"), 2);
    EXPECT_EQ(items[1]->marker(), 0);
    EXPECT_EQ(items[5]->marker(), 2);

    // A drag of the first item; 2 jumps to the marked item, 3 has no item.
    timeline.selectThumb(items[0]);
    strip->repaint();
    const std::optional<QPointF> from = pointOver(*strip, 0);
    ASSERT_TRUE(from.has_value());
    wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    mouse(*strip, QEvent::MouseButtonPress, *from, Qt::LeftButton);
    mouse(*strip, QEvent::MouseMove, *from + QPointF(6, 0), Qt::LeftButton);
    ASSERT_TRUE(controller.timelinesController().hasAnyDrag());
    const auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar('0' + (key - Qt::Key_0))));
        QApplication::sendEvent(strip, &event);
    };
    press(Qt::Key_3);
    EXPECT_EQ(timeline.picSelection(), items[0]);
    // The jump brings the marked item under the pointer; the dragged selection stays what it was.
    press(Qt::Key_2);
    EXPECT_EQ(timeline.picSelection(), items[0]);
    EXPECT_TRUE(controller.timelinesController().hasAnyDrag());
    mouse(*strip, QEvent::MouseMove, QPointF(-50, -50), Qt::LeftButton);
    mouse(*strip, QEvent::MouseButtonRelease, QPointF(-50, -50), Qt::NoButton);
    EXPECT_TRUE(waitUntil([&] { return !controller.timelinesController().hasAnyDrag(); }));
}

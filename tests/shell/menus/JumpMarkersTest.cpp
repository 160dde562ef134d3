#include "shell/AppController.h"
#include "shell/menus/MainMenus.h"
#include "shell/window/MainWindow.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/timeline/StripDragAndDrop.h"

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
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

// Stills dated a minute apart, open on the main strip of a launched window.
struct DatedStillsWindow {
    ShellEnvironment environment;
    QTemporaryDir dir;
    AppController controller;
    MyTimelineView* strip = nullptr;

    bool open(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string stamp =
                QStringLiteral("2024:06:01 12:%1:00").arg(i, 2, 10, QLatin1Char('0')).toStdString();
            if (still_testing::writeFile(dir.path(), QStringLiteral("IMG_%1.JPG").arg(i),
                                         still_testing::jpegTaken(stamp))
                    .isEmpty()) {
                return false;
            }
        }
        controller.applicationDidFinishLaunching();
        controller.mainWindow()->resize(1400, 800);
        strip = openedOnStrip(controller, dir.path(), static_cast<size_t>(count));
        return strip != nullptr;
    }
};

}   // namespace

// Markers set from the menu move between media and name themselves in the items' titles; the digit of a marker
// pressed while thumbnails are dragged on the strip jumps to its medium, a digit without a marked medium does nothing.
TEST(JumpMarkers, SetFromTheMenuAndJumpedToDuringADrag) {
    DatedStillsWindow shell;
    ASSERT_TRUE(shell.open(8));
    AppController& controller = shell.controller;
    MyTimelineView* strip = shell.strip;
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
    controller.perform(CommandId::MarkPhoto, 2);
    EXPECT_EQ(items[1]->marker(), 2);
    EXPECT_EQ(title(2), QStringLiteral("Remove Marker 2"));
    EXPECT_TRUE(canShow(2));
    timeline.selectThumb(items[5]);
    EXPECT_EQ(title(2), QStringLiteral("Replace Marker 2"));
    controller.perform(CommandId::MarkPhoto, 2);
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

// The marker menus show each marker's item as a picture at the marker size ("jumpMarkerSize" 0, 1, other: 75, 100,
// 126 points) and an empty grey frame for a free marker; a new size is taken when the menu next opens.
TEST(JumpMarkers, MenusShowTheMarkedPictures) {
    DatedStillsWindow shell;
    ASSERT_TRUE(shell.open(3));
    AppController& controller = shell.controller;
    MyTimeline& timeline = shell.strip->timeline();
    timeline.selectThumb(timeline.source_filtered()[1]);
    controller.perform(CommandId::MarkPhoto, 2);
    ASSERT_EQ(timeline.source_filtered()[1]->marker(), 2);

    for (QMenu* menu : {controller.menus()->menu(QStringLiteral("setMarkedPhotoMenu")),
                        controller.menus()->menu(QStringLiteral("showMarkedPhotoMenu"))}) {
        ASSERT_NE(menu, nullptr);
        for (const auto& [setting, side] :
             {std::pair{0, 75}, std::pair{1, 100}, std::pair{2, 126}, std::pair{5, 126}}) {
            shell.environment.defaults().setValue(QStringLiteral("jumpMarkerSize"), setting);
            controller.menus()->menuWillOpen(menu);
            const QList<QAction*> items = menu->actions();
            ASSERT_GE(items.size(), 5);
            const QImage free =
                items[0]->icon().pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage marked =
                items[1]->icon().pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(free.size(), QSize(side, side)) << setting;
            EXPECT_EQ(marked.size().width() == side || marked.size().height() == side, true) << setting;
            // The free marker: a grey frame at the edge, nothing inside.
            EXPECT_EQ(QColor(free.pixel(0, side / 2)), QColor(128, 128, 128)) << setting;
            EXPECT_EQ(QColor(free.pixel(side - 1, side - 1)), QColor(128, 128, 128)) << setting;
            EXPECT_EQ(qAlpha(free.pixel(side / 2, side / 2)), 0) << setting;
            // The marked item: its picture fills the middle.
            EXPECT_GT(qAlpha(marked.pixel(marked.width() / 2, marked.height() / 2)), 0) << setting;
        }
    }
}

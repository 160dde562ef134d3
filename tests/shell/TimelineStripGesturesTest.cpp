#include "shell/AppController.h"
#include "shell/MainWindow.h"
#include "shell/MyTimelineView.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/drawing/StripPainter.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <functional>

using namespace shell_testing;

namespace {

// The real application offscreen with one folder of 30 generated pictures chosen in the sidebar.
class StripGestures : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 30; ++i) {
            QImage picture(30, 20, QImage::Format_RGB32);
            picture.fill(QColor(20, 20, 160));
            ASSERT_TRUE(picture.save(
                QDir(m_dir.path()).filePath(QStringLiteral("IMG_%1.JPG").arg(i, 2, 10, QLatin1Char('0'))), "JPG"));
        }
        controller.applicationDidFinishLaunching();
        controller.mainWindow()->resize(1200, 800);
        controller.openFolders({m_dir.path()});
        ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == 30; }, 20000));
        auto* outline = controller.mainWindow()->findChild<QTreeView*>(QStringLiteral("folderOutline"));
        ASSERT_NE(outline, nullptr);
        const std::function<void(const QModelIndex&)> choose = [&](const QModelIndex& parent) {
            for (int row = 0; row < outline->model()->rowCount(parent) && !controller.selectedFolder(); ++row) {
                const QModelIndex index = outline->model()->index(row, 0, parent);
                outline->setCurrentIndex(index);
                choose(index);
            }
        };
        ASSERT_TRUE(waitUntil([&] {
            choose({});
            return controller.selectedFolder() != nullptr;
        }, 20000));
        ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == 30; }, 20000));
        // The import blocks presses until it has ended, a little after its items are shown.
        ASSERT_TRUE(waitUntil([&] { return !controller.isAppBlocked(); }, 20000));
        strip = controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip1"));
        ASSERT_NE(strip, nullptr);
        QCoreApplication::processEvents();
        strip->repaint();
        items = strip->timeline().source_filtered();
        ASSERT_EQ(items.size(), 30u);
    }

    // The middle of the item's picture, found by the strip's own hit test.
    [[nodiscard]] QPointF over(int64_t index) const {
        const double x = strip->geometry().imageXAtIndex(index) + strip->thumbSize() / 2.0;
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < strip->height(); ++y) {
            if (StripPainter::picAt(strip->lastScene(), QPointF(x, y)) == index) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        return {x, (top + bottom) / 2.0};
    }

    void send(QEvent::Type type, const QPointF& point, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = {}) {
        QMouseEvent event(type, point, strip->mapToGlobal(point), button, buttons, mods);
        QApplication::sendEvent(strip, &event);
    }
    // Presses at `from`, moves in steps to `to` and releases there.
    void drag(const QPointF& from, const QPointF& to, Qt::KeyboardModifiers mods = {}) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
        for (int i = 1; i <= 8; ++i) {
            send(QEvent::MouseMove, from + (to - from) * (i / 8.0), Qt::NoButton, Qt::LeftButton, mods);
        }
        waitFor(120);   // the band is applied every 0.05 s
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
    }
    static void waitFor(int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    ShellEnvironment environment;
    QTemporaryDir m_dir;
    AppController controller;
    MyTimelineView* strip = nullptr;
    std::vector<MySinglePic*> items;
};

// In single-item mode a drag from empty strip draws a rubber band that selects the thumbnails it reaches: the one
// nearest the pointer is main; a Shift rectangle adds to it. A drag over thumbnails from the main one moves the
// single selection along with the pointer (folder mode).
TEST_F(StripGestures, TheRubberBandSelectsAndADragOverThumbsFollows) {
    MyTimeline& timeline = strip->timeline();
    controller.changeEditMode(2);
    ASSERT_EQ(controller.selectedFolder()->sfEditMode(), 2);

    // From the empty strip above the thumbnails, between items 1 and 2, down and right to the middle of item 4.
    const QPointF o1 = over(1);
    const QPointF o2 = over(2);
    const QPointF start((o1.x() + o2.x()) / 2.0, 2.0);
    ASSERT_EQ(StripPainter::picAt(strip->lastScene(), start), -1);
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, over(4), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(controller.timelinesController().hasAnyDrag());
    // While the button is held the band is drawn (and applied on its timer).
    const QImage during = strip->grab().toImage();
    EXPECT_FALSE(during.isNull());
    waitFor(120);
    EXPECT_EQ(timeline.multiSelectionNEW(), PicSet({items[2], items[3], items[4]}));
    send(QEvent::MouseButtonRelease, over(4), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(controller.timelinesController().hasAnyDrag());
    EXPECT_EQ(timeline.picSelection(), items[4]);
    EXPECT_EQ(timeline.multiSelectionNEW().size(), 3u);

    // Shift: a second rectangle over items 7 and 8 adds them.
    const QPointF o6 = over(6);
    const QPointF o7 = over(7);
    drag(QPointF((o6.x() + o7.x()) / 2.0, 2.0), over(8), Qt::ShiftModifier);
    EXPECT_EQ(timeline.multiSelectionNEW(), PicSet({items[2], items[3], items[4], items[7], items[8]}));
    EXPECT_EQ(timeline.picSelection(), items[8]);
    EXPECT_TRUE(timeline.isMultiSelectionConsistent());

    // A plain rubber band that stays above the thumbnails: nothing stays selected.
    drag(start, QPointF(over(3).x(), 6.0));
    EXPECT_TRUE(timeline.multiSelectionNEW().empty());
    EXPECT_EQ(timeline.picSelection(), nullptr);

    // In folder mode a drag over the thumbnails with Ctrl moves the single selection along.
    controller.changeEditMode(1);
    send(QEvent::MouseButtonPress, over(10), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, over(10), Qt::LeftButton, Qt::NoButton);
    waitFor(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    ASSERT_EQ(timeline.picSelection(), items[10]);
    drag(over(10), over(13), Qt::ControlModifier);
    EXPECT_EQ(timeline.picSelection(), items[13]);
    EXPECT_TRUE(timeline.multiSelectionNEW().empty());
}

} // namespace

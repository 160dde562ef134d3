#include "shell/AppController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/datetime/ThumbDateView.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/drawing/StripPainter.h"

#include "folders/MySingleFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/MyThumbLayerCache.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include "tests/shell/DragTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QGuiApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QScrollBar>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <functional>

using namespace shell_testing;

namespace {

// The real application offscreen with one folder of 30 generated pictures chosen in the sidebar.
class StripGestures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(wrotePlainPictures(m_dir.path(), 30, [](int) { return QColor(20, 20, 160); }));
        controller.applicationDidFinishLaunching();
        controller.mainWindow()->resize(1200, 800);
        strip = openedOnStrip(controller, m_dir.path(), 30);
        ASSERT_NE(strip, nullptr);
        items = strip->timeline().source_filtered();
        ASSERT_EQ(items.size(), 30u);
    }

    // The middle of the item's picture.
    [[nodiscard]] QPointF over(int64_t index) const { return pointOver(*strip, index).value_or(QPointF()); }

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
    controller.changeEditMode(EditMode::SingleItem);
    ASSERT_EQ(controller.selectedFolder()->sfEditMode(), EditMode::SingleItem);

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
    EXPECT_TRUE(waitUntil([&] { return timeline.multiSelectionNEW() == PicSet({items[2], items[3], items[4]}); }));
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
    controller.changeEditMode(EditMode::Folder);
    send(QEvent::MouseButtonPress, over(10), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, over(10), Qt::LeftButton, Qt::NoButton);
    waitFor(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    ASSERT_EQ(timeline.picSelection(), items[10]);
    drag(over(10), over(13), Qt::ControlModifier);
    EXPECT_EQ(timeline.picSelection(), items[13]);
    EXPECT_TRUE(timeline.multiSelectionNEW().empty());
}

// A right click on a thumbnail that is not selected offers to select it; on a member of the multi-selection it first
// becomes the main item, and the menu carries the item commands; on empty strip the view options come, the time
// gaps item standing in for the time labels while Alt is held.
TEST_F(StripGestures, RightClickMenus) {
    MyTimeline& timeline = strip->timeline();
    controller.changeEditMode(EditMode::SingleItem);
    const auto rightClick = [&](const QPointF& point) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, point.toPoint(), strip->mapToGlobal(point.toPoint()));
        QApplication::sendEvent(strip, &event);
        return strip->openMenu();
    };
    const auto actionNamed = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (action->text() == text && action->isVisible()) {
                return action;
            }
        }
        return nullptr;
    };

    // An unselected item: "Select" (its media word filled in) selects it.
    QMenu* menu = rightClick(over(5));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(timeline.picSelection(), nullptr);
    QAction* select = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QStringLiteral("Select ")) && action->isEnabled()) {
            select = action;
        }
    }
    ASSERT_NE(select, nullptr);
    select->trigger();
    menu->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(timeline.picSelection(), items[5]);

    // A multi-selection of 5 and 6 (6 main): a right click on 5 makes it main; the menu offers the date change.
    timeline.selectThumbWithAddingToMultiSelection(items[6], true);
    ASSERT_EQ(timeline.picSelection(), items[6]);
    menu = rightClick(over(5));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(timeline.picSelection(), items[5]);
    EXPECT_EQ(timeline.multiSelectionNEW().size(), 2u);
    EXPECT_NE(actionNamed(menu, platform::localized(QStringLiteral("menu_timeZoneCorrection"))), nullptr);
    EXPECT_EQ(actionNamed(menu, platform::localized(QStringLiteral("menu_timeLabels_close"))), nullptr);
    menu->close();
    QCoreApplication::processEvents();

    // While the thumb date view is open no menu comes.
    controller.perform(CommandId::ChangeDates);
    ASSERT_NE(controller.thumbDateView(), nullptr);
    ASSERT_TRUE(controller.thumbDateView()->isVisible());
    EXPECT_EQ(rightClick(over(5)), nullptr);
    controller.thumbDateView()->tdvAbortDateChange();
    QCoreApplication::processEvents();
    ASSERT_FALSE(controller.thumbDateView()->isVisible());

    // Empty strip: the view options; the labels item hides the labels.
    menu = rightClick(QPointF(over(3).x(), 2.0));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("stripViewOptionsMenu"));
    QAction* labels = actionNamed(menu, platform::localized(QStringLiteral("menu_timeLabels_close")));
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(actionNamed(menu, platform::localized(QStringLiteral("menu_timeGaps_open"))), nullptr);
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(menu, &alt);
    EXPECT_FALSE(labels->isVisible());
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(menu, &altUp);
    EXPECT_TRUE(labels->isVisible());
    ASSERT_TRUE(environment.defaults().boolForKey(QStringLiteral("displayTimelineLabels")));
    labels->trigger();
    menu->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(environment.defaults().boolForKey(QStringLiteral("displayTimelineLabels")));
}

// Holding Shift+Alt (with the setting that chooses them) previews the item under the pointer in the previews'
// place; letting go ends it; a click meanwhile opens the previewed item's menu and selects nothing.
TEST_F(StripGestures, HeldKeysPreviewTheItemUnderThePointer) {
    environment.defaults().setValue(QStringLiteral("UCLPType"), 1);
    MyTimeline& timeline = strip->timeline();
    std::vector<qlonglong> previewed;
    int ended = 0;
    auto& center = platform::NotificationCenter::main();
    const platform::ObserverToken changed =
        center.observe(notifications::kChangedPicViewAtCurrentIndex, [&](const platform::Notification& n) {
            previewed.push_back(n.userInfo.value(QStringLiteral("index")).toLongLong());
        });
    const platform::ObserverToken end =
        center.observe(notifications::kEndedPicViewAtCurrentIndex, [&](const platform::Notification&) { ++ended; });
    const auto moveTo = [&](const QPointF& point, Qt::KeyboardModifiers mods) {
        send(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, mods);
    };
    strip->setFocus();
    QCursor::setPos(strip->mapToGlobal(over(2).toPoint()));
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(strip, &shift);
    EXPECT_FALSE(strip->livePreview().isEnabled());
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::ShiftModifier);
    QApplication::sendEvent(strip, &alt);
    ASSERT_TRUE(strip->livePreview().isEnabled());
    EXPECT_EQ(previewed, std::vector<qlonglong>({2}));
    moveTo(over(4), Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(previewed, std::vector<qlonglong>({2, 4}));
    // The previews bar centres on the item under the pointer.
    ASSERT_NE(controller.previewsBar(), nullptr);
    const PreviewsBarController& previews = controller.previewsBar()->controller();
    EXPECT_EQ(previews.tiles()[0].pic, items[4]);

    // A click opens the previewed item's menu and selects nothing.
    send(QEvent::MouseButtonPress, over(4), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier);
    send(QEvent::MouseButtonRelease, over(4), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier | Qt::AltModifier);
    ASSERT_NE(strip->openMenu(), nullptr);
    EXPECT_EQ(timeline.picSelection(), nullptr);
    strip->openMenu()->close();
    QCoreApplication::processEvents();

    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::ShiftModifier | Qt::AltModifier);
    QApplication::sendEvent(strip, &altUp);
    EXPECT_FALSE(strip->livePreview().isEnabled());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(previews.tiles()[0].pic, timeline.picSelection());
}

// A jump of the strip's own (End) drops the thumbnails until the strip rests, then shows them again; a plain wheel
// notch keeps them.
TEST_F(StripGestures, TheStripsOwnJumpsWaitForRestBeforeThumbnails) {
    strip->setFocus();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(strip, &end);
    EXPECT_TRUE(strip->isQuickScrolling());
    EXPECT_TRUE(waitUntil([&] { return !strip->isQuickScrolling(); }, 2000));
    const QPointF at(strip->visibleRect().x() + 50.0, 50.0);
    QWheelEvent wheel(at, strip->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip, &wheel);
    EXPECT_FALSE(strip->isQuickScrolling());
}

}   // namespace

// While a rubber band is drawn, End and Home scroll the strip (the band goes on); without a drag the keys are the
// strip's own.
TEST_F(StripGestures, ScrollKeysMoveTheStripDuringADrag) {
    controller.changeEditMode(EditMode::SingleItem);
    ASSERT_TRUE(bandOnANarrowStrip(*strip, [](const QPointF& overItem2) { return overItem2; }));
    QScrollBar* bar = strip->scrollArea()->horizontalScrollBar();
    ASSERT_TRUE(controller.timelinesController().hasAnyDrag());
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(strip, &end);
    EXPECT_TRUE(waitUntil([&] { return bar->value() == bar->maximum(); }, 3000)) << bar->value();
    EXPECT_TRUE(controller.timelinesController().hasAnyDrag());
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(strip, &home);
    EXPECT_TRUE(waitUntil([&] { return bar->value() == 0; }, 3000)) << bar->value();
    send(QEvent::MouseButtonRelease, over(2), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(controller.timelinesController().hasAnyDrag());
}

// A rubber band held at the right end of a narrow strip scrolls it on each tick and takes in the items that come
// into view; back in the middle the scroll stops. The ticks are run here one by one.
TEST_F(StripGestures, ARubberBandNearAnEndScrollsTheStrip) {
    MyTimeline& timeline = strip->timeline();
    controller.changeEditMode(EditMode::SingleItem);
    // Pressed above the pictures and held at the right edge of the viewport.
    const std::optional<QPointF> o2 =
        bandOnANarrowStrip(*strip, [](const QPointF& overItem2) { return QPointF(397.0, overItem2.y()); });
    ASSERT_TRUE(o2);
    QScrollBar* bar = strip->scrollArea()->horizontalScrollBar();
    ASSERT_TRUE(strip->isSelectionAutoScrolling());
    for (int i = 0; i < 20 && strip->isSelectionAutoScrolling(); ++i) {
        strip->selectionAutoScrollTick();
    }
    EXPECT_GT(bar->value(), 500);
    // The pointer stays at the right edge of the viewport while the strip moves under it.
    const int64_t last = StripPainter::picAt(strip->lastScene(), QPointF(bar->value() + 397.0 - 40.0, o2->y()));
    ASSERT_GT(last, 4);
    // The band is applied every 0.05 s.
    EXPECT_TRUE(waitUntil([&] {
        return timeline.multiSelectionNEW().count(items[4]) == 1 &&
               timeline.multiSelectionNEW().count(items[static_cast<size_t>(last)]) == 1;
    }));
    send(QEvent::MouseMove, QPointF(bar->value() + 200.0, o2->y()), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(strip->isSelectionAutoScrolling());
    send(QEvent::MouseButtonRelease, QPointF(bar->value() + 200.0, o2->y()), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(controller.timelinesController().hasAnyDrag());
}

// While the thumb date view is open for the strip's single-item folder, only the item it changes keeps its look; the
// others' layer records are dimmed (type 10, opacity 0.25) and come back when it closes.
TEST_F(StripGestures, TheDateViewDimsWhatItDoesNotChange) {
    MyTimeline& timeline = strip->timeline();
    controller.changeEditMode(EditMode::SingleItem);
    timeline.selectThumb(items[3]);
    const auto record = [&](int i) -> const MyThumbLayerCache& {
        return items[static_cast<size_t>(i)]->thumbs().thumbLayerCache(
            static_cast<std::size_t>(timeline.thumbCacheIndex()));
    };
    strip->redrawAll();
    const double before = record(4).cacheOpacity();
    controller.perform(CommandId::ChangeDates);
    ASSERT_NE(controller.thumbDateView(), nullptr);
    ASSERT_TRUE(controller.thumbDateView()->isVisible());
    EXPECT_EQ(record(3).cacheOpacity(), 1.0);
    EXPECT_EQ(record(4).cacheOpacity(), 0.25);
    EXPECT_EQ(record(4).cacheSelectionType(), StripItemLook::kDimmedSelectionType);
    controller.thumbDateView()->tdvAbortDateChange();
    EXPECT_EQ(record(4).cacheOpacity(), before);
    EXPECT_NE(record(4).cacheSelectionType(), StripItemLook::kDimmedSelectionType);
}

// The size slider held: while the size moves the strip's layers go and nothing is rendered; once the size has stood
// still for a tick the visible items get layers at the new size, and the selected item has stayed in view.
TEST_F(StripGestures, TheSizeSliderRendersOnceTheSizeStandsStill) {
    MyTimeline& timeline = strip->timeline();
    timeline.selectThumb(items[5]);
    strip->scrollIfNecessary();
    ASSERT_TRUE(waitUntil([&] { return strip->thumbLayers().layerCount() > 0; }, 3000));
    MainWindowController& window = *controller.mainWindowController();
    window.trackingSessionWillStart(true);
    ASSERT_TRUE(strip->refreshGate().isThumbSizing());
    for (const double height : {150.0, 170.0, 190.0}) {
        SCOPED_TRACE(height);
        controller.setCurrentTimelineHeightTarget(height);
        QCoreApplication::processEvents();
        EXPECT_EQ(strip->thumbLayers().layerCount(), 0u);
        EXPECT_DOUBLE_EQ(strip->visibleWidthOfThumb(5), strip->thumbSize());
    }
    EXPECT_TRUE(waitUntil([&] { return strip->thumbLayers().layerCount() > 0; }, 3000));
    EXPECT_TRUE(strip->thumbLayers().hasLayer(items[5]));
    window.trackingSessionDidEnd(true);
    EXPECT_FALSE(strip->refreshGate().isThumbSizing());
    EXPECT_TRUE(strip->thumbLayers().hasLayer(items[5]));
}

// The scroll bar's knob held and thrown to the end renders nothing there; letting it go renders what shows.
TEST_F(StripGestures, TheKnobRendersOnceLetGo) {
    QScrollBar* bar = strip->scrollArea()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_TRUE(waitUntil([&] { return strip->thumbLayers().layerCount() > 0; }, 3000));
    bar->setSliderDown(true);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_TRUE(strip->refreshGate().isLiveScrolling());
    EXPECT_FALSE(strip->thumbLayers().hasLayer(items.back()));
    bar->setSliderDown(false);
    EXPECT_FALSE(strip->refreshGate().isLiveScrolling());
    EXPECT_TRUE(strip->thumbLayers().hasLayer(items.back()));
}

// The strip's pictures for other windows: one bitmap per screen scale at the asked size.
TEST_F(StripGestures, PicturesForOtherWindows) {
    const ScaledThumbImage marker = strip->jumpMarkerImageForPic(*items[0]);
    ASSERT_FALSE(marker.representations.empty());
    EXPECT_EQ(marker.forScale(1.0)->deviceIndependentSize(), QSizeF(50, 50));
    EXPECT_EQ(strip->fullsizeFor(*items[0], true).forScale(1.0)->deviceIndependentSize(), QSizeF(250, 250));
}

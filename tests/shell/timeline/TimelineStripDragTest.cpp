#include "folders/import/ImportBookkeeping.h"
#include "shell/AppController.h"
#include "shell/window/DragSessionOverlay.h"
#include "shell/window/MainWindow.h"
#include "folders/MySingleFolder.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "shell/datetime/FolderShiftBarController.h"
#include "shell/datetime/DateShiftWidgets.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/status/StatusStrip.h"
#include "shell/timeline/StripDragAndDrop.h"
#include "platform/Localized.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/drawing/StripPainter.h"
#include "timeline/view/DraggingSession.h"

#include "media/item/MySinglePic.h"
#include "platform/UndoManager.h"

#include "tests/media/StillFileBuilders.h"
#include "tests/shell/DragTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>
#include <QtGui/QStyleHints>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <functional>

using namespace shell_testing;

namespace {

void clickAt(QWidget& widget, const QPointF& point) {
    mouse(widget, QEvent::MouseButtonPress, point, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonRelease, point, Qt::NoButton);
}

// The twelve pictures opened on the strip, their folder chosen and changed item by item.
class StripDragFixture : public TwelvePicturesApp {
public:
    bool open() {
        strip = openChangingItemByItem();
        if (!strip) {
            return false;
        }
        QCoreApplication::processEvents();
        strip->repaint();
        return controller.selectedFolderMode() == EditMode::SingleItem &&
               strip->timeline().source_filtered().size() == 12;
    }

    MyTimelineView* strip = nullptr;
};

}   // namespace

// The dragged pictures are drawn over the whole window: they gather under the pointer and follow it off the strips,
// over the sidebar, the main one with the count of the selection; after the release nothing is drawn and the cursor
// is the application's own again.
TEST(TimelineStripDrag, TheDraggedPicturesFollowThePointerOverTheWholeWindow) {
    StripDragFixture f;
    ASSERT_TRUE(f.open());
    MyTimelineView& strip = *f.strip;
    MyTimeline& timeline = strip.timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    timeline.selectThumb(items[3]);
    timeline.setSelectedThumbs({items[2], items[3], items[4]});
    strip.repaint();
    const std::optional<QPointF> from = pointOver(strip, 3);
    ASSERT_TRUE(from.has_value());
    // The thumbnail's frame on the screen is where it is drawn (the pictures start there; the thumb date view stands
    // on it).
    const std::optional<QRect> frame = strip.screenFrameOfPic(items[3]);
    ASSERT_TRUE(frame.has_value());
    EXPECT_TRUE(frame->contains(strip.mapToGlobal(*from).toPoint()));
    mouse(strip, QEvent::MouseButtonPress, *from, Qt::LeftButton);
    mouse(strip, QEvent::MouseMove, *from + QPointF(6, 0), Qt::LeftButton);
    ASSERT_TRUE(strip.dragAndDrop().isRunning());
    DraggingSession* session = f.controller.draggingSessionController();
    DragSessionOverlay* overlay = f.controller.dragSessionOverlay();
    ASSERT_TRUE(session && overlay);
    EXPECT_EQ(session->type(), DraggingSession::Type::Timeline);
    EXPECT_EQ(session->selectionCount(), 3);
    EXPECT_TRUE(session->hasPile());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), f.controller.mainWindow()->rect());

    QWidget* sidebar = f.controller.mainWindow()->view(MainWindow::Place::Sidebar);
    ASSERT_NE(sidebar, nullptr);
    const QPoint global = sidebar->mapToGlobal(sidebar->rect().center());
    mouse(strip, QEvent::MouseMove, strip.mapFromGlobal(QPointF(global)), Qt::LeftButton);
    EXPECT_EQ(strip.dragAndDrop().targetView(), nullptr);
    // The pictures gather under the pointer.
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<DraggingSession::Layer> layers = session->layersAt(overlay->now());
        return !layers.empty() && layers.back().frame.center() == QPointF(global);
    }));
    // Drawn there, over the sidebar, and nowhere near the window's corner.
    QImage drawn(overlay->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    overlay->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_GT(qAlpha(drawn.pixel(overlay->mapFromGlobal(global))), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(2, 2)), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    mouse(strip, QEvent::MouseButtonRelease, strip.mapFromGlobal(QPointF(global)), Qt::NoButton);
    EXPECT_FALSE(session->isRunning());
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A selected thumbnail dragged onto the right half of another gets the date one second after it; the previewed
// order is published while it hovers; Undo puts the date back. A screenshot of the hovering drag is kept.
TEST(TimelineStripDrag, ADropOneSecondAfterAnItemChangesTheDateAndUndoRestoresIt) {
    StripDragFixture f;
    ASSERT_TRUE(f.open());
    MyTimelineView& strip = *f.strip;
    MyTimeline& timeline = strip.timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    for (size_t i = 1; i < items.size(); ++i) {
        ASSERT_GT(secondsOf(items[i]), secondsOf(items[i - 1])) << "the pictures need distinct dates";
    }
    MySinglePic* moved = items[2];
    MySinglePic* target = items[6];
    const double before = secondsOf(moved);
    const double targetDate = secondsOf(target);

    const std::optional<QPointF> from = pointOver(strip, 2);
    ASSERT_TRUE(from.has_value());
    clickAt(strip, *from);
    ASSERT_EQ(timeline.picSelection(), moved);
    wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);

    // Press, move past the 5-point threshold, then over the right half of the target.
    mouse(strip, QEvent::MouseButtonPress, *from, Qt::LeftButton);
    mouse(strip, QEvent::MouseMove, *from + QPointF(6, 0), Qt::LeftButton);
    ASSERT_TRUE(strip.dragAndDrop().isRunning());
    const std::optional<QPointF> over = pointOver(strip, 6, 0.75);
    ASSERT_TRUE(over.has_value());
    mouse(strip, QEvent::MouseMove, *over, Qt::LeftButton);
    EXPECT_EQ(strip.dragAndDrop().position().committed, (timeline_drop::Committed{6, timeline_drop::kSecondAfter}));
    EXPECT_TRUE(waitUntil([&] { return strip.dragAndDrop().previewsPublished() >= 1; }));
    const drag_preview::Record& preview = strip.dragAndDrop().preview();
    ASSERT_FALSE(preview.items.empty());
    // In the previewed order the moved item follows the target.
    const auto at = [&](const MySinglePic* pic) {
        return std::find(preview.items.cbegin(), preview.items.cend(), pic) - preview.items.cbegin();
    };
    EXPECT_EQ(at(moved), at(target) + 1);
    const QString shot =
        QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-timeline-drag.png"));
    ASSERT_TRUE(f.controller.mainWindow()->grab().save(shot));
    EXPECT_GT(QFileInfo(shot).size(), 0);

    mouse(strip, QEvent::MouseButtonRelease, *over, Qt::NoButton);
    EXPECT_FALSE(strip.dragAndDrop().isRunning());
    EXPECT_FALSE(f.controller.timelinesController().hasAnyDrag());
    ASSERT_TRUE(waitUntil([&] { return secondsOf(moved) == targetDate + 1.0; }, 5000));
    EXPECT_EQ(timeline.picSelection(), moved);

    platform::UndoManager* undo = f.controller.uManager();
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    ASSERT_TRUE(waitUntil([&] { return secondsOf(moved) == before; }, 5000));
}

// A thumbnail dragged onto the empty shelf moves there with its selection and keeps its date (Undo brings it back);
// dragged onto the right half of an item of a mirror it gets the date one second after that item, and the mirror
// takes the selection over.
TEST(TimelineStripDrag, DragsReachTheShelfAndTheMirror) {
    StripDragFixture f;
    ASSERT_TRUE(f.open());
    MyTimelineView& strip = *f.strip;
    MyTimelinesController& timelines = f.controller.timelinesController();
    MyTimeline& main = strip.timeline();
    const std::vector<MySinglePic*> items = main.source_filtered();
    MySinglePic* moved = items[2];
    const double before = secondsOf(moved);
    const auto secondStrip = [&] {
        QCoreApplication::processEvents();
        auto* second = f.controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip2"));
        if (second) {
            strip.repaint();
            second->repaint();
        }
        return second;
    };
    // Drags item 2 of the main strip to the point of the second strip, in steps; the button stays down.
    const auto dragTo = [&](MyTimelineView& second, const QPointF& there) {
        const std::optional<QPointF> from = pointOver(strip, 2);
        if (!from) {
            return false;
        }
        clickAt(strip, *from);
        wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        mouse(strip, QEvent::MouseButtonPress, *from, Qt::LeftButton);
        mouse(strip, QEvent::MouseMove, *from + QPointF(6, 0), Qt::LeftButton);
        const QPointF inMain = strip.mapFromGlobal(second.mapToGlobal(there));
        mouse(strip, QEvent::MouseMove, inMain, Qt::LeftButton);
        return strip.dragAndDrop().isRunning() && strip.dragAndDrop().targetView() == &second;
    };

    f.controller.perform(CommandId::AddTimelineShelf);
    MyTimelineView* shelf = secondStrip();
    ASSERT_NE(shelf, nullptr);
    ASSERT_TRUE(shelf->timeline().isShelf());
    const QRectF empty = shelf->visibleRect();
    ASSERT_TRUE(dragTo(*shelf, empty.center()));
    EXPECT_EQ(strip.dragAndDrop().selectionMoveType(), 1);
    mouse(strip, QEvent::MouseButtonRelease, strip.mapFromGlobal(shelf->mapToGlobal(empty.center())), Qt::NoButton);
    EXPECT_FALSE(timelines.hasAnyDrag());
    ASSERT_NE(timelines.source_allShelfs(), nullptr);
    EXPECT_EQ(*timelines.source_allShelfs(), PicSet({moved}));
    EXPECT_EQ(shelf->timeline().picSelection(), moved);
    EXPECT_EQ(std::count(main.source_filtered().cbegin(), main.source_filtered().cend(), moved), 0);
    EXPECT_EQ(secondsOf(moved), before);
    f.controller.uManager()->undo();
    EXPECT_TRUE(timelines.source_allShelfs()->empty());
    EXPECT_EQ(main.source_filtered().size(), 12u);

    f.controller.perform(CommandId::RemoveTimeline);
    f.controller.perform(CommandId::AddTimelineMirror);
    MyTimelineView* mirror = secondStrip();
    ASSERT_NE(mirror, nullptr);
    ASSERT_FALSE(mirror->timeline().isShelf());
    timelines.setSelectionsMode(SelectionsMode::Independent);
    MyTimeline& other = mirror->timeline();
    other.selectThumb(items[9]);
    const std::optional<QPointF> over = pointOver(*mirror, 6, 0.75);
    ASSERT_TRUE(over.has_value());
    // While the drag is over it, the mirror hides its own selection and takes the keyboard: Escape pressed there
    // ends the drag, and the mirror's selection comes back.
    ASSERT_TRUE(dragTo(*mirror, *over));
    EXPECT_EQ(other.picSelection(), nullptr);
    EXPECT_EQ(other.hiddenPicSelection(), items[9]);
    EXPECT_EQ(&timelines.timeline_previewOrigin(), &other);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(mirror, &escape);
    EXPECT_FALSE(timelines.hasAnyDrag());
    EXPECT_EQ(other.picSelection(), items[9]);
    mouse(strip, QEvent::MouseButtonRelease, strip.mapFromGlobal(mirror->mapToGlobal(*over)), Qt::NoButton);
    EXPECT_EQ(secondsOf(moved), before);
    ASSERT_TRUE(dragTo(*mirror, *over));
    EXPECT_EQ(strip.dragAndDrop().selectionMoveType(), 0);
    EXPECT_EQ(strip.dragAndDrop().position().committed, (timeline_drop::Committed{6, timeline_drop::kSecondAfter}));
    mouse(strip, QEvent::MouseButtonRelease, strip.mapFromGlobal(mirror->mapToGlobal(*over)), Qt::NoButton);
    ASSERT_TRUE(waitUntil([&] { return secondsOf(moved) == secondsOf(items[6]) + 1.0; }, 5000));
    EXPECT_EQ(mirror->timeline().picSelection(), moved);
    // The main strip keeps the item after the moved one chosen, in view.
    EXPECT_EQ(main.targetOrPicSelection(), items[3]);
    EXPECT_EQ(main.focusX(), -1.0);
    strip.repaint();
    const double x3 = strip.geometry().imageXAtIndex(items[3]->indexInSource_filtered());
    EXPECT_TRUE(strip.visibleRect().intersects(QRectF(x3, 0, strip.thumbSize(), 1)));
    EXPECT_EQ(&timelines.timeline_previewOrigin(), &mirror->timeline());
}

// A digit during a drag jumps to its marker: the marked item comes under the pointer and the selection stays; a
// free marker does nothing.
TEST(TimelineStripDrag, ADigitBringsAMarkedItemUnderThePointer) {
    StripDragFixture f;
    ASSERT_TRUE(f.open());
    MyTimelineView& strip = *f.strip;
    MyTimeline& timeline = strip.timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    // An item out of view that the strip can still scroll under the pointer (the last ones cannot come that far).
    items[9]->setMarker(3);
    const std::optional<QPointF> from = pressedOnItem1OfANarrowStrip(strip);
    ASSERT_TRUE(from.has_value());
    QScrollBar* bar = strip.scrollArea()->horizontalScrollBar();
    const QPointF held = *from + QPointF(120, 0);
    mouse(strip, QEvent::MouseMove, held, Qt::LeftButton);
    ASSERT_TRUE(strip.dragAndDrop().isRunning());
    // The jump a digit makes (the key's routing and the menu item's check are the jump markers' tests).
    f.controller.showMarkedPhoto(4);
    EXPECT_EQ(bar->value(), 0);
    f.controller.showMarkedPhoto(3);
    ASSERT_GT(bar->value(), 0);
    EXPECT_TRUE(strip.dragAndDrop().isRunning());
    EXPECT_EQ(timeline.picSelection(), items[1]);
    // The pointer stands where it was in the window: the marked item's picture lies under it now.
    strip.repaint();
    const double x = held.x() + bar->value();
    EXPECT_GE(x, strip.geometry().imageXAtIndex(9));
    EXPECT_LE(x, strip.geometry().imageXAtIndex(9) + strip.thumbSize());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&strip, &escape);
    mouse(strip, QEvent::MouseButtonRelease, held, Qt::NoButton);
}

// A drag that leaves the strip past its right end keeps it scrolling; back over its middle the scroll stops, and
// leaving again starts it anew until the end.
TEST(TimelineStripDrag, LeavingPastAnEndKeepsTheStripScrolling) {
    StripDragFixture f;
    ASSERT_TRUE(f.open());
    MyTimelineView& strip = *f.strip;
    const std::optional<QPointF> from = pressedOnItem1OfANarrowStrip(strip);
    ASSERT_TRUE(from.has_value());
    QScrollBar* bar = strip.scrollArea()->horizontalScrollBar();
    mouse(strip, QEvent::MouseMove, *from + QPointF(6, 0), Qt::LeftButton);
    ASSERT_TRUE(strip.dragAndDrop().isRunning());
    QWidget* viewport = strip.scrollArea()->viewport();
    const auto inViewport = [&](double x) {
        return strip.mapFromGlobal(viewport->mapToGlobal(QPointF(x, viewport->height() / 2.0)));
    };
    mouse(strip, QEvent::MouseMove, inViewport(viewport->width() + 30.0), Qt::LeftButton);
    EXPECT_EQ(strip.dragAndDrop().targetView(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return bar->value() > 0; }, 3000));
    mouse(strip, QEvent::MouseMove, inViewport(viewport->width() / 2.0), Qt::LeftButton);
    EXPECT_EQ(strip.dragAndDrop().targetView(), &strip);
    const int stopped = bar->value();
    wait(150);
    EXPECT_EQ(bar->value(), stopped);
    mouse(strip, QEvent::MouseMove, inViewport(viewport->width() + 30.0), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return bar->value() == bar->maximum(); }, 5000));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&strip, &escape);
    mouse(strip, QEvent::MouseButtonRelease, inViewport(viewport->width() / 2.0), Qt::NoButton);
    EXPECT_FALSE(strip.dragAndDrop().isRunning());
}

// A folder shifted as a whole lands only on another folder's media: dragged onto one of its own, nothing moves and
// the status text says why, with the alert sound; the next folder count replaces it.
TEST(TimelineStripDrag, AWholeFolderDroppedOntoItsOwnMediaTellsWhyNothingMoved) {
    TwelvePicturesApp app;
    MyTimelineView* strip = openedOnStrip(app.controller, app.dir.path(), 12);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(app.controller.selectedFolderMode(), EditMode::Folder);
    QCoreApplication::processEvents();
    strip->repaint();
    MyTimeline& timeline = strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    std::vector<double> before;
    for (const MySinglePic* pic : items) {
        before.push_back(secondsOf(pic));
    }
    const std::optional<QPointF> from = pointOver(*strip, 2);
    const std::optional<QPointF> over = pointOver(*strip, 6, 0.75);
    ASSERT_TRUE(from && over);
    clickAt(*strip, *from);
    wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    mouse(*strip, QEvent::MouseButtonPress, *from, Qt::LeftButton);
    mouse(*strip, QEvent::MouseMove, *from + QPointF(6, 0), Qt::LeftButton);
    ASSERT_TRUE(strip->dragAndDrop().isRunning());
    mouse(*strip, QEvent::MouseMove, *over, Qt::LeftButton);
    EXPECT_FALSE(strip->dragAndDrop().position().committed.isDrop());
    mouse(*strip, QEvent::MouseButtonRelease, *over, Qt::NoButton);
    EXPECT_FALSE(strip->dragAndDrop().isRunning());
    const QString why = platform::localized(QStringLiteral("dragRefused_wholeFolder"));
    QLabel* status = app.controller.mainWindow()->statusStrip()->statusText();
    EXPECT_EQ(status->text(), why);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(secondsOf(items[i]), before[i]) << i;
    }
    EXPECT_FALSE(app.controller.uManager()->canUndo());
    EXPECT_TRUE(waitUntil([&] { return status->text() != why; }, 10000));
}

namespace {

// Folders A (three items two seconds apart) and B (two items ten minutes apart) of one day, opened in `controller`
// with A selected and shifted as a whole; none when that did not come about.
MySingleFolder* openFoldersWithAShiftedAsAWhole(const QTemporaryDir& dir, AppController& controller) {
    QStringList paths;
    const std::pair<const char*, std::vector<const char*>> folders[] = {{"A", {"12:00:00", "12:00:02", "12:00:04"}},
                                                                        {"B", {"12:10:00", "12:20:00"}}};
    for (const auto& [name, times] : folders) {
        const QString folder = QDir(dir.path()).filePath(QLatin1String(name));
        if (!QDir().mkpath(folder)) {
            ADD_FAILURE() << "no folder " << name;
            return nullptr;
        }
        for (size_t i = 0; i < times.size(); ++i) {
            const std::string stamp = std::string("2024:06:01 ") + times[i];
            if (still_testing::writeFile(folder, QStringLiteral("IMG_%1.JPG").arg(i), still_testing::jpegTaken(stamp))
                    .isEmpty()) {
                ADD_FAILURE() << "no file in " << name;
                return nullptr;
            }
        }
        paths.append(folder);
    }
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 800);
    controller.openFolders(paths);
    if (!waitUntil(
            [&] { return controller.timelinesController().source_full().size() == 5 && !controller.isAppBlocked(); },
            30000)) {
        ADD_FAILURE() << "the folders were not imported";
        return nullptr;
    }
    MySingleFolder* a = nullptr;
    for (MySingleFolder* folder : controller.theDataSource().droppedFolders()) {
        if (QFileInfo(folder->sfFolderPath()).fileName() == QStringLiteral("A")) {
            a = folder;
        }
    }
    if (!a || !controller.selectFoldersIfPossible({a})) {
        ADD_FAILURE() << "folder A was not selected";
        return nullptr;
    }
    controller.changeEditMode(EditMode::Folder);
    if (!waitUntil(
            [&] { return controller.selectedFolder() == a && controller.selectedFolderMode() == EditMode::Folder; },
            5000)) {
        ADD_FAILURE() << "folder A is not shifted as a whole";
        return nullptr;
    }
    return a;
}

}   // namespace

// A folder shifted as a whole, dragged by one of its items onto the right half of another folder's item, takes the
// folder-wide shift that puts the dragged item one second after that item; every item of the folder moves by it,
// the other folder stays, and Undo takes the shift back.
TEST(TimelineStripDrag, AWholeFolderDroppedOntoAnotherFoldersMediaTakesANewShift) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppController controller;
    MySingleFolder* a = openFoldersWithAShiftedAsAWhole(dir, controller);
    ASSERT_NE(a, nullptr);
    auto* strip = controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip1"));
    ASSERT_NE(strip, nullptr);
    QCoreApplication::processEvents();
    strip->repaint();
    MyTimeline& timeline = strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_EQ(items.size(), 5u);
    MySinglePic* dragged = items[2];   // A's last item, 12:00:04
    MySinglePic* target = items[3];   // B's first item, 12:10:00
    const double targetDate = secondsOf(target);
    const double otherFolder = secondsOf(items[4]);
    const double firstOfA = secondsOf(items[0]);

    const std::optional<QPointF> from = pointOver(*strip, 2);
    const std::optional<QPointF> over = pointOver(*strip, 3, 0.75);
    ASSERT_TRUE(from && over);
    clickAt(*strip, *from);
    wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    mouse(*strip, QEvent::MouseButtonPress, *from, Qt::LeftButton);
    mouse(*strip, QEvent::MouseMove, *from + QPointF(6, 0), Qt::LeftButton);
    ASSERT_TRUE(strip->dragAndDrop().isRunning());
    mouse(*strip, QEvent::MouseMove, *over, Qt::LeftButton);
    EXPECT_EQ(strip->dragAndDrop().position().committed, (timeline_drop::Committed{3, timeline_drop::kSecondAfter}));
    mouse(*strip, QEvent::MouseButtonRelease, *over, Qt::NoButton);
    EXPECT_FALSE(strip->dragAndDrop().isRunning());
    // 12:00:04 to 12:10:01: + 9 min 57 s for the whole folder.
    ASSERT_TRUE(waitUntil([&] { return a->sfDateModificationsTimeInterval() == 597.0; }, 5000));
    EXPECT_EQ(secondsOf(dragged), targetDate + 1.0);
    EXPECT_EQ(secondsOf(items[0]), firstOfA + 597.0);
    EXPECT_EQ(secondsOf(items[4]), otherFolder);

    ASSERT_TRUE(controller.uManager()->canUndo());
    controller.uManager()->undo();
    ASSERT_TRUE(waitUntil([&] { return a->sfDateModificationsTimeInterval() == 0.0; }, 5000));
    EXPECT_EQ(secondsOf(items[0]), firstOfA);
}

// Escape ends a drag without a date change; the release that follows selects nothing either.
TEST(TimelineStripDrag, EscapeCancelsWithoutAChange) {
    StripDragFixture f;
    ASSERT_TRUE(f.open());
    MyTimelineView& strip = *f.strip;
    MyTimeline& timeline = strip.timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    const double before = secondsOf(items[2]);
    int endedWithoutChange = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kThumbDragDidEndWithoutChange, [&](const platform::Notification&) { ++endedWithoutChange; });
    const std::optional<QPointF> from = pointOver(strip, 2);
    const std::optional<QPointF> over = pointOver(strip, 6, 0.75);
    ASSERT_TRUE(from && over);
    clickAt(strip, *from);
    wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    mouse(strip, QEvent::MouseButtonPress, *from, Qt::LeftButton);
    mouse(strip, QEvent::MouseMove, *over, Qt::LeftButton);
    ASSERT_TRUE(strip.dragAndDrop().isRunning());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&strip, &escape);
    EXPECT_FALSE(strip.dragAndDrop().isRunning());
    EXPECT_EQ(endedWithoutChange, 1);
    mouse(strip, QEvent::MouseButtonRelease, *over, Qt::NoButton);
    wait(50);
    EXPECT_EQ(secondsOf(items[2]), before);
    EXPECT_EQ(timeline.picSelection(), items[2]);
    EXPECT_FALSE(f.controller.uManager()->canUndo());
}

// Past the last item a drop uses the outer-edge gap: the status text names the gap, follows Up, and gives way to the
// selection's status again once the pointer is back over an item.
TEST(TimelineStripDrag, TheOuterEdgeGapShowsInTheStatusText) {
    StripDragFixture f;
    ASSERT_TRUE(f.open());
    MyTimelineView& strip = *f.strip;
    QLabel* status = f.controller.mainWindow()->statusStrip()->statusText();
    const std::optional<QPointF> from = pointOver(strip, 2);
    const std::optional<QPointF> last = pointOver(strip, 11);
    const std::optional<QPointF> over = pointOver(strip, 6, 0.75);
    ASSERT_TRUE(from && last && over);
    clickAt(strip, *from);
    wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    const QString idle = status->text();
    mouse(strip, QEvent::MouseButtonPress, *from, Qt::LeftButton);
    mouse(strip, QEvent::MouseMove, *from + QPointF(6, 0), Qt::LeftButton);
    ASSERT_TRUE(strip.dragAndDrop().isRunning());
    std::optional<QPointF> edge;
    for (double dx = 0; dx < strip.thumbSize() * 2 && !edge; dx += 2) {
        mouse(strip, QEvent::MouseMove, *last + QPointF(dx, 0), Qt::LeftButton);
        if (strip.dragAndDrop().position().usesExtendedDrawArea) {
            edge = *last + QPointF(dx, 0);
        }
    }
    ASSERT_TRUE(edge) << "no outer-edge drop right of the last item";
    const QString gap = status->text();
    EXPECT_TRUE(gap.startsWith(platform::localized(QStringLiteral("dragGap")))) << gap.toStdString();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&strip, &up);
    EXPECT_NE(status->text(), gap);
    EXPECT_TRUE(status->text().startsWith(platform::localized(QStringLiteral("dragGap"))));

    mouse(strip, QEvent::MouseMove, *over, Qt::LeftButton);
    EXPECT_FALSE(strip.dragAndDrop().position().usesExtendedDrawArea);
    EXPECT_EQ(status->text(), idle);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&strip, &escape);
    mouse(strip, QEvent::MouseButtonRelease, *over, Qt::NoButton);
}

// Files dragged in from outside are offered to the import; a folder that is open already is refused.
TEST(TimelineStripDrag, FilesFromOutsideAreImported) {
    StripDragFixture f;
    ASSERT_TRUE(f.open());
    MyTimelineView& strip = *f.strip;
    const auto enter = [&](const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent event(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&strip, &event);
        return event.isAccepted();
    };
    // The open folder, also through a path with a trailing slash.
    EXPECT_FALSE(enter(f.dir.path()));
    EXPECT_FALSE(enter(f.dir.path() + QLatin1Char('/')));
    QTemporaryDir other;
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QDir(other.path()).filePath(QStringLiteral("NEW.JPG")), "JPG"));
    ASSERT_TRUE(enter(other.path()));
    EXPECT_TRUE(strip.dragAndDrop().isPotentialFileDropTarget());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(other.path())});
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&strip, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(strip.dragAndDrop().isPotentialFileDropTarget());
    EXPECT_TRUE(waitUntil([&] { return f.controller.timelinesController().source_full().size() == 13; }, 20000));
}

// A folder shifted as a whole moves with Meta+Alt and Right among another folder's items: the folder fields show the
// new shift at once, orange where it differs from the start of the move; letting Alt go shows them plainly again.
TEST(TimelineStripDrag, TheFolderFieldsFollowAKeyboardMoveOfAFolder) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppController controller;
    MySingleFolder* a = openFoldersWithAShiftedAsAWhole(dir, controller);
    ASSERT_NE(a, nullptr);
    auto* strip = controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip1"));
    ASSERT_NE(strip, nullptr);
    MyTimeline& timeline = strip->timeline();
    ASSERT_EQ(&timeline, &controller.timelinesController().timeline_previewOrigin());
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_EQ(items.size(), 5u);
    timeline.selectThumb(items[2]);   // A's last item, 12:00:04
    auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
    ASSERT_NE(bar, nullptr);

    QKeyEvent meta(QEvent::KeyPress, Qt::Key_Meta, Qt::AltModifier);
    QApplication::sendEvent(strip, &meta);
    ASSERT_TRUE(strip->dragAndDrop().liveMove().isEnabled());
    EXPECT_EQ(timeline.tempFolderUIValues(), (std::vector<double>{0, 0, 0, 0, 0}));
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::MetaModifier | Qt::AltModifier);
    QApplication::sendEvent(strip, &right);
    // The folder now ends one second before B's first item: + 9 min 55 s.
    EXPECT_EQ(a->sfDateModificationsTimeInterval(), 595.0);
    struct Field {
        MyDateTimeUIPopUpButton* popUp;
        const char* title;
        bool changed;
    };
    for (const Field& field : {Field{bar->direction(), "+", false}, Field{bar->hours(), "0", false},
                               Field{bar->minutes(), "9", true}, Field{bar->seconds(), "55", true}}) {
        SCOPED_TRACE(field.title);
        EXPECT_EQ(field.popUp->shownTitle(), QLatin1String(field.title));
        EXPECT_EQ(field.popUp->shownChanged(), field.changed);
    }
    EXPECT_EQ(bar->days()->text(), QStringLiteral("0"));
    EXPECT_TRUE(bar->days()->styleSheet().isEmpty());
    EXPECT_FALSE(bar->grab().isNull());

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::MetaModifier | Qt::AltModifier);
    QApplication::sendEvent(strip, &release);
    EXPECT_FALSE(strip->dragAndDrop().liveMove().isEnabled());
    EXPECT_TRUE(timeline.tempFolderUIValues().empty());
    EXPECT_FALSE(bar->minutes()->shownChanged());
    EXPECT_EQ(bar->minutes()->selectedTag(), 9);
    EXPECT_EQ(a->sfDateModificationsTimeInterval(), 595.0);

    // A move that goes without its end (its start values gone with its strip) leaves no marks at the next refresh.
    QApplication::sendEvent(strip, &meta);
    QApplication::sendEvent(strip, &right);
    ASSERT_TRUE(bar->seconds()->shownChanged());
    timeline.setTempFolderUIValues({});
    controller.folderShiftBar()->refresh();
    EXPECT_FALSE(bar->seconds()->shownChanged());
    QApplication::sendEvent(strip, &release);
}

// Meta and Alt stand for Control and Option: with them held Right moves the selected item to one second before its
// right neighbour, and again past it; letting Alt go ends the move, which Undo takes back as one step.
TEST(TimelineStripDrag, ControlOptionArrowsMoveTheSelectionInTime) {
    StripDragFixture f;
    ASSERT_TRUE(f.open());
    MyTimelineView& strip = *f.strip;
    MyTimeline& timeline = strip.timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    const double start = secondsOf(items[2]);
    const std::optional<QPointF> over = pointOver(strip, 2);
    ASSERT_TRUE(over.has_value());
    clickAt(strip, *over);
    ASSERT_EQ(timeline.picSelection(), items[2]);
    const Qt::KeyboardModifiers held = Qt::MetaModifier | Qt::AltModifier;
    // Pressing the second of the two keys arms the move: the main item blinks until the first step.
    QKeyEvent meta(QEvent::KeyPress, Qt::Key_Meta, Qt::AltModifier);
    QApplication::sendEvent(&strip, &meta);
    EXPECT_TRUE(strip.dragAndDrop().liveMove().isEnabled());
    EXPECT_TRUE(strip.dragAndDrop().isLiveMoveHighlighted());
    EXPECT_FALSE(strip.grab().isNull());
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, held);
    QApplication::sendEvent(&strip, &right);
    EXPECT_TRUE(strip.dragAndDrop().liveMove().isInProgress());
    EXPECT_FALSE(strip.dragAndDrop().isLiveMoveHighlighted());
    // One second before the right neighbour: the bracket at that neighbour.
    EXPECT_EQ(strip.dragAndDrop().liveMove().dragType(), 2);
    EXPECT_EQ(strip.dragAndDrop().liveMove().keyMoveTempCacheA(), items[3]);
    EXPECT_FALSE(strip.grab().isNull());
    EXPECT_EQ(secondsOf(items[2]), secondsOf(items[3]) - 1.0);
    QApplication::sendEvent(&strip, &right);
    EXPECT_EQ(secondsOf(items[2]), secondsOf(items[3]) + 1.0);
    EXPECT_EQ(timeline.picSelection(), items[2]);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::MetaModifier | Qt::AltModifier);
    QApplication::sendEvent(&strip, &release);
    EXPECT_FALSE(strip.dragAndDrop().liveMove().isEnabled());
    platform::UndoManager* undo = f.controller.uManager();
    undo->undo();
    EXPECT_EQ(secondsOf(items[2]), start);
    EXPECT_FALSE(undo->canUndo());
}

// A click during the keyboard move ends it where it stands, and so does a key other than an arrow: the next step
// moves what the click selected and the item moved before keeps its date; each move is its own undo step.
TEST(TimelineStripDrag, AClickOrAnotherKeyEndsTheKeyboardMoveWhereItStands) {
    StripDragFixture f;
    ASSERT_TRUE(f.open());
    MyTimelineView& strip = *f.strip;
    MyTimeline& timeline = strip.timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    const double startOf2 = secondsOf(items[2]);
    const double startOf6 = secondsOf(items[6]);
    const std::optional<QPointF> second = pointOver(strip, 2);
    ASSERT_TRUE(second.has_value());
    clickAt(strip, *second);
    const Qt::KeyboardModifiers held = Qt::MetaModifier | Qt::AltModifier;
    QKeyEvent meta(QEvent::KeyPress, Qt::Key_Meta, Qt::AltModifier);
    QApplication::sendEvent(&strip, &meta);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, held);
    QApplication::sendEvent(&strip, &right);
    ASSERT_TRUE(strip.dragAndDrop().liveMove().isInProgress());
    const double movedTo = secondsOf(items[2]);
    ASSERT_EQ(movedTo, secondsOf(items[3]) - 1.0);

    const std::optional<QPointF> sixth = pointOver(strip, 6);
    ASSERT_TRUE(sixth.has_value());
    clickAt(strip, *sixth);
    EXPECT_FALSE(strip.dragAndDrop().liveMove().isInProgress());
    ASSERT_EQ(timeline.picSelection(), items[6]);
    QApplication::sendEvent(&strip, &right);   // the keys still held: a new move of the clicked item
    EXPECT_EQ(secondsOf(items[6]), secondsOf(items[7]) - 1.0);
    EXPECT_EQ(secondsOf(items[2]), movedTo);
    ASSERT_TRUE(strip.dragAndDrop().liveMove().isInProgress());
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Z, held);
    QApplication::sendEvent(&strip, &other);
    EXPECT_FALSE(strip.dragAndDrop().liveMove().isInProgress());

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, held);
    QApplication::sendEvent(&strip, &release);
    platform::UndoManager* undo = f.controller.uManager();
    undo->undo();
    EXPECT_EQ(secondsOf(items[6]), startOf6);
    EXPECT_EQ(secondsOf(items[2]), movedTo);
    undo->undo();
    EXPECT_EQ(secondsOf(items[2]), startOf2);
    EXPECT_FALSE(undo->canUndo());
}

// The second strip closed while its keyboard move is armed (Control and Option still held) lets imports run again.
TEST(TimelineStripDrag, ClosingAStripWhoseMoveIsArmedLetsImportsResume) {
    StripDragFixture f;
    ASSERT_TRUE(f.open());
    f.controller.perform(CommandId::AddTimelineMirror);
    QCoreApplication::processEvents();
    auto* second = f.controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip2"));
    ASSERT_NE(second, nullptr);
    f.controller.timelinesController().setSelectionsMode(SelectionsMode::Independent);
    second->timeline().selectThumb(second->timeline().source_filtered()[2]);
    QKeyEvent meta(QEvent::KeyPress, Qt::Key_Meta, Qt::AltModifier);
    QApplication::sendEvent(second, &meta);
    ASSERT_TRUE(second->dragAndDrop().liveMove().isEnabled());
    const ImportBookkeeping& imports = f.controller.importBookkeeping();
    ASSERT_TRUE(imports.areImportsSilenced());
    f.controller.perform(CommandId::RemoveTimeline);
    EXPECT_TRUE(waitUntil([&] { return !imports.areImportsSilenced(); }, 2000));
    // Quitting with the main strip's move armed: its hold goes with the window, before the bookkeeping.
    f.strip->timeline().selectThumb(f.strip->timeline().source_filtered()[2]);
    QApplication::sendEvent(f.strip, &meta);
    EXPECT_TRUE(f.strip->dragAndDrop().liveMove().isEnabled());
}

#include "shell/AppController.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/status/StatusStrip.h"
#include "platform/Localized.h"
#include "shell/datetime/ThumbDateView.h"
#include "timeline/view/DraggingSession.h"
#include "shell/window/DragSessionOverlay.h"

#include "grid/GridListModel.h"
#include "shell/grid/VQSView.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "media/thumbs/MyThumbLayerCache.h"
#include "timeline/drawing/StripItemLook.h"
#include "platform/UndoManager.h"

#include "tests/media/StillFileBuilders.h"
#include "tests/shell/DragTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QLabel>
#include <QtGui/QKeyEvent>

#include <gtest/gtest.h>

#include <algorithm>

using namespace shell_testing;

namespace {

// The twelve pictures opened and changed item by item, shown in the grid.
class GridDragFixture : public TwelvePicturesApp {
public:
    // `secondTimeline`: the command that shows a second timeline (and so a second grid) first; none for one.
    bool open(std::optional<CommandId> secondTimeline = std::nullopt) {
        if (!openChangingItemByItem()) {
            return false;
        }
        if (secondTimeline) {
            controller.perform(*secondTimeline);
        }
        controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kGrid,
                                                                      MainNavigator::Source::Control);
        grid = controller.mainWindow()->findChild<VQSView*>(QStringLiteral("grid1"));
        if (!grid || !grid->isVisible()) {
            return false;
        }
        QCoreApplication::processEvents();
        grid->doItemsLayout();
        QCoreApplication::processEvents();
        return controller.selectedFolderMode() == EditMode::SingleItem &&
               grid->theTimelineView().source_filtered().size() == 12;
    }
    // A point `fraction` across item i's cell, halfway down its thumb, in the viewport (of the given grid).
    QPointF at(int64_t index, double fraction) const { return at(*grid, index, fraction); }
    static QPointF at(const VQSView& view, int64_t index, double fraction) {
        const QRectF thumb = view.geometry().thumbFrame(index, view.columns());
        const QRectF cell = view.geometry().cellFrame(index, view.columns());
        return {cell.left() + cell.width() * fraction, thumb.center().y() - view.verticalScrollBar()->value()};
    }

    VQSView* grid = nullptr;
};

}   // namespace

// A selected picture dragged in the grid onto the right half of another shows the order the drop would make and,
// let go, gets the date one second after it; Undo puts the date back. A double click on it then opens the thumb
// date view below its cell.
TEST(GridDrag, ADropOneSecondAfterAnItemPreviewsTheOrderAndChangesTheDate) {
    GridDragFixture f;
    ASSERT_TRUE(f.open());
    VQSView& grid = *f.grid;
    QWidget& viewport = *grid.viewport();
    MyTimeline& timeline = grid.theTimelineView();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    MySinglePic* moved = items[2];
    MySinglePic* target = items[6];
    const double before = secondsOf(moved);
    const double targetDate = secondsOf(target);
    ASSERT_GT(targetDate, before);

    const QPointF from = f.at(2, 0.5);
    mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(viewport, QEvent::MouseButtonRelease, from, Qt::NoButton);
    ASSERT_EQ(timeline.picSelection(), moved);
    wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);

    mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(viewport, QEvent::MouseMove, from + QPointF(6, 0), Qt::LeftButton);
    ASSERT_TRUE(grid.isMovingSelection());
    const QPointF over = f.at(6, 0.7);
    mouse(viewport, QEvent::MouseMove, over, Qt::LeftButton);
    EXPECT_EQ(grid.dropPosition().committed, (timeline_drop::Committed{6, timeline_drop::kSecondAfter}));
    EXPECT_EQ(grid.shownDropIndex(), 6);
    ASSERT_TRUE(waitUntil([&] { return grid.previewsPublished() >= 1; }));
    // The dragged picture is drawn over the whole window, its upper left corner 10 points right of and below the
    // pointer once it has gathered there.
    DraggingSession* session = f.controller.draggingSessionController();
    ASSERT_TRUE(session && session->isRunning());
    EXPECT_EQ(session->type(), DraggingSession::Type::Grid);
    const QPointF corner = session->layersAt(f.controller.dragSessionOverlay()->now() + 1.0).back().frame.topLeft();
    EXPECT_NEAR(corner.x(), viewport.mapToGlobal(over).x() + 10.0, 0.5);
    EXPECT_NEAR(corner.y(), viewport.mapToGlobal(over).y() + 10.0, 0.5);
    const std::vector<MySinglePic*>& order = grid.dragPreview().items;
    const auto at = [&](const MySinglePic* pic) {
        return std::find(order.cbegin(), order.cend(), pic) - order.cbegin();
    };
    ASSERT_LT(at(target), static_cast<ptrdiff_t>(order.size()));
    EXPECT_EQ(at(moved), at(target) + 1);
    EXPECT_EQ(moved->dates().tempMoveDateByDuringLiveMod(), targetDate + 1.0 - before);

    mouse(viewport, QEvent::MouseButtonRelease, over, Qt::NoButton);
    EXPECT_FALSE(grid.isMovingSelection());
    EXPECT_FALSE(f.controller.timelinesController().hasAnyDrag());
    ASSERT_TRUE(waitUntil([&] { return secondsOf(moved) == targetDate + 1.0; }, 5000));
    EXPECT_EQ(moved->dates().tempMoveDateByDuringLiveMod(), 0.0);
    EXPECT_EQ(timeline.picSelection(), moved);
    EXPECT_EQ(moved->indexInSource_filtered(), 6);   // the grid shows it after its new neighbour

    // The thumb date view opens below the moved item's cell.
    wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    const QPointF cell = f.at(6, 0.5);
    mouse(viewport, QEvent::MouseButtonPress, cell, Qt::LeftButton);
    mouse(viewport, QEvent::MouseButtonRelease, cell, Qt::NoButton);
    mouse(viewport, QEvent::MouseButtonDblClick, cell, Qt::LeftButton);
    mouse(viewport, QEvent::MouseButtonRelease, cell, Qt::NoButton);
    ASSERT_TRUE(
        waitUntil([&] { return f.controller.thumbDateView() && f.controller.thumbDateView()->isVisible(); }, 3000));
    ThumbDateView& tdv = *f.controller.thumbDateView();
    EXPECT_EQ(tdv.edge(), ThumbDateView::Edge::Below);
    EXPECT_EQ(tdv.pic(), moved);
    const QRectF thumb = grid.selectedThumbRectCalculated();
    EXPECT_EQ(tdv.pos().y(), viewport.mapToGlobal(QPointF(0, thumb.bottom())).toPoint().y());
    // While it is open the grid dims what it does not change, as the strip does.
    const auto dimmed = [&](MySinglePic* pic) {
        return pic->thumbs().thumbLayerCache(static_cast<size_t>(grid.thumbCacheIndex())).cacheSelectionType() ==
               StripItemLook::kDimmedSelectionType;
    };
    EXPECT_TRUE(dimmed(items[0]));
    EXPECT_FALSE(dimmed(moved));
    tdv.tdvAbortDateChange();
    EXPECT_FALSE(dimmed(items[0]));

    platform::UndoManager* undo = f.controller.uManager();
    ASSERT_TRUE(undo && undo->canUndo());
    undo->undo();
    ASSERT_TRUE(waitUntil([&] { return secondsOf(moved) == before; }, 5000));
}

// Past the last item a drop uses the outer-edge gap: the status text names it, and gives way to the selection's
// status again over an item.
TEST(GridDrag, TheOuterEdgeGapShowsInTheStatusText) {
    GridDragFixture f;
    ASSERT_TRUE(f.open());
    VQSView& grid = *f.grid;
    QWidget& viewport = *grid.viewport();
    QLabel* status = f.controller.mainWindow()->statusStrip()->statusText();
    const QPointF from = f.at(2, 0.5);
    mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(viewport, QEvent::MouseButtonRelease, from, Qt::NoButton);
    wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    const QString idle = status->text();
    mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(viewport, QEvent::MouseMove, from + QPointF(6, 0), Qt::LeftButton);
    ASSERT_TRUE(grid.isMovingSelection());
    std::optional<QPointF> edge;
    for (double fraction = 0.5; fraction < 3.0 && !edge; fraction += 0.05) {
        mouse(viewport, QEvent::MouseMove, f.at(11, fraction), Qt::LeftButton);
        if (grid.dropPosition().usesExtendedDrawArea) {
            edge = f.at(11, fraction);
        }
    }
    ASSERT_TRUE(edge) << "no outer-edge drop right of the last item";
    EXPECT_TRUE(status->text().startsWith(platform::localized(QStringLiteral("dragGap"))))
        << status->text().toStdString();
    mouse(viewport, QEvent::MouseMove, f.at(6, 0.7), Qt::LeftButton);
    EXPECT_EQ(status->text(), idle);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&grid, &escape);
    mouse(viewport, QEvent::MouseButtonRelease, f.at(6, 0.7), Qt::NoButton);
}

// A picture dragged from the grid onto the empty shelf's grid moves there with its selection and keeps its date;
// one Undo brings it back. Dragged onto the right half of an item in a mirror's grid it gets the date one second
// after that item, the mirror's grid takes the selection and the keyboard, and the main grid chooses the next item.
TEST(GridDrag, DragsReachTheOtherTimelinesGrid) {
    GridDragFixture f;
    ASSERT_TRUE(f.open(CommandId::AddTimelineShelf));
    VQSView& grid = *f.grid;
    QWidget& viewport = *grid.viewport();
    MyTimelinesController& timelines = f.controller.timelinesController();
    MyTimeline& main = grid.theTimelineView();
    const std::vector<MySinglePic*> items = main.source_filtered();
    MySinglePic* moved = items[2];
    const double before = secondsOf(moved);
    const auto secondGrid = [&] {
        QCoreApplication::processEvents();
        auto* second = f.controller.mainWindow()->findChild<VQSView*>(QStringLiteral("grid2"));
        if (second) {
            second->doItemsLayout();
            QCoreApplication::processEvents();
        }
        return second && second->isVisible() ? second : nullptr;
    };
    // Drags item 2 of the main grid to the point of the second grid; the button stays down.
    const auto dragTo = [&](VQSView& second, const QPointF& there) {
        const QPointF from = f.at(2, 0.5);
        mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(viewport, QEvent::MouseButtonRelease, from, Qt::NoButton);
        wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(viewport, QEvent::MouseMove, from + QPointF(6, 0), Qt::LeftButton);
        mouse(viewport, QEvent::MouseMove, viewport.mapFromGlobal(second.viewport()->mapToGlobal(there)),
              Qt::LeftButton);
        return grid.isMovingSelection() && grid.targetGrid() == &second;
    };
    const auto release = [&](VQSView& second, const QPointF& there) {
        mouse(viewport, QEvent::MouseButtonRelease, viewport.mapFromGlobal(second.viewport()->mapToGlobal(there)),
              Qt::NoButton);
    };

    VQSView* shelf = secondGrid();
    ASSERT_NE(shelf, nullptr);
    ASSERT_TRUE(shelf->theTimelineView().isShelf());
    const QPointF empty = QRectF(shelf->viewport()->rect()).center();
    ASSERT_TRUE(dragTo(*shelf, empty));
    EXPECT_EQ(grid.selectionMoveType(), 1);
    platform::UndoManager& undo = *f.controller.uManager();
    const size_t steps = undo.undoStepCount();
    release(*shelf, empty);
    EXPECT_FALSE(grid.isMovingSelection());
    EXPECT_FALSE(timelines.hasAnyDrag());
    ASSERT_NE(timelines.source_allShelfs(), nullptr);
    EXPECT_EQ(*timelines.source_allShelfs(), PicSet({moved}));
    EXPECT_EQ(shelf->theTimelineView().picSelection(), moved);
    EXPECT_EQ(std::count(main.source_filtered().cbegin(), main.source_filtered().cend(), moved), 0);
    EXPECT_EQ(shelf->gridModel().rowCount(), 1);
    EXPECT_EQ(secondsOf(moved), before);
    EXPECT_EQ(undo.undoStepCount(), steps + 1);
    undo.undo();
    EXPECT_TRUE(timelines.source_allShelfs()->empty());
    EXPECT_EQ(main.source_filtered().size(), 12u);

    f.controller.perform(CommandId::RemoveTimeline);
    f.controller.perform(CommandId::AddTimelineMirror);
    VQSView* mirror = secondGrid();
    ASSERT_NE(mirror, nullptr);
    MyTimeline& other = mirror->theTimelineView();
    ASSERT_FALSE(other.isShelf());
    timelines.setSelectionsMode(SelectionsMode::Independent);
    other.selectThumb(items[9]);
    const QPointF over = GridDragFixture::at(*mirror, 6, 0.7);
    // While the drag is over it the mirror hides its own selection and is the one the previews follow.
    ASSERT_TRUE(dragTo(*mirror, over));
    EXPECT_EQ(grid.selectionMoveType(), 0);
    EXPECT_EQ(grid.dropPosition().committed, (timeline_drop::Committed{6, timeline_drop::kSecondAfter}));
    EXPECT_EQ(mirror->shownDropIndex(), 6);
    EXPECT_EQ(grid.shownDropIndex(), -1);
    EXPECT_EQ(other.picSelection(), nullptr);
    EXPECT_EQ(other.hiddenPicSelection(), items[9]);
    EXPECT_EQ(&timelines.timeline_previewOrigin(), &other);
    release(*mirror, over);
    ASSERT_TRUE(waitUntil([&] { return secondsOf(moved) == secondsOf(items[6]) + 1.0; }, 5000));
    EXPECT_EQ(other.picSelection(), moved);
    EXPECT_EQ(mirror->shownDropIndex(), -1);
    EXPECT_EQ(&timelines.timeline_previewOrigin(), &other);
    // The main grid keeps the item after the moved one chosen.
    EXPECT_EQ(main.targetOrPicSelection(), items[3]);
    EXPECT_EQ(main.focusX(), -1.0);
}

// In the grid too a click ends the keyboard move where it stands: the next move takes the clicked item and the item
// moved before keeps its date.
TEST(GridDrag, AClickEndsTheGridsKeyboardMoveWhereItStands) {
    GridDragFixture f;
    ASSERT_TRUE(f.open());
    VQSView& grid = *f.grid;
    QWidget& viewport = *grid.viewport();
    MyTimeline& timeline = grid.theTimelineView();
    ASSERT_EQ(&timeline, &f.controller.timelinesController().timeline_previewOrigin());
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    mouse(viewport, QEvent::MouseButtonPress, f.at(2, 0.5), Qt::LeftButton);
    mouse(viewport, QEvent::MouseButtonRelease, f.at(2, 0.5), Qt::NoButton);
    ASSERT_EQ(timeline.picSelection(), items[2]);
    const Qt::KeyboardModifiers held = Qt::MetaModifier | Qt::AltModifier;
    QKeyEvent meta(QEvent::KeyPress, Qt::Key_Meta, Qt::AltModifier);
    QApplication::sendEvent(&grid, &meta);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, held);
    QApplication::sendEvent(&grid, &right);
    ASSERT_TRUE(grid.liveMove().isInProgress());
    const double movedTo = secondsOf(items[2]);
    ASSERT_EQ(movedTo, secondsOf(items[3]) - 1.0);

    wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    mouse(viewport, QEvent::MouseButtonPress, f.at(6, 0.5), Qt::LeftButton);
    mouse(viewport, QEvent::MouseButtonRelease, f.at(6, 0.5), Qt::NoButton);
    EXPECT_FALSE(grid.liveMove().isInProgress());
    ASSERT_EQ(timeline.picSelection(), items[6]);
    QApplication::sendEvent(&grid, &meta);   // the grid arms a new move as the keys go down again
    QApplication::sendEvent(&grid, &right);
    EXPECT_EQ(secondsOf(items[6]), secondsOf(items[7]) - 1.0);
    EXPECT_EQ(secondsOf(items[2]), movedTo);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, held);
    QApplication::sendEvent(&grid, &release);
}

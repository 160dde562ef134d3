#include "media/item/ItemDates.h"
#include "grid/GridListModel.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"

#include "media/thumbs/MyThumbLayerCache.h"
#include "tests/support/WaitUntil.h"
#include "tests/timeline/TimelinesTestDoubles.h"
#include "platform/NotificationNames.h"
#include "media/item/ItemThumbs.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

using namespace timeline_testing;

namespace {

// A grid over the fixture's main timeline, shown offscreen, that records the live moves it asks for.
struct GridRig {
    // ownLiveMove: the grid runs the timeline's keyboard move itself instead of recording it.
    explicit GridRig(TimelinesFixture& fixture, QSize size = QSize(600, 400), bool ownLiveMove = false) {
        VQSView::Context context;
        context.selectedFolder = [&fixture] { return static_cast<MediaFolder*>(fixture.hub.selected); };
        if (!ownLiveMove) {
            context.isLiveMoveArmed = [this] { return armed; };
            context.liveMove = [this](bool right, int64_t step) { moves.emplace_back(right, step); };
        }
        context.escape = [this](GridKeyMap::EscapeAction action) { escapes.push_back(action); };
        context.clock = [this] { return now; };
        context.selectFolderOf = [this](MySinglePic* pic, bool select) { folderRequests.emplace_back(pic, select); };
        context.acceptsFileDrop = [](const QStringList& paths) { return !paths.contains(QStringLiteral("/open")); };
        context.openDroppedPaths = [this](const QStringList& paths, bool shelf) {
            opened.emplace_back(paths, shelf);
            return true;
        };
        view = std::make_unique<VQSView>(fixture.main(), 3, std::move(context));
        view->resize(size);
        view->setThumbSize(87);
        view->show();
        view->setPresenting(true);
        QApplication::processEvents();
        view->doItemsLayout();
        QApplication::processEvents();
    }
    QPoint centreOf(int64_t index) const {
        const QRectF frame = view->geometry().thumbFrame(index, view->columns());
        return frame.center().toPoint() - QPoint(0, view->verticalScrollBar()->value());
    }

    std::unique_ptr<VQSView> view;
    bool armed = false;
    std::vector<std::pair<bool, int64_t>> moves;
    std::vector<GridKeyMap::EscapeAction> escapes;
    int64_t now = 0;
    std::vector<std::pair<QStringList, bool>> opened;
    std::vector<std::pair<MySinglePic*, bool>> folderRequests;
};

// Sends a move of the pointer with the left button held.
void dragTo(QWidget* viewport, QPointF point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &move);
}

void waitMs(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

}   // namespace

// A click on a cell makes its item the timeline's main item and announces it once; the strip and the grid read the
// same selection.
TEST(VQSView, ClickSelectsTheTimelinesMainItemOnce) {
    TimelinesFixture fixture(12, 2);
    GridRig rig(fixture);
    ASSERT_EQ(rig.view->gridModel().rowCount(), 14);
    const int before = fixture.posts;
    QTest::mouseClick(rig.view->viewport(), Qt::LeftButton, {}, rig.centreOf(5));
    EXPECT_EQ(fixture.main().picSelection(), fixture.itemsA[5]);
    EXPECT_EQ(fixture.posts - before, 1);
    // Shift extends the selection from the main item in the same folder.
    QTest::mouseClick(rig.view->viewport(), Qt::LeftButton, Qt::ShiftModifier, rig.centreOf(7));
    EXPECT_TRUE(fixture.main().isMultiSelectionConsistent());
}

// Down and Up move a row; an armed keyboard live move gets Down as a step of the column count to the right.
TEST(VQSView, ArrowsMoveByRowsAndForwardAnArmedLiveMove) {
    TimelinesFixture fixture(12, 2);
    GridRig rig(fixture);
    const int64_t columns = rig.view->columns();
    ASSERT_GE(columns, 2);
    fixture.main().selectThumb(fixture.itemsA[1]);
    QTest::keyClick(rig.view.get(), Qt::Key_Down);
    EXPECT_EQ(fixture.main().picSelection(), fixture.itemsA[static_cast<size_t>(1 + columns)]);
    QTest::keyClick(rig.view.get(), Qt::Key_Up);
    EXPECT_EQ(fixture.main().picSelection(), fixture.itemsA[1]);

    rig.armed = true;
    QTest::keyClick(rig.view.get(), Qt::Key_Down);
    QTest::keyClick(rig.view.get(), Qt::Key_Left);
    ASSERT_EQ(rig.moves.size(), 2u);
    EXPECT_EQ(rig.moves[0], std::make_pair(true, columns));
    EXPECT_EQ(rig.moves[1], std::make_pair(false, int64_t{0}));
    EXPECT_EQ(fixture.main().picSelection(), fixture.itemsA[1]);   // the move is the timeline's, not the grid's
}

// Control and Option (Meta and Alt) held while the grid has the keys arm its timeline's keyboard move: Down moves the
// selection on by a row, the grid marks the place the step went to, and letting Option go ends the move and the mark.
TEST(VQSView, ControlOptionArmTheTimelinesKeyboardMove) {
    TimelinesFixture fixture(12, 2);
    GridRig rig(fixture, QSize(600, 400), /*ownLiveMove*/ true);
    fixture.main().selectThumb(fixture.itemsA[1]);
    QKeyEvent meta(QEvent::KeyPress, Qt::Key_Meta, Qt::AltModifier);
    QApplication::sendEvent(rig.view.get(), &meta);
    ASSERT_TRUE(rig.view->liveMove().isEnabled());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::MetaModifier | Qt::AltModifier);
    QApplication::sendEvent(rig.view.get(), &down);
    // A row further on: one second before the item a row and one place after the main one.
    const int64_t columns = rig.view->columns();
    ASSERT_EQ(fixture.hub.dropChanges.size(), 1u);
    EXPECT_EQ(rig.view->shownDropIndex(), 1 + columns + 1);
    EXPECT_EQ(rig.view->shownDropType(), 2);
    EXPECT_EQ(fixture.main().picSelection(), fixture.itemsA[1]);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::MetaModifier | Qt::AltModifier);
    QApplication::sendEvent(rig.view.get(), &release);
    EXPECT_FALSE(rig.view->liveMove().isEnabled());
    EXPECT_EQ(rig.view->shownDropIndex(), -1);
}

// A rectangle over cells selects their items of the selected folder, with one notice for the whole rectangle.
TEST(VQSView, RectangleSelectsTheCoveredItems) {
    TimelinesFixture fixture(12, 2);
    GridRig rig(fixture);
    // From the free corner of the first cell (no item under it) to the middle of the third thumb.
    const QPoint start = (rig.view->geometry().cellFrame(0, rig.view->columns()).topLeft() + QPointF(2, 2)).toPoint();
    const QPoint end = rig.view->geometry().thumbFrame(2, rig.view->columns()).center().toPoint();
    // The press on free space deselects (and says so) as on the strip; the rectangle then announces once.
    QTest::mousePress(rig.view->viewport(), Qt::LeftButton, {}, start);
    const int before = fixture.posts;
    QMouseEvent move(QEvent::MouseMove, QPointF(end), rig.view->viewport()->mapToGlobal(QPointF(end)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rig.view->viewport(), &move);
    QTest::mouseRelease(rig.view->viewport(), Qt::LeftButton, {}, end);
    EXPECT_EQ(fixture.main().multiSelectionNEW(), (PicSet{fixture.itemsA[0], fixture.itemsA[1], fixture.itemsA[2]}));
    EXPECT_TRUE(fixture.main().isMultiSelectionConsistent());
    EXPECT_EQ(fixture.posts - before, 1);
}

// A closed folder's item leaves the grid's target and hidden selection at once, and its rows go.
TEST(VQSView, ClosedFolderLeavesTargetHiddenSelectionAndRows) {
    TimelinesFixture fixture(3, 3);
    GridRig rig(fixture);
    rig.view->setCurrentSelectionTarget(fixture.itemsB[1]);
    rig.view->setHiddenPicSelection(fixture.itemsB[0]);
    const PicSet hidden{fixture.itemsA[0], fixture.itemsB[2]};
    rig.view->setHiddenMultiSelection(&hidden);
    rig.view->forgetFolder(fixture.b);
    EXPECT_EQ(rig.view->currentSelectionTarget(), nullptr);
    EXPECT_EQ(rig.view->hiddenPicSelection(), nullptr);
    EXPECT_EQ(rig.view->hiddenMultiSelection(), (PicSet{fixture.itemsA[0]}));
    EXPECT_EQ(rig.view->gridModel().rowCount(), 3);
    // Escape with nothing of the grid's own left goes to the application.
    QTest::keyClick(rig.view.get(), Qt::Key_Escape);
    ASSERT_EQ(rig.escapes.size(), 1u);
}

// The drawing reads the item's layer record of the grid's slot; cells drawn at another scale are cached apart.
TEST(VQSView, CellsAreCachedByScale) {
    TimelinesFixture fixture(4, 0);
    GridRig rig(fixture);
    QImage one(rig.view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    one.setDevicePixelRatio(1.0);
    rig.view->viewport()->render(&one);
    const std::size_t cached = rig.view->painter().cachedCellCount();
    EXPECT_GT(cached, 0u);
    EXPECT_GT(rig.view->thumbLayers().layerCount(), 0u);
    EXPECT_FALSE(fixture.itemsA[0]->thumbs().thumbLayerCache(3).cacheFrame().isEmpty());
    EXPECT_TRUE(fixture.itemsA[0]->thumbs().thumbLayerCache(0).cacheFrame().isEmpty());
}

// The controller gives the slider the grid's span and size while it holds it, and the timelines' back.
TEST(VQSController, TakesAndGivesBackTheSizeSlider) {
    TimelinesFixture fixture(4, 0);
    VQSView::Context context;
    VQSController::Hooks hooks;
    hooks.defaults = &fixture.appHub.defaults;
    VQSController controller(fixture.main(), 1, 3, context, hooks);
    QSlider slider;
    slider.setRange(82, 222);
    slider.setValue(150);
    controller.grabMainWindowSizeSlider(&slider);
    EXPECT_EQ(slider.minimum(), 50);
    EXPECT_EQ(slider.maximum(), 300);
    EXPECT_EQ(slider.value(), static_cast<int>(controller.thumbSize()));
    slider.setValue(140);
    EXPECT_EQ(controller.thumbSize(), 140.0);
    EXPECT_EQ(controller.theView()->geometry().cell.baseSize, 140.0f);
    controller.freeMainWindowSizeSlider(&slider, 150, 100);
    EXPECT_EQ(slider.minimum(), 82);
    EXPECT_EQ(slider.maximum(), 222);
    EXPECT_EQ(slider.value(), 150);
    slider.setValue(120);
    EXPECT_EQ(controller.thumbSize(), 140.0);
    delete controller.theView();
}

// The map as a guest takes the grid's place and is announced on arrival and departure; the list guest too, without
// announcement; the split's second grid is kept aside meanwhile.
TEST(VQSController, GuestsTakeTheGridsPlace) {
    TimelinesFixture fixture(4, 0);
    VQSController::Hooks hooks;
    VQSController main(fixture.main(), 1, 3, VQSView::Context(), hooks);
    VQSController second(fixture.main(), 1, 4, VQSView::Context(), hooks);
    main.setSplitDependentController(&second);
    main.setIsPrevOpening(true);
    EXPECT_EQ(main.visibleGrids().size(), 2u);
    std::vector<QString> posts;
    std::vector<platform::ObserverToken> tokens;
    for (const QLatin1StringView name : {notifications::kEnableMap, notifications::kDisableMap}) {
        tokens.push_back(platform::NotificationCenter::main().observe(
            name, [&posts, name](const platform::Notification&) { posts.emplace_back(name); }));
    }
    QWidget map;
    main.addGuestView2(&map);
    EXPECT_EQ(main.guestView2(), &map);
    EXPECT_TRUE(main.visibleGrids().empty());
    EXPECT_TRUE(main.splitState().isSecondGridBackedUp());
    EXPECT_EQ(main.mainGridBeforeGuest(), GridSplitState::Grid::Main);
    main.removeGuestView2();
    EXPECT_EQ(posts, (std::vector<QString>{"enableMap", "disableMap"}));
    EXPECT_EQ(main.visibleGrids().size(), 2u);
    main.setIsPrevOpening(false);
    main.setSplitDependentController(nullptr);
    delete second.theView();
    delete main.theView();
}

// Dragging the selection inside the grid shows the drop marker beside the item under the pointer and, on release,
// hands the drop's date change to the application; Escape gives a drag up without a change.
TEST(VQSView, DraggingTheSelectionDropsItBesideAnotherItem) {
    TimelinesFixture fixture(12, 2);
    fixture.hub.folderMode = EditMode::SingleItem;   // the selected folder changes items one by one
    GridRig rig(fixture);
    QWidget* viewport = rig.view->viewport();
    fixture.main().selectThumb(fixture.itemsA[1]);
    const int64_t columns = rig.view->columns();
    const QRectF cell = rig.view->geometry().cellFrame(5, columns);
    // In the gap half right of item 5: after it, shown as between it and the next.
    const QPoint to(static_cast<int>(cell.right() - 3), static_cast<int>(cell.center().y()));
    const auto moveTo = [&](const QPoint& point) {
        QMouseEvent move(QEvent::MouseMove, QPointF(point), viewport->mapToGlobal(QPointF(point)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    };
    QTest::mousePress(viewport, Qt::LeftButton, {}, rig.centreOf(1));
    moveTo(to);
    EXPECT_TRUE(rig.view->isMovingSelection());
    EXPECT_TRUE(fixture.controller->hasAnyDrag());
    EXPECT_EQ(rig.view->shownDropIndex(), 5);
    EXPECT_EQ(rig.view->shownDropType(), 5);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    EXPECT_FALSE(rig.view->isMovingSelection());
    EXPECT_FALSE(fixture.controller->hasAnyDrag());
    EXPECT_EQ(rig.view->shownDropIndex(), -1);
    ASSERT_EQ(fixture.hub.dropChanges.size(), 1u);
    EXPECT_EQ(fixture.hub.dropChanges[0].kind, DropDateChange::Kind::MoveItems);
    EXPECT_GT(fixture.hub.dropChanges[0].seconds, 0.0);

    QTest::mousePress(viewport, Qt::LeftButton, {}, rig.centreOf(1));
    moveTo(to);
    QTest::keyClick(rig.view.get(), Qt::Key_Escape);
    EXPECT_FALSE(rig.view->isMovingSelection());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    EXPECT_EQ(fixture.hub.dropChanges.size(), 1u);
}

// While the selection is dragged the grid shows the dragged pictures and, 0.05 s after the drop position changed,
// publishes the order the drop would make; Option with two dragged items spreads them between two neighbours.
TEST(VQSView, DragPreviewsTheOrderAndOptionSpreadsBetweenNeighbours) {
    TimelinesFixture fixture(12, 2);
    fixture.hub.folderMode = EditMode::SingleItem;
    GridRig rig(fixture);
    QWidget* viewport = rig.view->viewport();
    MyTimeline& timeline = fixture.main();
    timeline.selectThumb(fixture.itemsA[1]);
    timeline.multiSelectAllFrom(nullptr, fixture.itemsA[1], fixture.itemsA[2], true);
    ASSERT_EQ(timeline.multiSelectionNEW().size(), 2u);
    int updates = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kThumbDragUpdated, [&](const platform::Notification&) { ++updates; });
    const QRectF cell = rig.view->geometry().cellFrame(6, rig.view->columns());
    const QPointF rightHalf(cell.left() + cell.width() * 0.7, cell.center().y());
    QTest::mousePress(viewport, Qt::LeftButton, {}, rig.centreOf(1));
    dragTo(viewport, rightHalf);
    ASSERT_TRUE(rig.view->isMovingSelection());
    EXPECT_EQ(rig.view->presentedItems().front(), fixture.itemsA[1]);
    EXPECT_EQ(rig.view->dropPosition().committed, (timeline_drop::Committed{6, timeline_drop::kSecondAfter}));
    EXPECT_TRUE(testing_support::waitUntil([&] { return rig.view->previewsPublished() >= 1; }));
    EXPECT_EQ(updates, rig.view->previewsPublished());
    const std::vector<MySinglePic*>& order = rig.view->dragPreview().items;
    const auto at = [&](const MySinglePic* pic) {
        return std::find(order.cbegin(), order.cend(), pic) - order.cbegin();
    };
    ASSERT_LT(at(fixture.itemsA[6]), static_cast<ptrdiff_t>(order.size()));
    EXPECT_EQ(at(fixture.itemsA[1]), at(fixture.itemsA[6]) + 1);
    EXPECT_GT(at(fixture.itemsA[2]), at(fixture.itemsA[1]));
    // The same position publishes nothing more.
    const int published = rig.view->previewsPublished();
    dragTo(viewport, rightHalf + QPointF(1, 0));
    waitMs(80);
    EXPECT_EQ(rig.view->previewsPublished(), published);
    // Option: between item 6 and item 7; the release spreads both items there.
    dragTo(viewport, rightHalf, Qt::AltModifier);
    EXPECT_EQ(rig.view->dropPosition().committed, (timeline_drop::Committed{6, timeline_drop::kBetweenPrevious}));
    EXPECT_EQ(rig.view->shownDropType(), 5);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::AltModifier, rightHalf.toPoint());
    ASSERT_EQ(fixture.hub.dropChanges.size(), 1u);
    const DropDateChange& change = fixture.hub.dropChanges[0];
    EXPECT_EQ(change.kind, DropDateChange::Kind::Spread);
    EXPECT_EQ(change.from, *fixture.itemsA[6]->dates().spDateTimeModified_sort());
    EXPECT_EQ(change.to, *fixture.itemsA[7]->dates().spDateTimeModified_sort());
    EXPECT_TRUE(rig.view->dragPreview().items.empty());
    EXPECT_EQ(fixture.itemsA[1]->dates().tempMoveDateByDuringLiveMod(), 0.0);
}

// Held near the bottom edge a drag scrolls the grid by the time the clock reports, and aims at what comes into view.
TEST(VQSView, DragNearTheEdgeScrollsByTheClock) {
    TimelinesFixture fixture(60, 2);
    fixture.hub.folderMode = EditMode::SingleItem;
    GridRig rig(fixture, QSize(600, 300));
    QWidget* viewport = rig.view->viewport();
    QScrollBar* bar = rig.view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    fixture.main().selectThumb(fixture.itemsA[1]);
    QTest::mousePress(viewport, Qt::LeftButton, {}, rig.centreOf(1));
    const QPointF bottom(rig.centreOf(1).x(), viewport->height() - 1);
    dragTo(viewport, bottom);
    ASSERT_TRUE(rig.view->isMovingSelection());
    EXPECT_EQ(bar->value(), 0);   // the first tick starts the clock
    rig.now += 100;
    dragTo(viewport, bottom);
    const int scrolled = bar->value();
    EXPECT_GE(scrolled, 140);
    EXPECT_LE(scrolled, 150);
    rig.now += 40;
    dragTo(viewport, QPointF(bottom.x(), viewport->height() / 2.0));   // out of the zone: no more scrolling
    EXPECT_EQ(bar->value(), scrolled);
    const GridDropTarget::Result& position = rig.view->dropPosition();
    ASSERT_TRUE(position.committed.isDrop());
    EXPECT_GT(position.index, 2 * rig.view->columns());
    QTest::keyClick(rig.view.get(), Qt::Key_Escape);
    EXPECT_FALSE(rig.view->isMovingSelection());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, bottom.toPoint());
    EXPECT_TRUE(fixture.hub.dropChanges.empty());
}

// A grid whose scroll position was kept across a change of views and that comes back with a viewport its layout has
// not widened yet puts its top item back in place once the viewport gets its size, rather than scrolling to the top
// of the 0 px wide grid and staying there.
TEST(VQSView, AKeptScrollPositionWaitsForTheViewportsSize) {
    TimelinesFixture fixture(60, 2);
    GridRig rig(fixture, QSize(600, 300));
    VQSView& grid = *rig.view;
    QScrollBar* bar = grid.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 300);
    bar->setValue(static_cast<int>(std::lround(2.5 * grid.geometry().cellHeight)));
    const std::optional<TimelineView::Anchor> top = grid.itemToKeepInPlace(false);
    ASSERT_TRUE(top && top->pic);
    const auto placeOf = [&] { return grid.frameForPic(top->pic).top() - grid.trueVisibleRect().top(); };

    grid.fixScrollPosition(true);
    grid.resize(0, 300);   // the pane comes back before its layout gives it its width
    grid.fixScrollPosition(false);
    QCoreApplication::processEvents();
    grid.resize(600, 300);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !grid.isScrollPositionFixed(); }));
    EXPECT_GT(bar->value(), 0);
    EXPECT_NEAR(placeOf(), top->x, 1.0);
}

// Files dragged in from outside light the grid up and go to the import; what the import refuses is not taken.
TEST(VQSView, FilesFromOutsideGoToTheImport) {
    TimelinesFixture fixture(6, 0);
    GridRig rig(fixture);
    QWidget* viewport = rig.view->viewport();
    const auto enter = [&](const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent event(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(enter(QStringLiteral("/open")));
    EXPECT_FALSE(rig.view->externalDraggingFeedback());
    ASSERT_TRUE(enter(QStringLiteral("/new")));
    EXPECT_TRUE(rig.view->externalDraggingFeedback());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/new"))});
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(rig.view->externalDraggingFeedback());
    ASSERT_EQ(rig.opened.size(), 1u);
    EXPECT_EQ(rig.opened[0].first, QStringList{QStringLiteral("/new")});
    EXPECT_FALSE(rig.opened[0].second);
}

// Jump markers are drawn in the cells as on the strip; a jump selects the marked item and centres it, or has its
// folder chosen first when it belongs to another folder. During a drag the dragged selection stays and the marked
// item comes under the pointer, where the drop would land.
TEST(VQSView, JumpMarkersAreDrawnAndJumpedTo) {
    TimelinesFixture fixture(60, 2);
    fixture.hub.folderMode = EditMode::SingleItem;
    GridRig rig(fixture, QSize(600, 300));
    QWidget* viewport = rig.view->viewport();
    const auto grab = [&] {
        rig.view->redrawAll();
        return viewport->grab().toImage();
    };
    const QImage without = grab();
    fixture.itemsA[2]->setMarker(3);
    const QImage with = grab();
    fixture.itemsA[2]->setMarker(0);
    QRect changed;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    const QRectF cell = rig.view->geometry().cellFrame(2, rig.view->columns());
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(cell.contains(QRectF(changed))) << changed.x() << "," << changed.y();
    EXPECT_LE(changed.width(), 12);   // three squares of 2 points, 4 points apart
    EXPECT_LE(changed.height(), 3);

    fixture.itemsA[50]->setMarker(3);
    fixture.itemsB[1]->setMarker(2);
    const int posts = fixture.posts;
    EXPECT_TRUE(rig.view->jumpToMarkedPhotoWithTag(3));
    EXPECT_EQ(fixture.main().picSelection(), fixture.itemsA[50]);
    EXPECT_GT(fixture.posts, posts);
    EXPECT_GT(rig.view->visibleWidthOfThumb(50), 0.0);   // in view
    EXPECT_TRUE(rig.view->jumpToMarkedPhotoWithTag(2));
    ASSERT_EQ(rig.folderRequests.size(), 1u);
    EXPECT_EQ(rig.folderRequests[0], std::make_pair(fixture.itemsB[1], true));
    EXPECT_FALSE(rig.view->jumpToMarkedPhotoWithTag(4));
    EXPECT_FALSE(rig.view->jumpToMarkedPhotoWithTag(7));

    fixture.itemsA[40]->setMarker(1);
    fixture.main().selectThumb(fixture.itemsA[1]);
    rig.view->verticalScrollBar()->setValue(0);
    const QPointF pointer = QPointF(rig.centreOf(1)) + QPointF(0, 40);
    QTest::mousePress(viewport, Qt::LeftButton, {}, rig.centreOf(1));
    dragTo(viewport, pointer);
    ASSERT_TRUE(rig.view->isMovingSelection());
    EXPECT_TRUE(rig.view->jumpToMarkedPhotoWithTag(1));
    EXPECT_EQ(fixture.main().picSelection(), fixture.itemsA[1]);
    const int64_t columns = rig.view->columns();
    EXPECT_EQ(rig.view->dropPosition().index, 40 / columns * columns + 1);   // the marked row, the pointer's column
    QTest::keyClick(rig.view.get(), Qt::Key_Escape);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointer.toPoint());
    EXPECT_EQ(fixture.main().picSelection(), fixture.itemsA[1]);
}

// The controller names the grid a drag of the selection runs from, until it ends.
TEST(VQSController, DragOriginIsTheGridTheDragRunsFrom) {
    TimelinesFixture fixture(12, 2);
    fixture.hub.folderMode = EditMode::SingleItem;
    VQSView::Context context;
    context.selectedFolder = [&fixture] { return static_cast<MediaFolder*>(fixture.hub.selected); };
    VQSController::Hooks hooks;
    VQSController controller(fixture.main(), 1, 3, context, hooks);
    VQSView* view = controller.theView();
    view->resize(600, 400);
    view->show();
    view->setPresenting(true);
    QApplication::processEvents();
    view->doItemsLayout();
    fixture.main().selectThumb(fixture.itemsA[1]);
    const QPoint from = view->geometry().thumbFrame(1, view->columns()).center().toPoint();
    EXPECT_EQ(controller.dragOrigin(), nullptr);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    dragTo(view->viewport(), from + QPoint(0, 40));
    EXPECT_EQ(controller.dragOrigin(), view);
    EXPECT_TRUE(controller.hasAnyDrag());
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(controller.dragOrigin(), nullptr);
    EXPECT_FALSE(controller.hasAnyDrag());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, from);
    delete view;
}

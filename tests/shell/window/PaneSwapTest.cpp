#include "shell/AppController.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MyLocationController.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/timeline/MyTimelineView.h"

#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "media/item/MySinglePic.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/DragTestSupport.h"
#include "tests/support/WaitUntil.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace shell_testing;

// With two timelines the swap makes the other pane the active one, back and forth: the other strip while the
// timelines show, the other grid while the grid shows both. A focus held elsewhere stays there while the previews
// follow the new pane.
TEST(PaneSwap, TheOtherStripOrGridBecomesTheActivePane) {
    TwelvePicturesApp app;
    ASSERT_NE(app.openChangingItemByItem(), nullptr);
    AppController& controller = app.controller;
    MenuItemInfo swapItem;
    swapItem.action = QStringLiteral("swapMultiView:");
    EXPECT_FALSE(controller.validateMenuItem(swapItem).enabled);
    controller.perform(CommandId::AddTimelineMirror);
    MyTimelinesController& timelines = controller.timelinesController();
    ASSERT_EQ(timelines.visibleTimelines().size(), 2u);
    EXPECT_TRUE(controller.validateMenuItem(swapItem).enabled);
    MyTimeline& main = timelines.theTimelineView_1();
    MyTimeline& mirror = *timelines.theOtherTimeline(main);
    MainWindow* window = controller.mainWindow();
    // The keyboard focus moves only inside the active window.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    timelines.setLastFirstResp(&main);
    dynamic_cast<QWidget*>(main.view())->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(window->focusWidget(), dynamic_cast<QWidget*>(main.view()));

    controller.perform(CommandId::SwapMultiView);
    EXPECT_EQ(&timelines.timeline_previewOrigin(), &mirror);
    EXPECT_EQ(window->focusWidget(), dynamic_cast<QWidget*>(mirror.view()));
    controller.perform(CommandId::SwapMultiView);
    EXPECT_EQ(&timelines.timeline_previewOrigin(), &main);
    EXPECT_EQ(window->focusWidget(), dynamic_cast<QWidget*>(main.view()));

    // A field keeps the keys; the previews follow the other strip.
    auto* field = new QLineEdit(window->centralWidget());
    field->show();
    field->setFocus(Qt::OtherFocusReason);
    controller.perform(CommandId::SwapMultiView);
    EXPECT_EQ(&timelines.timeline_previewOrigin(), &mirror);
    EXPECT_EQ(window->focusWidget(), field);
    delete field;

    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kGrid,
                                                                  MainNavigator::Source::Control);
    auto* grid1 = window->findChild<VQSView*>(QStringLiteral("grid1"));
    ASSERT_TRUE(grid1 && grid1->isVisible());
    const auto gridOf = [&](const MyTimeline& timeline) -> VQSView* {
        for (VQSView* grid : window->findChildren<VQSView*>()) {
            if (&grid->theTimelineView() == &timeline && grid->isVisible()) {
                return grid;
            }
        }
        return nullptr;
    };
    ASSERT_NE(gridOf(main), nullptr);
    ASSERT_NE(gridOf(mirror), nullptr);
    // Bringing the grid forward makes one of them the active pane; the swap goes to the other one and back.
    MyTimeline& first = timelines.timeline_previewOrigin();
    MyTimeline& second = *timelines.theOtherTimeline(first);
    controller.perform(CommandId::SwapMultiView);
    EXPECT_EQ(&timelines.timeline_previewOrigin(), &second);
    EXPECT_EQ(window->focusWidget(), gridOf(second));
    controller.perform(CommandId::SwapMultiView);
    EXPECT_EQ(&timelines.timeline_previewOrigin(), &first);
    EXPECT_EQ(window->focusWidget(), gridOf(first));

    // Beside the list or the map one grid shows, the leading one; the swap puts the other in its place and back, and
    // the grid that comes shows its selection and opens with its animation on it. A change of the leading timeline
    // made otherwise (as a move drag entering the other grid or the date engines make it) brings its grid too.
    // Without the split both show again.
    // Thumbs of two rows and the last items selected: a grid that comes must scroll to show its selection.
    controller.vqsController()->setThumbSize(120);
    for (MyTimeline* timeline : {&first, &second}) {
        ASSERT_FALSE(timeline->source_filtered().empty());
        timeline->selectThumb(timeline->source_filtered().back());
    }
    const auto opensOnItsSelection = [&](MyTimeline& timeline) {
        VQSView* grid = gridOf(timeline);
        MySinglePic* selected = timeline.picSelection();
        return grid && grid->startAnimItem() == selected &&
               testing_support::waitUntil(
                   [grid, selected] {
                       return grid->trueVisibleRect().contains(grid->frameForPic(selected)) &&
                              grid->startAnimItem() == nullptr;
                   },
                   5000);
    };
    for (const SplitType split : {SplitType::GridAndList, SplitType::GridAndMap}) {
        SCOPED_TRACE(splitType::number(split));
        controller.mainWindowController()->navigator().toggleSplits(MainNavigation::splitTagForSplitType(split));
        ASSERT_EQ(controller.previewState().splitType, split);
        ASSERT_NE(gridOf(first), nullptr);
        EXPECT_EQ(gridOf(second), nullptr);
        controller.perform(CommandId::SwapMultiView);
        EXPECT_EQ(&timelines.timeline_previewOrigin(), &second);
        EXPECT_EQ(gridOf(first), nullptr);
        ASSERT_NE(gridOf(second), nullptr);
        EXPECT_EQ(window->focusWidget(), gridOf(second));
        EXPECT_TRUE(opensOnItsSelection(second));
        controller.perform(CommandId::SwapMultiView);
        EXPECT_EQ(&timelines.timeline_previewOrigin(), &first);
        EXPECT_EQ(gridOf(second), nullptr);
        ASSERT_NE(gridOf(first), nullptr);
        EXPECT_EQ(window->focusWidget(), gridOf(first));
        EXPECT_TRUE(opensOnItsSelection(first));
        for (MyTimeline* leading : {&second, &first}) {
            timelines.setLastFirstResp(leading);
            EXPECT_NE(gridOf(*leading), nullptr);
            EXPECT_EQ(gridOf(*timelines.theOtherTimeline(*leading)), nullptr);
        }
    }
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kGrid,
                                                                  MainNavigator::Source::Control);
    ASSERT_EQ(controller.previewState().splitType, SplitType::None);
    EXPECT_NE(gridOf(first), nullptr);
    EXPECT_NE(gridOf(second), nullptr);
}

// Each strip fills its own viewport as the second timeline comes and goes (the strips' height follows the
// viewport, not the area that holds it).
TEST(TwoTimelines, EachStripFillsItsViewportAsTheSecondComesAndGoes) {
    TwelvePicturesApp app;
    ASSERT_NE(app.openChangingItemByItem(), nullptr);
    AppController& controller = app.controller;
    MainWindow* window = controller.mainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto stripsFillTheirViewports = [&](size_t count) {
        const QList<MyTimelineView*> strips = window->findChildren<MyTimelineView*>();
        if (static_cast<size_t>(strips.size()) != count) {
            return false;
        }
        return std::all_of(strips.cbegin(), strips.cend(), [](const MyTimelineView* strip) {
            const QWidget* viewport = strip->parentWidget();
            return strip->height() == viewport->height() && strip->width() >= viewport->width();
        });
    };
    const auto mainStripHeight = [&] {
        return dynamic_cast<QWidget*>(controller.timelinesController().theTimelineView_1().view())->height();
    };
    const int single = mainStripHeight();
    controller.perform(CommandId::AddTimelineMirror);
    // The two share the room: the main strip's viewport becomes lower.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stripsFillTheirViewports(2) && mainStripHeight() < single; }, 5000));
    controller.perform(CommandId::RemoveTimeline);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stripsFillTheirViewports(1) && mainStripHeight() == single; }, 5000));
}

// Beside the map the swap gives the map the pins of the timeline that now leads: a shelf holding one picture of the
// folder shows one pin, the main timeline the other eleven.
TEST(PaneSwap, BesideTheMapThePinsFollowTheLeadingTimeline) {
    TwelvePicturesApp app;
    ASSERT_NE(app.openChangingItemByItem(), nullptr);
    AppController& controller = app.controller;
    MyTimelinesController& timelines = controller.timelinesController();
    MyTimeline& main = timelines.theTimelineView_1();
    const std::vector<MySinglePic*> items = main.source_filtered();
    ASSERT_EQ(items.size(), 12u);
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->location().setPosition(MySinglePic::Coordinate{48.0 + 0.01 * double(i), 2.0});
    }
    controller.perform(CommandId::AddTimelineShelf);
    ASSERT_EQ(timelines.visibleTimelines().size(), 2u);
    timelines.setLastFirstResp(&main);
    main.setPicSelection(items[3]);
    timelines.shelfMoveSelection();
    MyTimeline& shelf = *timelines.theOtherTimeline(main);
    ASSERT_EQ(shelf.source_filtered().size(), 1u);
    ASSERT_EQ(main.source_filtered().size(), 11u);

    MainWindow* window = controller.mainWindow();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    navigator.toggleMainNavi(MainNavigation::kGrid, MainNavigator::Source::Control);
    navigator.toggleSplits(MainNavigation::splitTagForSplitType(SplitType::GridAndMap));
    ASSERT_EQ(controller.previewState().splitType, SplitType::GridAndMap);
    ASSERT_TRUE(waitUntil([&] { return controller.mapPlace() && controller.mapPlace()->mapView(); }));
    MyLocationController& pins = controller.mapPlace()->locationController();
    const auto pinsOfTheLead = [&] {
        return pins.managedPins().size() == timelines.timeline_previewOrigin().source_filtered().size();
    };
    ASSERT_TRUE(waitUntil(pinsOfTheLead));
    for (int swap = 0; swap < 2; ++swap) {
        MyTimeline* before = &timelines.timeline_previewOrigin();
        controller.perform(CommandId::SwapMultiView);
        ASSERT_NE(&timelines.timeline_previewOrigin(), before) << swap;
        EXPECT_TRUE(waitUntil(pinsOfTheLead)) << swap << ": " << pins.managedPins().size();
    }
}

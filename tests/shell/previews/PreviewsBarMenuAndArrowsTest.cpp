#include "shell/AppController.h"
#include "shell/info/MediaInfoPopover.h"
#include "shell/info/MediaInfoView.h"
#include "shell/info/MediaInfoContent.h"
#include "platform/Localized.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "tests/previews/PreviewsHostDouble.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/sidebar/MySearchBox.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"
#include "media/thumbs/ThumbsController.h"
#include "previews/PreviewsBarController.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/media/MediaTestDoubles.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/shell/DragTestSupport.h"
#include "platform/NotificationNames.h"

#include <QtCore/QFileInfo>
#include <QtGui/QMouseEvent>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QMenu>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

#include <vector>

using namespace shell_testing;

namespace {

// A bar view over a controller without items, whose menus the test hands it.
struct MenuBar {
    PreviewsHostDouble host;
    ThumbsController thumbs{media_testing::neutralHub()};
    PreviewsBarController controller{host, thumbs, platform::UserDefaults::standard()};
    bool fullScreenFront = false;
    QMenu tileMenu;
    QMenu barMenu;
    bool offersTileMenu = false;
    bool offersBarMenu = false;
    std::unique_ptr<PreviewsBarView> view;

    MenuBar() {
        PreviewsBarView::Hooks hooks;
        hooks.isFullScreenPreviewFront = [this] { return fullScreenFront; };
        hooks.tileMenu = [this](QPoint) { return offersTileMenu ? &tileMenu : nullptr; };
        hooks.barMenu = [this] { return offersBarMenu ? &barMenu : nullptr; };
        view = std::make_unique<PreviewsBarView>(controller, std::move(hooks));
        view->resize(800, 288);
    }
};

// The grid shown with the previews bar at its side; none when they do not show in time.
VQSView* gridBesideTheSideBar(AppController& controller) {
    controller.perform(CommandId::TogglePreviewsBarPosition, 1);
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kGrid,
                                                                  MainNavigator::Source::Control);
    auto* grid = controller.mainWindow()->findChild<VQSView*>(QStringLiteral("grid1"));
    const bool shown = grid && waitUntil([&] {
                           return grid->isVisible() && controller.previewsBar()->view()->isVisible() &&
                                  controller.previewsBar()->controller().isVertical();
                       });
    return shown ? grid : nullptr;
}

}   // namespace

// The right click's menu: a tile's menu opens with its tagged item under the pointer, 3 points above the click; a
// tile's menu without one and the bar's own menu open at the click; no menu while the full-screen preview is in front.
TEST(PreviewsBarMenu, TheTilesMenuOpensOnItsTaggedItemAndTheBarsOtherwise) {
    platform::RegisteredDefaults::registerAll(platform::UserDefaults::standard());
    MenuBar bar;
    const QPoint click(300, 120);
    EXPECT_EQ(bar.view->menuForPoint(click).menu, nullptr);

    bar.offersBarMenu = true;
    PreviewsBarView::MenuChoice choice = bar.view->menuForPoint(click);
    EXPECT_EQ(choice.menu, &bar.barMenu);
    EXPECT_EQ(choice.at, nullptr);
    EXPECT_EQ(choice.position, click);

    bar.offersTileMenu = true;
    bar.tileMenu.addAction(QStringLiteral("heading"));
    EXPECT_EQ(bar.view->menuForPoint(click).menu, &bar.tileMenu);
    EXPECT_EQ(bar.view->menuForPoint(click).at, nullptr);
    QAction* current = bar.tileMenu.addAction(QStringLiteral("00:00:05"));
    current->setProperty(PreviewsBarView::kMenuTagProperty, PreviewsBarView::kOpensAtTag);
    choice = bar.view->menuForPoint(click);
    EXPECT_EQ(choice.menu, &bar.tileMenu);
    EXPECT_EQ(choice.at, current);
    EXPECT_EQ(choice.position, QPoint(300, 117));

    bar.fullScreenFront = true;
    EXPECT_EQ(bar.view->menuForPoint(click).menu, nullptr);
}

// The box behind the bar: clear in a light appearance, the control background in a dark one; a change of the
// application's palette reaches the bar, whose colours follow.
TEST(PreviewsBarMenu, TheBackgroundBoxFollowsTheAppearanceAndTellsTheBar) {
    platform::RegisteredDefaults::registerAll(platform::UserDefaults::standard());
    const QPalette original = QApplication::palette();
    QPalette light = original;
    light.setColor(QPalette::Window, QColor(236, 236, 236));
    light.setColor(QPalette::Base, Qt::white);
    QApplication::setPalette(light);
    // As in the main window, the box stands inside a window.
    QWidget window;
    PreviewsBackgroundBox& box = *new PreviewsBackgroundBox(&window);
    EXPECT_EQ(box.palette().color(QPalette::Window).alpha(), 0);

    int told = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kMyPreviewsDidChangeEffectiveAppearance, [&told](const platform::Notification&) { ++told; });
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(50, 50, 50));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    EXPECT_GE(told, 1);
    EXPECT_TRUE(PreviewsBackgroundBox::isDarkMode());
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(30, 30, 30));
    QApplication::setPalette(original);
    QCoreApplication::processEvents();
}

// With the grid's bar at its side, its arrows step the grid's main item (and, like the arrow keys, the folder
// follows); the step counts as the bar's own only while it runs. A right click over the grid's bar offers the grid's
// menu of its selection; under the timelines the bar has none.
TEST(PreviewsBarMenu, TheSideBarsArrowsStepTheGridAndTheGridsMenuOpensOverIt) {
    TwelvePicturesApp app;
    ASSERT_NE(app.openChangingItemByItem(), nullptr);
    AppController& controller = app.controller;
    PreviewsBarView* view = controller.previewsBar()->view();
    EXPECT_EQ(view->menuForPoint(QPoint(100, 100)).menu, nullptr);

    controller.perform(CommandId::TogglePreviewsBarPosition, 1);
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kGrid,
                                                                  MainNavigator::Source::Control);
    auto* grid = controller.mainWindow()->findChild<VQSView*>(QStringLiteral("grid1"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(waitUntil([&] { return grid->isVisible() && view->isVisible(); }));
    MyTimeline& timeline = grid->theTimelineView();
    ASSERT_EQ(timeline.source_filtered().size(), 12U);
    timeline.selectThumb(timeline.source_filtered()[3]);
    timeline.controller().postSelectionChanged();
    PreviewsBarController& bar = controller.previewsBar()->controller();
    ASSERT_TRUE(bar.isVertical());
    ASSERT_TRUE(waitUntil([&] { return view->bottomArrow()->isVisible() && view->bottomArrow()->isEnabled(); }));

    bool virtualDuringStep = false;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kChangedPicSelectionCurrentIndex,
        [&](const platform::Notification&) { virtualDuringStep = virtualDuringStep || controller.isVirtualArrow(); });
    QTest::mouseClick(view->bottomArrow(), Qt::LeftButton);
    EXPECT_EQ(timeline.picSelection(), timeline.source_filtered()[4]);
    EXPECT_TRUE(virtualDuringStep);
    EXPECT_FALSE(controller.isVirtualArrow());
    QTest::mouseClick(view->topArrow(), Qt::LeftButton);
    QTest::mouseClick(view->topArrow(), Qt::LeftButton);
    EXPECT_EQ(timeline.picSelection(), timeline.source_filtered()[2]);
    EXPECT_EQ(bar.tiles()[0].pic, timeline.source_filtered()[2]);

    const PreviewsBarView::MenuChoice choice = view->menuForPoint(QPoint(20, 20));
    ASSERT_NE(choice.menu, nullptr);
    EXPECT_EQ(choice.menu->objectName(), QStringLiteral("gridItemMenu"));
    delete choice.menu;
}

// The Info toggle with the grid in front and its previews bar at the side: the information view moves out of its
// popover below the bar's centre tile, follows the grid's selection there, and goes back to its popover with the
// next toggle; the tiles make room for it and take their places again. Moving the bar to the grid's bottom ends
// the guest as well.
TEST(PreviewsBarMenu, TheInformationViewIsAGuestOfTheSideBarsCentreTile) {
    TwelvePicturesApp app;
    ASSERT_NE(app.openChangingItemByItem(), nullptr);
    AppController& controller = app.controller;
    PreviewsBarView* view = controller.previewsBar()->view();
    PreviewsBarController& bar = controller.previewsBar()->controller();
    VQSView* grid = gridBesideTheSideBar(controller);
    ASSERT_NE(grid, nullptr);
    MyTimeline& timeline = grid->theTimelineView();
    timeline.selectThumb(timeline.source_filtered()[3]);
    timeline.controller().postSelectionChanged();
    ASSERT_TRUE(waitUntil([&] { return bar.tiles()[0].pic == timeline.source_filtered()[3]; }));
    const QRectF centre = bar.tiles()[0].frame;
    ASSERT_TRUE(controller.popoverStates().willBivBeGuest);
    EXPECT_FALSE(controller.popoverStates().isBivGuest);

    controller.perform(CommandId::ShowPicInfos);
    MyPicInfoController& info = *controller.picInfoController();
    ASSERT_TRUE(info.isGuest());
    EXPECT_TRUE(controller.popoverStates().isBivGuest);
    EXPECT_TRUE(controller.popoverStates().isBivVisible);
    EXPECT_FALSE(info.popover()->isVisible());
    EXPECT_EQ(info.view()->parentWidget(), view);
    EXPECT_EQ(view->guestView(), info.view());
    ASSERT_TRUE(waitUntil([&] { return info.view()->isVisible(); }));
    EXPECT_FALSE(bar.guestFrame().isEmpty());
    EXPECT_EQ(info.view()->geometry(), bar.guestFrame().toAlignedRect());
    EXPECT_LT(bar.tiles()[0].frame.y(), centre.y());
    EXPECT_GE(bar.guestFrame().top(), bar.tiles()[0].frame.bottom());
    const auto nameOf = [](MySinglePic* pic) { return QFileInfo(pic->spPath()).fileName(); };
    EXPECT_TRUE(waitUntil([&] { return info.view()->nameText() == nameOf(timeline.source_filtered()[3]); }));
    // In the tile's width every field of the date rows keeps to its own place inside the view.
    info.view()->layout()->activate();
    std::vector<QRect> fields;
    for (int row = 1; row <= 5; ++row) {
        for (const QLabel* field : info.view()->rowFields(row)) {
            const QRect place = field->geometry();
            EXPECT_TRUE(info.view()->rect().contains(place)) << "row " << row << " field " << fields.size();
            for (const QRect& other : fields) {
                EXPECT_FALSE(place.intersects(other)) << "row " << row << " field " << fields.size();
            }
            fields.push_back(place);
        }
    }

    // It follows the selection in place.
    timeline.selectThumb(timeline.source_filtered()[5]);
    timeline.controller().postSelectionChanged();
    EXPECT_TRUE(waitUntil([&] { return info.view()->nameText() == nameOf(timeline.source_filtered()[5]); }))
        << info.view()->nameText().toStdString();
    EXPECT_TRUE(info.isGuest());
    EXPECT_FALSE(info.popover()->isVisible());

    // Toggled again: back to its popover, closed; the tiles take their places again.
    controller.perform(CommandId::ShowPicInfos);
    EXPECT_FALSE(info.isGuest());
    EXPECT_FALSE(controller.popoverStates().isBivGuest);
    EXPECT_FALSE(controller.popoverStates().isBivActivated);
    EXPECT_EQ(info.view()->parentWidget(), info.popover());
    EXPECT_EQ(view->guestView(), nullptr);
    EXPECT_FALSE(info.popover()->isVisible());
    EXPECT_TRUE(bar.guestFrame().isEmpty());
    EXPECT_EQ(bar.tiles()[0].frame.x(), centre.x());
    EXPECT_EQ(bar.tiles()[0].frame.y(), centre.y());

    // A guest again, then the bar moves to the grid's bottom: the guest ends.
    controller.perform(CommandId::ShowPicInfos);
    ASSERT_TRUE(info.isGuest());
    controller.perform(CommandId::TogglePreviewsBarPosition, 0);
    ASSERT_TRUE(waitUntil([&] { return !bar.isVertical(); }));
    EXPECT_TRUE(waitUntil([&] { return !info.isGuest(); }));
    EXPECT_EQ(view->guestView(), nullptr);
    EXPECT_EQ(info.view()->parentWidget(), info.popover());
}

// A live preview under the pointer (the strip's, the list's, the map's) centres the bar on the item under the pointer:
// the guest information view tells of that item while it runs, also once the bar's layout has settled, and of the
// selection again when it ends.
TEST(PreviewsBarMenu, TheGuestInformationTellsOfTheItemUnderThePointer) {
    TwelvePicturesApp app;
    ASSERT_NE(app.openChangingItemByItem(), nullptr);
    AppController& controller = app.controller;
    PreviewsBarController& bar = controller.previewsBar()->controller();
    VQSView* grid = gridBesideTheSideBar(controller);
    ASSERT_NE(grid, nullptr);
    MyTimeline& timeline = grid->theTimelineView();
    timeline.selectThumb(timeline.source_filtered()[3]);
    timeline.controller().postSelectionChanged();
    controller.perform(CommandId::ShowPicInfos);
    MyPicInfoController& info = *controller.picInfoController();
    ASSERT_TRUE(info.isGuest());
    ASSERT_TRUE(waitUntil([&] { return info.view()->nameText() == QStringLiteral("IMG_03.JPG"); }));

    platform::NotificationCenter& center = platform::NotificationCenter::main();
    center.post(notifications::kChangedPicViewAtCurrentIndex, &timeline,
                QVariantMap{{QStringLiteral("index"), QVariant::fromValue<qlonglong>(8)}});
    ASSERT_TRUE(waitUntil([&] { return bar.tiles()[0].pic == timeline.source_filtered()[8]; }));
    EXPECT_EQ(info.view()->nameText(), QStringLiteral("IMG_08.JPG"));
    // The bar's new layout has been followed: the guest still tells of the item under the pointer.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(info.view()->nameText(), QStringLiteral("IMG_08.JPG"));

    // Past the source's end: nothing to tell of.
    center.post(notifications::kChangedPicViewAtCurrentIndex, &timeline,
                QVariantMap{{QStringLiteral("index"), QVariant::fromValue<qlonglong>(40)}});
    EXPECT_EQ(info.view()->nameText(), QStringLiteral("-"));

    center.post(notifications::kEndedPicViewAtCurrentIndex);
    EXPECT_TRUE(waitUntil([&] { return info.view()->nameText() == QStringLiteral("IMG_03.JPG"); }))
        << info.view()->nameText().toStdString();
    EXPECT_EQ(bar.tiles()[0].pic, timeline.source_filtered()[3]);
    EXPECT_EQ(timeline.picSelection(), timeline.source_filtered()[3]);
}

// The media search marks its text in the guest view's name as it is typed, and the mark goes with the search.
TEST(PreviewsBarMenu, TheGuestInformationMarksTheMediaSearchInItsName) {
    TwelvePicturesApp app;
    ASSERT_NE(app.openChangingItemByItem(), nullptr);
    AppController& controller = app.controller;
    VQSView* grid = gridBesideTheSideBar(controller);
    ASSERT_NE(grid, nullptr);
    MyTimeline& timeline = grid->theTimelineView();
    timeline.selectThumb(timeline.source_filtered()[4]);
    timeline.controller().postSelectionChanged();
    controller.perform(CommandId::ShowPicInfos);
    MyPicInfoController& info = *controller.picInfoController();
    ASSERT_TRUE(info.isGuest());
    ASSERT_TRUE(waitUntil([&] { return info.view()->nameText() == QStringLiteral("IMG_04.JPG"); }));
    EXPECT_FALSE(info.view()->isNameMarked());

    app.environment.defaults().setValue(QStringLiteral("searchCategory"), 1);
    controller.perform(CommandId::OpenSearch);
    ASSERT_TRUE(controller.isSearchOpen());
    ASSERT_EQ(controller.searchCategory(), 1);
    QLineEdit* field = controller.sidebarController()->searchBox()->field();
    field->setText(QStringLiteral("img_04"));
    Q_EMIT controller.sidebarController()->searchBox()->textEdited(field->text());
    ASSERT_EQ(controller.activeSearchStringImages(), QStringLiteral("img_04"));
    EXPECT_TRUE(waitUntil([&] { return info.view()->isNameMarked(); }));
    EXPECT_EQ(info.view()->nameText(), QStringLiteral("IMG_04.JPG"));
    const auto* name = info.view()->findChild<QLabel*>(QStringLiteral("infoName"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->text().contains(QStringLiteral("background-color:#ffff00\">IMG_04</span>")))
        << name->text().toStdString();

    // Closing the search takes the mark away.
    controller.perform(CommandId::CancelOperation);
    ASSERT_FALSE(controller.isSearchOpen());
    EXPECT_TRUE(waitUntil([&] { return !info.view()->isNameMarked(); }));
}

// The information hidden for a while comes back without bringing the main window in front of another, and scrolls
// the strip only to a main item that changed meanwhile; opening it from the menu brings the main window to the front.
TEST(PreviewsBarMenu, TheHiddenInformationComesBackInPlaceAndScrollsOnlyToANewMainItem) {
    TwelvePicturesApp app;
    MyTimelineView* strip = app.openChangingItemByItem();
    ASSERT_NE(strip, nullptr);
    AppController& controller = app.controller;
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    ASSERT_EQ(&strip->timeline(), &timeline);
    QScrollBar* scroll = narrowedAtItsStart(*strip, 420);
    ASSERT_NE(scroll, nullptr);
    timeline.selectThumb(timeline.source_filtered()[0]);
    timeline.controller().postSelectionChanged();
    controller.perform(CommandId::ShowPicInfos);
    MyPicInfoController& info = *controller.picInfoController();
    ASSERT_TRUE(waitUntil([&] { return info.isBivVisible(); }));

    QWidget other;
    other.resize(200, 200);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &other; }));

    // Same main item: no scroll (the thumbnail scrolled away meanwhile stays away), the other window stays in front.
    controller.tempHidePicInfos();
    ASSERT_FALSE(info.isBivActivated());
    ASSERT_EQ(controller.tempHiddenPicInfosAtIndex(), 0);
    scroll->setValue(scroll->maximum());
    controller.redisplayPicInfos();
    EXPECT_TRUE(info.isBivActivated());
    EXPECT_FALSE(controller.isEnsureMainBlocked());
    EXPECT_EQ(controller.tempHiddenPicInfosAtIndex(), -1);
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->value(), scroll->maximum());
    EXPECT_EQ(QApplication::activeWindow(), &other);

    // A main item changed meanwhile: the strip scrolls to it, and the other window still stays in front.
    controller.tempHidePicInfos();
    scroll->setValue(scroll->maximum());
    timeline.selectThumb(timeline.source_filtered()[1]);
    QCoreApplication::processEvents();
    scroll->setValue(scroll->maximum());
    controller.redisplayPicInfos();
    EXPECT_TRUE(waitUntil([&] { return scroll->value() < scroll->maximum(); }));
    EXPECT_TRUE(waitUntil([&] { return info.isBivVisible(); }));
    EXPECT_EQ(QApplication::activeWindow(), &other);

    // The menu's opening brings the main window to the front.
    controller.perform(CommandId::ShowPicInfos);
    ASSERT_FALSE(info.isBivActivated());
    controller.perform(CommandId::ShowPicInfos);
    EXPECT_TRUE(info.isBivActivated());
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == controller.mainWindow(); }));
}

// Leaving the guest as a step of a change of the grid's own (the grid closes the information) asks for no full
// refresh of the views; a plain toggle does.
TEST(PreviewsBarMenu, LeavingTheGuestForTheGridsOwnChangeAsksNoFullRefresh) {
    TwelvePicturesApp app;
    ASSERT_NE(app.openChangingItemByItem(), nullptr);
    AppController& controller = app.controller;
    PreviewsBarView* view = controller.previewsBar()->view();
    VQSView* grid = gridBesideTheSideBar(controller);
    ASSERT_NE(grid, nullptr);
    int refreshes = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kFullRefreshWithoutSelectionChange, [&](const platform::Notification&) { ++refreshes; });
    MyPicInfoController& info = *controller.picInfoController();
    for (const int64_t needsClose : {0, 1}) {
        SCOPED_TRACE(needsClose);
        controller.vqsController()->flags().bivNeedsClose = needsClose;
        controller.perform(CommandId::ShowPicInfos);
        ASSERT_TRUE(info.isGuest());
        refreshes = 0;
        controller.perform(CommandId::ShowPicInfos);
        ASSERT_FALSE(info.isGuest());
        EXPECT_EQ(refreshes, needsClose ? 0 : 1);
        EXPECT_EQ(view->guestView(), nullptr);
        EXPECT_FALSE(controller.popoverStates().isBivActivated);
    }
}

// The grid's bottom bar: a band 10 high, 20 below the top edge, resizes the bar (dragged up it grows), its cursor
// offering only the ways the bar can still go; the bar under the timelines has no band.
TEST(PreviewsBarMenu, TheGridBottomBarsBandResizesItWithACursorByItsHeight) {
    platform::RegisteredDefaults::registerAll(platform::UserDefaults::standard());
    PreviewsHostDouble host;
    ThumbsController thumbs{media_testing::neutralHub()};
    PreviewsBarController controller{host, thumbs, platform::UserDefaults::standard()};
    bool gridBottom = false;
    double height = 300;
    std::vector<double> asked;
    PreviewsBarView::Hooks hooks;
    hooks.isGridBottomBar = [&] { return gridBottom; };
    hooks.bottomBarHeight = [&] { return height; };
    hooks.bottomBarLimits = [] { return std::pair<double, double>(260, 600); };
    hooks.resizeBottomBar = [&](double wanted) { asked.push_back(wanted); };
    // Inside a window, as the bar stands in its place (a window keeps a cursor once set).
    QWidget window;
    PreviewsBarView& view = *new PreviewsBarView(controller, std::move(hooks), &window);
    view.resize(800, 300);
    EXPECT_TRUE(view.resizeRect().isEmpty());
    gridBottom = true;
    EXPECT_EQ(view.resizeRect(), QRect(0, 20, 800, 10));

    const auto hover = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view.mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
    };
    // An arrow's head reaches this pixel only in the cursor pointing up.
    const auto pointsUp = [&] { return qAlpha(view.cursor().pixmap().toImage().pixel(4, 7)) > 0; };
    struct Case {
        double height;
        Qt::CursorShape shape;
        bool up;
    };
    for (const Case& c : {Case{260, Qt::BitmapCursor, true}, Case{400, Qt::SizeVerCursor, false},
                          Case{600, Qt::BitmapCursor, false}, Case{700, Qt::BitmapCursor, false}}) {
        height = c.height;
        hover(QPoint(400, 25));
        EXPECT_TRUE(view.testAttribute(Qt::WA_SetCursor)) << c.height;
        EXPECT_EQ(view.cursor().shape(), c.shape) << c.height;
        if (c.shape == Qt::BitmapCursor) {
            EXPECT_EQ(pointsUp(), c.up) << c.height;
        }
    }
    hover(QPoint(400, 100));
    EXPECT_FALSE(view.testAttribute(Qt::WA_SetCursor));

    // Dragging the band 40 points up asks for a bar 40 points higher.
    height = 300;
    const QPoint band(400, 25);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(band), QPointF(view.mapToGlobal(band)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    const QPoint up(400, -15);
    QMouseEvent drag(QEvent::MouseMove, QPointF(up), QPointF(view.mapToGlobal(up)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &drag);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(up), QPointF(view.mapToGlobal(up)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), 340);
}

// The guest under the side bar's centre tile: a size stored under the key in force behind its back is taken at the
// next selection change; its menu carries the grid's items for the selection; and while the grid passes through a
// change of the preview's views it is not refreshed.
TEST(PreviewsBarMenu, TheGuestTakesTheSizeInForceAndItsMenuCarriesTheGridsItems) {
    TwelvePicturesApp app;
    ASSERT_NE(app.openChangingItemByItem(), nullptr);
    AppController& controller = app.controller;
    VQSView* grid = gridBesideTheSideBar(controller);
    ASSERT_NE(grid, nullptr);
    MyTimeline& timeline = grid->theTimelineView();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    const auto select = [&](size_t i) {
        timeline.selectThumb(items[i]);
        timeline.controller().postSelectionChanged();
    };
    select(1);
    controller.perform(CommandId::ShowPicInfos);
    MyPicInfoController& info = *controller.picInfoController();
    ASSERT_TRUE(info.isGuest());
    const auto nameOf = [](MySinglePic* pic) { return QFileInfo(pic->spPath()).fileName(); };
    ASSERT_TRUE(waitUntil([&] { return info.view()->nameText() == nameOf(items[1]); }));

    VQSController& gridController = *controller.vqsController();
    for (const int64_t setting : {int64_t{0}, int64_t{2}, int64_t{1}}) {
        SCOPED_TRACE(setting);
        controller.userDefaults().setValue(gridController.infoSizeKey(), QVariant::fromValue<qint64>(setting));
        select(static_cast<size_t>(2 + setting));
        EXPECT_TRUE(
            waitUntil([&] { return info.view()->controlSize() == media_info::controlSizeForSetting(setting); }));
    }

    QMenu* menu = info.infoSizeContextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (const QAction* action : menu->actions()) {
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    // The grid's whole menu for its main item follows a separator: the ratings, the markers' submenu.
    std::unique_ptr<QMenu> own(grid->mainItemMenu(nullptr));
    ASSERT_TRUE(own);
    QStringList ownTitles;
    for (const QAction* action : own->actions()) {
        ownTitles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_TRUE(ownTitles.contains(platform::localized(QStringLiteral("menu_markers_set"))));
    EXPECT_TRUE(titles.contains(platform::localized(QStringLiteral("menu_picInfo_close"))))
        << "the guest shows: its item closes it";
    const QString keeper = platform::localized(QStringLiteral("menu_rateKeeper"));
    ASSERT_TRUE(titles.contains(keeper)) << titles.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(titles.at(titles.indexOf(keeper) - 1), QStringLiteral("-"));
    EXPECT_EQ(titles.mid(titles.indexOf(keeper)), ownTitles);
    delete menu;
    // A right click on the bar, on a tile or beside it, offers the same menu while the guest is there.
    PreviewsBarView* barView = controller.previewsBar()->view();
    for (const QPoint click : {QPoint(4, 4), barView->rect().center()}) {
        const PreviewsBarView::MenuChoice choice = barView->menuForPoint(click);
        ASSERT_NE(choice.menu, nullptr);
        QStringList barTitles;
        for (const QAction* action : choice.menu->actions()) {
            barTitles << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        EXPECT_EQ(barTitles, titles) << click.x() << "," << click.y();
        delete choice.menu;
    }

    // Once the preview has opened, a change of its views holds the guest back until the grid has passed through it.
    controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return controller.isFspOrVqsFspInFront(); }, 10000));
    controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return !controller.isAnyPrevOpening() || grid->isVisible(); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return info.isGuest() && !controller.isFspOrVqsFspInFront(); }, 10000));
    select(8);
    ASSERT_TRUE(waitUntil([&] { return info.view()->nameText() == nameOf(items[8]); }));
    gridController.flags().isJustTempState = true;
    select(9);
    QCoreApplication::processEvents();
    EXPECT_EQ(info.view()->nameText(), nameOf(items[8]));
    gridController.flags().isJustTempState = false;
    select(10);
    EXPECT_TRUE(waitUntil([&] { return info.view()->nameText() == nameOf(items[10]); }));
}

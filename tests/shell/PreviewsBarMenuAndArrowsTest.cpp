#include "shell/AppController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/window/MainNavigation.h"
#include "shell/window/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "grid/VQSView.h"
#include "platform/NotificationCenter.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"
#include "previews/PreviewsBarController.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/media/StillFileBuilders.h"
#include "tests/shell/DragTestSupport.h"

#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

// A bar view over a controller without items, whose menus the test hands it.
struct MenuBar {
    PreviewsBarHost host;
    PreviewsBarController controller{host, platform::UserDefaults::standard()};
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

} // namespace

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
        QStringLiteral("myPreviewsDidChangeEffectiveAppearance"), [&told](const platform::Notification&) { ++told; });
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

    controller.perform(QStringLiteral("togglePreviewsBarPosition:"), 1);
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kGrid, MainNavigator::Source::Control);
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
        QStringLiteral("changedPicSelectionCurrentIndex"),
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

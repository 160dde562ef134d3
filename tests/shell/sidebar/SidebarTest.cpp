// The sidebar as the main window shows it: bars, heights, tabs, and a picture of it with the folders window open.
#include "shell/AppController.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "shell/sidebar/FolderSelectionControl.h"
#include "shell/sidebar/FoldersWindow.h"
#include "shell/window/MainWindow.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/sidebar/MySearchBox.h"
#include "shell/sidebar/QuickSelectionsView.h"
#include "shell/sidebar/SidebarScrollLines.h"
#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderSelectionModel.h"

#include "tests/shell/ShellTestDoubles.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QSplitterHandle>
#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <algorithm>
#include <cmath>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>

#include <gtest/gtest.h>

using namespace shell_testing;

// The folders status bar gives way to the import bar and to the user's wish; the folder list is as high as its rows;
// the tabs appear with the map and the first opening shows the map filters.
TEST(Sidebar, BarsHeightsAndTabs) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    MySidebarController* sidebar = controller.sidebarController();
    ASSERT_NE(sidebar, nullptr);
    EXPECT_EQ(controller.mainWindow()->view(MainWindow::Place::Sidebar), sidebar->sidebarContentView());
    EXPECT_TRUE(sidebar->bars().isFoldersStatusBarOpen());

    platform::NotificationCenter::main().post(notifications::kSetupProgressBar, {{QStringLiteral("maximum"), 4}});
    EXPECT_TRUE(sidebar->bars().isImportProgressOpen());
    EXPECT_FALSE(sidebar->bars().isFoldersStatusBarOpen());
    platform::NotificationCenter::main().post(notifications::kClearProgressBar);
    EXPECT_TRUE(sidebar->bars().isFoldersStatusBarOpen());
    controller.perform(CommandId::ToggleFoldersStatusBar);
    EXPECT_FALSE(sidebar->bars().isFoldersStatusBarOpen());
    EXPECT_TRUE(environment.defaults().boolForKey(QStringLiteral("hideFoldersStatusBar")));
    controller.perform(CommandId::ToggleFoldersStatusBar);
    EXPECT_TRUE(sidebar->bars().isFoldersStatusBarOpen());

    controller.mainWindow()->resize(1000, 801);
    QCoreApplication::processEvents();
    EXPECT_EQ(sidebar->foldersOutlineView()->height(), 4);   // no rows: their extent + 4

    EXPECT_FALSE(sidebar->tabBar()->isVisibleTo(sidebar->sidebarContentView()));
    EXPECT_EQ(sidebar->lowerArea()->currentIndex(), sidebar::SidebarTabs::kQuickSelections);
    sidebar->openTabBar();
    EXPECT_EQ(sidebar->lowerArea()->currentIndex(), sidebar::SidebarTabs::kMapFilters);
    sidebar->nextSidebarTab();
    EXPECT_EQ(sidebar->lowerArea()->currentIndex(), sidebar::SidebarTabs::kQuickSelections);
    sidebar->closeTabBar();
    EXPECT_EQ(sidebar->lowerArea()->currentIndex(), sidebar::SidebarTabs::kQuickSelections);
}

// Three fixture folders, two of them selected as one compound folder, the folders window open: the picture is kept
// in the build folder.
TEST(Sidebar, Screenshot) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1200, 800);
    const QStringList paths = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg", "heic", "png"});
    controller.openFolders(paths);
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!controller.folderImporter() || controller.folderImporter()->isImporting() ||
                controller.theDataSource().count() != 3) {
                return false;
            }
            for (MySingleFolder* folder : controller.theDataSource().droppedFolders()) {
                if (folder->sfPics() <= 0) {
                    return false;
                }
            }
            return true;
        },
        30000));
    const std::vector<MySingleFolder*> folders = controller.theDataSource().droppedFolders();
    ASSERT_TRUE(controller.selectFoldersIfPossible({folders[0], folders[1]}));
    ASSERT_NE(controller.folderSelectionControl(), nullptr);
    controller.folderSelectionControl()->showFolderSelectionWindow();
    FoldersWindow* window = controller.folderSelectionControl()->foldersWindow();
    ASSERT_TRUE(window->isOpen());
    QCoreApplication::processEvents();

    // The main window with the folders window drawn where it lies on the screen.
    QImage picture = controller.mainWindow()->grab().toImage();
    QPainter painter(&picture);
    painter.drawPixmap(controller.mainWindow()->mapFromGlobal(window->pos()), window->grab());
    painter.end();
    const QString path = QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-sidebar.png"));
    ASSERT_TRUE(picture.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
    controller.folderSelectionControl()->closeFoldersWindow();
}

// The settings menu's display types: between two second lines the rows are drawn again, to and from none they are
// rebuilt; the selected folder stays selected either way. The menu shows the active tab's items, checked as stored.
TEST(Sidebar, DisplayTypesKeepTheSelectionAndTheSettingsMenuFollowsTheTab) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    AppController controller;
    ASSERT_TRUE(launchedWithOneSelectedFolder(controller, mediaFolder(dir, QStringLiteral("Trip"), 3)));
    MySidebarController* sidebar = controller.sidebarController();
    QTreeView* outline = folderOutline(controller);
    auto* model = qobject_cast<sidebar::FolderOutlineModel*>(outline->model());
    ASSERT_EQ(controller.selectedFolders().size(), 1u);
    const auto row = [&] { return model->indexOfFolder(0); };
    EXPECT_EQ(environment.defaults().integerForKey(QStringLiteral("folderDisplayType")), 3);
    EXPECT_EQ(row().data(Qt::SizeHintRole).toSize().height(), 42);
    const QString range = row().data(sidebar::FolderOutlineModel::SecondLineRole).toString();

    controller.perform(CommandId::ChangeFolderDisplayType, 5);
    EXPECT_NE(row().data(sidebar::FolderOutlineModel::SecondLineRole).toString(), range);
    EXPECT_EQ(controller.selectedFolders().size(), 1u);
    controller.perform(CommandId::ChangeFolderDisplayType, 0);
    EXPECT_EQ(row().data(Qt::SizeHintRole).toSize().height(), 24);
    EXPECT_EQ(controller.selectedFolders().size(), 1u);
    EXPECT_TRUE(outline->selectionModel()->isSelected(row()));
    controller.perform(CommandId::ChangeFolderDisplayType, 3);
    EXPECT_EQ(row().data(sidebar::FolderOutlineModel::SecondLineRole).toString(), range);
    EXPECT_EQ(controller.selectedFolders().size(), 1u);

    QMenu* menu = sidebar->foldersSettingsCM();
    ASSERT_NE(menu, nullptr);
    const auto item = [menu](const char* identifier) { return menu->findChild<QAction*>(QLatin1String(identifier)); };
    sidebar->menuNeedsUpdate();
    EXPECT_TRUE(item("folders2")->isChecked());
    EXPECT_FALSE(item("folders1")->isChecked());
    EXPECT_TRUE(item("meta1")->isVisible());
    EXPECT_FALSE(item("gpx3")->isVisible());
    EXPECT_TRUE(item("folders4")->isEnabled());
    EXPECT_FALSE(item("tabs1")->isEnabled());   // no tab bar without the map
    sidebar->openTabBar();   // the map filters
    sidebar->menuNeedsUpdate();
    EXPECT_FALSE(item("meta1")->isVisible());
    EXPECT_TRUE(item("tabs1")->isEnabled());
    item("tabs1")->trigger();
    EXPECT_EQ(sidebar->lowerArea()->currentIndex(), sidebar::SidebarTabs::kQuickSelections);

    // The full-screen preview takes the sidebar: the tab bar closes, the folders status bar cannot be used.
    sidebar->enableFspMode();
    EXPECT_FALSE(sidebar->tabs().isTabBarOpen());
    const FolderDateShiftBar* bar = controller.mainWindow()->findChild<FolderDateShiftBar*>();
    EXPECT_FALSE(bar->direction()->isEnabled());
    EXPECT_FALSE(bar->prevChangeButton()->isEnabled());
    sidebar->disableFspMode();
    EXPECT_TRUE(bar->direction()->isEnabled());
    EXPECT_FALSE(bar->saveTogetherButton()->isEnabled());   // nothing to save
}

// A double click on the sidebar's edge fits the sidebar to its widest text (the folder names, the quick selections)
// plus 40 points (within its minimum and maximum); a second double click gives back the width of before.
TEST(Sidebar, ADoubleClickOnItsEdgeFitsTheSidebarToItsContent) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.mainWindow()->show();
    const QStringList paths = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg"});
    controller.openFolders(paths);
    ASSERT_TRUE(waitUntil(
        [&] {
            return controller.folderImporter() && !controller.folderImporter()->isImporting() &&
                   controller.theDataSource().count() == 1 &&
                   controller.theDataSource().droppedFolders()[0]->sfPics() > 0;
        },
        30000));
    QSplitter* split = controller.mainWindow()->mainSplit();
    QWidget* sidebar = split->widget(0);
    QList<int> sizes = split->sizes();
    const int before = 300;
    sizes[1] += sizes[0] - before;
    sizes[0] = before;
    split->setSizes(sizes);
    ASSERT_EQ(sidebar->width(), before);

    const double content = controller.sidebarController()->minCurrentContentWidth();
    const QString name = controller.theDataSource().droppedFolders()[0]->sfFolder();
    EXPECT_GT(content, QFontMetricsF(sidebar->font()).horizontalAdvance(name));
    const int fit = std::clamp(static_cast<int>(std::lround(content + 40.0)), 250, sidebar->maximumWidth());
    ASSERT_NE(fit, before);
    const auto doubleClick = [&] {
        QSplitterHandle* edge = split->handle(1);
        const QPoint at = edge->rect().center();
        QMouseEvent event(QEvent::MouseButtonDblClick, at, edge->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(edge, &event);
    };
    doubleClick();
    EXPECT_TRUE(waitUntil([&] { return sidebar->width() == fit; })) << sidebar->width() << " for " << fit;
    doubleClick();
    EXPECT_TRUE(waitUntil([&] { return sidebar->width() == before; })) << sidebar->width();
}

// Six fixture folders in a low window with the search bar open: the folder list scrolls. A faint line lies just below
// it while rows are hidden below and one above it once it is scrolled down; the quick selections never show the lower
// one. The lists' offsets kept for the full-screen preview come back when restored, and nothing moves once they were
// forgotten.
TEST(Sidebar, ListsShowEdgeLinesAndKeepTheirScrollOffsets) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    AppController controller;
    ASSERT_TRUE(openedFixtureCopies(controller, fixtures, copies, {"jpeg", "heic", "png", "gif", "tiff", "webp"},
                                    QSize(1000, 680)));
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    MySidebarController* sidebar = controller.sidebarController();
    controller.perform(CommandId::OpenSearch);   // the search bar leaves the folder list less room
    ASSERT_TRUE(sidebar->isSearchOpen());
    QTreeView* outline = sidebar->foldersOutlineView();
    QScrollBar* bar = outline->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 1; })) << outline->height();
    const SidebarScrollLines* lines = outline->findChild<SidebarScrollLines*>();
    ASSERT_NE(lines, nullptr);
    using Lines = sidebar::ScrollEdgeLines;
    bar->setValue(0);
    EXPECT_EQ(lines->shown(), (Lines{false, true}));
    EXPECT_TRUE(lines->bottomLine()->isVisible());
    const QRect frame = outline->geometry();
    EXPECT_EQ(lines->bottomLine()->geometry(), QRect(frame.x() + 7, frame.y() + frame.height(), frame.width() - 14, 1));
    bar->setValue(1);
    EXPECT_EQ(lines->shown(), (Lines{true, true}));
    bar->setValue(bar->maximum());
    EXPECT_EQ(lines->shown(), (Lines{true, false}));

    QuickSelectionsView* quick = sidebar->quickSelectionsView();
    QScrollBar* quickBar = quick->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return quickBar->maximum() > 1; })) << quick->height();
    quickBar->setValue(0);
    EXPECT_EQ(quick->findChild<SidebarScrollLines*>()->shown(), (Lines{false, false}));
    quickBar->setValue(1);
    EXPECT_EQ(quick->findChild<SidebarScrollLines*>()->shown(), (Lines{true, false}));

    const int outlineOffset = bar->maximum();
    const int quickOffset = quickBar->maximum();
    quickBar->setValue(quickOffset);
    sidebar->saveScrollPositions();
    bar->setValue(0);
    quickBar->setValue(0);
    sidebar->restoreScrollPositions();
    EXPECT_EQ(bar->value(), outlineOffset);
    EXPECT_EQ(quickBar->value(), quickOffset);
    sidebar->clearScrollPositions();
    bar->setValue(0);
    quickBar->setValue(0);
    sidebar->restoreScrollPositions();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(quickBar->value(), 0);
}

// At 350 points or less the sidebar is narrow: the search bar's controls are small and the folders status bar takes
// its narrow spacing; one point wider, both are regular again.
TEST(Sidebar, ANarrowSidebarTakesSmallControlsAndNarrowMargins) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    MySidebarController* sidebar = controller.sidebarController();
    const FolderDateShiftBar* bar = controller.mainWindow()->findChild<FolderDateShiftBar*>();
    QSplitter* split = controller.mainWindow()->mainSplit();
    QWidget* root = sidebar->sidebarContentView();
    const auto widen = [&](int width) {
        QList<int> sizes = split->sizes();
        const int pane = width + split->widget(0)->width() - root->width();   // the pane may frame the sidebar
        sizes[1] += sizes[0] - pane;
        sizes[0] = pane;
        split->setSizes(sizes);
        return waitUntil([&] { return root->width() == width; });
    };
    ASSERT_TRUE(widen(351));
    const QFont regular = sidebar->searchBox()->field()->font();
    struct Case {
        int width;
        bool small;
        int marginType;
    };
    for (const Case c : {Case{350, true, 1}, Case{351, false, 0}}) {
        SCOPED_TRACE(c.width);
        ASSERT_TRUE(widen(c.width)) << root->width();
        EXPECT_EQ(sidebar->searchBox()->hasSmallControls(), c.small);
        EXPECT_EQ(sidebar->searchBox()->field()->font().pointSizeF() < regular.pointSizeF(), c.small);
        EXPECT_EQ(sidebar->activeUIMarginType(), c.marginType);
        EXPECT_EQ(bar->marginStyle(), c.marginType);
    }
}

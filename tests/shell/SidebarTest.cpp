// The sidebar as the main window shows it: bars, heights, tabs, and a picture of it with the folders window open.
#include "shell/AppController.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/FolderDateShiftBar.h"
#include "shell/FolderSelectionControl.h"
#include "shell/FoldersWindow.h"
#include "shell/MainWindow.h"
#include "shell/MySidebarController.h"
#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderSelectionModel.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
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

    platform::NotificationCenter::main().post(QStringLiteral("setupProgressBar"), {{QStringLiteral("maximum"), 4}});
    EXPECT_TRUE(sidebar->bars().isImportProgressOpen());
    EXPECT_FALSE(sidebar->bars().isFoldersStatusBarOpen());
    platform::NotificationCenter::main().post(QStringLiteral("clearProgressBar"));
    EXPECT_TRUE(sidebar->bars().isFoldersStatusBarOpen());
    controller.perform(QStringLiteral("toggleFoldersStatusBar:"));
    EXPECT_FALSE(sidebar->bars().isFoldersStatusBarOpen());
    EXPECT_TRUE(environment.defaults().boolForKey(QStringLiteral("hideFoldersStatusBar")));
    controller.perform(QStringLiteral("toggleFoldersStatusBar:"));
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
    ASSERT_TRUE(waitUntil([&] {
        if (!controller.folderImporter() || controller.folderImporter()->isImporting() || controller.theDataSource().count() != 3) {
            return false;
        }
        for (MySingleFolder* folder : controller.theDataSource().droppedFolders()) {
            if (folder->sfPics() <= 0) {
                return false;
            }
        }
        return true;
    }, 30000));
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

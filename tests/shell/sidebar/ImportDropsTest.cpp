// Folders dragged from outside onto the running application: a drop leaves the full-screen preview before its
// folder opens; a folder dropped while an import runs joins it, while one dropped under a sheet is refused; every
// part of the sidebar takes a drop; a folder dropped while the shelf has the keyboard arrives on the shelf, once
// imports are no longer held.

#include "shell/AppController.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/sidebar/DroppedPathRouting.h"

#include "folders/import/ImportBookkeeping.h"
#include "fullscreen/FullScreenPreviewController.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <algorithm>

using namespace shell_testing;

namespace {

// Folders of one real JPEG copy each, below a temporary folder.
class JpegFolders {
public:
    QString folder(const QString& name) {
        const QString path = QDir(m_dir.path()).filePath(name);
        if (!QDir().mkpath(path) ||
            testing_support::copyRealFixture(QStringLiteral("jpeg/Apple.jpg"), path).isEmpty()) {
            return {};
        }
        return path;
    }

private:
    QTemporaryDir m_dir;
};

// Opens `folder` on the strip and moves its one item onto the shelf, which then has the keyboard. Answers the item.
MySinglePic* firstItemOnTheShelf(AppController& controller, const QString& folder) {
    if (!openedOnStrip(controller, folder, 1)) {
        return nullptr;
    }
    MyTimelinesController& timelines = controller.timelinesController();
    MySinglePic* first = timelines.source_full().front();
    timelines.timeline_previewOrigin().selectThumb(first);
    timelines.shelfMoveSelection();
    const bool shelved =
        waitUntil([&] { return timelines.source_allShelfs() && timelines.source_allShelfs()->contains(first); }, 20000);
    return shelved && timelines.timeline_previewOrigin().isShelf() ? first : nullptr;
}

}   // namespace

TEST(ImportDrops, ADropLeavesTheFullScreenPreviewBeforeItsFolderOpens) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    JpegFolders folders;
    const QString trip = folders.folder(QStringLiteral("trip"));
    const QString ride = folders.folder(QStringLiteral("ride"));
    ASSERT_FALSE(trip.isEmpty() || ride.isEmpty());
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    MyTimelineView* strip = openedOnStrip(controller, trip, 1);
    ASSERT_NE(strip, nullptr);
    strip->timeline().selectThumb(strip->timeline().source_filtered().front());
    strip->setFocus();
    QTest::keyClick(controller.mainWindow()->windowHandle(), Qt::Key_Space);
    FullScreenPreviewController& preview = controller.fullScreenPreview()->controller();
    ASSERT_TRUE(waitUntil([&] { return preview.isPrevOpening() && !preview.isOpeneningOrClosing(); }, 10000));

    ASSERT_TRUE(controller.dropRouting().openDroppedPaths({ride}, false));
    EXPECT_TRUE(waitUntil([&] { return !preview.isPrevOpening() && !preview.isOpeneningOrClosing(); }, 10000));
    EXPECT_FALSE(controller.isFspOrVqsFspInFront());
    EXPECT_TRUE(waitUntil([&] { return controller.theDataSource().count() == 2; }, 30000));
}

// Folders handed over from outside (a file manager's drop, files opened from the desktop) bring the main window to
// the front, from behind another window or from the dock.
TEST(ImportDrops, AFolderHandedOverFromOutsideBringsTheMainWindowToTheFront) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    struct Case {
        const char* name;
        bool minimized;
    };
    const Case cases[] = {{"behind another window", false}, {"minimized", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellEnvironment environment;
        JpegFolders folders;
        const QString trip = folders.folder(QStringLiteral("trip"));
        ASSERT_FALSE(trip.isEmpty());
        AppController controller;
        controller.applicationDidFinishLaunching();
        MainWindow* window = controller.mainWindow();
        ASSERT_TRUE(shownAndActive(window));
        QWidget other;
        other.resize(300, 200);
        ASSERT_TRUE(shownAndActive(&other));
        if (c.minimized) {
            window->showMinimized();
            ASSERT_TRUE(waitUntil([&] { return window->isMinimized(); }, 5000));
        }

        ASSERT_TRUE(controller.dropRouting().openDroppedPaths({trip}, false));
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }, 5000));
        EXPECT_FALSE(window->isMinimized());
        EXPECT_TRUE(waitUntil(
            [&] { return controller.theDataSource().count() == 1 && !controller.importBookkeeping().isImporting(); },
            30000));
    }
}

TEST(ImportDrops, AFolderDroppedJoinsARunningImportButNotASheet) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    JpegFolders folders;
    const QString trip = folders.folder(QStringLiteral("trip"));
    const QString ride = folders.folder(QStringLiteral("ride"));
    ASSERT_FALSE(trip.isEmpty() || ride.isEmpty());
    AppController controller;
    controller.applicationDidFinishLaunching();
    QTreeView* outline = folderOutline(controller);
    ASSERT_NE(outline, nullptr);

    // A sheet blocks the window and nothing is imported: the outline takes no folder.
    controller.setIsStandardBlocked(true);
    EXPECT_FALSE(droppedOnSidebar(*outline, {trip}));
    controller.setIsStandardBlocked(false);
    EXPECT_EQ(controller.theDataSource().count(), 0);

    // The first folder's import blocks the window; a folder dropped meanwhile joins the import.
    controller.openFolders({trip});
    ASSERT_TRUE(controller.importBookkeeping().isImporting());
    ASSERT_TRUE(controller.isAppBlocked());
    EXPECT_TRUE(droppedOnSidebar(*outline, {ride}));
    EXPECT_TRUE(waitUntil(
        [&] { return controller.theDataSource().count() == 2 && !controller.importBookkeeping().isImporting(); },
        30000));
}

// The whole sidebar takes files and folders dragged onto it, not only the folder list, which is a few points high
// while no folder is open: a drop on the quick selections, on the place of the bar under the list or on the list
// opens what it carries.
TEST(ImportDrops, EveryPartOfTheSidebarTakesADrop) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    JpegFolders folders;
    AppController controller;
    controller.applicationDidFinishLaunching();
    QWidget* sidebar = controller.mainWindow()->view(MainWindow::Place::Sidebar);
    ASSERT_NE(sidebar, nullptr);
    struct Place {
        const char* folder;
        const char* widget;
    };
    const Place places[] = {
        {"quick", "quickSelectionsOutlineView"}, {"bar", "sidebarBarPlace"}, {"list", "folderOutline"}};
    int opened = 0;
    for (const Place& place : places) {
        SCOPED_TRACE(place.widget);
        const QString path = folders.folder(QLatin1String(place.folder));
        ASSERT_FALSE(path.isEmpty());
        auto* widget = sidebar->findChild<QWidget*>(QLatin1String(place.widget));
        ASSERT_NE(widget, nullptr);
        auto* scroll = qobject_cast<QAbstractScrollArea*>(widget);
        QWidget& area = scroll ? *scroll->viewport() : *widget;
        const bool dropped = droppedOnWidget(area, QPoint(area.width() / 2, area.height() / 2), {path});
        EXPECT_TRUE(dropped);
        // The keyboard goes to the folder list, which takes the keys.
        EXPECT_EQ(sidebar->window()->focusWidget(), sidebar->findChild<QWidget*>(QStringLiteral("folderOutline")));
        opened += dropped ? 1 : 0;
        EXPECT_TRUE(waitUntil(
            [&] {
                return controller.theDataSource().count() == opened && !controller.importBookkeeping().isImporting();
            },
            30000));
    }
}

// The shelf holds the first folder's picture and has the keyboard: a folder dropped now arrives on the shelf, and the
// main timeline does not show it.
TEST(ImportDrops, AFolderDroppedWhileTheShelfHasTheKeyboardArrivesOnTheShelf) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    JpegFolders folders;
    const QString trip = folders.folder(QStringLiteral("trip"));
    const QString ride = folders.folder(QStringLiteral("ride"));
    ASSERT_FALSE(trip.isEmpty() || ride.isEmpty());
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    MySinglePic* first = firstItemOnTheShelf(controller, trip);
    ASSERT_NE(first, nullptr);
    MyTimelinesController& timelines = controller.timelinesController();

    ASSERT_TRUE(controller.dropRouting().openDroppedPaths({ride}, false));
    ASSERT_TRUE(waitUntil(
        [&] {
            return controller.theDataSource().count() == 2 && timelines.source_full().size() == 2 &&
                   !controller.importBookkeeping().isImporting();
        },
        30000));
    MySinglePic* arrived =
        timelines.source_full().front() == first ? timelines.source_full().back() : timelines.source_full().front();
    ASSERT_NE(arrived, first);
    EXPECT_TRUE(waitUntil([&] { return timelines.source_allShelfs()->contains(arrived); }, 10000));
    const std::vector<MySinglePic*>& shown = timelines.theTimelineView_1().source_filtered();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), arrived), shown.end());
    MyTimeline* shelf = timelines.timeline_shelf();
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->source_filtered().size(), 2u);
}

// While imports are held (a keyboard move of items, an alert), an item bound for the shelf waits with the other held
// arrivals: the shown source stays as it was until the hold ends, and the item then shows on the shelf only.
TEST(ImportDrops, AShelfBoundArrivalWaitsWhileImportsAreHeld) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    JpegFolders folders;
    const QString trip = folders.folder(QStringLiteral("trip"));
    const QString ride = folders.folder(QStringLiteral("ride"));
    ASSERT_FALSE(trip.isEmpty() || ride.isEmpty());
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    MySinglePic* first = firstItemOnTheShelf(controller, trip);
    ASSERT_NE(first, nullptr);
    MyTimelinesController& timelines = controller.timelinesController();
    MyTimeline* shelf = timelines.timeline_shelf();
    ASSERT_NE(shelf, nullptr);
    const std::vector<MySinglePic*> fullBefore = timelines.source_full();
    const std::vector<MySinglePic*> shelfBefore = shelf->source_filtered();
    const std::vector<MySinglePic*> mainBefore = timelines.theTimelineView_1().source_filtered();

    ImportSilenceHold hold = controller.importBookkeeping().holdSilenceWithoutBlockingThumbs();
    ASSERT_TRUE(controller.dropRouting().openDroppedPaths({ride}, false));
    // The arrival is taken into the shelf set as its import completes.
    ASSERT_TRUE(waitUntil([&] { return timelines.source_allShelfs()->size() == 2; }, 30000));
    EXPECT_EQ(timelines.source_full(), fullBefore);
    EXPECT_EQ(shelf->source_filtered(), shelfBefore);
    EXPECT_EQ(timelines.theTimelineView_1().source_filtered(), mainBefore);

    hold.release();
    ASSERT_TRUE(
        waitUntil([&] { return timelines.source_full().size() == 2 && shelf->source_filtered().size() == 2; }, 10000));
    MySinglePic* arrived =
        timelines.source_full().front() == first ? timelines.source_full().back() : timelines.source_full().front();
    EXPECT_TRUE(timelines.source_allShelfs()->contains(arrived));
    const std::vector<MySinglePic*>& shown = timelines.theTimelineView_1().source_filtered();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), arrived), shown.end());
}

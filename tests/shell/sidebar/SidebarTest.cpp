// The sidebar as the main window shows it: bars, heights, tabs, and a picture of it with the folders window open.
#include "media/item/ItemDates.h"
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
#include "shell/sidebar/MapFiltersView.h"
#include "map/filter/MapFilter.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"
#include "filters/MyFiltersItem.h"
#include "filters/QuickSelections.h"
#include "shell/sidebar/SidebarScrollLines.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/tracks/TracksListController.h"
#include "shell/tracks/TracksStatusBar.h"
#include "tracks/LOTController.h"
#include "shell/window/DayClock.h"
#include "folders/FileBrowser.h"
#include "platform/Localized.h"
#include "timeline/view/TimelineLabelPlanner.h"
#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderSelectionModel.h"

#include "tests/shell/ShellTestDoubles.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>
#include <QtTest/QTest>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QSplitterHandle>
#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>

#include <gtest/gtest.h>

using namespace shell_testing;

// Gives the main split's first pane, the sidebar's, the width asked for.
static void setSidebarPaneWidth(QSplitter* split, int width) {
    QList<int> sizes = split->sizes();
    sizes[1] += sizes[0] - width;
    sizes[0] = width;
    split->setSizes(sizes);
}

// A double click on the divider between the sidebar and the views, as the user's.
static void doubleClickSidebarEdge(QSplitter* split) {
    QSplitterHandle* edge = split->handle(1);
    const QPoint at = edge->rect().center();
    QMouseEvent event(QEvent::MouseButtonDblClick, at, edge->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(edge, &event);
}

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
    ASSERT_TRUE(importEnded(controller, 3));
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
    const int before = 300;
    setSidebarPaneWidth(split, before);
    ASSERT_EQ(sidebar->width(), before);

    const double content = controller.sidebarController()->minCurrentContentWidth();
    const QString name = controller.theDataSource().droppedFolders()[0]->sfFolder();
    EXPECT_GT(content, QFontMetricsF(sidebar->font()).horizontalAdvance(name));
    const int fit = std::clamp(static_cast<int>(std::lround(content + 40.0)), 250, sidebar->maximumWidth());
    ASSERT_NE(fit, before);
    doubleClickSidebarEdge(split);
    EXPECT_TRUE(waitUntil([&] { return sidebar->width() == fit; })) << sidebar->width() << " for " << fit;
    doubleClickSidebarEdge(split);
    EXPECT_TRUE(waitUntil([&] { return sidebar->width() == before; })) << sidebar->width();
}

// The quick selections' day rows show their weekday after the day's number. Fitting the sidebar to its content
// leaves room for the weekday too, however long the language names it: at the fitted width no weekday is cut short.
TEST(Sidebar, FittingTheSidebarKeepsTheDayRowsWeekdaysWhole) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.mainWindow()->show();
    // Two folders whose media fall on several days of one month and in two months of one year, so the dates show
    // down to the days.
    const QStringList paths = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg", "webp"});
    controller.openFolders(paths);
    MySidebarController* sidebar = controller.sidebarController();
    QuickSelections& qs = sidebar->quickSelections();
    QuickSelectionsView* view = sidebar->quickSelectionsView();
    ASSERT_NE(view, nullptr);
    auto* model = qobject_cast<QuickSelectionsModel*>(view->model());
    ASSERT_NE(model, nullptr);
    const auto dayKeys = [&] {
        QStringList keys;
        std::function<void(const std::vector<FiltersItemPtr>&)> walk = [&](const std::vector<FiltersItemPtr>& rows) {
            for (const FiltersItemPtr& row : rows) {
                if (!row->secondaryTitle.isEmpty()) {
                    keys << row->key;
                }
                if (row->children) {
                    walk(*row->children);
                }
            }
        };
        walk(qs.theData());
        return keys;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            return controller.folderImporter() && !controller.folderImporter()->isImporting() &&
                   controller.theDataSource().count() == 2 && dayKeys().size() >= 2;
        },
        60000));
    const QStringList days = dayKeys();
    // Every row above a day row open, so the day rows show; the other groups (long camera names) closed.
    const auto dayIndex = [&](const QString& key) { return model->indexFor(qs.itemForKey(key)); };
    QModelIndex dates;
    for (const QString& day : days) {
        for (QModelIndex up = dayIndex(day).parent(); up.isValid(); up = up.parent()) {
            view->expand(up);
            dates = up;
        }
    }
    for (int r = 0; r < model->rowCount(); ++r) {
        if (const QModelIndex top = model->index(r, 0); top != dates) {
            view->collapse(top);
        }
    }
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(days.begin(), days.end(),
                           [&](const QString& day) { return view->visualRect(dayIndex(day)).isValid(); });
    }));
    // A long weekday name, wider than any other text of the sidebar.
    MyFiltersItem* longest = qs.itemForKey(days.front());
    longest->secondaryTitle = longest->secondaryTitle.repeated(3);

    QSplitter* split = controller.mainWindow()->mainSplit();
    QWidget* box = split->widget(0);
    const int before = 260;
    setSidebarPaneWidth(split, before);
    ASSERT_EQ(box->width(), before);
    const double content = sidebar->minCurrentContentWidth();
    ASSERT_LT(content + 40.0, box->maximumWidth()) << "the fitted width is not held back by the maximum";
    doubleClickSidebarEdge(split);
    const int fit = std::max(static_cast<int>(std::lround(content + 40.0)), box->minimumWidth());
    ASSERT_TRUE(waitUntil([&] { return box->width() == fit; })) << box->width() << " for " << fit;

    const auto* delegate = qobject_cast<const QuickSelectionsDelegate*>(view->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QFontMetricsF metrics(view->font());
    for (const QString& day : days) {
        SCOPED_TRACE(day.toStdString());
        const MyFiltersItem* item = qs.itemForKey(day);
        ASSERT_NE(item, nullptr);
        const QModelIndex index = dayIndex(day);
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = view->visualRect(index);
        option.font = view->font();
        option.fontMetrics = view->fontMetrics();
        const MyFilterDatesCellView layout = delegate->titleCellLayout(option, index);
        // The whole weekday fits between its start and the cell's right edge, which lies inside the viewport.
        EXPECT_GE(layout.secondaryTextFrame().width(), metrics.horizontalAdvance(item->secondaryTitle));
        EXPECT_LE(option.rect.right(), view->viewport()->width());
    }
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

// Moves the main split until the sidebar's root is the width asked for; false when it does not get there in time.
static bool sidebarWidened(AppController& controller, int width) {
    QSplitter* split = controller.mainWindow()->mainSplit();
    QWidget* root = controller.sidebarController()->sidebarContentView();
    setSidebarPaneWidth(split, width + split->widget(0)->width() - root->width());   // the pane may frame the sidebar
    return waitUntil([&] { return root->width() == width; });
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
    QWidget* root = sidebar->sidebarContentView();
    const auto widen = [&](int width) { return sidebarWidened(controller, width); };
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

namespace {

// A clock that stands still until the test moves it on by a day.
class ManualDayClock final : public DayClock {
public:
    [[nodiscard]] platform::Date now() const override { return m_now; }
    void setNow(platform::Date now) { m_now = now; }
    void moveToNextDay() {
        m_now = m_now.addingTimeInterval(24 * 3600);
        announceNewDay();
    }

private:
    platform::Date m_now = platform::Date::now();
};

}   // namespace

// When a new day begins the relative names move on without a scroll: the strip's label of the first item's day reads
// "yesterday" instead of "today", and the folder rows showing ages are drawn again with the new age.
TEST(Sidebar, ANewDayRenamesTheStripsRelativeDatesAndTheFolderAges) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("folderDisplayType"), 5);
    QTemporaryDir copies;
    auto owned = std::make_unique<ManualDayClock>();
    ManualDayClock& clock = *owned;
    AppController controller(AppController::Outside{std::move(owned), std::make_unique<DesktopFileBrowser>()});
    ASSERT_TRUE(openedFixtureCopies(controller, fixtures, copies, {"jpeg"}));
    const MySinglePic* first = controller.timelinesController().source_full().front();
    ASSERT_TRUE(first->dates().spDateTimeModified_sort().has_value());
    clock.setNow(*first->dates().spDateTimeModified_sort());

    ASSERT_FALSE(controller.timelinesController().visibleTimelines().empty());
    auto* strip = dynamic_cast<MyTimelineView*>(controller.timelinesController().visibleTimelines().front()->view());
    ASSERT_NE(strip, nullptr);
    strip->layoutStrip();
    const auto hasLabel = [strip](const char* key) {
        const std::vector<TimelineLabelPlanner::Label>& labels = strip->lastScene().labels;
        return std::any_of(labels.begin(), labels.end(), [key](const TimelineLabelPlanner::Label& label) {
            return label.text == platform::localized(QLatin1String(key));
        });
    };
    ASSERT_TRUE(hasLabel("timeLabels_today"));

    QTreeView* outline = folderOutline(controller);
    ASSERT_NE(outline, nullptr);
    auto* model = qobject_cast<sidebar::FolderOutlineModel*>(outline->model());
    const QString ageToday = model->indexOfFolder(0).data(sidebar::FolderOutlineModel::SecondLineRole).toString();
    int redraws = 0;
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&redraws] { ++redraws; });
    QObject::connect(model, &QAbstractItemModel::modelReset, [&redraws] { ++redraws; });

    clock.moveToNextDay();
    EXPECT_TRUE(waitUntil([&] { return hasLabel("timeLabels_1Ago"); }, 5000));
    EXPECT_FALSE(hasLabel("timeLabels_today"));
    EXPECT_TRUE(waitUntil([&] { return redraws > 0; }, 5000));
    EXPECT_NE(model->indexOfFolder(0).data(sidebar::FolderOutlineModel::SecondLineRole).toString(), ageToday);
}

// The folder-mode save button hides while less than 10 points would be left after it with every control at its own
// width, and comes back once the sidebar is wide enough again.
TEST(Sidebar, TheSaveButtonGivesWayInACrowdedStatusBar) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    AppController controller;
    ASSERT_TRUE(launchedWithOneSelectedFolder(controller, mediaFolder(dir, QStringLiteral("Trip"), 2)));
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    FolderDateShiftBar* bar = controller.mainWindow()->findChild<FolderDateShiftBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitUntil([&] { return bar->uiType() == shiftbar::Face::FolderMode && bar->hours()->isVisible(); }));
    QWidget* root = controller.sidebarController()->sidebarContentView();
    const auto naturalRight = [&] { return bar->mapTo(root, QPoint(bar->naturalSaveTogetherRight(), 0)).x(); };
    QPushButton* save = bar->saveTogetherButton();

    ASSERT_TRUE(sidebarWidened(controller, naturalRight() + 40));
    EXPECT_TRUE(waitUntil([&] { return save->isVisible(); }));
    EXPECT_LE(save->geometry().right(), save->parentWidget()->width());
    const int fits = naturalRight() + 10;
    ASSERT_TRUE(sidebarWidened(controller, fits - 1)) << root->width();
    EXPECT_TRUE(waitUntil([&] { return save->isHidden(); }));
    ASSERT_TRUE(sidebarWidened(controller, fits)) << root->width();
    EXPECT_TRUE(waitUntil([&] { return save->isVisible(); }));
}

// In the sidebar the tracks list is no higher than its rows while its status bar shows the correction controls (the
// bar follows right under the list), and fills the place once they are hidden. The controls' gaps follow the
// sidebar's margin type: 1 point before the days in a narrow sidebar, 8 in a regular one.
TEST(Sidebar, TheTracksListFitsItsRowsAndItsBarFollowsTheMargins) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir dir;
    const QString trip = QDir(dir.path()).filePath(QStringLiteral("trip"));
    const QString gps = QDir(dir.path()).filePath(QStringLiteral("gps"));
    ASSERT_TRUE(QDir().mkpath(trip) && QDir().mkpath(gps));
    ASSERT_FALSE(testing_support::copyRealFixture(QStringLiteral("jpeg/Apple.jpg"), trip).isEmpty());
    const QString track = testing_support::copyRealFixture(QStringLiteral("gpx/gpxpy_cerknicko-jezero.gpx"), gps);
    ASSERT_FALSE(track.isEmpty());
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    ASSERT_TRUE(openedOneFolderWithMedia(controller, trip));
    ASSERT_TRUE(droppedOnSidebar(*folderOutline(controller), {track}));
    LOTController& tracks = *controller.lotController();
    ASSERT_TRUE(waitUntil([&] { return !tracks.allTracks().empty() && !tracks.isTrackParsing(); }, 30000));
    MySidebarController* sidebar = controller.sidebarController();
    ASSERT_TRUE(waitUntil([&] {
        sidebar->showGpxTableIfSidebarVisible();
        return sidebar->lowerArea()->currentIndex() == sidebar::SidebarTabs::kGpxTracks;
    }));
    TracksListController* list = controller.tracksList();
    ASSERT_NE(list, nullptr);
    QAbstractScrollArea* table = list->table();
    MyTracksStatusBarController* bar = list->statusBar();
    QWidget* page = table->parentWidget();
    ASSERT_FALSE(bar->areControlsHidden());

    // Every row shows, the bar right under the last one, room left below it.
    EXPECT_TRUE(waitUntil([&] {
        return table->isVisible() && table->verticalScrollBar()->maximum() == 0 &&
               bar->y() == table->geometry().bottom() + 1 && bar->geometry().bottom() < page->height() - 20;
    })) << table->height()
        << " " << bar->y() << " " << page->height();

    const auto gapBeforeDays = [bar] { return bar->days()->x() - bar->direction()->geometry().right() - 1; };
    ASSERT_TRUE(sidebarWidened(controller, 340));
    EXPECT_EQ(bar->marginStyle(), 1);
    EXPECT_TRUE(waitUntil([&] { return gapBeforeDays() == 1; })) << gapBeforeDays();
    ASSERT_TRUE(sidebarWidened(controller, 420));
    EXPECT_EQ(bar->marginStyle(), 0);
    EXPECT_TRUE(waitUntil([&] { return gapBeforeDays() == 8; })) << gapBeforeDays();

    // Without the controls the list takes all the place the bar leaves.
    controller.perform(CommandId::ToggleTracksStatusBar);
    ASSERT_TRUE(waitUntil([&] { return bar->areControlsHidden(); }));
    EXPECT_TRUE(waitUntil([&] { return table->height() + bar->height() == page->height(); }))
        << table->height() << " " << bar->height() << " " << page->height();
}

// The sidebar's divider follows right under an open bar (the folders status bar, the import progress) and 15 points
// under the folder list when neither is shown.
TEST(Sidebar, TheDividerFollowsTheOpenBarOrTheFolderList) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    AppController controller;
    ASSERT_TRUE(launchedWithOneSelectedFolder(controller, mediaFolder(dir, QStringLiteral("Trip"), 2)));
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    MySidebarController* sidebar = controller.sidebarController();
    QWidget* root = sidebar->sidebarContentView();
    const QWidget* divider = root->findChild<QWidget*>(QStringLiteral("dividerLine"));
    const QWidget* outline = sidebar->foldersOutlineView();
    ASSERT_TRUE(divider && outline);
    const auto top = [root](const QWidget* w) { return w->mapTo(root, QPoint(0, 0)).y(); };
    // The lowest shown widget above the divider: a bar when one is open, else the folder list.
    const auto gapAboveDivider = [&] {
        int bottom = top(outline) + outline->height();
        for (const QWidget* bar : sidebar->barPlace()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (bar->isVisibleTo(root)) {
                bottom = std::max(bottom, top(bar) + bar->height());
            }
        }
        return top(divider) - bottom;
    };
    struct Case {
        const char* state;
        std::function<void()> enter;
        int gap;
    };
    const Case cases[] = {
        {"folders status bar", [] {}, 0},
        {"import progress",
         [] {
             platform::NotificationCenter::main().post(notifications::kSetupProgressBar,
                                                       {{QStringLiteral("maximum"), 4}});
         },
         0},
        {"no bar",
         [&] {
             platform::NotificationCenter::main().post(notifications::kClearProgressBar);
             controller.perform(CommandId::ToggleFoldersStatusBar);
         },
         15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        c.enter();
        EXPECT_TRUE(waitUntil([&] { return divider->isVisible() && gapAboveDivider() == c.gap; })) << gapAboveDivider();
    }
    EXPECT_FALSE(sidebar->bars().isFoldersStatusBarOpen());
}

// The slider a chosen filter row shows starts at the value stored for that filter and writes only what the user moves
// it to: opening it must not store 0, nor must a move be taken back when the row is drawn again.
// The counts' highlight colours follow the outline's appearance: yellow over a dark palette, orange over a light
// one, also when the palette changes while the outline is shown.
TEST(Sidebar, QuickSelectionHighlightsFollowTheOutlinesAppearance) {
    ShellEnvironment environment;
    platform::UserDefaults defaults;
    QuickSelections qs(defaults, {});
    QuickSelectionsModel model(qs);
    QuickSelectionsView view(model);
    qs.setRestrictedSource(RestrictedSource{1, {}});
    const QModelIndex all = model.index(0, 0);
    ASSERT_EQ(QuickSelectionsModel::itemAt(all)->key, QStringLiteral("noFilter"));
    for (const bool dark : {true, false, true}) {
        SCOPED_TRACE(dark);
        QPalette palette = view.palette();
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(240, 240, 240));
        view.setPalette(palette);
        EXPECT_EQ(model.data(all, Qt::ForegroundRole).value<QColor>(),
                  dark ? QColor(255, 204, 0) : QColor(255, 149, 0));
    }
}

TEST(MapFiltersSlider, StartsAtTheStoredValueAndKeepsWhatTheUserChose) {
    platform::UserDefaults defaults;
    platform::RegisteredDefaults::registerAll(defaults);
    MapFiltersModel::Sources sources;
    sources.title = [] { return QStringLiteral("All folders"); };
    sources.countText = [] { return QStringLiteral("3"); };
    sources.limitText = [] { return QString(); };
    sources.hasTracksList = [] { return false; };
    sources.metric = [] { return true; };
    MapFiltersView view(defaults, sources);
    view.resize(300, 500);
    view.show();
    const QString key = mapfilter::valueKey(mapfilter::FilterType::TimeWindow);
    const qint64 stored = defaults.integerForKey(key);
    ASSERT_GT(stored, 0);

    view.selectionModel()->select(view.model()->index(3, 0), QItemSelectionModel::ClearAndSelect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.slider() != nullptr; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.slider()->value(), stored);
    EXPECT_EQ(defaults.integerForKey(key), stored);

    const int chosen = static_cast<int>(stored) + 1;
    view.slider()->setValue(chosen);
    QCoreApplication::processEvents();
    EXPECT_EQ(defaults.integerForKey(key), chosen);
    EXPECT_EQ(view.slider()->value(), chosen);
}

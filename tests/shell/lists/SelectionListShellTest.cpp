#include "shell/AppController.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/fullscreen/FullScreenPreviewWidget.h"
#include "shell/lists/SelectionListModel.h"
#include "shell/sheets/ImportOptionsSheet.h"
#include "shell/sheets/ShellImportUi.h"
#include "shell/sheets/SheetManager.h"
#include "shell/window/dimming/DimmOverlay.h"
#include "shell/info/MediaInfoPopover.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "previews/PreviewsBarController.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"
#include "shell/sidebar/MySearchBox.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/timeline/StripDragAndDrop.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/state/ShellStateViews.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/navigation/PlaceholderNavigationViews.h"

#include "folders/MyDroppedFolders.h"
#include "folders/import/ImportBookkeeping.h"
#include "saving/RenameSheetLayout.h"
#include "fullscreen/FullScreenPreviewController.h"
#include "fullscreen/movie/MoviePositions.h"
#include "grid/GridListModel.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbsController.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemQueries.h"
#include "lists/ListColumns.h"
#include "lists/ListFormats.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "shell/window/MainWindow.h"
#include "shell/window/status/StatusStrip.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/fullscreen/ContextMenuProbe.h"
#include "platform/NotificationNames.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtWidgets/QSplitter>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

using namespace shell_testing;

namespace {

QString sortKeyOf(const QVariantMap& prefs) { return prefs.value(QStringLiteral("sortKey")).toString(); }

bool isHiddenIn(const QVariantMap& prefs, const QString& id) {
    for (const QVariant& entry : prefs.value(QStringLiteral("colsArray")).toList()) {
        if (entry.toMap().value(QStringLiteral("id")).toString() == id) {
            return entry.toMap().value(QStringLiteral("isHidden")).toBool();
        }
    }
    return true;
}

// Copies of the real JPEG folder opened, selected and shown as the list of the main window (unless `showList` is
// off: the list then stays unshown).
struct ListOfJpegs {
    bool open(AppController& controller, const QString& fixtures, bool showList = true) {
        const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg"});
        if (folders.size() != 1) {
            return false;
        }
        files = static_cast<size_t>(QDir(folders.front()).entryList(QDir::Files).size());
        controller.applicationDidFinishLaunching();
        controller.mainWindow()->resize(1400, 900);
        controller.mainWindow()->show();
        controller.openFolders(folders);
        if (!waitUntil([&] { return controller.timelinesController().source_full().size() == files; }, 120000)) {
            return false;
        }
        controller.selectFoldersIfPossible(controller.theDataSource().droppedFolders());
        place = controller.findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
        if (!showList) {
            return place != nullptr;
        }
        controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kList,
                                                                      MainNavigator::Source::Control);
        return place && waitUntil([&] { return static_cast<size_t>(place->controller().rowCount()) == files; }, 60000);
    }
    // The metadata loading that follows the import no longer holds the application (its keys and menus work).
    static bool unblocked(const AppController& controller) {
        return waitUntil([&] { return !controller.isAppBlocked(); }, 60000);
    }
    QTemporaryDir copies;
    size_t files = 0;
    SelectionListPlace* place = nullptr;
};

}   // namespace

// The table lives in the main window, which closes after the list's place is gone when the application ends; its model
// reads the list the place owns, so the table goes with the place and is never asked for rows of a list already gone.
TEST(SelectionListShell, TheTableGoesWithItsPlace) {
    ShellEnvironment environment;
    auto controller = std::make_unique<AppController>();
    controller->applicationDidFinishLaunching();
    auto* place = controller->findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(place, nullptr);
    controller->mainWindowController()->navigator().toggleMainNavi(MainNavigation::kList,
                                                                   MainNavigator::Source::Control);
    const QPointer<SelectionListTableView> table = place->table();
    ASSERT_FALSE(table.isNull());
    std::optional<bool> tableLeftBehind;
    QObject::connect(place, &QObject::destroyed, [&] { tableLeftBehind = !table.isNull(); });
    controller.reset();
    ASSERT_TRUE(tableLeftBehind.has_value());
    EXPECT_FALSE(*tableLeftBehind);
}

// A saved state keeps the list's settings under "selectionListPrefs": those kept for a list not shown yet, else the
// table's own. Restoring gives them back to the shown list; empty settings drop the kept ones.
TEST(SelectionListShell, SettingsTravelWithTheSavedState) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    auto* place = controller.findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(place, nullptr);
    MyDroppedFolders& folders = controller.theDataSource();
    StateViews& views = controller.stateViews();

    // Not shown yet: the kept settings are what the state stores.
    const QVariantMap kept{{QStringLiteral("sortKey"), QStringLiteral("fileSize")},
                           {QStringLiteral("sortAscending"), false},
                           {QStringLiteral("listView_rowHeight"), 80}};
    folders.setUnusedSelectionListPrefs(kept);
    EXPECT_EQ(views.interfaceData(0).value(QStringLiteral("selectionListPrefs")).toMap(), kept);

    // Shown, sorted by camera downwards with the make column shown: the table's settings are stored.
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kList,
                                                                  MainNavigator::Source::Control);
    ASSERT_TRUE(place->isOpenInMainWindow());
    EXPECT_FALSE(folders.unusedSelectionListPrefs().isValid());
    MySelectionListController& list = place->controller();
    EXPECT_EQ(list.sortDescriptors().front(), (ListSortDescriptor{QStringLiteral("fileSize"), false}));
    list.toggleColumnVisibility(list.columns().positionOf(list_columns::Col::Make), true);
    list.setSortDescriptors({{QStringLiteral("model"), false}});
    const QVariantMap saved = views.interfaceData(0).value(QStringLiteral("selectionListPrefs")).toMap();
    EXPECT_EQ(sortKeyOf(saved), QStringLiteral("model"));
    EXPECT_FALSE(saved.value(QStringLiteral("sortAscending")).toBool());
    EXPECT_FALSE(isHiddenIn(saved, QStringLiteral("make")));

    // The user changes them; the restored state brings them back.
    list.setSortDescriptors({{QStringLiteral("idx"), true}});
    list.toggleColumnVisibility(list.columns().positionOf(list_columns::Col::Make), false);
    views.applyInterfaceData({{QStringLiteral("selectionListPrefs"), saved}});
    EXPECT_EQ(list.sortDescriptors().front(), (ListSortDescriptor{QStringLiteral("model"), false}));
    EXPECT_TRUE(list.isShown(list_columns::Col::Make));

    // Empty settings change nothing in the table and drop settings kept for later.
    folders.setUnusedSelectionListPrefs(kept);
    views.applyInterfaceData({{QStringLiteral("selectionListPrefs"), QVariantMap()}});
    EXPECT_FALSE(folders.unusedSelectionListPrefs().isValid());
    EXPECT_EQ(list.sortDescriptors().front(), (ListSortDescriptor{QStringLiteral("model"), false}));
}

// With the list in front of the strips and its table focused, the date view points at the main item's thumbnail in
// the list, and the table has the keys again once the view closes.
TEST(SelectionListShell, ThumbDateViewPointsAtTheListAndGivesTheFocusBack) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;   // the copies outlive the application
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    SelectionListPlace* place = shown.place;
    MySelectionListController& list = place->controller();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    timeline.selectThumb(list.rowAt(3)->pic);
    controller.timelinesController().postSelectionChanged();
    SelectionListTableView* table = place->table();
    controller.mainWindow()->activateWindow();
    table->setFocus();
    ASSERT_TRUE(waitUntil([&] { return controller.mainWindow()->focusWidget() == table; }));

    const QRect thumb = table->activeThumbRect();
    ASSERT_FALSE(thumb.isEmpty());
    controller.perform(CommandId::ChangeDates);
    ThumbDateView* view = controller.thumbDateView();
    ASSERT_TRUE(view && view->isVisible());
    EXPECT_TRUE(waitUntil([&] {
        const QRect frame = view->geometry();
        // Kept on its screen: the point it aims at, as far as the screen reaches.
        const QRect screen = view->screen()->geometry();
        const int x =
            std::clamp(thumb.center().x(), screen.left() + frame.width() / 2, screen.right() - frame.width() / 2);
        return frame.left() <= x && frame.right() >= x && frame.bottom() <= thumb.bottom();
    })) << "view "
        << view->geometry().x() << "," << view->geometry().y() << " " << view->geometry().width() << "x"
        << view->geometry().height() << ", thumbnail " << thumb.x() << "," << thumb.y() << " " << thumb.width() << "x"
        << thumb.height();
    view->tdvAbortDateChange();
    EXPECT_TRUE(waitUntil([&] { return !view->isVisible() && controller.mainWindow()->focusWidget() == table; }));
}

// The list's own window: it keeps its frame (with its top-left corner on its screen) once moved, and the size
// commands change the list's rows while it has the keyboard.
TEST(SelectionListShell, PanelKeepsItsFrameAndTakesTheSizeCommands) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->show();
    auto* place = controller.findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(place, nullptr);
    controller.perform(CommandId::OpenSelectionListWindow);
    auto* panel = controller.mainWindow()->findChild<QWidget*>(QStringLiteral("selectionListPanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));

    panel->move(panel->x() + 40, panel->y() + 30);
    const QString topLeft = QStringLiteral("WAScreen TopLeft SelectionListWindow");
    EXPECT_TRUE(waitUntil([&] { return controller.userDefaults().value(topLeft).isValid(); }));

    panel->activateWindow();
    if (!waitUntil([&] { return place->isPanelActive(); }, 5000)) {
        GTEST_SKIP() << "the platform gives the panel no keyboard";
    }
    MySelectionListController& list = place->controller();
    const int before = list.sizeValue();
    controller.perform(CommandId::IncreaseSize);
    EXPECT_GT(list.sizeValue(), before);
    controller.perform(CommandId::DecreaseSize);
    EXPECT_EQ(list.sizeValue(), before);

    // The menu items go as far as the sizes go.
    const auto enabled = [&](CommandId command) {
        MenuItemInfo item;
        item.action = commandName(command);
        return controller.validateMenuItem(item).enabled;
    };
    struct Case {
        int size;
        bool larger, smaller;
    };
    for (const Case& c : {Case{30, true, false}, Case{60, true, true}, Case{118, true, true}, Case{120, false, true}}) {
        SCOPED_TRACE(c.size);
        list.setSizeValue(c.size);
        EXPECT_EQ(enabled(CommandId::IncreaseSize), c.larger);
        EXPECT_EQ(enabled(CommandId::DecreaseSize), c.smaller);
    }
}

// View > "Show List in Its Own Window" is the list's own command, not one of the views the grid's rules switch off:
// with the list shown in the main window it is offered and moves the list into its own window.
TEST(SelectionListShell, TheViewMenuMovesTheListShownInTheMainWindowIntoItsOwnWindow) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_TRUE(shown.place->isOpenInMainWindow());
    QMenu* view = controller.mainWindow()->findChild<QMenu*>(QStringLiteral("viewMenu"));
    ASSERT_NE(view, nullptr);
    Q_EMIT view->aboutToShow();
    auto* item = view->findChild<QAction*>(QStringLiteral("openSelectionListWindow:0"));
    if (!item) {
        for (QAction* candidate : view->actions()) {
            if (candidate->objectName() == QStringLiteral("openSelectionListWindow:0")) {
                item = candidate;
            }
        }
    }
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled()) << item->toolTip().toStdString();
    item->trigger();
    QWidget* panel = controller.mainWindow()->findChild<QWidget*>(QStringLiteral("selectionListPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(waitUntil([&] { return panel->isVisible() && shown.place->table()->window() == panel; }));
    EXPECT_EQ(shown.place->controller().rowCount(), static_cast<int>(shown.files));
}

// The thumbnails the list asks for count with the thumbnail service as they arrive: its run ends with every build
// counted and no item left on its list of items without thumbnail, and each row shows its picture.
TEST(SelectionListShell, TheListsThumbnailBuildsCountWithTheService) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    MySelectionListController& list = shown.place->controller();
    SelectionListTableView* table = shown.place->table();
    ThumbsController& thumbs = controller.thumbsController();
    controller.perform(CommandId::ChangedAutoBGThumbGeneration, 6);   // background building on
    ASSERT_TRUE(thumbs.isAutoBGThumbGenerationOn());
    ASSERT_TRUE(list.isShown(list_columns::Col::Thumb));
    ASSERT_TRUE(waitUntil([&] { return thumbs.queuedOperationCount() == 0; }, 60000));

    // Every row's thumbnail goes missing; the list's request builds them again.
    for (int row = 0; row < list.rowCount(); ++row) {
        thumbs.addImageWithoutThumbMAIN(*list.rowAt(row)->pic);
    }
    table->checkThumbs();
    const auto allBuilt = [&] {
        for (int row = 0; row < list.rowCount(); ++row) {
            if (list.rowAt(row)->pic->thumbs().isThumbSuppressed()) {
                return false;
            }
        }
        return thumbs.queuedOperationCount() == 0;
    };
    ASSERT_TRUE(waitUntil(allBuilt, 60000));
    EXPECT_GT(thumbs.runningOPs(), 0);
    EXPECT_TRUE(waitUntil([&] { return thumbs.doneOPs() >= thumbs.runningOPs(); }, 10000))
        << thumbs.doneOPs() << " of " << thumbs.runningOPs() << " builds counted";
    EXPECT_EQ(thumbs.imagesWithoutThumbCount(), 0u);
    const QModelIndex cell = table->listModel()->index(0, static_cast<int>(list_columns::Col::Thumb));
    EXPECT_FALSE(cell.data(SelectionListModel::ThumbRole).value<QImage>().isNull());
}

// The list's table is made only when the list first shows, in the main window or in its own window; it then comes
// up as it would have stood had it been there all along: every row, and one row at a time for a folder shifted as a
// whole before.
TEST(SelectionListShell, TheTableIsMadeWhenTheListFirstShows) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    struct Case {
        const char* name;
        std::function<void(AppController&)> show;
        bool inPanel;
    };
    const Case cases[] = {
        {"main window",
         [](AppController& c) {
             c.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kList,
                                                                  MainNavigator::Source::Control);
         },
         false},
        {"own window", [](AppController& c) { c.perform(CommandId::OpenSelectionListWindow); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellEnvironment environment;
        ListOfJpegs shown;
        AppController controller;
        ASSERT_TRUE(shown.open(controller, fixtures, false));
        ASSERT_TRUE(ListOfJpegs::unblocked(controller));
        controller.changeEditMode(EditMode::Folder);
        EXPECT_EQ(shown.place->table(), nullptr);
        EXPECT_EQ(controller.mainWindow()->findChild<QTableView*>(QStringLiteral("selectionListTable")), nullptr);

        c.show(controller);
        SelectionListTableView* table = shown.place->table();
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(waitUntil([&] { return table->isVisible(); }));
        EXPECT_EQ(table->window() != controller.mainWindow(), c.inPanel);
        EXPECT_TRUE(waitUntil([&] { return table->model()->rowCount() == static_cast<int>(shown.files); }))
            << table->model()->rowCount() << " rows";
        EXPECT_EQ(table->selectionMode(), QAbstractItemView::SingleSelection);
    }
}

// The size commands of the list's own window: the main row stays in the middle of the rows in view while any of it
// shows, else the row that was in the middle does; the selection stays, and the columns right of the name column
// keep their places.
TEST(SelectionListShell, ANewRowSizeKeepsItsRowInTheMiddle) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_GE(shown.files, 16u);
    SelectionListPlace* place = shown.place;
    MySelectionListController& list = place->controller();
    SelectionListTableView* table = place->table();
    list.toggleColumnVisibility(list.columns().positionOf(list_columns::Col::New), true);
    controller.perform(CommandId::OpenSelectionListWindow);
    QWidget* panel = table->window();
    ASSERT_NE(panel, controller.mainWindow());
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));
    QApplication::setActiveWindow(panel);
    ASSERT_TRUE(waitUntil([&] { return place->isPanelActive(); }));
    QScrollBar* bar = table->verticalScrollBar();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const int middleRow = static_cast<int>(shown.files) / 2;
    const auto rowCentre = [&](int row) { return table->rowSpan(row).y + table->rowSpan(row).height / 2.0; };
    const auto isCentred = [&](int row) {
        const ListSpan view = table->visibleSpan();
        return std::abs(rowCentre(row) - (view.y + view.height / 2.0)) <= 1.0;
    };
    QHeaderView* header = table->horizontalHeader();
    const int newColumn = static_cast<int>(list_columns::Col::New);

    struct Case {
        const char* name;
        int main;   // the row selected
        int scrolledTo;   // the row the list shows in its middle before the change, -1: the main row
    };
    for (const Case& c :
         {Case{"the main row in view", middleRow, -1}, Case{"the main row out of view", 0, middleRow}}) {
        SCOPED_TRACE(c.name);
        controller.perform(CommandId::DecreaseSize);
        while (list.sizeValue() > 40) {
            controller.perform(CommandId::DecreaseSize);
        }
        timeline.selectThumb(list.rowAt(c.main)->pic);
        controller.timelinesController().postSelectionChanged();
        const int shown = c.scrolledTo >= 0 ? c.scrolledTo : c.main;
        ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; })) << "rows too few for the panel's height";
        list.centerPic(list.rowAt(shown)->pic);
        ASSERT_TRUE(waitUntil([&] { return isCentred(shown); }));
        ASSERT_EQ(table->rowSpan(c.main).meets(table->visibleSpan()), c.scrolledTo < 0);
        const std::vector<int> selected = table->selectedRows();
        ASSERT_EQ(selected, std::vector<int>{c.main});
        for (int step = 0; step < 4; ++step) {
            // Out of view: the middle one of the rows any of which shows.
            int kept = c.main;
            if (c.scrolledTo >= 0) {
                const ListSpan view = table->visibleSpan();
                const int first = table->rowAtContentY(view.y);
                const int last = table->rowAtContentY(view.bottom() - 0.5);
                ASSERT_TRUE(first >= 0 && last >= first);
                kept = first + (last - first + 1) / 2;
            }
            const int before = list.sizeValue();
            const int columnAt = header->sectionViewportPosition(newColumn);
            controller.perform(CommandId::IncreaseSize);
            ASSERT_GT(list.sizeValue(), before);
            EXPECT_TRUE(waitUntil([&] { return isCentred(kept); }))
                << "size " << list.sizeValue() << ", row centre " << rowCentre(kept) << ", view "
                << table->visibleSpan().y << " + " << table->visibleSpan().height;
            EXPECT_EQ(table->selectedRows(), selected);
            EXPECT_EQ(timeline.picSelection(), list.rowAt(c.main)->pic);
            EXPECT_EQ(header->sectionViewportPosition(newColumn), columnAt);
        }
    }
}

// The search bar's media search marks its first match in the list's names while the list is shown in the window;
// closing the search takes the marks away.
TEST(SelectionListShell, NamesMarkTheMediaSearch) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;   // the copies outlive the application
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    SelectionListPlace* place = shown.place;
    SelectionListModel* model = place->table()->listModel();
    int nameColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->data(model->index(0, c), Qt::ToolTipRole).isValid()) {
            nameColumn = c;   // only the name cells have a tool tip
        }
    }
    ASSERT_GE(nameColumn, 0);
    const auto marked = [&] {
        int count = 0;
        for (int r = 0; r < model->rowCount(); ++r) {
            count += model->data(model->index(r, nameColumn), SelectionListModel::SearchMatchRole).toString().isEmpty()
                         ? 0
                         : 1;
        }
        return count;
    };
    EXPECT_EQ(marked(), 0);

    environment.defaults().setValue(QStringLiteral("searchCategory"), 1);
    controller.perform(CommandId::OpenSearch);
    QLineEdit* field = controller.sidebarController()->searchBox()->field();
    field->setText(QStringLiteral("nikond2"));
    Q_EMIT controller.sidebarController()->searchBox()->textEdited(field->text());
    EXPECT_EQ(marked(), 1);
    // The match typed with the list in front is the list's selected row too.
    const auto selectedRows = [&] {
        std::vector<int> rows;
        for (const QModelIndex& index : place->table()->selectionModel()->selectedRows()) {
            rows.push_back(index.row());
        }
        return rows;
    };
    const int matchRow = [&] {
        for (int r = 0; r < model->rowCount(); ++r) {
            if (!model->data(model->index(r, nameColumn), SelectionListModel::SearchMatchRole).toString().isEmpty()) {
                return r;
            }
        }
        return -1;
    }();
    ASSERT_GE(matchRow, 0);
    EXPECT_EQ(selectedRows(), std::vector<int>{matchRow});
    EXPECT_EQ(controller.timelinesController().timeline_previewOrigin().picSelection(),
              place->controller().rowAt(matchRow)->pic);
    // Away from the list and back: the marks follow where the list stands.
    const auto show = [&](int64_t navigation) {
        controller.mainWindowController()->navigator().toggleMainNavi(navigation, MainNavigator::Source::Control);
    };
    show(MainNavigation::kTimelines);
    EXPECT_TRUE(waitUntil([&] { return marked() == 0; }));
    show(MainNavigation::kList);
    EXPECT_TRUE(waitUntil([&] { return marked() == 1; }));
    controller.perform(CommandId::CancelOperation);
    EXPECT_FALSE(controller.isSearchOpen());
    EXPECT_EQ(marked(), 0);
}

// A right click on the thumbnail of a selected item with movie positions opens its positions menu: the item becomes
// the main one and the selection stays.
TEST(SelectionListShell, ThumbnailRightClickOffersTheMoviePositions) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_GE(shown.files, 2u);
    controller.changeEditMode(EditMode::SingleItem);
    SelectionListTableView* table = shown.place->table();
    MySelectionListController& list = shown.place->controller();
    table->selectRows({0, 1});
    list.setLastActivatedRow(0);
    list.synchronizeTableToSelection();
    MyTimeline& origin = controller.timelinesController().timeline_previewOrigin();
    ASSERT_EQ(origin.multiSelectionNEW().size(), 2u);
    MySinglePic* second = list.rowAt(1)->pic;
    ASSERT_NE(origin.picSelection(), second);
    QVariantMap positions;
    positions.insert(mediaItem::movPositionKey(1.5),
                     MoviePositions::entryFor(platform::MediaTime::fromSeconds(1.5, 600)));
    second->setMovPositions(positions);

    const QPoint cell =
        table->visualRect(table->listModel()->index(1, static_cast<int>(list_columns::Col::Thumb))).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, cell, table->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(table->viewport(), &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("moviePositionsMenu"));
    EXPECT_EQ(origin.picSelection(), second);
    EXPECT_EQ(origin.multiSelectionNEW().size(), 2u);
    menu->close();
}

// Holding the live preview's keys over a row announces the row's item to the previews bar without selecting it;
// another row under the pointer is announced in turn, and letting the keys go ends it.
TEST(SelectionListShell, LivePreviewKeysAnnounceTheRowUnderThePointer) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("UCLPType"), 1);   // Shift with Alt
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_GE(shown.files, 2u);
    SelectionListTableView* table = shown.place->table();
    MySelectionListController& list = shown.place->controller();
    std::vector<int64_t> announced;
    int ended = 0;
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    const platform::ObserverToken seen =
        center.observe(notifications::kChangedPicViewAtCurrentIndex, [&](const platform::Notification& n) {
            announced.push_back(n.userInfo.value(QStringLiteral("index")).toLongLong());
        });
    const platform::ObserverToken gone =
        center.observe(notifications::kEndedPicViewAtCurrentIndex, [&](const platform::Notification&) { ++ended; });
    MySinglePic* main = controller.timelinesController().timeline_previewOrigin().picSelection();
    const auto rowCentre = [&](int row) {
        return table->viewport()->mapToGlobal(
            table->visualRect(table->listModel()->index(row, static_cast<int>(list_columns::Col::Name))).center());
    };
    // The list has just come to the front: its table takes the window's width once the layout has run.
    const auto inSight = [&](int row) {
        return table->viewport()->rect().contains(table->viewport()->mapFromGlobal(rowCentre(row)));
    };
    ASSERT_TRUE(waitUntil([&] { return inSight(0) && inSight(1); }, 5000)) << table->viewport()->width();
    QCursor::setPos(rowCentre(1));
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(table, &shift);
    EXPECT_TRUE(announced.empty());   // Shift alone asks for nothing
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::ShiftModifier);
    QApplication::sendEvent(table, &alt);
    ASSERT_EQ(announced, std::vector<int64_t>{list.rowAt(1)->pic->indexInSource_filtered()});
    QCursor::setPos(rowCentre(0));
    QMouseEvent move(QEvent::MouseMove, table->viewport()->mapFromGlobal(rowCentre(0)), rowCentre(0), Qt::NoButton,
                     Qt::NoButton, Qt::ShiftModifier | Qt::AltModifier);
    QApplication::sendEvent(table->viewport(), &move);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced.back(), list.rowAt(0)->pic->indexInSource_filtered());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::ShiftModifier | Qt::AltModifier);
    QApplication::sendEvent(table, &release);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(controller.timelinesController().timeline_previewOrigin().picSelection(), main);
}

// A double click acts by its column: on the name cell it hides or shows the extensions; beyond the last column it
// does nothing, although its row is valid.
TEST(SelectionListShell, DoubleClicksActByTheirColumnAndNotBeyondTheColumns) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    SelectionListTableView* table = shown.place->table();
    MySelectionListController& list = shown.place->controller();
    for (int position = list.columns().count() - 1; position >= 0; --position) {
        if (!list_columns::isAlwaysShown(list.columns().at(position).col)) {
            list.toggleColumnVisibility(position, false);
        }
    }
    ASSERT_TRUE(waitUntil([&] { return table->horizontalHeader()->length() + 20 < table->viewport()->width(); }));
    table->selectRows({0});
    list.setLastActivatedRow(0);
    list.synchronizeTableToSelection();
    const auto doubleClick = [&](const QPoint& at) {
        QMouseEvent event(QEvent::MouseButtonDblClick, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &event);
    };
    const int y = table->visualRect(table->listModel()->index(0, 0)).center().y();
    const bool hidden = list.shouldHideFileExtensions();
    const bool twoRows = list.shouldShowGroupsAsTwoRows();
    const bool alternative = list.shouldShowMediaSizeAlternative();
    doubleClick(QPoint(table->viewport()->width() - 5, y));
    EXPECT_EQ(list.shouldHideFileExtensions(), hidden);
    EXPECT_EQ(list.shouldShowGroupsAsTwoRows(), twoRows);
    EXPECT_EQ(list.shouldShowMediaSizeAlternative(), alternative);
    EXPECT_FALSE(controller.isFspOrVqsFspInFront());
    doubleClick(table->visualRect(table->listModel()->index(0, static_cast<int>(list_columns::Col::Name))).center());
    EXPECT_NE(list.shouldHideFileExtensions(), hidden);
}

// Media changed one by one (edit mode 2): Shift+click selects the rows between; the folder shifted as a whole (edit
// mode 1): the same click selects the one row, and so does the Shift+Down key.
TEST(SelectionListShell, AFolderShiftedAsAWholeSelectsOneRowAtATime) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    SelectionListTableView* table = shown.place->table();
    const auto press = [&](int row, Qt::KeyboardModifiers modifiers) {
        const QPoint at = table->visualRect(table->listModel()->index(row, 0)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
            QApplication::sendEvent(table->viewport(), &event);
        }
    };
    const auto selectedCount = [&] {
        return controller.timelinesController().timeline_previewOrigin().allSelectedThumbs().value_or(PicSet()).size();
    };
    struct Case {
        EditMode mode;
        size_t afterShiftClick;
    };
    for (const Case& c : {Case{EditMode::SingleItem, 3}, Case{EditMode::Folder, 1}}) {
        SCOPED_TRACE(editMode::number(c.mode));
        controller.changeEditMode(c.mode);
        ASSERT_EQ(controller.selectedFolder()->sfEditMode(), c.mode);
        press(0, Qt::NoModifier);
        ASSERT_TRUE(waitUntil([&] { return selectedCount() == 1; }));
        waitUntil([] { return false; }, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        press(2, Qt::ShiftModifier);
        EXPECT_TRUE(waitUntil([&] {
            return table->selectedRows().size() == c.afterShiftClick && selectedCount() == c.afterShiftClick;
        })) << table->selectedRows().size()
            << " rows, " << selectedCount() << " selected";
        QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(table->selectedRows().size(), c.mode == EditMode::Folder ? 1u : c.afterShiftClick + 1);
        waitUntil([] { return false; }, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    }
}

// The full-screen preview opened from a list sorted by index downwards steps through the list's rows in their order
// (the timeline's list order), and closes back to the date order; from a list in index order it steps by date.
TEST(SelectionListShell, ThePreviewFromTheListFollowsTheListsOrder) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    MySelectionListController& list = shown.place->controller();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    FullScreenPreviewController& preview = controller.fullScreenPreview()->controller();
    QWindow* window = controller.mainWindow()->windowHandle();
    const auto isOpen = [&] { return preview.isPrevOpening() && !preview.isOpeneningOrClosing(); };
    const auto isClosed = [&] { return !preview.isPrevOpening() && !preview.isOpeneningOrClosing(); };

    list.setSortDescriptors({{QStringLiteral("idx"), false}});
    const std::vector<MySinglePic*> order = list.fspSource();
    ASSERT_GE(order.size(), 3u);
    ASSERT_NE(order, timeline.source_filtered());
    timeline.selectThumb(order[0]);
    controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil(isOpen, 10000));
    EXPECT_EQ(preview.originatingFrom(), FullScreenPreviewController::kList);
    EXPECT_TRUE(preview.needsSpecialListViewOrder());
    EXPECT_EQ(timeline.isRandomModeEnabled(), 2);
    EXPECT_EQ(timeline.source_currentFsp(), order);
    for (size_t row = 1; row < 3; ++row) {
        QTest::keyClick(window, Qt::Key_Right);
        EXPECT_EQ(timeline.picSelection(), order[row]) << row;
    }
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil(isClosed, 10000));
    EXPECT_EQ(timeline.isRandomModeEnabled(), 0);

    list.setSortDescriptors({{QStringLiteral("idx"), true}});
    timeline.selectThumb(timeline.source_filtered().front());
    controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil(isOpen, 10000));
    EXPECT_EQ(preview.originatingFrom(), FullScreenPreviewController::kList);
    EXPECT_FALSE(preview.needsSpecialListViewOrder());
    EXPECT_EQ(timeline.isRandomModeEnabled(), 0);
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(timeline.picSelection(), timeline.source_filtered()[1]);
}

// Opened from a list with an order of its own, the preview says so as it opens, and its order command cycles the
// list's order, the dates' and a shuffle. Its item, in the menu bar and in the preview's context menu, names the order in force and stays checked;
// the counter of the information overlay names it too. Closed again, the item is the plain random order, unchecked.
TEST(SelectionListShell, ThePreviewsOrderItemNamesTheOrderTakenFromTheList) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    MySelectionListController& list = shown.place->controller();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    FullScreenPreviewController& preview = controller.fullScreenPreview()->controller();
    const auto isOpen = [&] { return preview.isPrevOpening() && !preview.isOpeneningOrClosing(); };
    const auto isClosed = [&] { return !preview.isPrevOpening() && !preview.isOpeneningOrClosing(); };
    const auto orderItem = [&] {
        MenuItemInfo item;
        item.action = commandName(CommandId::ToggleRandomPlay);
        return controller.validateMenuItem(item);
    };
    const auto contextMenuTitle = [&] {
        QString title;
        QWidget* widget = controller.fullScreenPreview()->widget();
        readContextMenu(*widget, widget->rect().center(), [&](QMenu& menu) {
            for (QAction* action : menu.actions()) {
                if (action->property("hvAction").toString() == commandName(CommandId::ToggleRandomPlay)) {
                    title = action->text();
                }
            }
        });
        return title;
    };

    list.setSortDescriptors({{QStringLiteral("idx"), false}});
    timeline.selectThumb(list.fspSource().front());
    controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil(isOpen, 10000));
    ASSERT_TRUE(preview.needsSpecialListViewOrder());
    // The opening says that the list's items show, and in the list's order (two boxes).
    EXPECT_NE(preview.markers().statusLayer(), nullptr);
    EXPECT_NE(preview.markers().statusLayer2(), nullptr);
    struct Step {
        int mode;
        const char* title;
        const char* state;
    };
    for (const Step& step : {Step{2, "slideshowMenu_order_sorted", "slideshowState_sorted"},
                             Step{0, "slideshowMenu_order_chrono", "slideshowState_chrono"},
                             Step{1, "slideshowMenu_order_random", "slideshowState_random"}}) {
        SCOPED_TRACE(step.mode);
        ASSERT_EQ(timeline.isRandomModeEnabled(), step.mode);
        const MenuItemValidation item = orderItem();
        EXPECT_TRUE(item.enabled);
        EXPECT_EQ(item.titleKey.value_or(QString()), QLatin1String(step.title));
        EXPECT_EQ(item.state, std::optional<MenuItemState>(MenuItemState::On));
        EXPECT_EQ(contextMenuTitle(), platform::localized(QLatin1String(step.title)));
        EXPECT_TRUE(preview.currentSlideshowStateString().contains(platform::localized(QLatin1String(step.state))))
            << preview.currentSlideshowStateString().toStdString();
        controller.perform(CommandId::ToggleRandomPlay);
    }
    EXPECT_EQ(timeline.isRandomModeEnabled(), 2);

    QTest::keyClick(controller.mainWindow()->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil(isClosed, 10000));
    const MenuItemValidation closed = orderItem();
    EXPECT_FALSE(closed.enabled);
    EXPECT_EQ(closed.titleKey.value_or(QString()), QStringLiteral("slideshowMenu_order_random"));
    EXPECT_NE(closed.state, std::optional<MenuItemState>(MenuItemState::On));
}

// Under the live preview the list's table decides its own events (the window's routing passes them on): a plain click
// on a row opens that row's menu and selects nothing, and a classic wheel with Shift (one of the preview's keys)
// scrolls the rows as far as the wheel without Shift does, not a page.
TEST(SelectionListShell, UnderTheLivePreviewAClickOpensTheRowMenuAndAShiftWheelScrollsPlainly) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("UCLPType"), 1);   // Shift with Alt
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    controller.mainWindow()->resize(1400, 520);
    SelectionListTableView* table = shown.place->table();
    ASSERT_TRUE(
        waitUntil([&] { return table->verticalScrollBar()->maximum() > table->verticalScrollBar()->pageStep(); }));
    MyTimeline& origin = controller.timelinesController().timeline_previewOrigin();
    MySinglePic* main = origin.picSelection();
    const Qt::KeyboardModifiers preview = Qt::ShiftModifier | Qt::AltModifier;
    const auto cellOf = [&](int row) {
        return table->visualRect(table->listModel()->index(row, static_cast<int>(list_columns::Col::Name))).center();
    };
    QCursor::setPos(table->viewport()->mapToGlobal(cellOf(1)));
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(table, &shift);
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::ShiftModifier);
    QApplication::sendEvent(table, &alt);

    // One notch: without Shift, then with it while the preview's keys are held.
    const auto notch = [&](Qt::KeyboardModifiers modifiers) {
        table->verticalScrollBar()->setValue(0);
        QWheelEvent wheel(cellOf(1), table->viewport()->mapToGlobal(cellOf(1)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table->viewport(), &wheel);
        return table->verticalScrollBar()->value();
    };
    const int plain = notch(Qt::NoModifier);
    ASSERT_GT(plain, 0);
    EXPECT_EQ(notch(preview), plain);

    // The row's menu comes up (and is closed here); the selection stays.
    table->verticalScrollBar()->setValue(0);
    QStringList titles;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* item : menu->actions()) {
                titles << item->text();
            }
            menu->close();
        }
    });
    closer.start();
    QMouseEvent press(QEvent::MouseButtonPress, cellOf(1), table->viewport()->mapToGlobal(cellOf(1)), Qt::LeftButton,
                      Qt::LeftButton, preview);
    QApplication::sendEvent(table->viewport(), &press);
    closer.stop();
    EXPECT_FALSE(titles.isEmpty());
    EXPECT_EQ(origin.picSelection(), main);

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, preview);
    QApplication::sendEvent(table, &release);
}

// A view chosen while the preview is in front is where its closing lands: the closing brings the views back step by
// step from where the preview opened, keeps a split chosen meanwhile, and the navigation shows what is shown.
TEST(SelectionListShell, ThePreviewClosesIntoTheViewsChosenWhileItWasInFront) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    MainWindow* window = controller.mainWindow();
    FullScreenPreviewController& preview = controller.fullScreenPreview()->controller();
    const auto isOpen = [&] { return preview.isPrevOpening() && !preview.isOpeneningOrClosing(); };
    const auto isClosed = [&] { return !preview.isPrevOpening() && !preview.isOpeneningOrClosing(); };
    const auto shows = [&](MainWindow::Place place) { return window->view(place)->isVisible(); };
    using MainNavigation::kGrid;
    using MainNavigation::kList;
    using MainNavigation::kTimelines;
    struct Case {
        const char* name;
        int64_t before;   // the mode the preview opens from
        std::function<void()> inFront;
        bool grid;
        bool list;
        std::set<int> segments;   // 0 timelines, 1 grid, 2 list, 3 map
        SplitType split;
    };
    const std::vector<Case> cases = {
        {"list, then the grid",
         kList,
         [&] { navigator.toggleMainNavi(kGrid, MainNavigator::Source::Control); },
         true,
         false,
         {1},
         SplitType::None},
        {"list, then the timelines",
         kList,
         [&] { navigator.toggleMainNavi(kTimelines, MainNavigator::Source::Control); },
         false,
         false,
         {0},
         SplitType::None},
        {"timelines, then the list",
         kTimelines,
         [&] { navigator.toggleMainNavi(kList, MainNavigator::Source::Control); },
         false,
         true,
         {2},
         SplitType::None},
        {"timelines, then the split of grid and list",
         kTimelines,
         [&] { navigator.toggleSplits(MainNavigation::kSplitGridList); },
         true,
         true,
         {1, 2},
         SplitType::GridAndList},
        {"grid, then the list",
         kGrid,
         [&] { navigator.toggleMainNavi(kList, MainNavigator::Source::Control); },
         false,
         true,
         {2},
         SplitType::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        navigator.toggleMainNavi(c.before, MainNavigator::Source::Control);
        ASSERT_EQ(navigator.selectedSegmentTag(), c.before);
        controller.perform(CommandId::ShowFullScreenPreview, 0);
        ASSERT_TRUE(waitUntil(isOpen, 10000));
        c.inFront();
        ASSERT_TRUE(waitUntil(isClosed, 10000));
        EXPECT_EQ(shows(MainWindow::Place::Grid), c.grid);
        EXPECT_EQ(shows(MainWindow::Place::List), c.list);
        EXPECT_FALSE(shows(MainWindow::Place::Map));
        EXPECT_EQ(window->currentPage() == MainWindow::Page::GridArea, c.grid || c.list);
        EXPECT_EQ(navigator.selectedSegments(), c.segments);
        EXPECT_EQ(navigator.lastSplitType(), c.split);
        EXPECT_EQ(controller.mainWindowController()->navigationViews().splitType(), c.split);
    }
}

// The split of grid and list chosen in the View menu shows the selected row in the list beside the grid, and wholly
// in the grid above it, whatever showed before: the list takes its share of the area (and the previews bar its place)
// only after it showed.
TEST(SelectionListShell, TheSplitOfGridAndListShowsTheSelectedRow) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_GE(shown.files, 16u);
    MySelectionListController& list = shown.place->controller();
    SelectionListTableView* table = shown.place->table();
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    std::vector<MySinglePic*> rows;   // the list's order, read while it shows (a hidden list has no rows)
    for (int row = 0; row < list.rowCount(); ++row) {
        rows.push_back(list.rowAt(row)->pic);
    }
    const auto rowShows = [&](int row) {
        return table->isVisible() && table->viewport()->height() > 0 &&
               table->rowSpan(row).within(table->visibleSpan());
    };
    for (const int64_t before : {MainNavigation::kTimelines, MainNavigation::kGrid, MainNavigation::kList}) {
        for (const int row : {9, static_cast<int>(shown.files) - 1, 0}) {
            SCOPED_TRACE(testing::Message() << "from " << before << ", row " << row);
            navigator.toggleMainNavi(before, MainNavigator::Source::Control);
            ASSERT_EQ(controller.mainWindow()->view(MainWindow::Place::List)->isVisible(),
                      before == MainNavigation::kList);
            VQSView* grid = controller.vqsController()->theView();
            const auto gridShowsRow = [&] {
                const QRectF frame = grid->frameForPic(rows[static_cast<size_t>(row)]);
                return grid->isVisible() && !frame.isEmpty() && grid->trueVisibleRect().contains(frame);
            };
            timeline.selectThumb(rows[static_cast<size_t>(row)]);
            controller.timelinesController().postSelectionChanged();
            if (before == MainNavigation::kGrid) {   // the row selected in the grid shows there first
                ASSERT_TRUE(waitUntil(gridShowsRow));
            }
            if (before == MainNavigation::kList) {   // the list alone shows its row first, then shrinks to its half
                ASSERT_TRUE(waitUntil([&] { return list.mainIdx() == row && rowShows(row); }));
            }
            controller.perform(CommandId::ToggleSplits, MainNavigation::kSplitGridList);
            ASSERT_TRUE(waitUntil([&] { return controller.mainWindow()->view(MainWindow::Place::List)->isVisible(); }));
            ASSERT_TRUE(waitUntil([&] { return list.mainIdx() == row; }));
            EXPECT_TRUE(waitUntil([&] { return rowShows(row); }))
                << "rows " << table->visibleSpan().y << " + " << table->visibleSpan().height << ", the row at "
                << table->rowSpan(row).y;
            EXPECT_EQ(table->selectedRows(), std::vector<int>{row});
            EXPECT_TRUE(waitUntil(gridShowsRow))
                << "grid " << grid->trueVisibleRect().top() << " to " << grid->trueVisibleRect().bottom()
                << ", the row from " << grid->frameForPic(rows[static_cast<size_t>(row)]).top() << " to "
                << grid->frameForPic(rows[static_cast<size_t>(row)]).bottom();
        }
    }
}

// The status bar's size slider sizes the list's rows while the list shows alone in the main window, and follows the
// size changed otherwise; beside the grid the grid keeps it, and with the timelines they get it back as it was.
TEST(SelectionListShell, TheWindowsSizeSliderSizesTheListShownInTheWindow) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    MySelectionListController& list = shown.place->controller();
    SelectionListTableView* table = shown.place->table();
    QSlider* slider = controller.mainWindow()->statusStrip()->sizeSlider();
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    const double timelineHeight = controller.currentTimelineHeightTarget();
    const int thumbColumn = static_cast<int>(list_columns::Col::Thumb);

    EXPECT_EQ(slider->minimum(), 30);
    EXPECT_EQ(slider->maximum(), 120);
    EXPECT_EQ(slider->value(), list.sizeValue());
    for (const int size : {40, 95}) {
        SCOPED_TRACE(size);
        slider->setValue(size);
        EXPECT_EQ(list.sizeValue(), size);
        EXPECT_EQ(table->horizontalHeader()->sectionSize(thumbColumn), size);
        EXPECT_EQ(controller.currentTimelineHeightTarget(), timelineHeight);
    }
    list.increaseSize();
    EXPECT_EQ(slider->value(), list.sizeValue());

    const int listSize = list.sizeValue();
    navigator.toggleMainNavi(MainNavigation::kTimelines, MainNavigator::Source::Control);
    ASSERT_TRUE(waitUntil([&] { return !table->isVisible(); }));
    EXPECT_EQ(slider->value(), static_cast<int>(timelineHeight));
    EXPECT_GT(slider->maximum(), 120);
    slider->setValue(slider->value() + 10);
    EXPECT_EQ(list.sizeValue(), listSize);

    navigator.toggleSplits(MainNavigation::kSplitGridList);
    ASSERT_TRUE(waitUntil([&] { return table->isVisible() && controller.vqsController()->theView()->isVisible(); }));
    const double gridSize = controller.vqsController()->thumbSize();
    const int listSizeInSplit = list.sizeValue();
    slider->setValue(slider->value() == slider->maximum() ? slider->minimum() : slider->maximum());
    EXPECT_NE(controller.vqsController()->thumbSize(), gridSize);
    EXPECT_EQ(list.sizeValue(), listSizeInSplit);
}

// Alone in the window and beside the grid, in full screen and not, the list keeps a size of its own: coming back to a
// situation gives the rows the size last set there, with the selection and the main row in view kept.
TEST(SelectionListShell, TheListKeepsItsOwnSizeInASplit) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_GE(shown.files, 16u);
    MySelectionListController& list = shown.place->controller();
    SelectionListTableView* table = shown.place->table();
    MainWindow* window = controller.mainWindow();
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    QSlider* slider = window->statusStrip()->sizeSlider();
    const int row = 9;
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    timeline.selectThumb(list.rowAt(row)->pic);
    controller.timelinesController().postSelectionChanged();
    ASSERT_TRUE(waitUntil([&] { return table->selectedRows() == std::vector<int>{row}; }));
    const auto rowShows = [&] {
        return table->isVisible() && table->viewport()->height() > 0 &&
               table->rowSpan(row).within(table->visibleSpan());
    };

    struct Situation {
        const char* name;
        bool fullScreen, split;
        int size;
    };
    const Situation alone{"alone", false, false, 40}, split{"split", false, true, 90},
        aloneFull{"alone in full screen", true, false, 60}, splitFull{"split in full screen", true, true, 110};
    const auto enter = [&](const Situation& s) {
        if (window->isFullScreen() != s.fullScreen) {
            controller.perform(CommandId::ToggleFullScreen);
            ASSERT_TRUE(waitUntil(
                [&] { return window->isFullScreen() == s.fullScreen && !controller.isFullscreenChanging(); }));
        }
        navigator.toggleMainNavi(MainNavigation::kList, MainNavigator::Source::Control);
        if (s.split) {
            controller.perform(CommandId::ToggleSplits, MainNavigation::kSplitGridList);
        }
        ASSERT_TRUE(waitUntil(
            [&] { return table->isVisible() && controller.vqsController()->theView()->isVisible() == s.split; }));
    };
    for (const Situation& s : {alone, split, aloneFull, splitFull}) {
        SCOPED_TRACE(s.name);
        enter(s);
        list.setSizeValue(s.size);
    }
    for (const Situation& s : {split, alone, splitFull, split, aloneFull, alone}) {
        SCOPED_TRACE(s.name);
        enter(s);
        EXPECT_EQ(list.sizeValue(), s.size);
        EXPECT_EQ(table->horizontalHeader()->sectionSize(static_cast<int>(list_columns::Col::Thumb)), s.size);
        EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), list_formats::rowHeightForThumbWidth(s.size));
        if (!s.split) {   // alone the list has the window's slider
            EXPECT_EQ(slider->value(), s.size);
        }
        EXPECT_EQ(table->selectedRows(), std::vector<int>{row});
        EXPECT_TRUE(waitUntil(rowShows)) << "rows " << table->visibleSpan().y << " + " << table->visibleSpan().height
                                         << ", the row at " << table->rowSpan(row).y;
    }
}

// The list's own window is titled for what the list shows, and has a size slider of its own under the rows, which
// sizes the rows and follows the size changed otherwise.
TEST(SelectionListShell, TheListsOwnWindowHasItsTitleAndItsSizeSlider) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    MySelectionListController& list = shown.place->controller();
    SelectionListTableView* table = shown.place->table();
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kTimelines,
                                                                  MainNavigator::Source::Control);
    controller.perform(CommandId::OpenSelectionListWindow);
    QWidget* panel = table->window();
    ASSERT_NE(panel, controller.mainWindow());
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible() && list.rowCount() == static_cast<int>(shown.files); }));

    const auto title = [](const char* key) { return platform::localized(QLatin1String(key)); };
    EXPECT_EQ(panel->windowTitle(), title("selectionList_winTitle_visible_single"));
    list.toggleShowsAllFilesFromSelectedFolders();
    EXPECT_EQ(panel->windowTitle(), title("selectionList_winTitle_all_single"));
    list.toggleShowsAllFilesFromSelectedFolders();
    EXPECT_EQ(panel->windowTitle(), title("selectionList_winTitle_visible_single"));

    QSlider* slider = shown.place->panelSizeSlider();
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(waitUntil([&] { return slider->isVisible(); }));
    EXPECT_EQ(slider->window(), panel);
    EXPECT_GE(slider->mapTo(panel, QPoint(0, 0)).y(), table->geometry().bottom()) << "the slider is not under the rows";
    EXPECT_EQ(slider->minimum(), 30);
    EXPECT_EQ(slider->maximum(), 120);
    EXPECT_EQ(slider->value(), list.sizeValue());
    controller.timelinesController().timeline_previewOrigin().selectThumb(list.rowAt(3)->pic);
    controller.timelinesController().postSelectionChanged();
    ASSERT_TRUE(waitUntil([&] { return table->selectedRows() == std::vector<int>{3}; }));
    const QSlider* windowSlider = controller.mainWindow()->statusStrip()->sizeSlider();
    const int windowSliderValue = windowSlider->value();
    for (const int size : {45, 100}) {
        SCOPED_TRACE(size);
        slider->setValue(size);
        EXPECT_EQ(list.sizeValue(), size);
        EXPECT_EQ(table->horizontalHeader()->sectionSize(static_cast<int>(list_columns::Col::Thumb)), size);
        EXPECT_EQ(table->selectedRows(), std::vector<int>{3});
        EXPECT_EQ(windowSlider->value(), windowSliderValue) << "the timelines' slider moved with the list";
    }
    list.decreaseSize();
    EXPECT_EQ(slider->value(), list.sizeValue());
}

// A rating changed on the timeline shows at once in the list's rating column, for the rated item's row only.
TEST(SelectionListShell, TheRatingColumnFollowsTheRatingsAsTheyChange) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    MySelectionListController& list = shown.place->controller();
    if (!list.isShown(list_columns::Col::Rating)) {
        list.toggleColumnVisibility(list.columns().positionOf(list_columns::Col::Rating), true);
    }
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const int row = 4;
    MySinglePic* pic = list.rowAt(row)->pic;
    const auto ratingOf = [&](int r) { return list.rowAt(r)->rating.value_or(-1); };
    ASSERT_EQ(ratingOf(row), 1);
    struct Step {
        const char* name;
        bool keeper;   // toggles the keeper mark, else the rejected one
        int rating;
    };
    for (const Step& s : {Step{"keeper", true, 2}, Step{"rejected", false, 0}, Step{"rejected again", false, 1},
                          Step{"keeper again", true, 2}, Step{"keeper once more", true, 1}}) {
        SCOPED_TRACE(s.name);
        if (s.keeper) {
            timeline.toggleKeeper(pic);
        } else {
            timeline.toggleRejected(pic);
        }
        EXPECT_EQ(ratingOf(list.rowIndexOf(pic)), s.rating);
        EXPECT_EQ(ratingOf(list.rowIndexOf(pic) == 0 ? 1 : 0), 1) << "another row changed";
    }
}

// Beside the strip, the list follows a keyboard move and a rating change in their rows alone: a row outside them keeps
// a keeper mark set behind the list's back, which only a rebuild of the rows would show. The moved row shows its new
// date marked as the move's until the keys are let go, and keeps its selection and the rows their scroll position;
// the rating cell follows the rating without the rows being reset.
TEST(SelectionListShell, AKeyboardMoveAndARatingChangeUpdateOnlyTheirRows) {
    using list_columns::Col;
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    controller.changeEditMode(EditMode::SingleItem);
    MySelectionListController& list = shown.place->controller();
    for (const Col col : {Col::New, Col::Rating}) {
        if (!list.isShown(col)) {
            list.toggleColumnVisibility(list.columns().positionOf(col), true);
        }
    }
    auto* strip = controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip1"));
    ASSERT_NE(strip, nullptr);
    MyTimeline& timeline = strip->timeline();
    ASSERT_EQ(&timeline, &controller.timelinesController().timeline_previewOrigin());
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_GE(items.size(), 6u);
    MySinglePic* pic = items[items.size() / 2];
    MySinglePic* bystander = items.front();
    timeline.selectThumb(pic);
    ASSERT_TRUE(waitUntil([&] { return list.mainIdx() >= 0; }, 5000));
    SelectionListTableView* table = shown.place->table();
    ASSERT_NE(table, nullptr);
    SelectionListModel* model = table->listModel();
    ASSERT_NE(model, nullptr);
    // A row that is missing fails the test here instead of being read through a null pointer.
    const auto rowOf = [&](const MySinglePic* p) {
        const auto* row = list.rowForPic(p);
        if (!row) {
            ADD_FAILURE() << "no row for " << p->spName().toStdString();
            static const ListRowRecord none{};
            return &none;
        }
        return row;
    };
    const auto cell = [&](const MySinglePic* p, Col col, int role) {
        return model->index(list.rowIndexOf(p), static_cast<int>(col)).data(role);
    };
    const QColor liveMark(255, 149, 0);
    ASSERT_EQ(rowOf(bystander)->rating, 1);
    bystander->setIsKeeper(true);   // not announced: only a rebuild would show it
    const int scroll = table->verticalScrollBar()->value();
    int resets = 0;
    QObject::connect(model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });

    // Control and Option (Meta and Alt here) held, Right: the item moves past its right neighbour in time.
    const platform::OptionalDate start = pic->dates().spDateTimeModified();
    const Qt::KeyboardModifiers held = Qt::MetaModifier | Qt::AltModifier;
    QKeyEvent meta(QEvent::KeyPress, Qt::Key_Meta, Qt::AltModifier);
    QApplication::sendEvent(strip, &meta);
    ASSERT_TRUE(strip->dragAndDrop().liveMove().isEnabled());
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, held);
    QApplication::sendEvent(strip, &right);
    ASSERT_TRUE(strip->dragAndDrop().liveMove().isInProgress());
    ASSERT_NE(pic->dates().spDateTimeModified(), start);
    EXPECT_EQ(rowOf(pic)->newDate, pic->dates().spDateTimeModified());
    EXPECT_EQ(rowOf(pic)->idx, pic->indexInSource_full() + 1);
    EXPECT_TRUE(rowOf(pic)->hasTempNew);
    EXPECT_EQ(cell(pic, Col::New, Qt::ForegroundRole).value<QColor>(), liveMark);
    EXPECT_EQ(table->selectedRows(), std::vector<int>{list.rowIndexOf(pic)});
    EXPECT_EQ(table->verticalScrollBar()->value(), scroll);
    EXPECT_EQ(rowOf(bystander)->rating, 1) << "the rows were built anew";

    // Letting the keys go ends the move: the date stays, its mark goes.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, held);
    QApplication::sendEvent(strip, &release);
    ASSERT_FALSE(strip->dragAndDrop().liveMove().isEnabled());
    EXPECT_EQ(rowOf(pic)->newDate, pic->dates().spDateTimeModified());
    EXPECT_FALSE(rowOf(pic)->hasTempNew);
    EXPECT_NE(cell(pic, Col::New, Qt::ForegroundRole).value<QColor>(), liveMark);
    EXPECT_EQ(table->selectedRows(), std::vector<int>{list.rowIndexOf(pic)});
    EXPECT_EQ(rowOf(bystander)->rating, 1) << "the rows were built anew";

    // A rating change: the rating cell follows, the rows are not reset.
    resets = 0;
    std::vector<int> changedRows;
    QObject::connect(
        model, &QAbstractItemModel::dataChanged, [&changedRows](const QModelIndex& from, const QModelIndex& to) {
            if (from.column() <= static_cast<int>(Col::Rating) && to.column() >= static_cast<int>(Col::Rating)) {
                changedRows.push_back(from.row());
            }
        });
    timeline.toggleKeeper(pic);
    EXPECT_EQ(rowOf(pic)->rating, 2);
    EXPECT_FALSE(changedRows.empty());
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(table->selectedRows(), std::vector<int>{list.rowIndexOf(pic)});
    EXPECT_EQ(rowOf(bystander)->rating, 1) << "the rows were built anew";
    // A rebuild shows what was set behind the list's back.
    list.refreshSource();
    EXPECT_EQ(rowOf(bystander)->rating, 2);
}

// As in the sidebar, the list tells cameras and lenses of one model apart: the model is followed by the serial
// number of the body, respectively the lens, where the file names one.
TEST(SelectionListShell, CamerasAndLensesShowTheirSerialNumbers) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    MySelectionListController& list = shown.place->controller();
    for (const list_columns::Col col : {list_columns::Col::Model, list_columns::Col::LensModel}) {
        if (!list.isShown(col)) {
            list.toggleColumnVisibility(list.columns().positionOf(col), true);
        }
    }
    ASSERT_TRUE(waitUntil([&] { return list.rowCount() == static_cast<int>(shown.files); }));
    int bodies = 0;
    for (int row = 0; row < list.rowCount(); ++row) {
        const ListRowRecord& record = *list.rowAt(row);
        SCOPED_TRACE(record.name.toStdString());
        if (const QString serial = record.pic->changeStates().pivBodySn(); !serial.isEmpty() && record.model) {
            ++bodies;
            EXPECT_TRUE(record.model->endsWith(QStringLiteral("  [%1]").arg(serial))) << record.model->toStdString();
        }
        if (const QString serial = record.pic->changeStates().lensInfos().value_or(LensRecord{}).sn;
            !serial.isEmpty() && record.lensModel) {
            EXPECT_TRUE(record.lensModel->endsWith(QStringLiteral("  [%1]").arg(serial)))
                << record.lensModel->toStdString();
        }
    }
    ASSERT_GT(bodies, 0) << "no copy names its camera's serial number";
}

// In the split of grid and list the grid's previews bar runs under both halves, one above the other or side by side,
// and leaves the grid its half of the rest: it never sits inside the grid's half.
TEST(SelectionListShell, TheGridsPreviewsBarRunsUnderBothHalvesOfTheSplit) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    MainWindow* window = controller.mainWindow();
    controller.mainWindowController()->navigator().toggleSplits(MainNavigation::kSplitGridList);
    QWidget* grid = window->view(MainWindow::Place::Grid);
    QWidget* list = window->view(MainWindow::Place::List);
    QWidget* bar = window->view(MainWindow::Place::GridPreviewsBar);
    QSplitter* area = window->gridArea();
    ASSERT_TRUE(grid && list && bar);
    ASSERT_TRUE(waitUntil([&] { return grid->isVisible() && list->isVisible() && bar->isVisible(); }, 10000));
    const auto frameOf = [window](const QWidget* widget) {
        return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    };
    for (const bool stacked : {controller.doesSplitHorizontal(), !controller.doesSplitHorizontal()}) {
        SCOPED_TRACE(stacked ? "one above the other" : "side by side");
        if (controller.doesSplitHorizontal() != stacked) {
            controller.rotateSplit();
        }
        ASSERT_EQ(area->orientation(), stacked ? Qt::Vertical : Qt::Horizontal);
        QCoreApplication::processEvents();
        const QRect g = frameOf(grid);
        const QRect l = frameOf(list);
        const QRect b = frameOf(bar);
        const QRect a = frameOf(area);
        EXPECT_GE(b.height(), 260);
        EXPECT_GT(b.top(), g.bottom());
        EXPECT_GT(b.top(), l.bottom());
        EXPECT_EQ(b.left(), a.left());
        EXPECT_EQ(b.width(), a.width());
        const int gridLength = stacked ? g.height() : g.width();
        const int listLength = stacked ? l.height() : l.width();
        EXPECT_GE(gridLength, listLength / 2) << gridLength << " beside " << listLength;
        EXPECT_EQ(stacked ? g.width() : g.height(), stacked ? a.width() : a.height());
    }
}

// Space on the list's table opens the preview from the list's selection; under the open preview the list pauses (one
// screen) and its table takes no input, both until the preview closes.
TEST(SelectionListShell, SpaceOnTheListOpensThePreviewUnderWhichTheListPauses) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_GE(shown.files, 2u);
    SelectionListTableView* table = shown.place->table();
    MySelectionListController& list = shown.place->controller();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    FullScreenPreviewController& preview = controller.fullScreenPreview()->controller();
    const auto isOpen = [&] { return preview.isPrevOpening() && !preview.isOpeneningOrClosing(); };
    const auto isClosed = [&] { return !preview.isPrevOpening() && !preview.isOpeneningOrClosing(); };
    QApplication::setActiveWindow(controller.mainWindow());
    const auto focusTable = [&] {
        table->setFocus(Qt::OtherFocusReason);
        return waitUntil([&] { return table->hasFocus(); });
    };

    MySinglePic* second = list.rowAt(1)->pic;
    timeline.selectThumb(second);
    ASSERT_TRUE(focusTable());
    QTest::keyClick(table, Qt::Key_Space);
    ASSERT_TRUE(waitUntil(isOpen, 10000));
    EXPECT_EQ(preview.originatingFrom(), FullScreenPreviewController::kList);
    EXPECT_EQ(timeline.picSelection(), second);
    EXPECT_TRUE(list.isPaused());
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(table->isEnabled());
    QTest::keyClick(controller.mainWindow()->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil(isClosed, 10000));
    EXPECT_FALSE(list.isPaused());
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(table->isEnabled());
}

// A key held on the table repeats without ending the previews bar's fast redraw; letting it go ends it, once.
TEST(SelectionListShell, LettingAKeyGoOnTheTableEndsTheFastRedrawOnce) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    SelectionListTableView* table = shown.place->table();
    int ended = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kPrevFastRedrawTurnedOff, [&](const platform::Notification&) { ++ended; });
    const auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(table, &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 3; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    EXPECT_EQ(ended, 0);
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(ended, 1);
}

// With the grid and the list side by side, a rectangle drawn over the grid selects its rows in the list while it is
// still being drawn, before the grid lets the timeline announce it; letting go leaves the same rows selected.
TEST(SelectionListShell, ARectangleOverTheGridShowsInTheListWhileItIsDrawn) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_GE(shown.files, 3u);
    controller.mainWindowController()->navigator().toggleSplits(MainNavigation::kSplitGridList);
    ASSERT_TRUE(controller.vqsController() && controller.vqsController()->theView());
    VQSView* grid = controller.vqsController()->theView();
    SelectionListTableView* table = shown.place->table();
    ASSERT_TRUE(
        waitUntil([&] { return grid->isVisible() && table->isVisible() && grid->gridModel().rowCount() >= 3; }));
    MySelectionListController& list = shown.place->controller();
    MyTimeline& timeline = grid->theTimelineView();
    const auto listSelection = [&] {
        PicSet pics;
        for (int row : table->selectedRows()) {
            pics.insert(list.rowAt(row)->pic);
        }
        return pics;
    };
    int notices = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kChangedPicSelectionCurrentIndex, [&](const platform::Notification&) { ++notices; });

    // From the free corner of the first cell to the middle of the third thumb, without letting go.
    const QPoint offset(0, grid->verticalScrollBar()->value());
    const QPoint start = (grid->geometry().cellFrame(0, grid->columns()).topLeft() + QPointF(2, 2)).toPoint() - offset;
    const QPoint end = grid->geometry().thumbFrame(2, grid->columns()).center().toPoint() - offset;
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, start);
    const int before = notices;
    QMouseEvent move(QEvent::MouseMove, QPointF(end), grid->viewport()->mapToGlobal(QPointF(end)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    const PicSet covered{grid->gridModel().picAt(0), grid->gridModel().picAt(1), grid->gridModel().picAt(2)};
    EXPECT_EQ(notices, before);   // the timeline has not announced it yet
    EXPECT_EQ(listSelection(), covered);
    EXPECT_EQ(list.rowAt(list.lastActivatedRow())->pic, grid->gridModel().picAt(2));   // the corner's item

    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, end);
    EXPECT_EQ(notices, before + 1);
    EXPECT_EQ(timeline.multiSelectionNEW(), covered);
    EXPECT_EQ(listSelection(), covered);
}

// Switching from the list to the grid keeps in view what the list showed: with the main item scrolled out of the
// list, the grid brings the item in the middle of the list's rows into view; back to the list, the grid's item in
// view is the one the list centres.
TEST(SelectionListShell, TheGridShowsWhatTheListShowedAndBack) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_GE(shown.files, 12u);
    MySelectionListController& list = shown.place->controller();
    SelectionListTableView* table = shown.place->table();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    ASSERT_TRUE(controller.vqsController());
    controller.vqsController()->setThumbSize(222);   // a few rows of the grid at a time
    list.setSizeValue(120);   // a few rows of the list at a time
    timeline.selectThumb(list.rowAt(0)->pic);
    QScrollBar* rows = table->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return rows->maximum() > 0; }));
    rows->setValue(rows->maximum());
    MySinglePic* kept = list.picToKeepFocusedDuringMainNavi();
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept, timeline.picSelection());

    navigator.toggleMainNavi(MainNavigation::kGrid, MainNavigator::Source::Control);
    VQSView* grid = controller.vqsController()->theView();
    const auto showsWhole = [&](MySinglePic* pic) {
        const QRectF frame = grid->frameForPic(pic);
        return grid->isVisible() && !frame.isEmpty() && grid->trueVisibleRect().contains(frame);
    };
    EXPECT_TRUE(waitUntil([&] { return showsWhole(kept); }));
    EXPECT_FALSE(showsWhole(timeline.picSelection()));

    // The grid scrolled to its last rows: the list centres the grid's first item wholly in view, not the main row.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    ASSERT_FALSE(showsWhole(timeline.picSelection()));
    const std::optional<TimelineView::Anchor> inGrid = grid->itemToKeepInPlace(true);
    ASSERT_TRUE(inGrid && inGrid->pic);
    navigator.toggleMainNavi(MainNavigation::kList, MainNavigator::Source::Control);
    ASSERT_TRUE(waitUntil([&] { return table->isVisible(); }));
    const int row = list.rowIndexOf(inGrid->pic);
    ASSERT_GE(row, 0);
    EXPECT_TRUE(waitUntil([&] { return table->rowSpan(row).within(table->visibleSpan()); }));
    EXPECT_GT(rows->value(), rows->minimum());
    EXPECT_EQ(timeline.picSelection(), list.rowAt(0)->pic);   // the selection stays
}

// With the mirrored timeline both grids show; the list that comes beside the grid shows the leading grid's selection,
// whichever of the two grids leads.
TEST(SelectionListShell, TheListBesideTheGridShowsTheLeadingGridsSelection) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_GE(shown.files, 12u);
    MySelectionListController& list = shown.place->controller();
    SelectionListTableView* table = shown.place->table();
    MyTimelinesController& timelines = controller.timelinesController();
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    ASSERT_TRUE(controller.vqsController());
    controller.vqsController()->setThumbSize(120);
    list.setSizeValue(120);   // a few rows of the list at a time
    const int wanted = static_cast<int>(shown.files) - 1;
    MySinglePic* top = list.rowAt(0)->pic;
    MySinglePic* bottom = list.rowAt(wanted)->pic;
    controller.perform(CommandId::AddTimelineMirror);
    ASSERT_EQ(timelines.visibleTimelines().size(), 2u);
    navigator.toggleMainNavi(MainNavigation::kGrid, MainNavigator::Source::Control);
    const auto gridOf = [&](const MyTimeline& timeline) -> VQSView* {
        for (VQSView* grid : controller.mainWindow()->findChildren<VQSView*>()) {
            if (&grid->theTimelineView() == &timeline && grid->isVisible()) {
                return grid;
            }
        }
        return nullptr;
    };
    MyTimeline& first = timelines.timeline_previewOrigin();
    ASSERT_NE(timelines.theOtherTimeline(first), nullptr);
    MyTimeline& second = *timelines.theOtherTimeline(first);
    ASSERT_TRUE(waitUntil([&] { return gridOf(first) && gridOf(second); }));
    for (MyTimeline* leading : {&first, &second}) {
        SCOPED_TRACE(leading == &first ? "first grid leads" : "second grid leads");
        if (&timelines.timeline_previewOrigin() != leading) {
            controller.perform(CommandId::SwapMultiView);
        }
        ASSERT_EQ(&timelines.timeline_previewOrigin(), leading);
        // The list beside the grid, on the first item, leaves it as the item to keep when the grids come back.
        leading->selectThumb(top);
        navigator.toggleSplits(MainNavigation::kSplitGridList);
        ASSERT_TRUE(waitUntil([&] {
            const int row = list.rowIndexOf(top);
            return table->isVisible() && row >= 0 && table->rowSpan(row).within(table->visibleSpan());
        }));
        navigator.toggleMainNavi(MainNavigation::kGrid, MainNavigator::Source::Control);
        ASSERT_TRUE(waitUntil([&] { return gridOf(first) && gridOf(second); }));
        ASSERT_EQ(&timelines.timeline_previewOrigin(), leading);
        // Then the leading grid's selection becomes its last item, the other grid's its first.
        timelines.theOtherTimeline(*leading)->selectThumb(top);
        leading->selectThumb(bottom);
        VQSView* grid = gridOf(*leading);
        ASSERT_NE(grid, nullptr);
        // Scrolled to it once the grid that has just come back is laid out.
        ASSERT_TRUE(waitUntil([&] {
            grid->scrollMainVisibleLaidOut();
            return grid->trueVisibleRect().contains(grid->frameForPic(bottom));
        }));

        navigator.toggleSplits(MainNavigation::kSplitGridList);
        ASSERT_TRUE(waitUntil([&] { return table->isVisible(); }));
        EXPECT_TRUE(waitUntil([&] {
            const int row = list.rowIndexOf(bottom);
            return row >= 0 && table->rowSpan(row).within(table->visibleSpan());
        }));
        EXPECT_EQ(leading->picSelection(), bottom);
        navigator.toggleMainNavi(MainNavigation::kGrid, MainNavigator::Source::Control);
        ASSERT_TRUE(waitUntil([&] { return gridOf(first) && gridOf(second); }));
    }
}

// A picture dragged in the grid shows the order it would make in the previews bar beside it (the dragged picture in
// its centre tile); given up with Escape, the bar leaves that order and follows the selection again.
TEST(SelectionListShell, TheBarLeavesAGridDragsOrderWhenTheDragIsGivenUp) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_GE(shown.files, 8u);
    controller.userDefaults().setValue(QStringLiteral("vqsSelectionArePreviewsVisible"), true);
    controller.changeEditMode(EditMode::SingleItem);
    controller.mainWindowController()->navigator().toggleSplits(MainNavigation::kSplitGridList);
    ASSERT_TRUE(controller.vqsController() && controller.vqsController()->theView());
    VQSView& grid = *controller.vqsController()->theView();
    ASSERT_TRUE(waitUntil([&] { return grid.isVisible() && grid.gridModel().rowCount() >= 8; }));
    ASSERT_NE(controller.previewsBar(), nullptr);
    PreviewsBarController& bar = controller.previewsBar()->controller();
    MyTimeline& timeline = grid.theTimelineView();
    QWidget& viewport = *grid.viewport();
    const auto at = [&](int index, double fraction) {
        const QRectF thumb = grid.geometry().thumbFrame(index, grid.columns());
        const QRectF cell = grid.geometry().cellFrame(index, grid.columns());
        return QPointF(cell.left() + cell.width() * fraction, thumb.center().y() - grid.verticalScrollBar()->value());
    };
    const auto mouse = [&](QEvent::Type type, QPointF point, Qt::MouseButtons buttons) {
        QMouseEvent event(type, point, viewport.mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&viewport, &event);
    };
    MySinglePic* moved = grid.gridModel().picAt(1);
    const QPointF from = at(1, 0.5);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, from, Qt::NoButton);
    ASSERT_EQ(timeline.picSelection(), moved);
    ASSERT_TRUE(waitUntil([&] { return bar.picInActivePreview() == moved; }));
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);   // no double click

    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseMove, from + QPointF(6, 0), Qt::LeftButton);
    ASSERT_TRUE(grid.isMovingSelection());
    mouse(QEvent::MouseMove, at(5, 0.7), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return grid.previewsPublished() >= 1; }));
    EXPECT_TRUE(bar.isTempDragging());
    EXPECT_EQ(bar.picInActivePreview(), moved);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&grid, &escape);
    mouse(QEvent::MouseButtonRelease, at(5, 0.7), Qt::NoButton);
    EXPECT_FALSE(grid.isMovingSelection());
    EXPECT_FALSE(bar.isTempDragging());
    MySinglePic* next = grid.gridModel().picAt(6);
    timeline.selectThumb(next);
    EXPECT_TRUE(waitUntil([&] { return bar.picInActivePreview() == next; }));
}

// A drag over the grid beside the list shows its would-be order in the list as well: every row it touches takes its
// place in the whole source as the previewed dates order it. Drawn away from every drop position, the drag would
// change nothing, and the list shows the stored places and dates again.
TEST(SelectionListShell, TheListShowsAGridDragsOrderAndTheStoredOneAwayFromADropPosition) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_GE(shown.files, 8u);
    controller.changeEditMode(EditMode::SingleItem);
    controller.mainWindowController()->navigator().toggleSplits(MainNavigation::kSplitGridList);
    ASSERT_TRUE(controller.vqsController() && controller.vqsController()->theView());
    VQSView& grid = *controller.vqsController()->theView();
    ASSERT_TRUE(waitUntil([&] { return grid.isVisible() && grid.gridModel().rowCount() >= 8; }));
    MySelectionListController& list = shown.place->controller();
    list.toggleColumnVisibility(list.columns().positionOf(list_columns::Col::New), true);
    ASSERT_TRUE(waitUntil([&] { return list.isVisible() && static_cast<size_t>(list.rowCount()) == shown.files; }));
    const auto rowsAtTheirStoredPlaces = [&] {
        return std::all_of(list.listSource().begin(), list.listSource().end(), [](const ListRowRecord* row) {
            return row->idx == 1 + mediaItem::indexInSource_full(*row->pic) && !row->hasTempNew;
        });
    };
    const auto rowsAtDistinctPlaces = [&] {
        std::set<int64_t> places;
        for (const ListRowRecord* row : list.listSource()) {
            places.insert(row->idx);
        }
        return places.size() == list.listSource().size();
    };
    ASSERT_TRUE(rowsAtTheirStoredPlaces());

    QWidget& viewport = *grid.viewport();
    const auto at = [&](int index, double fraction) {
        const QRectF thumb = grid.geometry().thumbFrame(index, grid.columns());
        const QRectF cell = grid.geometry().cellFrame(index, grid.columns());
        return QPointF(cell.left() + cell.width() * fraction, thumb.center().y() - grid.verticalScrollBar()->value());
    };
    const auto mouse = [&](QEvent::Type type, QPointF point, Qt::MouseButtons buttons) {
        QMouseEvent event(type, point, viewport.mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&viewport, &event);
    };
    MySinglePic* moved = grid.gridModel().picAt(1);
    const QPointF from = at(1, 0.5);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, from, Qt::NoButton);
    ASSERT_EQ(grid.theTimelineView().picSelection(), moved);
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);   // no double click

    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseMove, from + QPointF(6, 0), Qt::LeftButton);
    ASSERT_TRUE(grid.isMovingSelection());
    mouse(QEvent::MouseMove, at(5, 0.7), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return grid.previewsPublished() >= 1; }));
    const ListRowRecord* movedRow = list.rowForPic(moved);
    ASSERT_NE(movedRow, nullptr);
    EXPECT_TRUE(movedRow->hasTempNew);
    EXPECT_GT(movedRow->idx, 1 + mediaItem::indexInSource_full(*moved));
    EXPECT_TRUE(rowsAtDistinctPlaces());

    // Beyond the grid: no drop position.
    const int published = grid.previewsPublished();
    mouse(QEvent::MouseMove, QPointF(viewport.width() + 150.0, at(5, 0.7).y()), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return grid.previewsPublished() > published; }));
    EXPECT_TRUE(rowsAtTheirStoredPlaces());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&grid, &escape);
    mouse(QEvent::MouseButtonRelease, from, Qt::NoButton);
    EXPECT_FALSE(grid.isMovingSelection());
    EXPECT_TRUE(rowsAtTheirStoredPlaces());
}

// Asked for the information with the list in front, the list brings its main row into view first when it is out of
// sight, so that the popover has a row to point at; a main row in view stays where it is.
TEST(SelectionListShell, TheInformationBringsTheListsMainRowIntoView) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_GE(shown.files, 12u);
    MySelectionListController& list = shown.place->controller();
    SelectionListTableView* table = shown.place->table();
    list.setSizeValue(120);   // a few rows at a time
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    timeline.selectThumb(list.rowAt(0)->pic);
    controller.timelinesController().postSelectionChanged();
    QScrollBar* rows = table->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return rows->maximum() > 0; }));
    const auto mainRowShows = [&] { return table->rowSpan(list.mainIdx()).within(table->visibleSpan()); };
    ASSERT_TRUE(waitUntil(mainRowShows));
    QApplication::setActiveWindow(controller.mainWindow());
    table->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return controller.isListActive(); }));
    rows->setValue(rows->maximum());
    ASSERT_FALSE(mainRowShows());

    controller.perform(CommandId::ShowPicInfos);
    ASSERT_NE(controller.picInfoController(), nullptr);
    EXPECT_TRUE(waitUntil(mainRowShows));
    const int kept = rows->value();
    controller.perform(CommandId::ShowPicInfos);   // closed
    controller.perform(CommandId::ShowPicInfos);
    EXPECT_EQ(rows->value(), kept);
}

// The information popover points at the list's main row and goes with it when the rows scroll under it.
TEST(SelectionListShell, TheInformationGoesWithTheListsMainRowAsTheRowsScroll) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_GE(shown.files, 12u);
    MySelectionListController& list = shown.place->controller();
    SelectionListTableView* table = shown.place->table();
    list.setSizeValue(120);   // a few rows at a time
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    timeline.selectThumb(list.rowAt(4)->pic);
    controller.timelinesController().postSelectionChanged();
    QScrollBar* rows = table->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return rows->maximum() > 0 && list.mainIdx() == 4; }));
    list.centerMain();
    QApplication::setActiveWindow(controller.mainWindow());
    table->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return controller.isListActive(); }));
    controller.perform(CommandId::ShowPicInfos);
    MyPicInfoController* info = controller.picInfoController();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(waitUntil([&] { return info->isBivVisible(); }));
    const double top = info->popover()->anchor().top();

    // With the scroll itself, not at some later refresh.
    const int step = rows->value() + 24 <= rows->maximum() ? 24 : -24;
    rows->setValue(rows->value() + step);
    EXPECT_NEAR(info->popover()->anchor().top(), top - step, 1.0);
    EXPECT_TRUE(info->isBivVisible());
}

// The views the preview closes into show the preview's item, also when an earlier change of views left them another
// item to keep: the list keeps its row in view, the grid its cell.
TEST(SelectionListShell, ThePreviewClosesOntoItsLastItem) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    ASSERT_GE(shown.files, 16u);
    MySelectionListController& list = shown.place->controller();
    SelectionListTableView* table = shown.place->table();
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    FullScreenPreviewController& preview = controller.fullScreenPreview()->controller();
    const auto isOpen = [&] { return preview.isPrevOpening() && !preview.isOpeneningOrClosing(); };
    const auto isClosed = [&] { return !preview.isPrevOpening() && !preview.isOpeneningOrClosing(); };
    ASSERT_TRUE(controller.vqsController());
    controller.vqsController()->setThumbSize(222);   // a few rows of the grid at a time
    list.setSizeValue(120);   // a few rows of the list at a time
    const auto rowShows = [&](MySinglePic* pic) {
        const int row = list.rowIndexOf(pic);
        return table->isVisible() && row >= 0 && table->rowSpan(row).within(table->visibleSpan());
    };
    const auto cellShows = [&](MySinglePic* pic) {
        VQSView* grid = controller.vqsController()->theView();
        const QRectF frame = grid ? grid->frameForPic(pic) : QRectF();
        return grid && grid->isVisible() && !frame.isEmpty() && grid->trueVisibleRect().contains(frame);
    };
    struct Case {
        const char* name;
        int64_t view;
        std::function<bool(MySinglePic*)> shows;
    };
    const std::vector<Case> cases = {
        {"into the list", MainNavigation::kList, rowShows},
        {"into the grid", MainNavigation::kGrid, cellShows},
    };
    MySinglePic* first = list.rowAt(0)->pic;
    MySinglePic* last = list.rowAt(static_cast<int>(shown.files) - 1)->pic;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A change of views keeps the first item in view.
        timeline.selectThumb(first);
        navigator.toggleMainNavi(c.view == MainNavigation::kList ? MainNavigation::kGrid : MainNavigation::kList,
                                 MainNavigator::Source::Control);
        navigator.toggleMainNavi(c.view, MainNavigator::Source::Control);
        ASSERT_TRUE(waitUntil([&] { return c.shows(first); }));
        timeline.selectThumb(last);
        timeline.controller().postSelectionChanged();
        ASSERT_TRUE(waitUntil([&] { return c.shows(last); }));
        controller.perform(CommandId::ShowFullScreenPreview, 0);
        ASSERT_TRUE(waitUntil(isOpen, 10000));
        controller.perform(CommandId::ShowFullScreenPreview, 0);
        ASSERT_TRUE(waitUntil(isClosed, 10000));
        EXPECT_TRUE(waitUntil([&] { return c.shows(last); }));
    }
}

// Files dragged from outside onto the list beside the grid: the list frames itself and the grid marks its right-hand
// side as the drop's; leaving takes both away. A drop opens the folder and leaves the keyboard with the list.
TEST(SelectionListShell, AFolderDroppedOnTheListOpensAndTheListKeepsTheKeyboard) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    controller.mainWindowController()->navigator().toggleSplits(MainNavigation::kSplitGridList);
    SelectionListTableView* table = shown.place->table();
    ASSERT_TRUE(waitUntil([&] { return table->isVisible() && controller.vqsController(); }));
    VQSController& grid = *controller.vqsController();
    ASSERT_EQ(controller.mainWindowController()->navigationViews().splitType(), SplitType::GridAndList);
    QTemporaryDir more;
    const QStringList gifs = testing_support::copyFixtureFolders(fixtures, more.path(), {"gif"});
    ASSERT_EQ(gifs.size(), 1);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(gifs.front())});
    const QPoint nearBottom(40, table->viewport()->height() - 4);

    QDragEnterEvent enter(nearBottom, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    EXPECT_TRUE(table->isShowingExternalDraggingFeedback());
    EXPECT_TRUE(grid.flags().shouldShowRightFocusRing);
    QDragLeaveEvent leave;
    QApplication::sendEvent(table->viewport(), &leave);
    EXPECT_FALSE(table->isShowingExternalDraggingFeedback());
    EXPECT_FALSE(grid.flags().shouldShowRightFocusRing);

    // The drop asks for the import's options first: the keyboard comes back to the list after them.
    environment.defaults().setValue(QStringLiteral("isAlwaysShowOptionsDisabled"), false);
    QApplication::sendEvent(table->viewport(), &enter);
    QDropEvent drop(QPointF(nearBottom), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(table->isShowingExternalDraggingFeedback());
    EXPECT_FALSE(grid.flags().shouldShowRightFocusRing);
    ASSERT_TRUE(waitUntil([&] { return controller.importUi()->optionsSheet(); }));
    QTest::mouseClick(
        controller.importUi()->optionsSheet()->findChild<QPushButton*>(QStringLiteral("confirmTempOptionsButton")),
        Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] {
        return controller.theDataSource().count() == 2 && !controller.folderImporter()->isImporting() &&
               controller.timelinesController().source_full().size() > shown.files;
    }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(waitUntil([&] { return table->hasFocus(); }));
    EXPECT_FALSE(controller.vqsController()->theView()->hasFocus());
}

// The grid answers the split the window shows, for each split and back to the grid alone: what reads the grid's
// split (its visible grids, the sidebar's counts, the saved state) sees the window's.
TEST(SelectionListShell, TheGridAnswersTheSplitTheWindowShows) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    for (const auto& [tag, split] : {std::pair{MainNavigation::kSplitGridList, SplitType::GridAndList},
                                     {MainNavigation::kSplitGridMap, SplitType::GridAndMap},
                                     {MainNavigation::kSplitListMap, SplitType::ListAndMap}}) {
        SCOPED_TRACE(splitType::number(split));
        navigator.toggleSplits(tag);
        ASSERT_EQ(controller.mainWindowController()->navigationViews().splitType(), split);
        ASSERT_NE(controller.vqsController(), nullptr);
        EXPECT_EQ(controller.vqsController()->splitType(), split);
        EXPECT_EQ(controller.vqsController()->visibleGrids().empty(), split == SplitType::ListAndMap);
    }
    navigator.toggleMainNavi(MainNavigation::kGrid, MainNavigator::Source::Control);
    EXPECT_EQ(controller.vqsController()->splitType(), SplitType::None);
    EXPECT_EQ(controller.vqsController()->visibleGrids().size(), 1u);
}

// The list's segment clicked while the list is in front swaps the list out and back: its rows survive the swap and
// stand where they were scrolled to.
TEST(SelectionListShell, TheListShownAgainKeepsItsRowsWhereTheyStand) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    MySelectionListController& list = shown.place->controller();
    SelectionListTableView* table = shown.place->table();
    list.setSizeValue(120);   // rows taller than the window holds
    QScrollBar* bar = table->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return table->isVisible() && bar->maximum() > 200; }));
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    int emptied = 0;   // the table lost its rows on the way
    QObject::connect(table->model(), &QAbstractItemModel::modelReset, table,
                     [&] { emptied += table->model()->rowCount() == 0 ? 1 : 0; });

    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kList,
                                                                  MainNavigator::Source::Control);
    ASSERT_TRUE(shown.place->isOpenInMainWindow());
    QCoreApplication::processEvents();
    EXPECT_EQ(emptied, 0);
    EXPECT_EQ(static_cast<size_t>(list.rowCount()), shown.files);
    EXPECT_EQ(bar->value(), scrolled);
}

// With two timelines, the list coming beside the grid the previews follow (the other grid leaving) leaves that grid's
// rows where they stand: the item at its top keeps its place. The split takes away the highlight of files dragged
// over the grid; files dragged over the list beside it give the split's focus ring to the list, and the grid alone
// takes it back. The navigation counts the two timelines.
TEST(SelectionListShell, TheGridBesideTheListKeepsItsRowsAndTakesItsRingBack) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("isSplitRotated"), false);   // the halves side by side
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    MainWindow* window = controller.mainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    controller.perform(CommandId::AddTimelineMirror);
    MyTimelinesController& timelines = controller.timelinesController();
    ASSERT_EQ(timelines.visibleTimelines().size(), 2u);
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    navigator.toggleMainNavi(MainNavigation::kGrid, MainNavigator::Source::Control);
    VQSController& gridController = *controller.vqsController();
    VQSView* grid = gridController.theView();
    ASSERT_EQ(&timelines.timeline_previewOrigin(), &grid->theTimelineView());
    EXPECT_EQ(navigator.lastTlCount(), 2);
    gridController.setThumbSize(120);
    // The grid the previews follow narrower than the other: beside the list it takes the whole grid area, where its
    // rows hold more items, so the item at its top would stand elsewhere were its place not kept.
    auto* grids = qobject_cast<QSplitter*>(grid->parentWidget());
    ASSERT_TRUE(grids && grids->count() == 2);
    ASSERT_EQ(grids->orientation(), Qt::Horizontal);
    const int across = grids->width();
    grids->setSizes({across * 3 / 10, across - across * 3 / 10});
    QScrollBar* bar = grid->verticalScrollBar();
    const auto rows = [&](int n) { return static_cast<int>(std::lround(n * grid->geometry().cellHeight)); };
    ASSERT_TRUE(waitUntil([&] { return grid->isVisible() && bar->maximum() > rows(3) && grid->width() < across / 2; }));
    const int64_t narrowColumns = grid->columns();
    // The fourth row a little below the top. Its first item stands in a higher row of the wider grid, though not in
    // the first, from where no scrolling could bring it as far down.
    bar->setValue(rows(3) - 9);
    const std::optional<TimelineView::Anchor> top = grid->itemToKeepInPlace(false);
    ASSERT_TRUE(top && top->pic);
    const auto placeOf = [&](MySinglePic* pic) { return grid->frameForPic(pic).top() - grid->trueVisibleRect().top(); };

    QTemporaryDir more;
    const QStringList gifs = testing_support::copyFixtureFolders(fixtures, more.path(), {"gif"});
    ASSERT_EQ(gifs.size(), 1);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(gifs.front())});
    QDragEnterEvent overGrid(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &overGrid);
    ASSERT_TRUE(grid->externalDraggingFeedback());

    navigator.toggleSplits(MainNavigation::kSplitGridList);
    EXPECT_FALSE(grid->externalDraggingFeedback());
    EXPECT_EQ(navigator.lastTlCount(), 2);
    ASSERT_TRUE(waitUntil([&] {
        return shown.place->table()->isVisible() && !grid->isScrollPositionFixed() && grid->columns() > narrowColumns;
    }));
    QCoreApplication::processEvents();   // what the change queued after it, the navigation's scroll focus among it
    ASSERT_GT(top->pic->indexInSource_filtered() / grid->columns(), 0);
    EXPECT_NEAR(placeOf(top->pic), top->x, 1.0);

    // Files over the list: the ring stands around the list, none around the grid.
    grid->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return grid->hasFocus(); }));
    EXPECT_TRUE(grid->showsFocusRing());
    SelectionListTableView* table = shown.place->table();
    QDragEnterEvent overList(QPoint(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &overList);
    ASSERT_TRUE(table->isShowingExternalDraggingFeedback());
    EXPECT_FALSE(grid->showsFocusRing());
    navigator.toggleMainNavi(MainNavigation::kGrid, MainNavigator::Source::Control);
    EXPECT_FALSE(gridController.flags().shouldShowRightFocusRing);
    ASSERT_TRUE(waitUntil([&] { return grid->hasFocus(); }));
    EXPECT_TRUE(grid->showsFocusRing());
    // The drag ends as every drag session does: Qt's drop target, set by the accepted entry, must not outlive the list.
    QDragLeaveEvent leave;
    QApplication::sendEvent(table->viewport(), &leave);
}

// The sheets and alerts of the rename and Trash commands go on the list's own window while it is the key window, and
// dim it; while the main window is key they go on the main window, also with the list's own window open.
TEST(SelectionListShell, FileCommandSheetsGoOnTheKeyWindowOfMainAndList) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    ListOfJpegs shown;
    AppController controller;
    ASSERT_TRUE(shown.open(controller, fixtures));
    ASSERT_TRUE(ListOfJpegs::unblocked(controller));
    MySelectionListController& list = shown.place->controller();
    controller.perform(CommandId::OpenSelectionListWindow);
    QWidget* panel = shown.place->table()->window();
    QWidget* main = controller.mainWindow();
    ASSERT_NE(panel, main);
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible() && list.rowCount() == static_cast<int>(shown.files); }));
    controller.timelinesController().timeline_previewOrigin().selectThumb(list.rowAt(1)->pic);
    controller.timelinesController().postSelectionChanged();
    SheetManager* sheets = controller.sheetManager();
    ASSERT_NE(sheets, nullptr);
    const auto dimmed = [](const QWidget* window) {
        const QList<DimmOverlay*> overlays = window->findChildren<DimmOverlay*>();
        return std::any_of(overlays.begin(), overlays.end(),
                           [window](const DimmOverlay* o) { return o->isVisible() && o->window() == window; });
    };

    struct Case {
        const char* name;
        bool listIsKey;
        CommandId command;
    };
    for (const Case& c : {Case{"rename, list key", true, CommandId::RenameCurrent},
                          Case{"trash, list key", true, CommandId::MovePicSelectionToTrash},
                          Case{"rename, main key", false, CommandId::RenameCurrent},
                          Case{"trash, main key", false, CommandId::MovePicSelectionToTrash}}) {
        SCOPED_TRACE(c.name);
        QWidget* key = c.listIsKey ? panel : main;
        QWidget* other = c.listIsKey ? main : panel;
        QApplication::setActiveWindow(key);
        ASSERT_TRUE(waitUntil([&] { return shown.place->isPanelActive() == c.listIsKey; }));
        controller.perform(c.command, 0);
        ASSERT_TRUE(waitUntil([&] { return sheets->currentSheet() != nullptr; }));
        QDialog* sheet = sheets->currentSheet();
        EXPECT_EQ(sheet->parentWidget(), key);
        EXPECT_EQ(&sheets->sheetWindow(), key);
        EXPECT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(dimmed(key));
        EXPECT_FALSE(dimmed(other));
        sheets->endSheet(sheet, QDialog::Rejected);
        ASSERT_TRUE(waitUntil([&] { return !sheets->hasSheet() && !controller.isAppBlocked(); }));
        EXPECT_EQ(&sheets->sheetWindow(), main) << "with no sheet up the main window is the sheets' window again";
    }

    // The rename sheet keeps its size per full-screen state of the window it stands on: on the list's own window beside
    // a full-screen main window it takes, and keeps, the size of a window that is not full screen.
    platform::UserDefaults& defaults = controller.userDefaults();
    RenameSheetLayout::storeSize(defaults, false, QSize(640, 430));
    RenameSheetLayout::storeSize(defaults, true, QSize(900, 700));
    const QSize windowed =
        RenameSheetLayout::standardSize(defaults, false, RenameSheetLayout::kMinSize, QSize(720, 560));
    ASSERT_NE(windowed, RenameSheetLayout::standardSize(defaults, true, RenameSheetLayout::kMinSize, QSize(720, 560)));
    main->showFullScreen();
    ASSERT_TRUE(waitUntil([&] { return main->isFullScreen(); }));
    QApplication::setActiveWindow(panel);
    ASSERT_TRUE(waitUntil([&] { return shown.place->isPanelActive(); }));
    controller.perform(CommandId::RenameCurrent, 0);
    ASSERT_TRUE(waitUntil([&] { return sheets->currentSheet() != nullptr; }));
    QDialog* sheet = sheets->currentSheet();
    EXPECT_TRUE(waitUntil([&] { return sheet->size() == windowed; })) << sheet->width() << "x" << sheet->height();
    sheets->endSheet(sheet, QDialog::Rejected);
    ASSERT_TRUE(waitUntil([&] { return !sheets->hasSheet() && !controller.isAppBlocked(); }));
    main->showNormal();
}

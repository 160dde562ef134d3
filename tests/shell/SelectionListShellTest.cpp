#include "shell/AppController.h"
#include "shell/dates/ThumbDateView.h"
#include "shell/list/SelectionListModel.h"
#include "shell/list/SelectionListPlace.h"
#include "shell/list/SelectionListTableView.h"
#include "shell/sidebar/MySearchBox.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/state/ShellStateViews.h"
#include "shell/window/MainNavigation.h"
#include "shell/window/MainNavigator.h"
#include "shell/window/MainWindowController.h"

#include "folders/MyDroppedFolders.h"
#include "lists/ListColumns.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "shell/window/MainWindow.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>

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

// Copies of the real JPEG folder opened, selected and shown as the list of the main window.
struct ListOfJpegs {
    bool open(AppController& controller, const QString& fixtures) {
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
        controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kList,
                                                                      MainNavigator::Source::Control);
        place = controller.findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
        return place &&
               waitUntil([&] { return static_cast<size_t>(place->controller().rowCount()) == files; }, 60000);
    }
    QTemporaryDir copies;
    size_t files = 0;
    SelectionListPlace* place = nullptr;
};

} // namespace

// A saved state keeps the list's settings under "selectionListPrefs": those kept for a list not shown yet, else the
// table's own. Restoring gives them back to the shown list; empty settings drop the kept ones.
TEST(SelectionListShell, SettingsTravelWithTheSavedState) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    auto* place = controller.findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(place, nullptr);
    MyDroppedFolders& folders = controller.theDataSource();
    ShellStateViews views(controller);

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
    controller.perform(QStringLiteral("changeDates:"));
    ThumbDateView* view = controller.thumbDateView();
    ASSERT_TRUE(view && view->isVisible());
    EXPECT_TRUE(waitUntil([&] {
        const QRect frame = view->geometry();
        // Kept on its screen: the point it aims at, as far as the screen reaches.
        const QRect screen = view->screen()->geometry();
        const int x = std::clamp(thumb.center().x(), screen.left() + frame.width() / 2,
                                 screen.right() - frame.width() / 2);
        return frame.left() <= x && frame.right() >= x && frame.bottom() <= thumb.bottom();
    })) << "view " << view->geometry().x() << "," << view->geometry().y() << " " << view->geometry().width() << "x"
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
    controller.perform(QStringLiteral("openSelectionListWindow:"));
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
    controller.perform(QStringLiteral("increaseSize:"));
    EXPECT_GT(list.sizeValue(), before);
    controller.perform(QStringLiteral("decreaseSize:"));
    EXPECT_EQ(list.sizeValue(), before);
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
            count += model->data(model->index(r, nameColumn), SelectionListModel::SearchMatchRole).toString().isEmpty() ? 0 : 1;
        }
        return count;
    };
    EXPECT_EQ(marked(), 0);

    environment.defaults().setValue(QStringLiteral("searchCategory"), 1);
    controller.perform(QStringLiteral("openSearch:"));
    QLineEdit* field = controller.sidebarController()->searchBox()->field();
    field->setText(QStringLiteral("nikond2"));
    Q_EMIT controller.sidebarController()->searchBox()->textEdited(field->text());
    EXPECT_EQ(marked(), 1);
    // Away from the list and back: the marks follow where the list stands.
    const auto show = [&](int64_t navigation) {
        controller.mainWindowController()->navigator().toggleMainNavi(navigation, MainNavigator::Source::Control);
    };
    show(MainNavigation::kTimelines);
    EXPECT_TRUE(waitUntil([&] { return marked() == 0; }));
    show(MainNavigation::kList);
    EXPECT_TRUE(waitUntil([&] { return marked() == 1; }));
    controller.perform(QStringLiteral("cancelOperation:"));
    EXPECT_FALSE(controller.isSearchOpen());
    EXPECT_EQ(marked(), 0);
}

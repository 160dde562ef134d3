#include "shell/AppController.h"
#include "shell/window/dimming/DimmOverlay.h"
#include "shell/menus/MainMenus.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/navigation/MainSplitController.h"
#include "shell/window/toolbar/MainToolbarController.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/navigation/NavigationControl.h"
#include "shell/sheets/SheetManager.h"
#include "shell/window/status/StatusStrip.h"
#include "shell/window/toolbar/ToolbarModel.h"
#include "shell/window/navigation/ViewPlaceholder.h"
#include "shell/grid/VQSView.h"
#include "timeline/view/StripMenus.h"

#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "tests/shell/ShellTestDoubles.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <QtWidgets/QTableView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

using namespace shell_testing;

namespace {

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        controller = std::make_unique<AppController>();
        controller->applicationDidFinishLaunching();
        window = controller->mainWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitUntil([this] { return window->isVisible(); }));
    }

    ShellEnvironment environment;
    std::unique_ptr<AppController> controller;
    MainWindow* window = nullptr;
};

}   // namespace

TEST_F(MainWindowTest, OpensWithToolbarMenusStatusBarAndNamedPlaces) {
    EXPECT_EQ(window->windowTitle(), "horaVane[*]");
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_GE(window->minimumWidth(), MainWindow::kMinWidth);
    EXPECT_GE(window->minimumHeight(), MainWindow::kMinHeight);

    const auto* toolbar = window->findChild<QToolBar*>(ToolbarModel::kMainToolbar);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_EQ(controller->mainWindowController()->toolbarController()->currentToolbar(), toolbar);
    EXPECT_TRUE(window->statusStrip()->isVisible());
    EXPECT_TRUE(window->statusStrip()->sizeSlider()->isVisible());

    QStringList menus;
    for (QAction* action : window->menuBar()->actions()) {
        menus << action->text().remove('&');
    }
    EXPECT_EQ(menus, (QStringList{"File", "Edit", "View", "Map", "Window", "Help"}));
    // Shortcuts use Ctrl where the design has Command.
    EXPECT_EQ(controller->menus()->item("openFolders:")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(controller->menus()->item("terminateCustom:")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    // Every later view has its named place; until it exists a placeholder says what comes there.
    // The sidebar holds the folder outline with the folder date-shift bar under it.
    EXPECT_NE(window->view(MainWindow::Place::Sidebar)->findChild<QTreeView*>(QStringLiteral("folderOutline")),
              nullptr);
    EXPECT_NE(window->view(MainWindow::Place::Sidebar)->findChild<QWidget*>(QStringLiteral("foldersStatusBar")),
              nullptr);
    // The grid's place holds the grid of the main timeline; the list's place is the selection list's, its table made
    // only once the list shows.
    EXPECT_NE(window->view(MainWindow::Place::Grid)->findChild<VQSView*>(QStringLiteral("grid1")), nullptr);
    EXPECT_EQ(qobject_cast<ViewPlaceholder*>(window->view(MainWindow::Place::List)), nullptr);
    EXPECT_EQ(window->view(MainWindow::Place::List)->findChild<QTableView*>(QStringLiteral("selectionListTable")),
              nullptr);
    for (const char* place : {"timelines", "map"}) {
        const auto* placeholder = window->findChild<ViewPlaceholder*>(QLatin1String(place));
        ASSERT_NE(placeholder, nullptr) << place;
        EXPECT_TRUE(placeholder->text().contains("will appear here")) << place;
    }
    // The previews bar stands under the timelines.
    EXPECT_NE(window->view(MainWindow::Place::PreviewsBar)->findChild<QWidget*>(QStringLiteral("previewsBarView")),
              nullptr);
    EXPECT_TRUE(window->view(MainWindow::Place::Timelines)->isVisible());
    EXPECT_FALSE(window->view(MainWindow::Place::Grid)->isVisible());

    // A view set later takes its place.
    auto* timelines = new QWidget;
    window->setView(MainWindow::Place::Timelines, timelines);
    EXPECT_EQ(window->view(MainWindow::Place::Timelines), timelines);
    EXPECT_EQ(timelines->objectName(), "timelines");
}

// Every item of the menu bar, and every application item of the strip's menus, runs a command of the application.
// The commands listed here wait for the views or features that carry them; an item that gets its command must leave
// the list, so that it stays true.
TEST_F(MainWindowTest, EveryMenuItemHasItsCommand) {
    const std::set<QString> awaited = {
        // The strip's item menu: its own selection items.
        QStringLiteral("contextMenuThumbSelection:"),
        QStringLiteral("contextMenuExtendThumbSelection:"),
    };
    std::set<QString> actions;
    const std::function<void(QMenu*)> walkMenu = [&](QMenu* menu) {
        for (QAction* item : menu->actions()) {
            if (item->menu()) {
                walkMenu(item->menu());
            } else if (const QString action = item->property("hvAction").toString(); !action.isEmpty()) {
                actions.insert(action);
            }
        }
    };
    for (QAction* top : window->menuBar()->actions()) {
        if (top->menu()) {
            walkMenu(top->menu());
        }
    }
    const std::function<void(const std::vector<strip_menus::Item>&)> walkItems =
        [&](const std::vector<strip_menus::Item>& items) {
            for (const strip_menus::Item& item : items) {
                walkItems(item.submenu);
                if (item.target == strip_menus::Target::Hub && item.command) {
                    actions.insert(commandName(*item.command));
                }
            }
        };
    for (const strip_menus::Menu& menu :
         {strip_menus::activeTemplate(), strip_menus::inactiveTemplate(), strip_menus::viewOptions()}) {
        walkItems(menu.items);
    }
    walkItems(strip_menus::highlightingSubmenu());
    ASSERT_GT(actions.size(), 80u);
    for (const QString& action : actions) {
        if (awaited.count(action)) {
            EXPECT_FALSE(controller->canPerform(action)) << action.toStdString() << " has its command now";
        } else {
            EXPECT_TRUE(controller->canPerform(action)) << action.toStdString() << " has no command";
        }
    }
}

TEST_F(MainWindowTest, NavigationControlSwitchesModesAndSplits) {
    NavigationControl* control = controller->mainWindowController()->navigationControl();
    control->segment(1)->click();   // the grid
    EXPECT_EQ(window->currentPage(), MainWindow::Page::GridArea);
    EXPECT_TRUE(window->view(MainWindow::Place::Grid)->isVisible());
    EXPECT_EQ(control->selectedSegments(), (std::set<int>{1}));
    // The status bar moves with the page.
    EXPECT_TRUE(window->statusStrip()->isVisible());

    controller->perform(CommandId::ToggleSplits, 7);   // list and map
    EXPECT_TRUE(window->view(MainWindow::Place::List)->isVisible());
    EXPECT_TRUE(window->view(MainWindow::Place::Map)->isVisible());
    EXPECT_FALSE(window->view(MainWindow::Place::Grid)->isVisible());
    EXPECT_EQ(control->selectedSegments(), (std::set<int>{2, 3}));
    controller->menus()->validate();
    QAction* mapItem = controller->menus()->item("toggleMainNavi:", 2);
    EXPECT_FALSE(mapItem->isCheckable());   // mixed: the front pane of the split
    EXPECT_TRUE(controller->menus()->item("toggleSplits:", 7)->isChecked());

    // Turning the split: its halves go from one above the other to side by side and back, the setting and the
    // item's title with them.
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    const bool stacked = defaults.boolForKey(QStringLiteral("isSplitRotated"));
    EXPECT_EQ(window->gridArea()->orientation(), stacked ? Qt::Vertical : Qt::Horizontal);
    QAction* rotate = controller->menus()->item("rotateSplit:");
    ASSERT_NE(rotate, nullptr);
    for (bool turned : {!stacked, stacked}) {
        ASSERT_TRUE(rotate->isEnabled());
        rotate->trigger();
        EXPECT_EQ(defaults.boolForKey(QStringLiteral("isSplitRotated")), turned);
        EXPECT_EQ(window->gridArea()->orientation(), turned ? Qt::Vertical : Qt::Horizontal);
        controller->menus()->validate();
        EXPECT_EQ(rotate->text(), platform::localized(turned ? QStringLiteral("multi_rotateToVertical")
                                                             : QStringLiteral("multi_rotateToHorizontal")));
    }

    control->segment(0)->click();   // back to the timelines
    EXPECT_EQ(window->currentPage(), MainWindow::Page::Timelines);
    EXPECT_EQ(control->selectedSegments(), (std::set<int>{0}));
}

// Two quick sidebar toggles: the second waits for the first animation's end, then runs; the widths and the
// collapsed state are remembered.
TEST_F(MainWindowTest, SidebarTogglesAnimateAndQueue) {
    MainSplitController& split = controller->mainWindowController()->splitController();
    ASSERT_FALSE(split.isSidebarCollapsed());
    int collapsedNotices = 0;
    const auto token = platform::NotificationCenter::main().observe(
        notifications::kSplitViewItemDidChangeCollapsed,
        [&collapsedNotices](const platform::Notification&) { ++collapsedNotices; });
    controller->perform(CommandId::ToggleSidebar);
    EXPECT_NE(controller->activeSidebarAnimType(), SplitLayout::AnimKind::None);
    controller->perform(CommandId::ToggleSidebar);
    EXPECT_EQ(split.didTryToggleSidebar(), 1);
    // The first animation collapses the sidebar; its end starts the queued one, which expands it again.
    ASSERT_TRUE(waitUntil(
        [&] { return collapsedNotices == 2 && controller->activeSidebarAnimType() == SplitLayout::AnimKind::None; }));
    EXPECT_FALSE(split.isSidebarCollapsed());
    EXPECT_FALSE(environment.defaults().boolForKey("searchFilterBarCollapsed"));
    EXPECT_EQ(collapsedNotices, 2);
    EXPECT_EQ(split.didTryToggleSidebar(), 0);
    // Collapsed, the toolbar shows the folder controls and drops the sidebar settings.
    split.collapseSidebar();
    const QStringList items = controller->mainWindowController()->toolbarController()->currentItemIdentifiers();
    EXPECT_TRUE(items.contains(ToolbarModel::kFolderUIGroup));
    EXPECT_FALSE(items.contains(ToolbarModel::kSidebarCM));
}

TEST_F(MainWindowTest, ThumbnailHeightFollowsSliderAndSteps) {
    MainWindowController& windowController = *controller->mainWindowController();
    EXPECT_EQ(controller->currentTimelineHeightTarget(), 128);
    windowController.trackingSessionWillStart();
    window->statusStrip()->sizeSlider()->setValue(150);
    windowController.trackingSessionDidEnd();
    EXPECT_EQ(environment.defaults().doubleForKey("timelineHeight_STD"), 150);
    windowController.scaleThumbnails(2);
    EXPECT_EQ(controller->currentTimelineHeightTarget(), 160);
    controller->setCurrentTimelineHeightTarget(215);
    windowController.scaleThumbnails(2);
    EXPECT_EQ(controller->currentTimelineHeightTarget(), 222);
    EXPECT_EQ(window->statusStrip()->sizeSlider()->value(), 222);
    controller->setCurrentTimelineHeightTarget(85);
    windowController.scaleThumbnails(1);
    EXPECT_EQ(controller->currentTimelineHeightTarget(), 82);
    // A stored full-screen height does not reach the standard window's target.
    environment.defaults().setValue("timelineHeight_FUS", 200.0);
    EXPECT_EQ(controller->currentTimelineHeightTarget(), 82);
    environment.defaults().setValue("timelineHeight_STD", 190.0);
    EXPECT_EQ(controller->currentTimelineHeightTarget(), 190);
}

TEST(MainWindowController, LivePreviewModifierRule) {
    using M = Qt::KeyboardModifier;
    // Ctrl stands for Command: never; Meta for Control.
    EXPECT_FALSE(
        MainWindowController::shouldUCLPreviewEnableFor(M::ControlModifier | M::ShiftModifier | M::MetaModifier, 0));
    EXPECT_TRUE(MainWindowController::shouldUCLPreviewEnableFor(M::ShiftModifier | M::MetaModifier, 0));
    EXPECT_TRUE(
        MainWindowController::shouldUCLPreviewEnableFor(M::ShiftModifier | M::MetaModifier | M::KeypadModifier, 0));
    EXPECT_FALSE(MainWindowController::shouldUCLPreviewEnableFor(M::ShiftModifier | M::AltModifier, 0));
    EXPECT_TRUE(MainWindowController::shouldUCLPreviewEnableFor(M::ShiftModifier | M::AltModifier, 1));
    EXPECT_FALSE(MainWindowController::shouldUCLPreviewEnableFor(M::ShiftModifier, 1));
}

// A picture of the window for people to look at: build folder, main-window.png.
TEST_F(MainWindowTest, ScreenshotOfTheMainWindow) {
    window->resize(1200, 800);
    QCoreApplication::processEvents();
    const QImage image = window->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("main-window.png");
    ASSERT_TRUE(image.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

// The window's frame survives a quit: the next launch puts it back where it was.
TEST(MainWindowFrame, QuitAndStartAgainKeepsTheFrame) {
    ShellEnvironment environment;
    const QRect frame(120, 90, 1000, 700);
    {
        AppController controller;
        controller.applicationDidFinishLaunching();
        ASSERT_TRUE(waitUntil([&] { return controller.mainWindow()->isVisible(); }));
        controller.mainWindow()->setGeometry(frame);
        controller.applicationWillTerminate();
    }
    EXPECT_TRUE(environment.defaults().stringForKey("NSWindow Frame horaVane7").startsWith("120 "));
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return controller.mainWindow()->isVisible(); }));
    EXPECT_EQ(controller.mainWindow()->geometry(), frame);
}

// Counts the blocking and unblocking a modal dialog causes on a window.
class BlockWatcher : public QObject {
public:
    explicit BlockWatcher(QWidget* window) { window->installEventFilter(this); }
    int blocked = 0;
    int unblocked = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        blocked += event->type() == QEvent::WindowBlocked ? 1 : 0;
        unblocked += event->type() == QEvent::WindowUnblocked ? 1 : 0;
        return false;
    }
};

// A sheet dims and blocks the main window only: another window of the application stays usable. Its end gives
// the focus back. A quit refused while a sheet is up leaves it; a quit that goes ahead ends it.
TEST_F(MainWindowTest, SheetBlocksOnlyItsWindowAndQuittingEndsIt) {
    SheetManager& sheets = *controller->sheetManager();
    auto* field = new QLineEdit(window);
    field->show();
    window->activateWindow();
    field->setFocus();
    ASSERT_TRUE(waitUntil([&] { return window->focusWidget() == field; }));
    QWidget other;
    other.show();
    const BlockWatcher mainWatch(window);
    const BlockWatcher otherWatch(&other);

    auto* sheet = new QDialog;
    int result = -1;
    sheets.beginSheet(sheet, [&result](int r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
    EXPECT_EQ(sheet->parentWidget(), window);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(controller->isAppBlocked());
    ASSERT_NE(sheets.dimmOverlay(), nullptr);
    EXPECT_TRUE(sheets.dimmOverlay()->isVisible());
    // Over the content, as a child of the window (not of the content's splitter, which would take it as a pane).
    EXPECT_EQ(sheets.dimmOverlay()->parentWidget(), window);
    EXPECT_EQ(sheets.dimmOverlay()->geometry(),
              QRect(window->centralWidget()->mapTo(window, QPoint(0, 0)), window->centralWidget()->size()));
    EXPECT_EQ(mainWatch.blocked, 1);
    EXPECT_EQ(otherWatch.blocked, 0);

    // It stays centred over the window when the window moves (as when the window manager places it after launch).
    window->move(window->pos() + QPoint(120, 80));
    ASSERT_TRUE(waitUntil([&] {
        return std::abs(sheet->frameGeometry().center().x() - window->frameGeometry().center().x()) <= 1 &&
               std::abs(sheet->frameGeometry().center().y() - window->frameGeometry().center().y()) <= 1;
    }));

    sheets.endSheet(sheet, QDialog::Accepted);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(controller->isAppBlocked());
    EXPECT_FALSE(sheets.hasSheet());
    EXPECT_EQ(mainWatch.unblocked, 1);
    ASSERT_TRUE(waitUntil([&] { return window->focusWidget() == field; }));

    auto* second = new QDialog;
    sheets.beginSheet(second, [&result](int r) { result = r; });
    controller->requestTermination();   // refused with a beep: the sheet is up
    EXPECT_FALSE(controller->isTerminating());
    EXPECT_TRUE(sheets.hasSheet());
    controller->replyToApplicationShouldTerminate(true);
    EXPECT_TRUE(controller->isTerminating());
    EXPECT_FALSE(sheets.hasSheet());
    EXPECT_EQ(result, QDialog::Rejected);
}

// The toolbar's folder pull-down and the folders window it opens, driven by the application's own events.
#include "shell/AppController.h"
#include <QtWidgets/QProgressBar>
#include "folders/MyDroppedFolders.h"
#include "folders/import/ImportBookkeeping.h"
#include "folders/MySingleFolder.h"
#include "platform/Localized.h"
#include "shell/sidebar/FolderSelectionControl.h"
#include "shell/sidebar/FolderSelectionPullDown.h"
#include "shell/sidebar/FoldersWindow.h"
#include "shell/window/toolbar/MainToolbarController.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

// The application with five imported folders of one medium each.
struct FiveFolderApp {
    FiveFolderApp() {
        controller.applicationDidFinishLaunching();
        QStringList paths;
        for (int i = 0; i < 5; ++i) {
            paths << mediaFolder(photos, QStringLiteral("Folder%1").arg(i), 1);
        }
        controller.openFolders(paths);
        imported = waitUntil(
            [&] {
                if (!controller.folderImporter() || controller.folderImporter()->isImporting() ||
                    controller.theDataSource().count() != 5) {
                    return false;
                }
                for (MySingleFolder* folder : controller.theDataSource().droppedFolders()) {
                    if (folder->sfPics() < 0) {
                        return false;
                    }
                }
                // The last folder's completion (and its clearing of the progress) is delivered to the main thread
                // after its media are counted: the import has ended once nothing is left to import.
                return controller.importBookkeeping().foldersLeftToImport() == 0;
            },
            20000);
    }
    [[nodiscard]] FolderSelectionControl& control() const { return *controller.folderSelectionControl(); }
    [[nodiscard]] FoldersWindow& window() const { return *control().foldersWindow(); }
    // An event as the platform delivers it: to a window first.
    void mouse(QEvent::Type type, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QListWidget* list = window().list();
        const QPoint at = list->viewport()->mapToGlobal(list->visualItemRect(list->item(row)).center());
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(window().mapFromGlobal(at)), QPointF(at), Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(window().windowHandle(), &event);
    }
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QKeyEvent event(QEvent::KeyPress, code, modifiers);
        QApplication::sendEvent(controller.mainWindow()->windowHandle(), &event);
    }

    ShellEnvironment environment;
    QTemporaryDir photos;
    AppController controller;
    bool imported = false;
};

}   // namespace

// The pull-down names the selection and opens the list of folders: 19 points a row, the selected folder checked;
// Return on the highlighted row selects its folder once the window has closed.
TEST(FolderSelectionControl, ThePullDownOpensTheFoldersWindowAndAChoiceSelects) {
    FiveFolderApp app;
    ASSERT_TRUE(app.imported);
    ASSERT_NE(app.controller.folderSelectionControl(), nullptr);
    QToolButton* pullDown = app.controller.mainWindowController()->toolbarController()->folderSelectionButton();
    // The import's mirror on the pull-down is gone once the import ended.
    EXPECT_FALSE(app.controller.folderSelectionControl()->isShowingImportProgress());
    if (QProgressBar* indicator = app.controller.folderSelectionControl()->importIndicator()) {
        EXPECT_TRUE(indicator->isHidden());
    }
    // While folders are imported it shows the indicator at its left and the count as its title.
    const QString title = pullDown->text();
    app.controller.folderSelectionControl()->setImportProgress(true, 3, 10, 2);
    QProgressBar* indicator = app.controller.folderSelectionControl()->importIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->isHidden());   // shows with the pull-down (the toolbar holds it with the sidebar closed)
    EXPECT_EQ(indicator->pos(), QPoint(10, 6));
    EXPECT_EQ(indicator->value(), 3);
    EXPECT_EQ(pullDown->text(), QString(26, u' ') + QStringLiteral("2"));
    app.controller.folderSelectionControl()->setImportProgress(false, 0, 10, 0);
    EXPECT_TRUE(indicator->isHidden());
    EXPECT_EQ(pullDown->text(), title);
    EXPECT_EQ(pullDown->text(), platform::localized(QStringLiteral("folderStatus_noneSelected_vqs")));
    EXPECT_TRUE(pullDown->isEnabled());
    EXPECT_GE(pullDown->width(), 75);

    app.control().showFolderSelectionWindow();
    ASSERT_TRUE(app.control().isFoldersWindowOpen());
    EXPECT_EQ(app.window().list()->count(), 5);
    EXPECT_EQ(app.window().height(), 116);
    app.key(Qt::Key_Down);
    app.key(Qt::Key_Down);
    app.key(Qt::Key_Down);
    EXPECT_EQ(app.window().list()->currentRow(), 2);
    EXPECT_TRUE(app.window().tooltipLabel()->isVisible());
    app.key(Qt::Key_Return);
    EXPECT_FALSE(app.control().isFoldersWindowOpen());
    const std::vector<MySingleFolder*> folders = app.controller.theDataSource().droppedFolders();
    ASSERT_TRUE(waitUntil([&] { return app.controller.selectedFolder() == folders[2]; }, 3000));
    EXPECT_FALSE(app.window().isVisible());
    EXPECT_EQ(pullDown->text(), folders[2]->sfFolder());

    // Escape closes without touching the selection.
    app.control().showFolderSelectionWindow();
    app.key(Qt::Key_Escape);
    EXPECT_FALSE(app.control().isFoldersWindowOpen());
    EXPECT_EQ(app.controller.selectedFolder(), folders[2]);
}

// The wheel over the folders window's list scrolls it, as the window takes every event before its list: down by a
// turn of the wheel, then back up to the top.
TEST(FolderSelectionControl, TheWheelScrollsTheFoldersList) {
    ShellEnvironment environment;
    QTemporaryDir photos;
    AppController controller;
    controller.applicationDidFinishLaunching();
    QStringList paths;
    for (int i = 0; i < 40; ++i) {
        paths << mediaFolder(photos, QStringLiteral("Folder%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    }
    controller.openFolders(paths);
    ASSERT_TRUE(
        waitUntil([&] { return controller.theDataSource().count() == 40 && !controller.isAppBlocked(); }, 60000));
    FolderSelectionControl& control = *controller.folderSelectionControl();
    control.showFolderSelectionWindow();
    ASSERT_TRUE(control.isFoldersWindowOpen());
    FoldersWindow& window = *control.foldersWindow();
    QListWidget* list = window.list();
    ASSERT_TRUE(waitUntil([&] { return list->count() == 40 && list->verticalScrollBar()->maximum() > 0; }));
    const auto wheel = [&](int turns) {
        const QPoint at = list->viewport()->mapToGlobal(list->viewport()->rect().center());
        QWheelEvent event(QPointF(window.mapFromGlobal(at)), QPointF(at), QPoint(), QPoint(0, 120 * turns),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.windowHandle(), &event);
    };
    const int top = list->verticalScrollBar()->value();
    wheel(-1);
    EXPECT_TRUE(waitUntil([&] { return list->verticalScrollBar()->value() > top; }))
        << list->verticalScrollBar()->value();
    wheel(1);
    EXPECT_TRUE(waitUntil([&] { return list->verticalScrollBar()->value() == top; }))
        << list->verticalScrollBar()->value();
    control.closeFoldersWindow();
}

// A Ctrl-drag from row 1 to row 4 and back to row 2 toggles rows 1 and 2 against the selection at the start; a
// folder of another edit mode is refused with a red status in the tooltip.
TEST(FolderSelectionControl, CtrlDragTogglesFoldersAndARefusalShowsInTheTooltip) {
    FiveFolderApp app;
    ASSERT_TRUE(app.imported);
    const std::vector<MySingleFolder*> folders = app.controller.theDataSource().droppedFolders();
    app.control().showFolderSelectionWindow();
    ASSERT_TRUE(app.control().isFoldersWindowOpen());
    app.mouse(QEvent::MouseMove, 1);
    app.mouse(QEvent::MouseButtonPress, 1, Qt::ControlModifier);
    app.mouse(QEvent::MouseMove, 4, Qt::ControlModifier);
    EXPECT_EQ(app.controller.selectedFolders(),
              (std::vector<MySingleFolder*>{folders[1], folders[2], folders[3], folders[4]}));
    app.mouse(QEvent::MouseMove, 2, Qt::ControlModifier);
    app.mouse(QEvent::MouseButtonRelease, 2, Qt::ControlModifier);
    EXPECT_EQ(app.controller.selectedFolders(), (std::vector<MySingleFolder*>{folders[1], folders[2]}));
    EXPECT_TRUE(app.control().isFoldersWindowOpen());   // Ctrl keeps the window open

    folders[0]->setSfEditMode(EditMode::SingleItem);
    platform::NotificationCenter::main().post(notifications::kReloadThumbs);
    app.mouse(QEvent::MouseMove, 0);
    app.mouse(QEvent::MouseButtonPress, 0, Qt::ControlModifier);
    app.mouse(QEvent::MouseButtonRelease, 0, Qt::ControlModifier);
    EXPECT_EQ(app.controller.selectedFolders(), (std::vector<MySingleFolder*>{folders[1], folders[2]}));
    EXPECT_TRUE(waitUntil(
        [&] {
            return app.window().tooltipLabel()->text().contains(
                platform::localized(QStringLiteral("tempStatusMessage_folderMultiSelectionRequirements")).left(20));
        },
        2000));
    app.control().closeFoldersWindow();
}

// The folder search text marked in the title, and the edit-mode item that shows the folder's icon and opens its
// menu, or closes the folders window while that is open; after the imports it is no longer their cancel control.
TEST(FolderSelectionControl, SearchMarkAndTheEditModeItem) {
    FiveFolderApp app;
    ASSERT_TRUE(app.imported);
    MainToolbarController* toolbar = app.controller.mainWindowController()->toolbarController();
    auto* pullDown = qobject_cast<FolderSelectionPullDown*>(toolbar->folderSelectionButton());
    ASSERT_NE(pullDown, nullptr);
    const std::vector<MySingleFolder*> folders = app.controller.theDataSource().droppedFolders();
    ASSERT_TRUE(
        waitUntil([&] { return !toolbar->editModeState().isCancelMode(); }, 5000));   // the import's control went
    EXPECT_EQ(toolbar->editModeRole(), MainToolbarController::EditModeRole::FolderButton);
    EXPECT_FALSE(toolbar->editModeButton()->isEnabled());   // no folder selected
    ASSERT_TRUE(app.controller.selectFoldersIfPossible({folders[2]}));
    ASSERT_TRUE(waitUntil([&] { return pullDown->text() == folders[2]->sfFolder(); }, 3000));
    EXPECT_TRUE(toolbar->editModeButton()->isEnabled());

    // The search text is marked where it stands in the title, whatever its case; another selection keeps the mark
    // while it matches.
    const QString title = folders[2]->sfFolder();
    app.controller.setActiveSearchStringFolders(title.mid(1, 2).toUpper());
    ASSERT_TRUE(pullDown->markedRange());
    EXPECT_EQ(*pullDown->markedRange(), std::make_pair(qsizetype(1), qsizetype(2)));
    app.controller.setActiveSearchStringFolders(QStringLiteral("no such text"));
    EXPECT_FALSE(pullDown->markedRange());
    app.controller.setActiveSearchStringFolders({});

    // The folders window open: the item closes it; closed again, it is the folder's button.
    app.control().showFolderSelectionWindow();
    ASSERT_TRUE(app.control().isFoldersWindowOpen());
    EXPECT_EQ(toolbar->editModeRole(), MainToolbarController::EditModeRole::Closing);
    app.key(Qt::Key_Escape);
    EXPECT_FALSE(app.control().isFoldersWindowOpen());
    EXPECT_EQ(toolbar->editModeRole(), MainToolbarController::EditModeRole::FolderButton);
    EXPECT_FALSE(app.control().folderImageForToolbar().isNull());
}

// The shift fields beside the pull-down: shown for a folder shifted as a whole, each choice one step of its shift,
// and following the shift when it changes elsewhere (here: undone).
TEST(FolderSelectionControl, ShiftFieldsShiftTheSelectedFolder) {
    FiveFolderApp app;
    ASSERT_TRUE(app.imported);
    QWidget* fields = app.control().shiftFields();
    ASSERT_NE(fields, nullptr);
    EXPECT_FALSE(fields->isVisibleTo(fields->parentWidget()));   // no folder selected
    const std::vector<MySingleFolder*> folders = app.controller.theDataSource().droppedFolders();
    ASSERT_TRUE(app.controller.selectFoldersIfPossible({folders[1]}));
    ASSERT_EQ(folders[1]->sfEditMode(), EditMode::Folder);
    app.control().refreshShiftFields();
    EXPECT_TRUE(fields->isVisibleTo(fields->parentWidget()));
    auto* hours = fields->findChild<QComboBox*>(QStringLiteral("dateHours"));
    ASSERT_NE(hours, nullptr);
    ASSERT_EQ(hours->count(), 25);
    EXPECT_EQ(hours->itemData(0, Qt::UserRole).toInt(), -1);   // the label item
    EXPECT_EQ(hours->currentText(), QStringLiteral("0"));

    hours->setCurrentIndex(hours->findData(2, Qt::UserRole));
    Q_EMIT hours->activated(hours->currentIndex());
    EXPECT_DOUBLE_EQ(folders[1]->sfDateModificationsTimeInterval(), 2 * 3600.0);
    auto* direction = fields->findChild<QComboBox*>(QStringLiteral("dateDirection"));
    direction->setCurrentIndex(1);
    Q_EMIT direction->activated(1);
    EXPECT_DOUBLE_EQ(folders[1]->sfDateModificationsTimeInterval(), -2 * 3600.0);

    app.controller.perform(CommandId::Undo);   // both choices were one pass of the event loop: one step
    EXPECT_DOUBLE_EQ(folders[1]->sfDateModificationsTimeInterval(), 0.0);
    EXPECT_EQ(direction->currentText(), QStringLiteral("+"));
    EXPECT_EQ(hours->currentText(), QStringLiteral("0"));
}

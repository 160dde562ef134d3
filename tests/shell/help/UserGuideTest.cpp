// The help of the running application: Help ▸ horaVane Help and F1 open the user guide's window with the guide
// drawn from its Markdown; the empty main window says how to open or drop a folder, and the hint goes while a folder
// is open and comes back when the last one closes.

#include "shell/AppController.h"
#include "shell/help/UserGuideWindow.h"
#include "shell/menus/MainMenus.h"
#include "shell/window/status/EmptyWindowHint.h"
#include "shell/window/MainWindow.h"

#include "folders/MyDroppedFolders.h"
#include "platform/Localized.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTextBrowser>

#include <gtest/gtest.h>

using namespace shell_testing;
using testing_support::waitUntil;

namespace {

// The guide's headings as the photographer reads them (the Markdown's "## " marks drawn as headings, not shown).
const QStringList kGuideHeadings = {QStringLiteral("Open a folder"), QStringLiteral("Correct the dates"),
                                    QStringLiteral("Time zones"),    QStringLiteral("GPS tracks and the map"),
                                    QStringLiteral("Save"),          QStringLiteral("Rename"),
                                    QStringLiteral("Working states")};

void expectTheGuideShown(const UserGuideWindow& window) {
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("horaVane Help"));
    const QString shown = window.textView()->toPlainText();
    for (const QString& heading : kGuideHeadings) {
        EXPECT_TRUE(shown.contains(heading)) << heading.toStdString();
    }
    EXPECT_FALSE(shown.contains(QStringLiteral("## "))) << "the Markdown is shown as text";
    EXPECT_TRUE(window.textView()->isReadOnly());
}

// A drag of `folder` entered and dropped at `point` of `target`; answers whether the drop was taken.
bool droppedOn(QWidget& target, const QPoint& point, const QString& folder) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder)});
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

}   // namespace

// The Help menu's first item (F1) opens the guide's window over the main window; closed, it opens again with F1 and
// it stays one window.
TEST(UserGuide, TheHelpMenuItemAndF1OpenTheGuide) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));

    QAction* item = controller.menus()->item(CommandId::OpenHelpUrl, 0);
    ASSERT_NE(item, nullptr);
    QMenu* help = controller.menus()->menu(QStringLiteral("helpMenu"));
    ASSERT_NE(help, nullptr);
    ASSERT_FALSE(help->actions().isEmpty());
    EXPECT_EQ(help->actions().front(), item);
    EXPECT_EQ(item->text(), QStringLiteral("horaVane Help"));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F1));
    controller.menus()->validate(help);
    EXPECT_TRUE(item->isEnabled());
    // Help stays at hand while the application is blocked.
    controller.setIsStandardBlocked(true);
    controller.menus()->validate(help);
    EXPECT_TRUE(item->isEnabled());
    controller.setIsStandardBlocked(false);

    EXPECT_EQ(controller.userGuideWindow(), nullptr);
    item->trigger();
    UserGuideWindow* window = controller.userGuideWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    expectTheGuideShown(*window);
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), controller.mainWindow());

    // It becomes the active window; Escape closes it, and F1 in the main window brings the same window back.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
    window->textView()->setFocus();
    QTest::keyClick(window->textView(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    controller.mainWindow()->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == controller.mainWindow(); }));
    QTest::keyClick(controller.mainWindow(), Qt::Key_F1);
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(controller.userGuideWindow(), window);
    expectTheGuideShown(*window);
}

// The empty window says how to open a folder; a folder dropped onto the hint reaches the view under it and opens,
// the hint goes, and it comes back once the folder is closed.
TEST(UserGuide, TheEmptyWindowHintShowsUntilAFolderIsOpen) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_FALSE(testing_support::copyRealFixture(QStringLiteral("jpeg/Canon.jpg"), dir.path()).isEmpty());
    AppController controller;
    controller.applicationDidFinishLaunching();
    MainWindow* window = controller.mainWindow();
    window->resize(1200, 800);
    ASSERT_TRUE(shownAndActive(window));

    EmptyWindowHint* hint = window->emptyHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("File ▸ Open Folder…")));
    EXPECT_TRUE(hint->text().contains(QStringLiteral("drop it here")));
    EXPECT_EQ(hint->text(), platform::localized(QStringLiteral("emptyWindow_hint")));
    // It stands in the middle of the timelines, and of the grid area while the grid's page is in front.
    const auto over = [&](QWidget* area) {
        const QRect covered(area->mapTo(hint->parentWidget(), QPoint(0, 0)), area->size());
        const QPoint offset = hint->geometry().center() - covered.center();
        return covered.contains(hint->geometry()) && offset.manhattanLength() <= 1;
    };
    EXPECT_TRUE(over(window->view(MainWindow::Place::Timelines)));
    window->showPage(MainWindow::Page::GridArea);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(over(window->gridArea()));
    window->showPage(MainWindow::Page::Timelines);
    EXPECT_TRUE(over(window->view(MainWindow::Place::Timelines)));

    // The middle of the hint: the mouse, and so a drop, goes to the view beneath.
    const QPoint middle = hint->mapTo(window, hint->rect().center());
    QWidget* beneath = window->childAt(middle);
    ASSERT_NE(beneath, nullptr);
    EXPECT_NE(beneath, hint);
    EXPECT_FALSE(hint->isAncestorOf(beneath));
    ASSERT_TRUE(droppedOn(*beneath, beneath->mapFrom(window, middle), dir.path()));
    ASSERT_TRUE(
        waitUntil([&] { return controller.theDataSource().count() == 1 && !controller.isAppBlocked(); }, 20000));
    EXPECT_TRUE(waitUntil([&] { return !hint->isVisible(); }));

    controller.perform(CommandId::RemoveCurrentFolder, 22);
    ASSERT_TRUE(waitUntil([&] { return controller.theDataSource().count() == 0; }, 20000));
    EXPECT_TRUE(waitUntil([&] { return hint->isVisible(); }));
}

// A user's day in the running application, through its main window and its keys: folders given at the start and
// opened later, a folder shifted, undone and redone, then the quit that saves. The files are read back by exiftool.

#include "shell/AppController.h"
#include "shell/DateShiftWidgets.h"
#include "shell/FolderDateShiftBar.h"
#include "shell/ImportOptionsSheet.h"
#include "shell/MainMenus.h"
#include "shell/MainWindow.h"
#include "shell/SheetManager.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "platform/TimeZone.h"
#include "platform/UndoManager.h"

#include "tests/shell/QuitTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

// A folder of copies of real pictures; their paths.
QStringList copiedFolder(const QTemporaryDir& dir, const char* name, std::initializer_list<const char*> fixtures) {
    const QString folder = dir.filePath(QLatin1String(name));
    QDir().mkpath(folder);
    QStringList copies;
    for (const char* fixture : fixtures) {
        copies << testing_support::copyRealFixture(QLatin1String(fixture), folder);
    }
    return copies;
}

// The import options sheet, once it is up over the main window.
ImportOptionsSheet* optionsSheet(const AppController& controller) {
    ImportOptionsSheet* sheet = nullptr;
    waitUntil([&] { return (sheet = controller.importUi()->optionsSheet()) && sheet->isVisible(); });
    return sheet && sheet->isVisible() ? sheet : nullptr;
}

bool importedFolders(const AppController& controller, size_t count) {
    return waitUntil([&] {
        return !controller.folderImporter()->isImporting() && controller.theDataSource().count() == count &&
               controller.theDataSource().droppedFolders().back()->sfPics() > 0;
    }, 20000);
}

} // namespace

TEST(UserDay, OpenShiftUndoRedoAndQuitWithSave) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found: the saved dates cannot be read back";
    }
    testing_support::ScopedEnv zone("TZ", "UTC");
    platform::TimeZone::resetSystem();
    ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("isAlwaysShowOptionsDisabled"), false);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList trip = copiedFolder(dir, "trip", {"jpeg/Canon.jpg", "jpeg/Sony.jpg"});
    const QStringList walk = copiedFolder(dir, "walk", {"jpeg/Pentax.jpg", "jpeg/FujiFilm.jpg"});
    ASSERT_FALSE(trip.contains(QString()) || walk.contains(QString()));

    {
        AppController controller;
        // Started with a folder on the command line: the import options come first.
        controller.setFoldersToOpenAtLaunch({dir.filePath(QStringLiteral("trip"))});
        controller.applicationDidFinishLaunching();
        MainWindow* window = controller.mainWindow();
        ASSERT_TRUE(shownAndActive(window));
        ImportOptionsSheet* sheet = optionsSheet(controller);
        ASSERT_NE(sheet, nullptr);
        sheet->findChild<QPushButton*>(QStringLiteral("confirmTempOptionsButton"))->click();
        ASSERT_TRUE(importedFolders(controller, 1));

        // Ctrl+O opens the second folder, imported one medium at a time.
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        QFileDialog* open = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (open = window->findChild<QFileDialog*>()) && open->isVisible(); }));
        open->selectFile(dir.filePath(QStringLiteral("walk")));
        static_cast<QDialog*>(open)->accept();
        sheet = optionsSheet(controller);
        ASSERT_NE(sheet, nullptr);
        sheet->findChild<QRadioButton*>(QStringLiteral("tioMode1"))->click();
        sheet->findChild<QPushButton*>(QStringLiteral("confirmTempOptionsButton"))->click();
        ASSERT_TRUE(importedFolders(controller, 2));
        MySingleFolder* tripFolder = controller.theDataSource().droppedFolders().front();
        ASSERT_EQ(QFileInfo(tripFolder->sfFolderPath()).fileName(), QStringLiteral("trip"));

        // An hour more for the trip in the shift bar; Undo takes it back, Redo brings it again.
        selectFolderRow(controller, 0);
        ASSERT_EQ(controller.selectedFolder(), tripFolder);
        auto* bar = window->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
        ASSERT_NE(bar, nullptr);
        bar->hours()->setCurrentIndex(1);
        Q_EMIT bar->hours()->activated(1);
        // Each change is one step of the undo, closed when the event loop has run.
        const auto shiftIs = [&](double seconds) {
            return waitUntil([&] {
                return controller.uManager()->groupingLevel() == 0 &&
                       tripFolder->sfDateModificationsTimeInterval() == seconds;
            });
        };
        EXPECT_TRUE(shiftIs(3600.0));
        EXPECT_TRUE(window->isWindowModified());
        const auto fromEditMenu = [&](const char* action) {
            Q_EMIT controller.menus()->menu(QStringLiteral("editMenu"))->aboutToShow();
            controller.menus()->item(QLatin1String(action), 0)->trigger();
        };
        fromEditMenu("undo:");
        EXPECT_TRUE(shiftIs(0.0));
        EXPECT_FALSE(window->isWindowModified());
        fromEditMenu("redo:");
        EXPECT_TRUE(shiftIs(3600.0));
        EXPECT_TRUE(window->isWindowModified());

        // Quitting asks about the unsaved folder; Save writes it and quits.
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        QMessageBox* question = quitQuestion(controller);
        ASSERT_NE(question, nullptr);
        ASSERT_NE(buttonTitled(*question, "appQuitDefaultButton_single"), nullptr);
        buttonTitled(*question, "appQuitDefaultButton_single")->click();
        ASSERT_TRUE(savedAndQuit(controller));
    }

    const auto dates = testing_support::exiftoolJsonForFiles(trip + walk, {});
    ASSERT_TRUE(dates);
    const std::map<QString, const char*> expected = {
        {trip[0], "2003:12:04 07:46:52"}, {trip[1], "2003:12:18 14:51:33"},
        {walk[0], "2008:03:02 12:01:23"}, {walk[1], "2001:05:19 18:36:41"}};
    for (const auto& [path, date] : expected) {
        EXPECT_EQ(dates->at(path).value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QLatin1String(date))
            << path.toStdString();
    }
    platform::TimeZone::resetSystem();
}

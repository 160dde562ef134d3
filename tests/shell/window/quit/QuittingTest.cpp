// Quitting the running application: with unsaved corrections the question comes first, and each answer does what
// it says (Cancel keeps everything, Save writes the files and quits, Don't Save quits and leaves them); the state
// tray open at quit comes back at the next launch. Ctrl+W closes the key window: another window of the application
// closes alone, the main window asks to quit, from full screen once it has left full screen.

#include "shell/AppController.h"
#include "shell/window/MainWindowFullScreen.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MyLocationWindow.h"
#include "shell/saving/LogController.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/sheets/SheetManager.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyTrayWindow.h"

#include "datetime/FolderDateShift.h"
#include "folders/import/ImportBookkeeping.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "platform/Localized.h"
#include "platform/TimeZone.h"
#include "shell/datetime/AppDateEngines.h"

#include "tests/shell/QuitTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <functional>

using namespace shell_testing;

namespace {

QByteArray digest(const QStringList& paths) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (const QString& path : paths) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        hash.addData(file.readAll());
    }
    return hash.result();
}

// The application with the folder open and chosen, its window shown, and the folder shifted by an hour (unsaved).
bool shiftedAnHour(AppController& controller, const QString& folderPath) {
    if (!launchedWithOneSelectedFolder(controller, folderPath) || !shownAndActive(controller.mainWindow()) ||
        !waitUntil([&] { return !controller.isAppBlocked(); })) {
        return false;
    }
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    controller.dateEngines().folderShift().dragChangedDates(3600.0, folder, FolderDateShift::Sender::None);
    return folder->isUnsavedFolder() && controller.mainWindow()->isWindowModified();
}

}   // namespace

TEST(Quitting, UnsavedCorrectionsAreKeptSavedOrDroppedAsTheAnswerSays) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    testing_support::ScopedEnv zone("TZ", "UTC");
    platform::TimeZone::resetSystem();
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folderPath = QDir(dir.path()).filePath(QStringLiteral("trip"));
    ASSERT_TRUE(QDir().mkpath(folderPath));
    QStringList copies;
    for (const char* name : {"jpeg/Canon.jpg", "jpeg/Sony.jpg"}) {
        copies << testing_support::copyRealFixture(QLatin1String(name), folderPath);
        ASSERT_FALSE(copies.last().isEmpty()) << name;
    }
    const QByteArray original = digest(copies);

    {
        AppController controller;
        ASSERT_TRUE(shiftedAnHour(controller, folderPath));
        MySingleFolder* folder = controller.theDataSource().droppedFolders().front();

        // Ctrl+Q asks about the folder; Cancel keeps the application, the shift and the imports going.
        QTest::keyClick(controller.mainWindow(), Qt::Key_Q, Qt::ControlModifier);
        QMessageBox* question = quitQuestion(controller);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->text(), platform::localized(QStringLiteral("appQuitMessageText_single")).arg("trip"));
        EXPECT_TRUE(controller.importBookkeeping().areImportsSilenced());
        ASSERT_NE(buttonTitled(*question, "appQuitOtherButton"), nullptr);
        buttonTitled(*question, "appQuitOtherButton")->click();
        ASSERT_TRUE(waitUntil([&] { return !controller.sheetManager()->hasSheet(); }));
        EXPECT_FALSE(controller.isTerminating());
        EXPECT_TRUE(controller.mainWindow()->isVisible());
        EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 3600.0);
        EXPECT_TRUE(controller.mainWindow()->isWindowModified());
        EXPECT_FALSE(controller.importBookkeeping().areImportsSilenced());
        EXPECT_EQ(digest(copies), original);

        // Closing the window asks the same; Escape cancels as the Cancel button does.
        controller.mainWindow()->close();
        question = quitQuestion(controller);
        ASSERT_NE(question, nullptr);
        QTest::keyClick(question, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !controller.sheetManager()->hasSheet(); }));
        EXPECT_FALSE(controller.isTerminating());
        EXPECT_TRUE(controller.mainWindow()->isVisible());
        EXPECT_FALSE(controller.importBookkeeping().areImportsSilenced());

        // Save: the save sheet, the files written, then the application quits.
        QTest::keyClick(controller.mainWindow(), Qt::Key_Q, Qt::ControlModifier);
        question = quitQuestion(controller);
        ASSERT_NE(question, nullptr);
        ASSERT_NE(buttonTitled(*question, "appQuitDefaultButton_single"), nullptr);
        buttonTitled(*question, "appQuitDefaultButton_single")->click();
        ASSERT_TRUE(savedAndQuit(controller));
        EXPECT_FALSE(folder->isUnsavedFolder());
    }
    const QByteArray saved = digest(copies);
    EXPECT_NE(saved, original);
    if (testing_support::exiftoolAvailable()) {
        for (const auto& [path, expected] :
             {std::pair{copies[0], "2003:12:04 07:46:52"}, std::pair{copies[1], "2003:12:18 14:51:33"}}) {
            const std::optional<QVariantMap> tags = testing_support::exiftoolJson(path);
            ASSERT_TRUE(tags) << path.toStdString();
            EXPECT_EQ(tags->value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QLatin1String(expected))
                << path.toStdString();
        }
    } else {
        std::cout << "exiftool not found: the saved dates were not read back\n";
    }

    // Don't Save quits at once and leaves the files as they were.
    {
        AppController controller;
        ASSERT_TRUE(shiftedAnHour(controller, folderPath));
        controller.mainWindow()->close();
        QMessageBox* question = quitQuestion(controller);
        ASSERT_NE(question, nullptr);
        ASSERT_NE(buttonTitled(*question, "appQuitAlternateButton_single"), nullptr);
        buttonTitled(*question, "appQuitAlternateButton_single")->click();
        ASSERT_TRUE(waitUntil([&] { return controller.isTerminating(); }));
        EXPECT_FALSE(controller.mainWindow()->isVisible());
    }
    EXPECT_EQ(digest(copies), saved);
    platform::TimeZone::resetSystem();
}

TEST(Quitting, CtrlWClosesTheKeyWindowAndTheMainWindowOnlyOutOfFullScreen) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folderPath = QDir(dir.path()).filePath(QStringLiteral("trip"));
    ASSERT_TRUE(QDir().mkpath(folderPath));
    for (const char* name : {"jpeg/Canon.jpg", "jpeg/Sony.jpg"}) {
        ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), folderPath).isEmpty()) << name;
    }
    AppController controller;
    ASSERT_TRUE(shiftedAnHour(controller, folderPath));
    MainWindow* window = controller.mainWindow();

    // Another window in front closes by itself; the main window stays and nothing asks.
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> others = {
        {"error log",
         [&]() -> QWidget* {
             controller.perform(CommandId::ShowErrorLog);
             return controller.logController();
         }},
        {"map window",
         [&]() -> QWidget* {
             controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap,
                                                                           MainNavigator::Source::Control);
             MapPlaceController* place = controller.mapPlace();
             if (!place || !waitUntil([&] { return place->isMapActive(); })) {
                 return nullptr;
             }
             controller.perform(CommandId::ToggleMapWindow);
             return place->locationWindow();
         }},
    };
    for (const auto& [name, open] : others) {
        QWidget* other = open();
        ASSERT_NE(other, nullptr) << name;
        other->show();
        other->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == other; })) << name;
        QTest::keyClick(other, Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(waitUntil([&] { return !other->isVisible(); })) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        EXPECT_FALSE(controller.sheetManager()->hasSheet()) << name;
        EXPECT_FALSE(controller.isTerminating()) << name;
    }
    // The map closed with its window is back in the main window.
    EXPECT_FALSE(controller.mapPlace()->isInOwnWindow());

    // In full screen the window leaves full screen first, then asks; Cancel keeps it open out of full screen.
    ASSERT_TRUE(shownAndActive(window));
    controller.perform(CommandId::ToggleFullScreen);
    ASSERT_TRUE(waitUntil([&] { return window->isFullScreen() && !controller.isFullscreenChanging(); }));
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    QMessageBox* question = quitQuestion(controller);
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_FALSE(controller.mainWindowFullScreen().isClosingSuspended());
    ASSERT_NE(buttonTitled(*question, "appQuitOtherButton"), nullptr);
    buttonTitled(*question, "appQuitOtherButton")->click();
    ASSERT_TRUE(waitUntil([&] { return !controller.sheetManager()->hasSheet(); }));
    EXPECT_FALSE(controller.isTerminating());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isFullScreen());

    // Out of full screen it asks at once; Don't Save quits.
    ASSERT_TRUE(shownAndActive(window));
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    question = quitQuestion(controller);
    ASSERT_NE(question, nullptr);
    ASSERT_NE(buttonTitled(*question, "appQuitAlternateButton_single"), nullptr);
    buttonTitled(*question, "appQuitAlternateButton_single")->click();
    ASSERT_TRUE(waitUntil([&] { return controller.isTerminating(); }));
}

// The state tray open at quit comes back at the next launch, whether the state was kept with the quit or not; a tray
// closed before the quit stays closed.
TEST(Quitting, TheTrayOpenAtQuitComesBackAtTheNextLaunch) {
    const struct {
        const char* name;
        qint64 quitTag;   // 0 Quit, 1 Quit and Keep Working State
        bool closedBeforeQuit;
        bool shownAtLaunch;
    } cases[] = {
        {"quit", 0, false, true},
        {"quit keeping the state", 1, false, true},
        {"closed, then quit", 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellEnvironment environment;
        {
            AppController controller;
            controller.applicationDidFinishLaunching();
            ASSERT_TRUE(shownAndActive(controller.mainWindow()));
            controller.perform(CommandId::ShowAppStateTray);
            ASSERT_NE(controller.stateTray(), nullptr);
            ASSERT_TRUE(waitUntil([&] { return controller.stateTray()->isVisible(); }));
            if (c.closedBeforeQuit) {
                controller.stateTray()->window()->close();
                ASSERT_TRUE(waitUntil([&] { return !controller.stateTray()->isVisible(); }));
            }
            controller.perform(CommandId::TerminateCustom, c.quitTag);
            ASSERT_TRUE(waitUntil([&] { return controller.isTerminating(); }));
        }
        EXPECT_EQ(environment.defaults().boolForKey(QStringLiteral("wasStateTrayOpen")), c.shownAtLaunch);
        AppController next;
        next.applicationDidFinishLaunching();
        if (c.shownAtLaunch) {
            ASSERT_TRUE(waitUntil([&] { return next.stateTray() && next.stateTray()->isVisible(); }));
        } else {
            EXPECT_TRUE(next.stateTray() == nullptr || !next.stateTray()->isVisible());
        }
    }
}

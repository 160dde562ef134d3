// The error log window: opened from the Window menu it shows the whole log until an error alert was dismissed; the
// alert's text then shows on its own, the other view shows every text so far, and the delete button empties the
// log. A save that fails opens it on its alert's text.

#include "shell/AppController.h"
#include "shell/menus/MainMenus.h"
#include "shell/saving/LogController.h"
#include "shell/saving/RenameSheet.h"
#include "shell/saving/SavingController.h"
#include "shell/sheets/SheetManager.h"
#include "shell/window/MainWindow.h"
#include "shell/window/frames/ScreenProvider.h"
#include "shell/window/frames/WindowFrameAutosave.h"

#include "datetime/FolderDateShift.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "platform/Localized.h"
#include "platform/TimeZone.h"
#include "saving/ErrorLog.h"
#include "shell/datetime/AppDateEngines.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace shell_testing;

TEST(ErrorLogWindow, MenuOpensTheWholeLogAndAlertTextsTurnItToTheCurrentError) {
    ShellEnvironment environment;
    const QString earlier = QStringLiteral("earlier session\n");
    {
        QFile file(ErrorLog::logPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier.toUtf8());
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    environment.defaults().setValue(QStringLiteral("errorLogType"), ErrorLog::kLastErrorSegment);

    // The Window menu's item, enabled while nothing blocks the application.
    QAction* item = controller.menus()->item(CommandId::ShowErrorLog, 0);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(controller.menus()->menu(QStringLiteral("windowMenu")), nullptr);
    EXPECT_TRUE(controller.menus()->menu(QStringLiteral("windowMenu"))->actions().contains(item));
    QMenu* window = controller.menus()->menu(QStringLiteral("windowMenu"));
    controller.menus()->validate(window);
    EXPECT_TRUE(item->isEnabled());
    controller.setIsStandardBlocked(true);
    controller.menus()->validate(window);
    EXPECT_FALSE(item->isEnabled());
    controller.setIsStandardBlocked(false);
    controller.menus()->validate(window);

    // No alert since launch: the whole log, the current error's view disabled.
    item->trigger();
    LogController* log = controller.logController();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(waitUntil([&] { return log->isVisible(); }));
    EXPECT_FALSE(log->errorTypeControl()->isTabEnabled(ErrorLog::kLastErrorSegment));
    EXPECT_EQ(log->errorTypeControl()->currentIndex(), ErrorLog::kWholeLogSegment);
    EXPECT_EQ(log->errorTextView()->toPlainText(), earlier);
    EXPECT_TRUE(log->errorTextView()->isReadOnly());

    // A dismissed alert's text: shown alone, appended to the file.
    const QString first = QStringLiteral("2026-12-16 - 1 error occurred with 1 file.\n\n\t/photos/a.jpg\n\n");
    controller.showErrorLog(first);
    EXPECT_EQ(controller.logController(), log);
    EXPECT_TRUE(log->errorTypeControl()->isTabEnabled(ErrorLog::kLastErrorSegment));
    EXPECT_EQ(log->errorTypeControl()->currentIndex(), ErrorLog::kLastErrorSegment);
    EXPECT_EQ(log->errorTextView()->toPlainText(), first);
    EXPECT_EQ(testing_support::fileBytes(ErrorLog::logPath()), (earlier + first).toUtf8());

    // The user's choice of the whole log is kept when the window is closed and opened from the menu again.
    log->errorTypeControl()->setCurrentIndex(ErrorLog::kWholeLogSegment);
    EXPECT_EQ(log->errorTextView()->toPlainText(), earlier + first);
    EXPECT_EQ(environment.defaults().integerForKey(QStringLiteral("errorLogType")), ErrorLog::kWholeLogSegment);
    log->close();
    EXPECT_FALSE(log->isVisible());
    controller.perform(CommandId::ShowErrorLog, 0);
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(log->errorTypeControl()->currentIndex(), ErrorLog::kWholeLogSegment);

    // The next alert turns the window back to the current error; deleting empties the file, not the current error.
    const QString second = QStringLiteral("2026-12-16 - 2 errors occurred with 1 file.\n");
    controller.showErrorLog(second);
    EXPECT_EQ(log->errorTypeControl()->currentIndex(), ErrorLog::kLastErrorSegment);
    EXPECT_EQ(log->errorTextView()->toPlainText(), second);
    log->logDeleteButton()->click();
    EXPECT_TRUE(QFile::exists(ErrorLog::logPath()));
    EXPECT_TRUE(testing_support::fileBytes(ErrorLog::logPath()).isEmpty());
    EXPECT_EQ(log->errorTextView()->toPlainText(), second);
    log->errorTypeControl()->setCurrentIndex(ErrorLog::kWholeLogSegment);
    EXPECT_TRUE(log->errorTextView()->toPlainText().isEmpty());
}

// A file whose dates changed after the import is not written; the run's error alert, once dismissed, leaves its text
// in the log file and in the log window.
TEST(ErrorLogWindow, AFailedSaveOpensTheLogOnItsAlertText) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    testing_support::ScopedEnv zone("TZ", "UTC");
    platform::TimeZone::resetSystem();
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString changed = testing_support::copyRealFixture(QStringLiteral("jpeg/Canon.jpg"), dir.path());
    ASSERT_FALSE(changed.isEmpty());
    ASSERT_FALSE(testing_support::copyRealFixture(QStringLiteral("jpeg/Kodak.jpg"), dir.path()).isEmpty());

    AppController controller;
    ASSERT_TRUE(launchedWithOneSelectedFolder(controller, dir.path()));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    controller.dateEngines().folderShift().dragChangedDates(3600.0, folder, FolderDateShift::Sender::None);
    ASSERT_TRUE(folder->isUnsavedFolder());
    // The modification date moves (without writing, which the folder watching would see).
    const struct timespec times[2] = {{UTIME_OMIT, UTIME_OMIT}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(changed).constData(), times, 0), 0);

    // Save: the sheet confirmed, the pre-save alert accepted, and the error alert dismissed. The pre-save alert runs
    // a loop of its own, so the answers come from a timer.
    // The alert shows the message, the summary sentence and its one button, nothing more.
    QStringList alertButtons;
    QString alertMessage;
    QString alertInformative;
    bool alertHadDetails = true;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QDialog* open = controller.sheetManager()->currentSheet();
        if (open && open->isVisible() && open->objectName() == QLatin1String("preSaveAlert")) {
            open->accept();
        } else if (open && open->isVisible() && open->objectName() == QLatin1String("runErrorAlert")) {
            auto* box = qobject_cast<QMessageBox*>(open);
            alertMessage = box->text();
            alertInformative = box->informativeText();
            alertHadDetails = !box->detailedText().isEmpty();
            for (const QAbstractButton* button : box->buttons()) {
                alertButtons << button->text();
            }
            box->buttons().constFirst()->click();
        }
    });
    answer.start();
    controller.perform(CommandId::DateValuesSaveAll);
    ASSERT_TRUE(waitUntil([&] { return controller.savingController()->renameSheet() != nullptr; }));
    controller.savingController()->renameSheet()->mainButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !alertButtons.isEmpty() && !controller.sheetManager()->hasSheet(); }, 60000));
    answer.stop();

    EXPECT_EQ(alertButtons, QStringList{platform::localized(QStringLiteral("errorPanelDefaultButton"))});
    EXPECT_FALSE(alertHadDetails);
    EXPECT_EQ(alertMessage, platform::localized(QStringLiteral("errorPanelMessageText")));
    EXPECT_EQ(alertInformative, platform::localized(QStringLiteral("errorPanelInformativeText_front_single")) +
                                    QLatin1Char(' ') +
                                    platform::localized(QStringLiteral("errorPanelInformativeText_back_single")));
    LogController* log = controller.logController();
    ASSERT_NE(log, nullptr);
    const QString alertText = log->errorTextView()->toPlainText();
    EXPECT_TRUE(alertText.contains(changed));
    EXPECT_TRUE(alertText.contains(alertInformative));
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(log->errorTypeControl()->currentIndex(), ErrorLog::kLastErrorSegment);
    EXPECT_EQ(log->errorTextView()->toPlainText(), alertText);
    EXPECT_EQ(QString::fromUtf8(testing_support::fileBytes(ErrorLog::logPath())), alertText);
}

// The window comes back where it was left; the first time it opens over the middle of the main window.
TEST(ErrorLogWindow, OpensWhereItWasLeftOrOverTheMainWindow) {
    ShellEnvironment environment;
    QWidget main;
    main.setGeometry(50, 40, 700, 520);
    main.show();
    {
        LogController first(environment.defaults(), &main);
        first.show();
        EXPECT_LE((first.geometry().center() - main.geometry().center()).manhattanLength(), 4);
    }
    const QRect left(60, 70, 400, 300);
    QWidget placed;
    placed.setGeometry(left);
    WindowFrameAutosave(environment.defaults(), QtScreenProvider())
        .saveWidget(LogController::kFrameAutosaveName, placed);
    LogController again(environment.defaults(), &main);
    again.show();
    EXPECT_EQ(again.geometry(), left);
}

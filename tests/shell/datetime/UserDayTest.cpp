// A user's day in the running application, through its main window and its keys: a folder given at the start, its
// options left with Escape, folders opened with Ctrl+O, a folder shifted, undone and redone by keys, shown in another
// zone, one photo of a one-by-one folder changed, then the quit that saves. The files are read back by exiftool.

#include "media/item/ItemDates.h"
#include "shell/AppController.h"
#include "shell/datetime/DateShiftWidgets.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "shell/sheets/ImportOptionsSheet.h"
#include "shell/sheets/ShellImportUi.h"
#include "shell/menus/MainMenus.h"
#include "shell/window/MainWindow.h"
#include "shell/sheets/SheetManager.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/sheets/TimeZoneSheet.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/view/TimelineDateFormatters.h"
#include "timeline/view/TimelineLabelPlanner.h"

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
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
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
    return waitUntil(
        [&] {
            return !controller.folderImporter()->isImporting() && controller.theDataSource().count() == count &&
                   controller.theDataSource().droppedFolders().back()->sfPics() > 0;
        },
        20000);
}

}   // namespace

TEST(UserDay, OpenShiftUndoRedoZoneAndQuitWithSave) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found: the saved dates cannot be read back";
    }
    testing_support::ScopedEnv zone("TZ", "UTC");
    platform::TimeZone::resetSystem();
    ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("isAlwaysShowOptionsDisabled"), false);
    environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), true);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList trip = copiedFolder(dir, "trip", {"jpeg/Canon.jpg", "jpeg/Sony.jpg"});
    const QStringList walk = copiedFolder(dir, "walk", {"jpeg/Pentax.jpg", "jpeg/FujiFilm.jpg"});
    ASSERT_FALSE(trip.contains(QString()) || walk.contains(QString()));

    {
        AppController controller;
        // Started with a folder on the command line: the import options come first. Escape leaves them, and the
        // window takes its commands again.
        controller.setFoldersToOpenAtLaunch({dir.filePath(QStringLiteral("trip"))});
        controller.applicationDidFinishLaunching();
        MainWindow* window = controller.mainWindow();
        ASSERT_TRUE(shownAndActive(window));
        ImportOptionsSheet* sheet = optionsSheet(controller);
        ASSERT_NE(sheet, nullptr);
        QTest::keyClick(sheet, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !controller.sheetManager()->hasSheet() && shownAndActive(window); }));
        EXPECT_EQ(controller.theDataSource().count(), 0u);

        // Ctrl+O opens a folder through the file dialog and the import options.
        const auto openWithCtrlO = [&](const char* name, bool oneByOne) {
            QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
            QFileDialog* open = nullptr;
            if (!waitUntil([&] { return (open = window->findChild<QFileDialog*>()) && open->isVisible(); })) {
                return false;
            }
            open->selectFile(dir.filePath(QLatin1String(name)));
            static_cast<QDialog*>(open)->accept();
            ImportOptionsSheet* options = optionsSheet(controller);
            if (!options) {
                return false;
            }
            if (oneByOne) {
                options->findChild<QRadioButton*>(QStringLiteral("tioMode1"))->click();
            }
            options->findChild<QPushButton*>(QStringLiteral("confirmTempOptionsButton"))->click();
            return true;
        };
        ASSERT_TRUE(openWithCtrlO("trip", false));
        ASSERT_TRUE(importedFolders(controller, 1));
        MySingleFolder* tripFolder = controller.theDataSource().droppedFolders().front();
        ASSERT_EQ(QFileInfo(tripFolder->sfFolderPath()).fileName(), QStringLiteral("trip"));
        // The one folder is selected by itself: its shift bar is there to use.
        ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() == tripFolder; }));
        ASSERT_TRUE(openWithCtrlO("walk", true));
        ASSERT_TRUE(importedFolders(controller, 2));
        MySingleFolder* walkFolder = controller.theDataSource().droppedFolders().back();
        EXPECT_EQ(controller.selectedFolder(), tripFolder);

        // An hour more for the trip in the shift bar; Ctrl+Z, with the focus still on the pop-up, takes it back,
        // Ctrl+Shift+Z brings it again.
        auto* bar = window->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(waitUntil([&] { return bar->hours()->isVisible(); }));
        bar->hours()->setFocus();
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
        QTest::keyClick(bar->hours(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(shiftIs(0.0));
        EXPECT_FALSE(window->isWindowModified());
        QTest::keyClick(bar->hours(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(shiftIs(3600.0));
        EXPECT_TRUE(window->isWindowModified());

        // The trip is to be shown and saved in Tokyo time: the strip's times follow at once.
        const TimelineDateFormatters formatters;
        const platform::TimeZone tokyo = *platform::TimeZone::named(QStringLiteral("Asia/Tokyo"));
        MySinglePic* canon = nullptr;
        for (MySinglePic* pic : tripFolder->sfPicDetails_fullArray()) {
            if (pic->spPath() == trip[0]) {
                canon = pic;
            }
        }
        ASSERT_NE(canon, nullptr);
        ASSERT_TRUE(choseFolderTargetZone(controller, QStringLiteral("Asia/Tokyo")));
        EXPECT_EQ(tripFolder->sfDateModificationsTimeInterval(), 3600.0);
        const QString tokyoTime = formatters.dateFormatter(4).format(*canon->dates().spDateTimeModified_sort(), tokyo);
        EXPECT_TRUE(waitUntil([&] {
            for (MyTimelineView* strip : controller.timelineStrips()) {
                strip->repaint();
                for (const TimelineLabelPlanner::Label& label : strip->lastScene().labels) {
                    if (!label.isDate && label.text == tokyoTime) {
                        return true;
                    }
                }
            }
            return false;
        })) << tokyoTime.toStdString();

        // In the one-by-one folder a new time typed for one photo counts as that folder's one change.
        selectFolderRow(controller, 1);
        ASSERT_EQ(controller.selectedFolder(), walkFolder);
        MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
        MySinglePic* fuji = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (MySinglePic* pic : timeline.source_filtered()) {
                if (pic->spPath() == walk[1]) {
                    fuji = pic;
                }
            }
            return fuji != nullptr;
        }));
        timeline.setPicSelection(fuji);
        controller.perform(CommandId::ChangeDates);
        ThumbDateView* dateView = controller.thumbDateView();
        ASSERT_TRUE(dateView && dateView->isVisible());
        QDateTimeEdit* field = dateView->systemPicker();
        ASSERT_NE(field, nullptr);
        field->setDateTime(field->dateTime().addSecs(2 * 3600));
        QTest::keyClick(field->findChild<QLineEdit*>(), Qt::Key_Return);
        ASSERT_FALSE(dateView->isVisible());
        EXPECT_EQ(fuji->dates().singlePicModification(), 2 * 3600.0);
        EXPECT_EQ(bar->changesCountLabel()->text(), QStringLiteral("1"));

        // Quitting asks about both folders; Save All writes them and quits. The shortcut reaches the main window
        // once it is active again after the date view closed (late on a loaded machine).
        window->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }, 30000));
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        QMessageBox* question = quitQuestion(controller);
        ASSERT_NE(question, nullptr);
        QAbstractButton* saveAll = buttonTitled(*question, "appQuitDefaultButton_multi");
        ASSERT_NE(saveAll, nullptr);
        saveAll->click();
        ASSERT_TRUE(savedAndQuit(controller));
    }

    // The trip an hour later in Tokyo time (UTC+9), one photo of the walk two hours later, the other unchanged.
    const auto dates = testing_support::exiftoolJsonForFiles(trip + walk, {});
    ASSERT_TRUE(dates);
    const std::map<QString, const char*> expected = {{trip[0], "2003:12:04 16:46:52"},
                                                     {trip[1], "2003:12:18 23:51:33"},
                                                     {walk[0], "2008:03:02 12:01:23"},
                                                     {walk[1], "2001:05:19 20:36:41"}};
    for (const auto& [path, date] : expected) {
        EXPECT_EQ(dates->at(path).value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QLatin1String(date))
            << path.toStdString();
    }
    platform::TimeZone::resetSystem();
}

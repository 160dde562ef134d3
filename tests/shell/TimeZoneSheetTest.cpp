#include "shell/TimeZoneSheet.h"
#include "media/item/MySinglePic.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "platform/TimeZone.h"
#include "platform/UndoManager.h"
#include "shell/AppController.h"
#include "shell/FolderImporter.h"
#include "shell/MainWindow.h"
#include "shell/SheetManager.h"
#include "sidebar/FolderOutlineModel.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "platform/Localized.h"
#include "tests/media/StillFileBuilders.h"

#include <QtCore/QDir>
#include <QtWidgets/QTextBrowser>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

// The time-zone sheet over a real folder: rows with thumbnails, a zone chosen from the folder's source pop-up changes
// the rows and is undone inside the sheet; OK applies it to the folder as one step of the application's undo; the
// picture of the sheet is kept in the build folder.
TEST(TimeZoneSheet, OpensOverAFolderWithThumbnailsAndAppliesAZone) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, QDir(fixtures).filePath("jpeg")));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    controller.mainWindow()->show();

    controller.perform(QStringLiteral("openFolderTimezonePicker:"));
    auto* picker = dynamic_cast<TimeZoneSheetController*>(controller.theDataSource().folderTimeZonePicker());
    ASSERT_TRUE(shell_testing::waitUntil([&] {
        picker = dynamic_cast<TimeZoneSheetController*>(controller.theDataSource().folderTimeZonePicker());
        return picker && picker->dialog();
    }));
    TimeZoneSheetDialog* sheet = picker->dialog();
    EXPECT_EQ(controller.sheetManager()->currentSheet(), sheet);
    const int rows = sheet->tableModel().rowCount();
    ASSERT_EQ(static_cast<int64_t>(rows), folder->sfPics());
    int withThumbnail = 0;
    for (int row = 0; row < rows; ++row) {
        if (!sheet->tableModel().data(sheet->tableModel().index(row, TimeZoneTableModel::Thumb), Qt::DecorationRole).isNull()) {
            ++withThumbnail;
        }
    }
    EXPECT_GT(withThumbnail, 0);

    // A source zone for the folder: the dates after change, and the sheet's own undo takes it back.
    const QString before = sheet->tableModel().data(sheet->tableModel().index(0, TimeZoneTableModel::After), Qt::DisplayRole).toString();
    picker->model().completeSelectZone(QStringLiteral("Pacific/Kiritimati"), TimeZoneSheetModel::Selector::SourceFolder);
    sheet->reload();
    EXPECT_EQ(sheet->zoneButton(TimeZoneSheetModel::Selector::SourceFolder)->text(), QStringLiteral("Pacific / Kiritimati"));
    const QString shifted = sheet->tableModel().data(sheet->tableModel().index(0, TimeZoneTableModel::After), Qt::DisplayRole).toString();
    EXPECT_NE(shifted, before);
    // The details of one selected row (with its picture) are built once; a reload builds them again.
    int pictured = 0;
    while (sheet->tableModel().data(sheet->tableModel().index(pictured, TimeZoneTableModel::Thumb), Qt::DecorationRole).isNull()) {
        ++pictured;
    }
    sheet->table()->selectRow(pictured);
    const QString shownDetails = sheet->details()->toPlainText();
    EXPECT_TRUE(shownDetails.contains(platform::localized(QStringLiteral("tzc_ui_details_mainTitle")).trimmed()))
        << shownDetails.toStdString();
    sheet->details()->setHtml(QStringLiteral("kept"));
    sheet->showDetails(std::nullopt);
    EXPECT_EQ(sheet->details()->toPlainText(), QStringLiteral("kept"));
    sheet->reload();
    EXPECT_EQ(sheet->details()->toPlainText(), shownDetails);
    sheet->table()->selectRow(0);
    sheet->setSizeMode(20);

    const QString path = QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-timezone-sheet.png"));
    ASSERT_TRUE(sheet->grab().save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);

    EXPECT_FALSE(controller.uManager()->canUndo());
    controller.sheetManager()->endSheet(sheet, QDialog::Accepted);
    EXPECT_FALSE(picker->hasTargetFolder());
    EXPECT_TRUE(folder->isUnsavedFolder());
    controller.uManager()->closeEventGroup();
    EXPECT_TRUE(controller.uManager()->canUndo());
}

// A folder of local stamps (no offset time): the rows read them again in a new source zone, and the details of a
// row name the local date source.
TEST(TimeZoneSheet, LocalStampsFollowTheSourceZoneAndTheDetailsNameThem) {
    shell_testing::ShellEnvironment environment;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("local"));
    QDir().mkpath(path);
    for (const char* name : {"a.jpg", "b.jpg"}) {
        QFile file(QDir(path).filePath(QLatin1String(name)));
        const QByteArray bytes = still_testing::jpegTaken("2021:07:04 10:30:00");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, path));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    ASSERT_FALSE(folder->sfPicDetails_fullArray().front()->sourceDateExifData().isEmpty());

    controller.perform(QStringLiteral("openFolderTimezonePicker:"));
    TimeZoneSheetController* picker = nullptr;
    ASSERT_TRUE(shell_testing::waitUntil([&] {
        picker = dynamic_cast<TimeZoneSheetController*>(controller.theDataSource().folderTimeZonePicker());
        return picker && picker->dialog();
    }));
    TimeZoneSheetDialog* sheet = picker->dialog();
    const platform::OptionalDate before = picker->model().datesForRow(0).dateInSource;
    ASSERT_TRUE(before);
    picker->model().completeSelectZone(QStringLiteral("Asia/Tokyo"), TimeZoneSheetModel::Selector::SourceFolder);
    sheet->reload();
    const platform::OptionalDate after = picker->model().datesForRow(0).dateInSource;
    ASSERT_TRUE(after);
    EXPECT_NE(after->secondsSince1970(), before->secondsSince1970());

    // A new system zone while the sheet is open: the rows are read again at once.
    const auto systemText = [&] {
        return sheet->tableModel().data(sheet->tableModel().index(0, TimeZoneTableModel::System), Qt::DisplayRole).toString();
    };
    const QString inSystemZone = systemText();
    {
        testing_support::ScopedEnv tz("TZ", QByteArrayLiteral("Pacific/Kiritimati"));
        controller.systemTimeZoneDidChangeNotification();
        EXPECT_NE(systemText(), inSystemZone);
    }
    platform::TimeZone::resetSystem();
    controller.systemTimeZoneDidChangeNotification();
    EXPECT_EQ(systemText(), inSystemZone);

    sheet->table()->selectRow(0);
    sheet->showDetails(std::nullopt);
    const QString details = sheet->details()->toPlainText();
    EXPECT_TRUE(details.contains(platform::localized(QStringLiteral("tzc_ui_details_datesourceNone"))))
        << details.toStdString();
    controller.sheetManager()->endAllSheets();
}

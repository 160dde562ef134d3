#include "shell/AppController.h"
#include "shell/MainWindow.h"
#include "shell/SheetManager.h"
#include "shell/saving/RenameSheet.h"
#include "shell/saving/SavingController.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/TimeZone.h"
#include "saving/RenameNamesModel.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include <gtest/gtest.h>

#include <map>

using namespace shell_testing;

namespace {

// Copies of the real JPEG and HEIC files, one folder each.
QStringList copyFixtureFolders(const QString& fixtures, const QTemporaryDir& into, size_t& files) {
    QStringList folders;
    for (const char* kind : {"jpeg", "heic"}) {
        const QDir from(QDir(fixtures).filePath(QLatin1String(kind)));
        const QString to = QDir(into.path()).filePath(QLatin1String(kind));
        QDir().mkpath(to);
        for (const QString& name : from.entryList(QDir::Files)) {
            if (QFile::copy(from.filePath(name), QDir(to).filePath(name))) {
                QFile(QDir(to).filePath(name)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                ++files;
            }
        }
        folders.append(to);
    }
    return folders;
}

} // namespace

// Rename All from the menu: the sheet lists every item with the name the run then gives its file; the picture of the
// sheet is kept in the build folder.
TEST(RenameSheetOnScreen, ListedNamesAreTheNamesTheRunWrites) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    testing_support::ScopedEnv zone("TZ", "UTC");
    platform::TimeZone::resetSystem();
    ShellEnvironment environment;
    QTemporaryDir copies;
    size_t files = 0;
    const QStringList folders = copyFixtureFolders(fixtures, copies, files);

    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.openFolders(folders);
    MyTimelinesController& timelines = controller.timelinesController();
    ASSERT_TRUE(waitUntil([&] { return timelines.source_full().size() == files; }, 20000));

    controller.perform(QStringLiteral("renameAll:"));
    RenameSheet* sheet = controller.savingController()->renameSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(controller.sheetManager()->currentSheet(), sheet);
    const RenameNamesModel& names = sheet->namesModel();
    ASSERT_EQ(static_cast<size_t>(names.rowCount()), files);
    std::map<MySinglePic*, QString> listed;
    for (int row = 0; row < names.rowCount(); ++row) {
        listed[names.itemAt(row)] = names.newFileName(row);
        EXPECT_FALSE(names.newFileName(row).isEmpty()) << names.oldName(row).toStdString();
    }

    sheet->resize(760, 560);
    QCoreApplication::processEvents();
    const QString path = QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-rename-sheet.png"));
    ASSERT_TRUE(sheet->grab().save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);

    sheet->mainButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return !controller.sheetManager()->hasSheet() &&
               std::all_of(listed.begin(), listed.end(), [](const auto& entry) {
                   return QFileInfo(entry.first->spPath()).fileName() == entry.second;
               });
    }, 30000));
    for (const auto& [pic, name] : listed) {
        EXPECT_TRUE(QFileInfo::exists(pic->spPath())) << name.toStdString();
        EXPECT_EQ(QFileInfo(pic->spPath()).fileName(), name);
    }
    platform::TimeZone::resetSystem();
}

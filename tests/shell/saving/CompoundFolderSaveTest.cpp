// A compound folder saved from the running application: the members' files are written in place, on copies of real
// camera files, and a folder outside the compound keeps its pending change and its bytes.

#include "shell/AppController.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "shell/window/MainWindow.h"

#include "folders/MyCompoundFolder.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "folders/import/MediaFileImport.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/TimeZone.h"
#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderSelectionModel.h"

#include "tests/folders/InPlaceSaveTestSupport.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace shell_testing;

namespace {

// The date our readers read from the file's original date field, in seconds since 1970.
std::optional<double> originalDateRead(const QString& folder, const QString& name) {
    MySingleFolder reread(media_testing::neutralHub(), folder, true);
    MySinglePic* pic = MediaFileImport::importFile(reread, name);
    if (!pic || !pic->dates().spDateTimeOriginal()) {
        return std::nullopt;
    }
    return pic->dates().spDateTimeOriginal()->secondsSince1970();
}

// Selects the outline's rows of these open folders together, as Ctrl-clicks would.
void selectFolderRows(const AppController& controller, const std::vector<MySingleFolder*>& folders) {
    QTreeView* outline = folderOutline(controller);
    auto* model = qobject_cast<sidebar::FolderOutlineModel*>(outline->model());
    const std::vector<MySingleFolder*> open = controller.theDataSource().droppedFolders();
    std::vector<int> rows;
    for (MySingleFolder* folder : folders) {
        const auto at = std::find(open.begin(), open.end(), folder);
        rows.push_back(model->tree().rowOfFolderIndex(static_cast<int>(at - open.begin())));
    }
    std::sort(rows.begin(), rows.end());
    static_cast<sidebar::FolderSelectionModel*>(outline->selectionModel())->selectFlatRows(rows);
}

}   // namespace

// Three folders of one real JPEG each: the third is shifted by an hour on its own; the first two, selected together,
// by two hours through the bar, and the bar's Save saves that compound. Both members' files take the new date in
// their date fields alone (size kept, every other byte as before) and our readers read it back; the third folder is
// left out of the run: its change is still pending and its file untouched.
TEST(CompoundFolderSave, TheBarsSaveWritesTheMembersFilesInPlaceAndNoOtherFolder) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    testing_support::ScopedEnv zone("TZ", "UTC");
    platform::TimeZone::resetSystem();
    ShellEnvironment environment;
    QTemporaryDir copies;
    ASSERT_TRUE(copies.isValid());
    struct Copy {
        QString folder;
        QString name;
        QString path;
        QByteArray bytes;
        double date = 0.0;
    };
    std::vector<Copy> files;
    for (const auto& [folder, name] :
         {std::pair{"first", "Kodak.jpg"}, {"second", "Canon.jpg"}, {"third", "Sony.jpg"}}) {
        Copy copy{QDir(copies.path()).filePath(QLatin1String(folder)), QLatin1String(name)};
        ASSERT_TRUE(QDir().mkpath(copy.folder));
        copy.path = testing_support::copyRealFixture(QStringLiteral("jpeg/") + copy.name, copy.folder);
        ASSERT_FALSE(copy.path.isEmpty()) << name;
        copy.bytes = testing_support::fileBytes(copy.path);
        const std::optional<double> date = originalDateRead(copy.folder, copy.name);
        ASSERT_TRUE(date.has_value()) << name;
        copy.date = *date;
        files.push_back(copy);
    }

    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.openFolders({files[0].folder, files[1].folder, files[2].folder});
    ASSERT_TRUE(importEnded(controller, 3));
    std::map<QString, MySingleFolder*> folderOf;
    for (MySingleFolder* folder : controller.theDataSource().droppedFolders()) {
        folderOf[folder->sfFolderPath()] = folder;
    }
    MySingleFolder* first = folderOf[files[0].folder];
    MySingleFolder* second = folderOf[files[1].folder];
    MySingleFolder* third = folderOf[files[2].folder];
    ASSERT_TRUE(first && second && third);
    std::vector<std::vector<std::pair<qsizetype, qsizetype>>> ranges;
    for (MySingleFolder* folder : {first, second}) {
        ASSERT_EQ(folder->sfPicDetails_fullArray().size(), 1U);
        ranges.push_back(save_testing::recordedDateRanges(*folder->sfPicDetails_fullArray().front()));
        ASSERT_FALSE(ranges.back().empty());
    }
    auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
    ASSERT_NE(bar, nullptr);
    const auto shiftByHours = [&](int hours) {
        bar->hours()->setCurrentIndex(hours);
        Q_EMIT bar->hours()->activated(hours);
        controller.uManager()->closeEventGroup();
    };

    selectFolderRows(controller, {third});
    ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() == third; }));
    shiftByHours(1);
    ASSERT_EQ(third->sfDateModificationsTimeInterval(), 3600.0);

    selectFolderRows(controller, {first, second});
    auto* compound = compoundFolderOf(controller.selectedFolder());
    ASSERT_NE(compound, nullptr);
    ASSERT_EQ(compound->members().size(), 2U);
    shiftByHours(2);
    ASSERT_EQ(first->sfDateModificationsTimeInterval(), 7200.0);
    ASSERT_EQ(second->sfDateModificationsTimeInterval(), 7200.0);

    ASSERT_TRUE(bar->saveTogetherButton()->isEnabled());
    bar->saveTogetherButton()->click();
    ASSERT_TRUE(
        saveThroughTheSheet(controller, [&] { return !first->isUnsavedFolder() && !second->isUnsavedFolder(); }));

    for (size_t i = 0; i < 2; ++i) {
        const Copy& copy = files[i];
        SCOPED_TRACE(copy.name.toStdString());
        const QByteArray after = testing_support::fileBytes(copy.path);
        ASSERT_EQ(after.size(), copy.bytes.size());
        EXPECT_NE(after, copy.bytes);
        EXPECT_EQ(save_testing::maskedWith(after, copy.bytes, ranges[i]), copy.bytes);
        EXPECT_EQ(originalDateRead(copy.folder, copy.name), copy.date + 7200.0);
    }
    EXPECT_TRUE(third->isUnsavedFolder());
    EXPECT_EQ(third->sfDateModificationsTimeInterval(), 3600.0);
    EXPECT_EQ(testing_support::fileBytes(files[2].path), files[2].bytes);
}

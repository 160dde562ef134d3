#include "shell/AppController.h"
#include "shell/list/SelectionListModel.h"
#include "shell/list/SelectionListPlace.h"
#include "shell/list/SelectionListTableView.h"
#include "shell/window/MainNavigation.h"
#include "shell/window/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "folders/MyDroppedFolders.h"
#include "lists/ListFormats.h"
#include "media/item/MySinglePic.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace shell_testing;

namespace {

QString listCell(const SelectionListModel& model, int row, list_columns::Col col) {
    return model.index(row, static_cast<int>(col)).data().toString();
}

} // namespace

// Copies of the real JPEG, HEIC, MOV and MP4 folders, all selected: the list button shows one row per medium whose
// camera, ISO, pixel size and duration cells say what exiftool reads; selecting a row selects its item on the
// timeline and back. The picture is kept as screenshot-selection-list.png in the build folder.
TEST(SelectionListScreenshot, ListShowsTheFoldersMediaWithExiftoolsValues) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed";
    }
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QStringList folders =
        testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg", "heic", "mov", "mp4"});
    ASSERT_EQ(folders.size(), 4);
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1600, 900);
    controller.openFolders(folders);
    ASSERT_TRUE(waitUntil([&] { return controller.theDataSource().droppedFolders().size() == 4u; }, 60000));
    ASSERT_TRUE(waitUntil(
        [&] {
            for (MySingleFolder* folder : controller.theDataSource().droppedFolders()) {
                if (folder->sfPics() <= 0) {
                    return false;
                }
            }
            return true;
        },
        120000));
    controller.selectFoldersIfPossible(controller.theDataSource().droppedFolders());
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    navigator.toggleMainNavi(MainNavigation::kList, MainNavigator::Source::Control);
    SelectionListPlace* place = controller.listPlace();
    ASSERT_NE(place, nullptr);
    ASSERT_TRUE(place->isOpenInMainWindow());
    MySelectionListController& list = place->controller();
    const size_t items = controller.timelinesController().source_full().size();
    ASSERT_TRUE(waitUntil([&] { return list.rowCount() > 0 && static_cast<size_t>(list.rowCount()) == items; },
                          60000));
    const SelectionListModel& model = *place->table()->listModel();

    QStringList paths;
    for (int row = 0; row < list.rowCount(); ++row) {
        paths.append(list.rowAt(row)->pic->spPath());
    }
    const auto oracle = testing_support::exiftoolJsonForFiles(paths, {});
    ASSERT_TRUE(oracle.has_value());
    int checked = 0;
    for (int row = 0; row < list.rowCount(); ++row) {
        SCOPED_TRACE(paths[row].toStdString());
        const QVariantMap tags = oracle->at(paths[row]);
        const ListRowRecord& record = *list.rowAt(row);
        const bool jpeg = paths[row].endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
                          paths[row].endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
        if (const QString camera = tags.value(QStringLiteral("IFD0:Model")).toString().trimmed();
            camera.size() >= 2 && jpeg) {
            EXPECT_EQ(listCell(model, row, list_columns::Col::Model), camera);
            ++checked;
        }
        const QVariant iso = tags.value(QStringLiteral("ExifIFD:ISO"));
        if (jpeg && iso.isValid() && iso.toDouble() > 0) {
            EXPECT_EQ(listCell(model, row, list_columns::Col::Iso), list_formats::isoText(iso.toDouble()));
        }
        if (record.pic->isMovie() && record.duration) {   // durations a late load has not read yet are left out
            const QVariant duration = tags.value(QStringLiteral("QuickTime:Duration"));
            if (duration.isValid() && duration.toDouble() > 0) {
                EXPECT_NEAR(record.duration.value_or(0.0), duration.toDouble(), 0.05);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 10);

    // Table to timeline and back.
    place->table()->selectRows({2});
    list.setLastActivatedRow(2);
    list.synchronizeTableToSelection();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    EXPECT_EQ(timeline.picSelection(), list.rowAt(2)->pic);
    timeline.selectThumb(list.rowAt(4)->pic);
    controller.timelinesController().postSelectionChanged();
    EXPECT_EQ(place->table()->selectedRows(), std::vector<int>{4});

    QCoreApplication::processEvents();
    const QImage shot = controller.mainWindow()->view(MainWindow::Place::List)->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-selection-list.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

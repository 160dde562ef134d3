#include "shell/AppController.h"
#include "shell/lists/SelectionListModel.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "folders/MyDroppedFolders.h"
#include "lists/ListFormats.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemChangeStates.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

using namespace shell_testing;

namespace {

QString listCell(const SelectionListModel& model, int row, list_columns::Col col) {
    return model.index(row, static_cast<int>(col)).data().toString();
}

// exiftool's first positive value of the tags, in the order given; 0 when none has one.
double firstPositive(const QVariantMap& tags, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (const double value = tags.value(QLatin1String(name)).toDouble(); value > 0.0) {
            return value;
        }
    }
    return 0.0;
}

// Some tag exiftool read holds the text (a number read as one compares by value: serial numbers are mostly digits).
bool readsValue(const QVariantMap& tags, const QString& text) {
    bool number = false;
    const qlonglong asNumber = text.toLongLong(&number);
    return std::any_of(tags.begin(), tags.end(), [&](const QVariant& value) {
        if (value.toString().trimmed() == text) {
            return true;
        }
        const bool numeric = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
                             value.typeId() == QMetaType::Int;
        return number && numeric && value.toLongLong() == asNumber && value.toDouble() == std::floor(value.toDouble());
    });
}

// The model as the list shows it: followed by the serial number the item names, which exiftool reads too.
void expectModelWithSerial(const QVariantMap& tags, const QString& cell, const QString& model, const QString& serial) {
    if (serial.isEmpty()) {
        EXPECT_EQ(cell, model);
        return;
    }
    EXPECT_EQ(cell, QStringLiteral("%1  [%2]").arg(model, serial));
    EXPECT_TRUE(readsValue(tags, serial)) << "exiftool reads no serial number " << serial.toStdString();
}

}   // namespace

// Copies of the real JPEG, HEIC, MOV and MP4 folders, all selected: the list button shows one row per medium whose
// camera and lens (with their serial numbers), exposure time, aperture, ISO, pixel size and duration cells say what exiftool reads; selecting a row selects its item on the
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
    size_t files = 0;
    for (const QString& folder : folders) {
        files += static_cast<size_t>(QDir(folder).entryList(QDir::Files).size());
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1600, 900);
    controller.openFolders(folders);
    // Deadlines, not waits: the four imports end when every file is an item of the full source.
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == files; }, 180000));
    controller.selectFoldersIfPossible(controller.theDataSource().droppedFolders());
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    navigator.toggleMainNavi(MainNavigation::kList, MainNavigator::Source::Control);
    auto* place = controller.findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(place, nullptr);
    ASSERT_TRUE(place->isOpenInMainWindow());
    MySelectionListController& list = place->controller();
    // Every column the comparison reads is shown (a hidden column's values are not computed).
    for (const list_columns::Col col :
         {list_columns::Col::Model, list_columns::Col::LensModel, list_columns::Col::FNumber,
          list_columns::Col::ExposureTime, list_columns::Col::Iso, list_columns::Col::MediaSize,
          list_columns::Col::Duration}) {
        list.toggleColumnVisibility(list.columns().positionOf(col), true);
    }
    ASSERT_TRUE(waitUntil([&] { return static_cast<size_t>(list.rowCount()) == files; }, 60000));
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
            expectModelWithSerial(tags, listCell(model, row, list_columns::Col::Model), camera,
                                  record.pic->changeStates().pivBodySn());
            ++checked;
        }
        if (const QString lens = tags.value(QStringLiteral("ExifIFD:LensModel")).toString();
            lens.trimmed().size() >= 2 && jpeg) {
            expectModelWithSerial(tags, listCell(model, row, list_columns::Col::LensModel), lens,
                                  record.pic->changeStates().lensInfos().value_or(LensRecord{}).sn);
            ++checked;
        }
        if (const double time = tags.value(QStringLiteral("ExifIFD:ExposureTime")).toDouble(); jpeg && time > 0.0) {
            EXPECT_EQ(listCell(model, row, list_columns::Col::ExposureTime), list_formats::exposureTimeText(time));
            ++checked;
        }
        if (const double f = tags.value(QStringLiteral("ExifIFD:FNumber")).toDouble(); jpeg && f > 0.0) {
            EXPECT_EQ(listCell(model, row, list_columns::Col::FNumber), list_formats::fNumberText(f));
            ++checked;
        }
        const QVariant iso = tags.value(QStringLiteral("ExifIFD:ISO"));
        if (jpeg && iso.isValid() && iso.toDouble() > 0) {
            EXPECT_EQ(listCell(model, row, list_columns::Col::Iso), list_formats::isoText(iso.toDouble()));
            ++checked;
        }
        // The pixel size the file states (EXIF first, as the list reads it), else the picture's own.
        if (jpeg && record.mediaSize_x > 0 && record.mediaSize_y > 0) {
            double width = firstPositive(tags, {"ExifIFD:ExifImageWidth", "File:ImageWidth"});
            double height = firstPositive(tags, {"ExifIFD:ExifImageHeight", "File:ImageHeight"});
            if (const int orientation = tags.value(QStringLiteral("IFD0:Orientation")).toInt(); orientation >= 5) {
                std::swap(width, height);   // a picture turned by a quarter shows its upright size
            }
            EXPECT_EQ(listCell(model, row, list_columns::Col::MediaSize),
                      list_formats::mediaSizeText(static_cast<int>(width), static_cast<int>(height), false));
            ++checked;
        }
        if (record.pic->isMovie() && record.duration) {   // durations a late load has not read yet are left out
            const QVariant duration = tags.value(QStringLiteral("QuickTime:Duration"));
            if (duration.isValid() && duration.toDouble() > 0) {
                EXPECT_NEAR(record.duration.value_or(0.0), duration.toDouble(), 0.05);
                EXPECT_EQ(listCell(model, row, list_columns::Col::Duration),
                          list_formats::durationText(duration.toDouble()));
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 40);

    // Table to timeline and back.
    place->table()->selectRows({2});
    list.setLastActivatedRow(2);
    list.synchronizeTableToSelection();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    EXPECT_EQ(timeline.picSelection(), list.rowAt(2)->pic);
    timeline.selectThumb(list.rowAt(4)->pic);
    controller.timelinesController().postSelectionChanged();
    EXPECT_TRUE(waitUntil([&] { return place->table()->selectedRows() == std::vector<int>{4}; }, 10000));

    // The thumbnails of the rows in view are drawn before the picture is taken (or the deadline passes).
    (void)waitUntil(
        [&] {
            for (int row = 0; row < std::min(list.rowCount(), 8); ++row) {
                if (list.rowAt(row)->pic->thumbs().isThumbSuppressed()) {
                    return false;
                }
            }
            return true;
        },
        30000);
    // The list's place is laid out again after the selection moved; a view between two layouts has no size to grab.
    QWidget* const view = controller.mainWindow()->view(MainWindow::Place::List);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->isVisible() && !view->size().isEmpty(); }, 10000))
        << "the list's view is " << view->width() << "x" << view->height() << (view->isVisible() ? "" : ", hidden");
    const QImage shot = view->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-selection-list.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

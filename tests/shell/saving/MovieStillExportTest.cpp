// The still export on screen: its settings sheet follows and writes the user defaults, and the View menu's command
// exports stills at a movie's positions behind the progress panel.

#include "shell/saving/MovieStillExportSheet.h"

#include "media/item/MySinglePic.h"
#include "platform/Localized.h"
#include "platform/RegisteredDefaults.h"
#include "saving/stills/MovieStillRules.h"
#include "shell/AppController.h"
#include "shell/sheets/SheetManager.h"
#include "shell/window/MainWindow.h"
#include "tests/shell/ShellTestDoubles.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "tests/support/ExifToolOracle.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

using shell_testing::ShellEnvironment;
using shell_testing::waitUntil;

TEST(MovieStillExportSheet, FollowsTheFormatQualityAndLivePhotoSettings) {
    ShellEnvironment environment;
    platform::UserDefaults& defaults = environment.defaults();
    platform::RegisteredDefaults::registerAll(defaults);
    MovieStillExportSheet sheet(defaults, QStringLiteral("Title"), QStringLiteral("Header"));
    sheet.show();
    // The registered JPEG at 75: the preset is selected, no in-between item.
    EXPECT_EQ(sheet.qualityText()->text(), QStringLiteral("75 %"));
    EXPECT_EQ(sheet.qualityPopup()->count(), 4);
    EXPECT_TRUE(sheet.livePhotosCheckbox()->isVisible());
    EXPECT_FALSE(sheet.livePhotoOptions()->isVisible());

    sheet.steppedQuality(true, false);
    EXPECT_EQ(defaults.integerForKey(MovieStillRules::kQualityJpeg), 80);
    EXPECT_EQ(sheet.qualityPopup()->count(), 5);
    EXPECT_EQ(sheet.qualityPopup()->currentText(),
              platform::localized(QStringLiteral("movie_stills_quality_2")) + QStringLiteral(" +"));

    sheet.livePhotosCheckbox()->click();
    EXPECT_TRUE(defaults.boolForKey(MovieStillRules::kExportAsLivePhotos));
    EXPECT_TRUE(sheet.livePhotoOptions()->isVisible());

    // TIFF: no quality and no Live Photo controls.
    sheet.formatPopup()->setCurrentIndex(0);
    Q_EMIT sheet.formatPopup()->activated(0);
    EXPECT_EQ(defaults.integerForKey(MovieStillRules::kFormat), 0);
    EXPECT_FALSE(sheet.livePhotosCheckbox()->isVisible());
    EXPECT_FALSE(sheet.livePhotoOptions()->isVisible());

    EXPECT_EQ(sheet.exportButton()->text(), platform::localized(QStringLiteral("movie_stills_ok_defaultLocation")));
    EXPECT_TRUE(sheet.helpLabel()->isVisible());
    sheet.showHelp();
    EXPECT_FALSE(sheet.helpLabel()->isVisible());
    EXPECT_TRUE(defaults.boolForKey(MovieStillRules::kDidViewHelp));
}

// The View menu's command over the iPhone movie with two positions: the sheet (kept as
// screenshot-still-export.png in the build folder), then the stills beside the movie.
TEST(MovieStillExport, ViewMenuCommandExportsStillsBesideTheMovie) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    const QString movie = testing_support::copyRealFixture(QStringLiteral("mov/mei_with-gps_iPhone6.mov"), dir.path());
    if (movie.isEmpty()) {
        GTEST_SKIP() << "real fixtures not found";
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.mainWindow()->show();
    controller.openFolders({dir.path()});
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == 1; }, 60000));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    MySinglePic* pic = timeline.source_filtered().front();
    QVariantMap positions;
    for (const double seconds : {0.5, 2.0}) {
        positions.insert(
            mediaItem::movPositionKey(seconds),
            QVariantMap{{QStringLiteral("timeArray"), QVariantList{qint64(seconds * 600), qint64(600), 1u, qint64(0)}},
                        {QStringLiteral("seconds"), seconds}});
    }
    pic->setMovPositions(positions);
    timeline.setPicSelection(pic);

    bool sawSheet = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntil([&] { return controller.sheetManager()->currentSheet() != nullptr; }));
        auto* sheet = qobject_cast<MovieStillExportSheet*>(controller.sheetManager()->currentSheet());
        ASSERT_NE(sheet, nullptr);
        sawSheet = true;
        // The window with the sheet drawn where it stands over it.
        QImage shot = controller.mainWindow()->grab().toImage();
        {
            QPainter painter(&shot);
            const QPoint at = controller.mainWindow()->mapFromGlobal(sheet->mapToGlobal(QPoint(0, 0)));
            painter.drawPixmap(at, sheet->grab());
        }
        const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-still-export.png");
        EXPECT_TRUE(shot.save(path));
        EXPECT_GT(QFileInfo(path).size(), 0);
        sheet->exportButton()->click();
    });
    controller.perform(CommandId::ExportChapterCovers);
    EXPECT_TRUE(sawSheet);
    const QString folder = dir.filePath(QStringLiteral("mei_with-gps_iPhone6 ") + MovieStillRules::folderSuffix(false));
    EXPECT_TRUE(waitUntil([&] { return !controller.sheetManager()->hasSheet(); }));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/00_00_00.500.jpg")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/00_00_02.000.jpg")));
    EXPECT_EQ(pic->movPositionThumbs().size(), 2);
}

}   // namespace

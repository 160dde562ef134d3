// The file browser's previewers run on a state stored through the tray, as a user would meet them: copies of the
// JPEG and HEIC folders opened, one picture selected, the state stored; then the thumbnailer and the preview
// window on the package.
#include "shell/AppController.h"
#include "shell/packagepreview/PackagePreviewWindow.h"
#include "shell/state/AppStateTray.h"

#include "folders/MySingleFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "platform/Localized.h"
#include "platform/SupportFolder.h"
#include "quicklook/PackageReader.h"
#include "codecs/ThumbImageCodec.h"
#include "media/thumbs/ThumbCacheEntry.h"
#include "shell/state/MyTrayTableModel.h"
#include "shell/state/MyTrayWindow.h"
#include "state/MyAppStateTrayController.h"
#include "state/StateLocations.h"
#include "state/StateSaver.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

int runPackageThumbnailer(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(HORAVANE_THUMBNAILER), arguments);
    if (!process.waitForFinished(30000)) {
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Opens the folders and waits until they are imported and the main timeline shows their items.
bool openedAndShown(AppController& controller, const QStringList& folders) {
    controller.openFolders(folders);
    const bool imported = waitUntil(
        [&] {
            const auto open = controller.theDataSource().droppedFolders();
            return open.size() == size_t(folders.size()) && !controller.isStandardBlocked() &&
                   std::all_of(open.begin(), open.end(),
                               [](MySingleFolder* f) { return !f->sfPicDetails_fullArray().empty(); });
        },
        30000);
    MyTimeline& main = controller.timelinesController().theTimelineView_1();
    return imported && waitUntil([&] { return !main.source_filtered().empty(); }, 10000);
}

// The tray's package of the open folders as they stand; empty when something on the way did not happen.
QString storedThroughTray(AppController& controller) {
    controller.perform(CommandId::ShowAppStateTray);
    if (!controller.stateTray()) {
        return {};
    }
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    tray.storeCurrentState();
    if (!waitUntil(
            [&] { return !tray.isStateChangingInProgress() && controller.theDataSource().droppedFolders().empty(); },
            30000)) {
        return {};
    }
    const QDir root(StateLocations::trayRoot(platform::supportFolderPath()));
    const QStringList packages = root.entryList({QStringLiteral("*.vaneing")}, QDir::Dirs);
    return packages.size() == 1 ? root.filePath(packages.front()) : QString();
}

// The tray's package of the open folders, stored with the first picture of the main timeline selected (its cached
// thumbnail becomes the package's picture); empty when something on the way did not happen.
QString storedPackage(AppController& controller, const QStringList& folders) {
    if (!openedAndShown(controller, folders)) {
        return {};
    }
    MyTimeline& main = controller.timelinesController().theTimelineView_1();
    MySinglePic* chosen = main.source_filtered().front();
    main.selectThumb(chosen);
    if (!waitUntil([&] { return chosen->thumbs().thumbCacheEntry() != nullptr; }, 30000)) {
        return {};
    }
    return storedThroughTray(controller);
}

}   // namespace

// Thumbnails of 128, 256 and 512 pixels decode; the 256-pixel one is kept in the build folder. A package of an
// empty state (its picture the transparent stand-in) gets none. The preview command shows the package with no
// display but an offscreen one and leaves the support folder alone; its window is kept as a picture.
TEST(PackagePreviewers, TheThumbnailerAndThePreviewShowAStoredState) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    QTemporaryDir photos;
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, photos.path(), {"jpeg", "heic"});
    const QString package = storedPackage(controller, folders);
    ASSERT_FALSE(package.isEmpty());
    ASSERT_FALSE(PackageReader::image(package).isNull());

    for (const int side : {128, 256, 512}) {
        const QString output = photos.filePath(QStringLiteral("thumbnail-%1.png").arg(side));
        ASSERT_EQ(runPackageThumbnailer({QStringLiteral("-s"), QString::number(side), package, output}), 0) << side;
        const QImage thumbnail(output);
        EXPECT_EQ(thumbnail.size(), QSize(side, side)) << side;
        if (side == 256) {
            const QString shot =
                QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-package-thumbnail.png"));
            QFile::remove(shot);
            ASSERT_TRUE(QFile::copy(output, shot));
            EXPECT_GT(QFileInfo(shot).size(), 0);
        }
    }

    const QString empty = photos.filePath(QStringLiteral("empty.vaneing"));
    ASSERT_TRUE(QDir().mkpath(empty));
    QFile picture(StateLocations::packageMembers(empty).previewImage);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(StateSaver::emptyPreviewImage());
    picture.close();
    const QString none = photos.filePath(QStringLiteral("none.png"));
    EXPECT_EQ(runPackageThumbnailer({QStringLiteral("-s"), QStringLiteral("256"), empty, none}), 1);
    EXPECT_FALSE(QFileInfo::exists(none));

    // The preview as the desktop starts it, in a home of its own: the window shows, nothing is written.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("horavane.startup.info=true"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess preview;
    preview.setProcessEnvironment(env);
    preview.start(QStringLiteral(HORAVANE_APP),
                  {QStringLiteral("--preview"), package, QStringLiteral("--quit-after-launch")});
    ASSERT_TRUE(preview.waitForFinished(30000));
    EXPECT_EQ(preview.exitCode(), 0);
    EXPECT_TRUE(preview.readAllStandardError().contains("window shown at"));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("data"))));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("config"))));

    PackagePreviewWindow window(package);
    EXPECT_FALSE(window.picture().isNull());
    const auto summary = PackageReader::summary(package);
    ASSERT_TRUE(summary);
    ASSERT_GT(summary->images, 1);
    EXPECT_TRUE(window.text().plainText().contains(
        platform::localized(QStringLiteral("trayDetail_photos")).arg(QLocale().toString(summary->images))));
    window.show();
    QCoreApplication::processEvents();
    const QString shot =
        QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-package-preview.png"));
    ASSERT_TRUE(window.grab().save(shot));
    EXPECT_GT(QFileInfo(shot).size(), 0);
}

// Nothing selected, and the folder's first items in time are files stripped of their image (one white square each):
// the stored picture is the thumbnail of the first shown item with a picture, never a blank. The tray's row, the
// thumbnailer and the preview window all draw that picture.
TEST(PackagePreviewers, AStoredStatesPictureIsAShownThumbnailNotABlank) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    QTemporaryDir photos;
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, photos.path(), {"jpeg"});
    ASSERT_TRUE(openedAndShown(controller, folders));
    MyTimeline& main = controller.timelinesController().theTimelineView_1();
    const std::vector<MySinglePic*> shown = main.source_filtered();
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::all_of(shown.begin(), shown.end(),
                               [](const MySinglePic* pic) { return pic->thumbs().thumbCacheEntry() != nullptr; });
        },
        30000));
    ASSERT_EQ(main.picSelection(), nullptr);
    // The fixture shows the fault: the first shown item's thumbnail is one colour.
    ASSERT_TRUE(ThumbImageCodec::isOfOneColour(
        ThumbImageCodec::imageFromData(shown.front()->thumbs().thumbCacheEntry()->compressedData)));
    const auto firstWithPicture = std::find_if(shown.begin(), shown.end(), [](const MySinglePic* pic) {
        return !ThumbImageCodec::isOfOneColour(
            ThumbImageCodec::imageFromData(pic->thumbs().thumbCacheEntry()->compressedData));
    });
    ASSERT_NE(firstWithPicture, shown.end());
    const QByteArray expected = (*firstWithPicture)->thumbs().thumbCacheEntry()->compressedData;

    const QString package = storedThroughTray(controller);
    ASSERT_FALSE(package.isEmpty());
    QFile member(StateLocations::packageMembers(package).previewImage);
    ASSERT_TRUE(member.open(QIODevice::ReadOnly));
    EXPECT_EQ(member.readAll(), expected);
    const QImage picture = PackageReader::image(package);
    ASSERT_FALSE(picture.isNull());
    EXPECT_FALSE(ThumbImageCodec::isOfOneColour(picture));

    ASSERT_NE(controller.stateTray()->window(), nullptr);
    const MyTrayTableModel& rows = controller.stateTray()->window()->model();
    const auto row = rows.keys().indexOf(package);
    ASSERT_GE(row, 0);
    EXPECT_FALSE(ThumbImageCodec::isOfOneColour(rows.previewImage(static_cast<int>(row))));
    const QString thumbnail = photos.filePath(QStringLiteral("thumbnail.png"));
    ASSERT_EQ(runPackageThumbnailer({QStringLiteral("-s"), QStringLiteral("256"), package, thumbnail}), 0);
    EXPECT_FALSE(ThumbImageCodec::isOfOneColour(QImage(thumbnail)));
    EXPECT_FALSE(ThumbImageCodec::isOfOneColour(PackagePreviewWindow(package).picture()));
}

// A folder of a few hundred copies of real photos and movies (every kind the fixtures hold) imported into the running
// application, whose window then builds every thumbnail on its background queue while the views show them. This
// program is built with AddressSanitizer and UBSan (HORAVANE_SANITIZED): a heap fault or undefined behaviour in the
// import, the decoders or the thumbnail service ends it with the sanitizer's report.

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbsController.h"
#include "shell/AppController.h"
#include "shell/sheets/ImportOptionsSheet.h"
#include "shell/sheets/ShellImportUi.h"
#include "shell/sidebar/FolderImporter.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

// Leaks at exit are not what this program looks for (Qt and the libraries keep their caches until then); undefined
// behaviour ends it with its stack, as a heap fault does.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

namespace {

// The fixture folders whose files the import takes as media.
constexpr const char* kMediaFolders[] = {"jpeg", "heic", "raw",  "cr3", "png", "tiff", "webp",
                                         "avif", "gif",  "pict", "mov", "mp4", "avi"};
constexpr int kCopies = 300;
// Thumbnails of a few hundred files, movies and HEIC among them, decoded under the sanitizers on a loaded machine.
constexpr int kThumbsDeadlineMs = 240000;

// HORAVANE_SANITIZED_COPIES asks for another number of files (a large folder by hand); the deadlines grow with it.
int copiesAsked() {
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("HORAVANE_SANITIZED_COPIES", &ok);
    return ok && asked > 0 ? asked : kCopies;
}

// Copies the fixtures round-robin into the folder until it holds `count` files; answers whether every copy was made.
bool fillFolder(const QString& fixtures, const QString& folder, int count) {
    QStringList sources;
    for (const char* name : kMediaFolders) {
        const QDir dir(QDir(fixtures).filePath(QLatin1String(name)));
        for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
            sources << dir.filePath(file);
        }
    }
    if (sources.isEmpty()) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const QString& source = sources[i % sources.size()];
        const QString target = QDir(folder).filePath(
            QStringLiteral("%1-%2").arg(i, 5, 10, QLatin1Char('0')).arg(QFileInfo(source).fileName()));
        if (!QFile::copy(source, target) ||
            !QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup)) {
            return false;
        }
    }
    return true;
}

}   // namespace

TEST(SanitizedLargeFolder, ImportBuildsEveryThumbnail) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int copies = copiesAsked();
    const int deadlineMs = kThumbsDeadlineMs * std::max(1, copies / kCopies);
    ASSERT_TRUE(fillFolder(fixtures, dir.path(), copies));

    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1600, 1000);
    controller.openFolders({dir.path()});
    ImportOptionsSheet* sheet = controller.importUi() ? controller.importUi()->optionsSheet() : nullptr;
    auto* confirm = sheet ? sheet->findChild<QPushButton*>(QStringLiteral("confirmTempOptionsButton")) : nullptr;
    ASSERT_NE(confirm, nullptr);
    confirm->click();

    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            return controller.folderImporter() && !controller.folderImporter()->isImporting() &&
                   controller.theDataSource().count() == 1 &&
                   controller.theDataSource().droppedFolders().front()->sfPics() > 0 &&
                   !controller.timelinesController().source_full().empty();
        },
        deadlineMs));

    // Halfway through the builds the grid comes to the front, so the runs for the strip are cancelled and the grid's
    // visible cells queued while earlier builds still run; then the strip again.
    ThumbsController& thumbs = controller.thumbsController();
    const auto doneCount = [&] {
        const auto& items = controller.timelinesController().source_full();
        return std::count_if(items.begin(), items.end(), [&](const MySinglePic* pic) {
            return pic->thumbs().didBuildThumbFail() || thumbs.thumbCache().contains(pic->sessionUniqueId());
        });
    };
    const auto total = static_cast<std::ptrdiff_t>(controller.timelinesController().source_full().size());
    EXPECT_TRUE(testing_support::waitUntil([&] { return doneCount() >= total / 2; }, deadlineMs));
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    navigator.toggleMainNavi(MainNavigation::kGrid, MainNavigator::Source::Control);
    EXPECT_TRUE(testing_support::waitUntil([&] { return doneCount() >= total * 3 / 4; }, deadlineMs));
    navigator.toggleMainNavi(MainNavigation::kTimelines, MainNavigator::Source::Control);

    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            return thumbs.imagesWithoutThumbCount() == 0 && thumbs.queuedOperationCount() == 0 &&
                   !thumbs.isRunPending();
        },
        deadlineMs));
    // Every item ends with its thumbnail or a build that failed for good; every JPEG photo decodes.
    for (const MySinglePic* pic : controller.timelinesController().source_full()) {
        const bool built = thumbs.thumbCache().contains(pic->sessionUniqueId());
        EXPECT_TRUE(built || pic->thumbs().didBuildThumbFail()) << pic->spName().toStdString();
        if (pic->spName().endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) {
            EXPECT_TRUE(built) << pic->spName().toStdString();
        }
    }
    thumbs.cancelAllBuildsAndWait();
}

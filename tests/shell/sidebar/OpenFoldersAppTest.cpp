// The open-folders collection inside the running application: what it asks of the application controller is
// answered by the controller's own formatter, search, timelines and folder watching, on copies of real camera folders.
#include "shell/AppController.h"
#include "folders/FileBrowser.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/FileState.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemVerification.h"
#include "shell/datetime/UserDateFormatter.h"
#include "shell/sidebar/FolderImporter.h"
#include "shell/window/DayClock.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/toolbar/MainToolbarController.h"
#include "shell/window/toolbar/ToolbarModel.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QAction>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace shell_testing;

namespace {

// The application launched with copies of the jpeg and heic fixture folders, both imported.
struct TwoFolderApp {
    explicit TwoFolderApp(const QString& fixtures) {
        controller.applicationDidFinishLaunching();
        controller.openFolders(testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg", "heic"}));
        imported = importEnded(controller, 2);
    }

    ShellEnvironment environment;
    QTemporaryDir copies;
    AppController controller;
    bool imported = false;
};

// Stands in for the desktop's file browser: keeps what each call asked it to show.
struct RecordingFileBrowser final : FileBrowser {
    void revealUrls(const QList<QUrl>& urls) override { calls.append(urls); }
    QList<QList<QUrl>> calls;
};

}   // namespace

// A folder row's first and last dates are written the way the application writes every date for the user.
TEST(OpenFoldersInTheApp, FolderRowDatesAreInTheUsersDateFormat) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    TwoFolderApp app(fixtures);
    ASSERT_TRUE(app.imported);
    const UserDateFormatter* formatter = app.controller.userDateFormatter();
    ASSERT_NE(formatter, nullptr);
    MyDroppedFolders& collection = app.controller.theDataSource();
    for (MySingleFolder* folder : collection.droppedFolders()) {
        ASSERT_TRUE(folder->sfFrom() && folder->sfTill()) << folder->sfFolder().toStdString();
        EXPECT_TRUE(collection.fromObjectFor(*folder).text.startsWith(formatter->stringFromDate(*folder->sfFrom())))
            << collection.fromObjectFor(*folder).text.toStdString();
        EXPECT_TRUE(collection.tillObjectFor(*folder).text.startsWith(formatter->stringFromDate(*folder->sfTill())))
            << collection.tillObjectFor(*folder).text.toStdString();
    }
}

// Closing every folder closes the search that was open, and the timelines keep no item of the closed folders.
TEST(OpenFoldersInTheApp, ClosingEveryFolderClosesTheSearchAndEmptiesTheTimelines) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    TwoFolderApp app(fixtures);
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    MyTimeline& origin = controller.timelinesController().timeline_previewOrigin();
    ASSERT_TRUE(waitUntil([&] { return !origin.source_filtered().empty(); }, 10000));
    origin.selectThumb(origin.source_filtered().front());
    controller.perform(CommandId::OpenSearch);
    ASSERT_TRUE(controller.isSearchOpen());

    controller.theDataSource().deleteAllRows();
    EXPECT_TRUE(waitUntil([&] { return controller.theDataSource().count() == 0; }, 5000));
    EXPECT_FALSE(controller.isSearchOpen());
    EXPECT_EQ(origin.picSelection(), nullptr);
    EXPECT_TRUE(origin.source_filtered().empty());
    EXPECT_EQ(controller.timelinesController().fullSourceCount(), 0);
}

// A folder that can no longer be reached while it is open (its parent directory renamed: no event of its own): the
// folder record's first failure to reach it comes, through the application, to the folder watching, which marks the
// folder's items missing; the other folder stays as it was.
TEST(OpenFoldersInTheApp, AFolderThatCannotBeReachedIsMarkedLostWithItsItems) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QString parent = QDir(copies.path()).filePath(QStringLiteral("card"));
    ASSERT_TRUE(QDir().mkpath(parent));
    QStringList paths = testing_support::copyFixtureFolders(fixtures, parent, {"jpeg"});
    paths += testing_support::copyFixtureFolders(fixtures, copies.path(), {"heic"});
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.openFolders(paths);
    ASSERT_TRUE(importEnded(controller, 2));
    MySingleFolder* lost = controller.theDataSource().folderWithPath(paths.front());
    MySingleFolder* kept = controller.theDataSource().folderWithPath(paths.back());
    ASSERT_TRUE(lost && kept);
    const std::vector<MySinglePic*> items = lost->sfPicDetails_fullArray();
    ASSERT_FALSE(items.empty());
    ASSERT_TRUE(lost->unlockedSecUrl());

    ASSERT_TRUE(QDir().rename(parent, parent + QStringLiteral("-away")));
    EXPECT_FALSE(lost->unlockedSecUrl());
    EXPECT_TRUE(lost->isDisconnected());
    EXPECT_TRUE(waitUntil(
        [&items] {
            return std::all_of(items.cbegin(), items.cend(), [](const MySinglePic* pic) {
                return pic->verification().fileUnchangedState() == FileState::Missing;
            });
        },
        10000));
    EXPECT_FALSE(kept->isDisconnected());
    for (const MySinglePic* pic : kept->sfPicDetails_fullArray()) {
        EXPECT_NE(pic->verification().fileUnchangedState(), FileState::Missing) << pic->spName().toStdString();
    }
}

// The toolbar's Reveal button hands the file browser the main item's file and its sidecar as file URLs of their very
// paths, though the folder's name holds quotes, a dollar sign, a semicolon and an ampersand: nothing is made into a
// command line. Another main item is shown alone; without a main item the button is off.
TEST(OpenFoldersInTheApp, RevealHandsTheFileBrowserTheMainItemsPaths) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QDir folder(QDir(copies.path()).filePath(QStringLiteral("it's \"odd\" $(touch x); & more")));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    for (const char* name : {"jpeg/exifr_IMG_5910.jpg", "xmp/exifr_IMG_5910.xmp", "jpeg/Canon.jpg"}) {
        ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), folder.path()).isEmpty()) << name;
    }
    auto owned = std::make_unique<RecordingFileBrowser>();
    const RecordingFileBrowser& browser = *owned;
    AppController controller(AppController::Outside{std::make_unique<SystemDayClock>(), std::move(owned)});
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1200, 800);
    controller.mainWindow()->show();
    ASSERT_TRUE(openedOneFolderWithMedia(controller, folder.path()));
    const std::vector<MySinglePic*> media =
        controller.theDataSource().droppedFolders().front()->sortedSfPicDetails_Full();
    ASSERT_EQ(media.size(), 2U);
    const auto named = [&](const QString& name) {
        const auto found =
            std::find_if(media.begin(), media.end(), [&](MySinglePic* pic) { return pic->spName() == name; });
        return found == media.end() ? nullptr : *found;
    };
    MySinglePic* withSidecar = named(QStringLiteral("exifr_IMG_5910.jpg"));
    MySinglePic* alone = named(QStringLiteral("Canon.jpg"));
    ASSERT_TRUE(withSidecar && alone);
    QAction* reveal = controller.mainWindowController()->toolbarController()->itemForIdentifier(ToolbarModel::kReveal);
    ASSERT_NE(reveal, nullptr);
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const auto select = [&](MySinglePic* pic) {
        timeline.selectThumb(pic);
        controller.timelinesController().postSelectionChanged();
    };
    ASSERT_TRUE(waitUntil([&] { return !controller.isAppBlocked(); }, 60000));

    const auto url = [&](const char* name) { return QUrl::fromLocalFile(folder.filePath(QLatin1String(name))); };
    const struct {
        MySinglePic* main;
        QList<QUrl> shown;
    } cases[] = {{withSidecar, {url("exifr_IMG_5910.jpg"), url("exifr_IMG_5910.xmp")}}, {alone, {url("Canon.jpg")}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.main->spName().toStdString());
        select(c.main);
        ASSERT_TRUE(waitUntil([&] { return reveal->isEnabled(); }));
        const qsizetype before = browser.calls.size();
        reveal->trigger();
        ASSERT_EQ(browser.calls.size(), before + 1);
        EXPECT_EQ(browser.calls.last(), c.shown);
        for (const QUrl& shown : browser.calls.last()) {
            EXPECT_TRUE(shown.isLocalFile());
            EXPECT_TRUE(QFileInfo::exists(shown.toLocalFile())) << shown.toLocalFile().toStdString();
        }
    }
    select(nullptr);
    EXPECT_TRUE(waitUntil([&] { return !reveal->isEnabled(); }));
}

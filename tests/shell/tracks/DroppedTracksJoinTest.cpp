// A GPX track dragged from outside onto the running application's sidebar goes to the tracks list, not to the open
// folders: refused while no folder is open, taken in once one is, the open folders left as they were; dropped with a
// folder, it follows once the folder's import has ended.

#include "shell/AppController.h"
#include "shell/sidebar/SidebarDropTarget.h"

#include "folders/MyDroppedFolders.h"
#include "media/thumbs/ThumbsController.h"
#include "tracks/LOTController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

using namespace shell_testing;

TEST(DroppedTracksJoin, AGpxDroppedOnTheSidebarGoesToTheTracksList) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString trip = QDir(dir.path()).filePath(QStringLiteral("trip"));
    const QString gps = QDir(dir.path()).filePath(QStringLiteral("gps"));
    ASSERT_TRUE(QDir().mkpath(trip) && QDir().mkpath(gps));
    ASSERT_FALSE(testing_support::copyRealFixture(QStringLiteral("jpeg/Apple.jpg"), trip).isEmpty());
    const QString track =
        testing_support::copyRealFixture(QStringLiteral("gpx/gpxpy_around-visnjan-with-car.gpx"), gps);
    ASSERT_FALSE(track.isEmpty());
    AppController controller;
    controller.applicationDidFinishLaunching();
    QTreeView* outline = folderOutline(controller);
    ASSERT_NE(outline, nullptr);
    LOTController& tracks = *controller.lotController();

    // Step 1: without an open folder the track has nothing to place and is not taken.
    droppedOnSidebar(*outline, {track});
    QCoreApplication::processEvents();
    EXPECT_TRUE(tracks.allTracks().empty());
    EXPECT_EQ(controller.theDataSource().count(), 0);

    // Step 2: with a folder open the track goes to the tracks list; no folder is added for it. The status bar's
    // background indicator turns while the track is read and stops once it is in.
    ASSERT_TRUE(openedOneFolderWithMedia(controller, trip));
    ASSERT_TRUE(waitUntil([&] { return !controller.thumbsController().thumbsStatus().indicatorVisible; }, 30000));
    ASSERT_TRUE(droppedOnSidebar(*outline, {track}));
    ASSERT_TRUE(tracks.isTrackParsing());
    EXPECT_TRUE(controller.thumbsController().thumbsStatus().indicatorVisible);
    EXPECT_TRUE(waitUntil([&] { return tracks.allTracks().size() == 1; }, 30000));
    EXPECT_TRUE(waitUntil(
        [&] { return !tracks.isTrackParsing() && !controller.thumbsController().thumbsStatus().indicatorVisible; },
        30000));
    EXPECT_EQ(controller.theDataSource().count(), 1);
    EXPECT_FALSE(controller.folderImporter()->isImporting());

    // Step 3: a folder and a track dropped together: the folder opens, the track joins the list after its import.
    const QString ride = QDir(dir.path()).filePath(QStringLiteral("ride"));
    ASSERT_TRUE(QDir().mkpath(ride));
    ASSERT_FALSE(testing_support::copyRealFixture(QStringLiteral("jpeg/Apple.jpg"), ride).isEmpty());
    const QString second = testing_support::copyRealFixture(QStringLiteral("gpx/gpxpy_cerknicko-jezero.gpx"), gps);
    ASSERT_FALSE(second.isEmpty());
    ASSERT_TRUE(droppedOnSidebar(*outline, {ride, second}));
    EXPECT_EQ(tracks.allTracks().size(), 1u);   // not before the folder's import
    EXPECT_TRUE(waitUntil([&] { return controller.theDataSource().count() == 2; }, 30000));
    // The second file holds several tracks: all of them join the one already listed.
    EXPECT_TRUE(waitUntil([&] { return tracks.allTracks().size() > 1 && !tracks.isTrackParsing(); }, 30000));
    EXPECT_EQ(controller.theDataSource().count(), 2);   // no folder is made for the track
}

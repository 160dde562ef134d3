// What folders and items ask of the running application reaches the views that own it: an item leaving its folder
// leaves the strips, the selection, the random order and its marker; marker and location changes refresh the views and
// filters once; a time-zone change undoes after its sheet has closed.

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/TimeZone.h"
#include "platform/UndoManager.h"
#include "shell/AppController.h"
#include "shell/timeline/MyTimelineView.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

using shell_testing::waitUntil;

const QStringList kCopies{QStringLiteral("jpeg/DSCN0010.jpg"), QStringLiteral("jpeg/Google.jpg"),
                          QStringLiteral("jpeg/Canon.jpg")};

// The names and objects of one notification as they are posted.
struct Posted {
    explicit Posted(QLatin1StringView name)
        : token(platform::NotificationCenter::main().observe(name, [this](const platform::Notification& n) {
              objects.push_back(n.userInfo.value(QStringLiteral("object")).toString());
              if (const auto* pics = n.objectAs<std::vector<MySinglePic*>>()) {
                  items.push_back(*pics);
              }
          })) {}
    [[nodiscard]] int count(const QString& object) const {
        return static_cast<int>(std::count(objects.begin(), objects.end(), object));
    }
    platform::ObserverToken token;
    QStringList objects;
    std::vector<std::vector<MySinglePic*>> items;
};

TEST(AppItemRequests, AnItemMovedOutOfItsFolderLeavesTheViews) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    QTemporaryDir dir;
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedOverCopies(controller, dir.path(), kCopies));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    folder->setSfEditMode(EditMode::SingleItem);
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const std::vector<MySinglePic*> shown = timeline.source_filtered();
    MySinglePic* leaving = shown.at(0);
    MyTimelineView* strip = controller.mainTimelineStrip();
    ASSERT_TRUE(waitUntil([&] { return strip->thumbLayers().hasLayer(leaving); }));
    timeline.selectThumb(leaving);
    controller.timelinesController().multiSelectionAdd(shown.at(1), timeline, false);
    controller.timelinesController().multiSelectionAdd(shown.at(2), timeline, false);
    ASSERT_TRUE(timeline.multiSelectionNEW().contains(leaving));
    controller.timelinesController().setRandomSource({shown.at(2), leaving});
    controller.markPhotoWithTag(leaving, 2);
    ASSERT_EQ(controller.markedPhotoWithTag(2), leaving);
    Posted markers(notifications::kUpdatedThumbMarker);

    folder->movedFilesOutOfFolderAndDeletingThem({leaving});

    EXPECT_FALSE(strip->thumbLayers().hasLayer(leaving));
    EXPECT_FALSE(timeline.multiSelectionNEW().contains(leaving));
    EXPECT_NE(timeline.picSelection(), leaving);
    EXPECT_EQ(controller.timelinesController().source_full_random(), std::vector<MySinglePic*>{shown.at(2)});
    EXPECT_EQ(leaving->marker(), 0);
    // The views that draw markers hear of it once, in a later pass.
    ASSERT_TRUE(waitUntil([&] { return !markers.items.empty(); }));
    EXPECT_EQ(markers.items.size(), 1u);
    EXPECT_FALSE(controller.markersNeedUpdate());
}

// Requests from any thread come together in one refresh on the main thread: the marker views with the marked items,
// the location filters with their key.
TEST(AppItemRequests, MarkerAndLocationChangesRefreshOnceOnTheMainThread) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("shouldShowLocationIcons"), true);
    QTemporaryDir dir;
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedOverCopies(controller, dir.path(), kCopies));
    const std::vector<MySinglePic*> shown = controller.timelinesController().timeline_previewOrigin().source_filtered();
    controller.markPhotoWithTag(shown.at(1), 4);
    Posted markers(notifications::kUpdatedThumbMarker);
    Posted filters(notifications::kFilterRelevantChangeWasMade);
    const QString locationKey = QStringLiteral("filter_miscState_1");

    std::thread worker([&] {
        for (MySinglePic* pic : shown) {
            pic->location().clearTypeIconCaches();   // the type icons change: the markers' pictures follow
            pic->location().setHasAddedLocation(AddedLocation::ByUser);
        }
    });
    worker.join();
    EXPECT_TRUE(controller.markersNeedUpdate());
    EXPECT_TRUE(controller.hadLocationChange());
    ASSERT_TRUE(waitUntil([&] { return !markers.items.empty() && filters.count(locationKey) > 0; }));
    EXPECT_EQ(markers.items, std::vector<std::vector<MySinglePic*>>{{shown.at(1)}});
    EXPECT_EQ(filters.count(locationKey), 1);
    EXPECT_FALSE(controller.markersNeedUpdate());
    EXPECT_FALSE(controller.hadLocationChange());

    // An added location that stays added changes nothing.
    shown.front()->location().setHasAddedLocation(AddedLocation::ByTrack);
    QCoreApplication::processEvents();
    EXPECT_EQ(filters.count(locationKey), 1);
}

// The folder's zone chosen in the time-zone sheet is undone and redone from the Edit menu once the sheet has closed.
TEST(AppItemRequests, AZoneChangeUndoesAndRedoesAfterItsSheetClosed) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    QTemporaryDir dir;
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedOverCopies(controller, dir.path(), kCopies));
    MySinglePic* pic = controller.timelinesController().timeline_previewOrigin().source_filtered().front();
    const QString before = pic->targetTimeZone().name();
    const QString tokyo = QStringLiteral("Asia/Tokyo");
    ASSERT_NE(before, tokyo);
    ASSERT_TRUE(shell_testing::choseFolderTargetZone(controller, tokyo));
    ASSERT_EQ(pic->targetTimeZone().name(), tokyo);

    struct Step {
        CommandId command;
        QString zone;
    };
    for (const Step& step :
         {Step{CommandId::Undo, before}, Step{CommandId::Redo, tokyo}, Step{CommandId::Undo, before}}) {
        controller.perform(step.command);
        EXPECT_EQ(pic->targetTimeZone().name(), step.zone) << QString(commandName(step.command)).toStdString();
    }
}

}   // namespace

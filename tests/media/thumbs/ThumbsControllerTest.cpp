#include "media/thumbs/ThumbsController.h"

#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "platform/NotificationCenter.h"
#include "tests/media/thumbs/ThumbTestImages.h"
#include "tests/media/thumbs/ThumbsTestHub.h"
#include "platform/NotificationNames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace thumbs_testing;

namespace {

// Build operations wait here until the test lets a number of them through.
class BuildGate {
public:
    void pass(int count) {
        const std::lock_guard lock(m_mutex);
        m_permits += count;
        m_changed.notify_all();
    }
    void waitForPermit() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_permits > 0; });
        --m_permits;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_permits = 0;
};

class ThumbsControllerTest : public testing::Test {
protected:
    ThumbsController& controller() { return *hub.controller; }
    bool isAutoBGOn() { return hub.defaults.boolForKey(QStringLiteral("autoBGThumbGeneration")); }

    ThumbsTestHub hub;
    media_testing::FakeFolder folder{hub, QStringLiteral("/photos")};
};

TEST_F(ThumbsControllerTest, ARunQueues151OfThreeHundredAndTheNextStartsWhenThe151stEnds) {
    auto pics = makePics(300, &folder);
    for (const auto& pic : pics) {
        controller().addImageWithoutThumbMAIN(*pic);
    }
    hub.host.runSources = {ThumbRunSource{rawPointers(pics), 0, 20, false}};
    auto gate = std::make_shared<BuildGate>();
    controller().setBuildAction([gate](MySinglePic& pic) {
        gate->waitForPermit();
        pic.thumbs().updateThumb(filledImage(40, 30));
    });
    ASSERT_TRUE(controller().isAutoBGThumbsEnabledAndPossible());

    controller().checkThumbs();
    controller().checkThumbs();   // checks within 0.1 s make one run
    ASSERT_TRUE(controller().isRunPending());
    ASSERT_TRUE(waitUntil([&] { return !controller().isRunPending(); }));
    EXPECT_EQ(controller().runningOPs(), 151);
    EXPECT_EQ(controller().queuedOperationCount(), 151);

    gate->pass(150);
    ASSERT_TRUE(waitUntil([&] { return controller().doneOPs() == 150; }));
    processEventsFor(20);
    EXPECT_FALSE(controller().isRunPending());
    EXPECT_EQ(controller().imagesWithoutThumbCount(), 150u);

    gate->pass(1);
    ASSERT_TRUE(waitUntil([&] { return controller().doneOPs() == 151; }));
    EXPECT_TRUE(controller().isRunPending());

    // The next run takes the 149 left, visible or not.
    ASSERT_TRUE(waitUntil([&] { return !controller().isRunPending(); }));
    EXPECT_EQ(controller().runningOPs(), 149);
    gate->pass(149);
    ASSERT_TRUE(waitUntil([&] { return controller().imagesWithoutThumbCount() == 0; }));
    controller().waitUntilAllOperationsAreFinished();
}

TEST_F(ThumbsControllerTest, WithoutBackgroundBuildingOnlyTheVisibleRangeIsQueued) {
    hub.defaults.setValue(QStringLiteral("autoBGThumbGeneration"), "0");
    auto pics = makePics(50, &folder);
    for (const auto& pic : pics) {
        controller().addImageWithoutThumbMAIN(*pic);
    }
    pics[11]->thumbs().setDidBuildThumbFail(true);   // never queued again
    pics[12]->setIsMovedToTrash(true);
    hub.host.runSources = {ThumbRunSource{rawPointers(pics), 10, 5, false}};
    std::atomic<int> built{0};
    controller().setBuildAction([&built](MySinglePic&) { ++built; });

    controller().runThumbs();
    EXPECT_EQ(controller().runningOPs(), 3);
    controller().waitUntilAllOperationsAreFinished();
    EXPECT_EQ(built.load(), 3);
}

TEST_F(ThumbsControllerTest, TwoForeignEvictionsWithinHalfASecondMakeOneCleanUp) {
    auto pics = makePics(3, &folder);
    for (const auto& pic : pics) {
        pic->thumbs().setSpThumb(filledImage(300, 200));
    }
    hub.host.fullSource = rawPointers(pics);
    ASSERT_TRUE(isAutoBGOn());

    // An item replacing its own entry changes nothing.
    pics[2]->thumbs().setSpThumb(filledImage(200, 300));
    EXPECT_FALSE(controller().isEvictionCleanupPending());
    EXPECT_TRUE(isAutoBGOn());

    ThumbCache& cache = controller().thumbCache();
    ASSERT_TRUE(cache.evictObjectForKey(pics[0]->sessionUniqueId()));
    EXPECT_FALSE(isAutoBGOn());   // the first foreign eviction switches background building off
    processEventsFor(100);
    ASSERT_TRUE(cache.evictObjectForKey(pics[1]->sessionUniqueId()));
    EXPECT_TRUE(controller().isEvictionCleanupPending());
    EXPECT_EQ(hub.host.timelineRedraws, 0);

    ASSERT_TRUE(waitUntil([&] { return !controller().isEvictionCleanupPending(); }, 2000));
    EXPECT_EQ(hub.host.timelineRedraws, 1);
    EXPECT_TRUE(controller().isThumbCachePurged());
    EXPECT_TRUE(controller().isImageWithoutThumb(*pics[0]));
    EXPECT_TRUE(controller().isImageWithoutThumb(*pics[1]));
    EXPECT_FALSE(controller().isImageWithoutThumb(*pics[2]));
    EXPECT_TRUE(pics[0]->thumbs().isThumbSuppressed());
    EXPECT_FALSE(isAutoBGOn());   // off until the user switches it on again
}

TEST_F(ThumbsControllerTest, EmptyingTheCachesKeepsBackgroundBuildingOnAndPostsTheChange) {
    auto pics = makePics(2, &folder);
    for (const auto& pic : pics) {
        pic->thumbs().setSpThumb(filledImage(300, 200));
    }
    hub.host.fullSource = rawPointers(pics);
    QVariantMap posted;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kExpertRelevantChangeWasMade,
        [&posted](const platform::Notification& n) { posted = n.userInfo; });

    controller().emptyAllCaches();
    EXPECT_EQ(controller().thumbCache().count(), 0u);
    EXPECT_EQ(hub.host.timelineLayerRemovals, 1);
    EXPECT_FALSE(isAutoBGOn());   // off for the moment

    ASSERT_TRUE(waitUntil([&] { return !posted.isEmpty(); }, 2000));
    EXPECT_EQ(posted.value(QStringLiteral("changeType")).toLongLong(), 12);
    EXPECT_TRUE(isAutoBGOn());
    EXPECT_TRUE(controller().isImageWithoutThumb(*pics[0]));
}

TEST_F(ThumbsControllerTest, LaunchKeepsOnlyTheModesThatRemain) {
    const struct {
        const char* name;
        const char* stills;
        const char* movies;
        int64_t expectedStills, expectedMovies;
    } cases[] = {
        {"Kept", "2", "4", 2, 4},
        {"EmbeddedOnlyBecomesAll", "1", "3", 0, 3},
        {"UnknownMovieMode", "0", "7", 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hub.defaults.setValue(QStringLiteral("autoThumbMode"), c.stills);
        hub.defaults.setValue(QStringLiteral("autoThumbModeMovies"), c.movies);
        controller().validateAutoThumbMenu();
        EXPECT_EQ(ThumbsController::tagOf(controller().autoThumbMode()), c.expectedStills);
        EXPECT_EQ(ThumbsController::tagOf(controller().autoThumbModeMovies()), c.expectedMovies);
        EXPECT_EQ(hub.defaults.integerForKey(QStringLiteral("autoThumbMode")), c.expectedStills);
        EXPECT_EQ(hub.defaults.integerForKey(QStringLiteral("autoThumbModeMovies")), c.expectedMovies);
    }
}

TEST_F(ThumbsControllerTest, VisibleOnlyModesBuildWhatThePreviewsShow) {
    auto pics = makePics(4, &folder);
    for (const auto& pic : pics) {
        controller().addImageWithoutThumbMAIN(*pic);
    }
    controller().setBuildAction([](MySinglePic&) {});
    hub.host.visibleInPreviews = {pics[1].get()};
    controller().changeAutoThumbMode(ThumbsController::AutoThumbMode::VisibleStillsOnly);
    ASSERT_EQ(controller().autoThumbMode(), ThumbsController::AutoThumbMode::VisibleStillsOnly);

    EXPECT_FALSE(controller().addOperationForImage(*pics[0]));
    EXPECT_TRUE(controller().addOperationForImage(*pics[1]));
    EXPECT_TRUE(pics[1]->thumbs().wasVisisbleInPreviewsWithoutThumb());
    EXPECT_EQ(controller().thumbsCreatedOnlyDueToPrevsVisibility(), 1);

    // Mode 1 builds every still, except one whose embedded thumbnail was missing.
    controller().changeAutoThumbMode(ThumbsController::AutoThumbMode::AllStillsEmbeddedOnly);
    pics[3]->thumbs().setDidEXIFThumbFail(true);
    EXPECT_TRUE(controller().addOperationForImage(*pics[2]));
    EXPECT_FALSE(controller().addOperationForImage(*pics[3]));
    controller().waitUntilAllOperationsAreFinished();
}

TEST_F(ThumbsControllerTest, AListsRunReportsToTheListAndStopsAt151) {
    struct List : ThumbsFinishController {
        void ranAutoBGThumb(MySinglePic*) override { ++finished; }
        int finished = 0;
    };
    auto list = std::make_shared<List>();
    auto pics = makePics(300, &folder);
    for (const auto& pic : pics) {
        controller().addImageWithoutThumbMAIN(*pic);
    }
    controller().setBuildAction([](MySinglePic&) {});

    controller().checkForIgnoredThumbsInLimitedSourceObjects(rawPointers(pics), 100, 20, {}, false, list);
    EXPECT_EQ(controller().runningOPs(), 151);
    controller().waitUntilAllOperationsAreFinished();
    ASSERT_TRUE(waitUntil([&] { return list->finished == 151; }));
    EXPECT_EQ(controller().doneOPs(), 0);   // the controller's own count is not touched
}

TEST_F(ThumbsControllerTest, ImportsPauseBackgroundBuildingUntilTheLastBlockGoes) {
    controller().increaseLiveThumbBlock(false);
    controller().increaseLiveThumbBlock(false);
    EXPECT_TRUE(controller().isAutoBGThumbsPaused());
    EXPECT_FALSE(controller().isAutoBGThumbsEnabledAndPossible());

    controller().decreaseLiveThumbBlock(false);
    EXPECT_TRUE(controller().isAutoBGThumbsPaused());
    controller().decreaseLiveThumbBlock(false);
    EXPECT_FALSE(controller().isAutoBGThumbsPaused());
    EXPECT_EQ(hub.host.verificationResumes, 1);
    controller().decreaseLiveThumbBlock(false);   // never below 0
    EXPECT_EQ(controller().isLiveThumbsBlocked(), 0);

    // Beside an open grid a single block lets background building go on.
    hub.host.anyPrevOpening = true;
    controller().increaseLiveThumbBlock(false);
    EXPECT_FALSE(controller().isAutoBGThumbsPaused());
}

}   // namespace

// A folder that closes takes its builds with it: the queued ones never start and the running ones end before
// the call returns (the builds hold the items, and the items reach back into the folder); other folders' builds
// go on.
TEST_F(ThumbsControllerTest, ClosingAFolderStopsItsBuildsBeforeItGoes) {
    media_testing::FakeFolder other{hub, QStringLiteral("/other")};
    auto closing = makePics(20, &folder);
    auto staying = makePics(5, &other);
    std::vector<MySinglePic*> all = rawPointers(closing);
    for (MySinglePic* pic : rawPointers(staying)) {
        pic->setIndexInSource_full(int64_t(all.size()));
        pic->setIndexInSource_filtered(int64_t(all.size()));
        all.push_back(pic);
    }
    for (MySinglePic* pic : all) {
        controller().addImageWithoutThumbMAIN(*pic);
    }
    hub.host.runSources = {ThumbRunSource{all, 0, 25, false}};
    auto gate = std::make_shared<BuildGate>();
    std::atomic<int> startedClosing{0};
    std::atomic<int> runningClosing{0};
    std::atomic<int> builtStaying{0};
    const MediaFolder* closingFolder = &folder;
    controller().setBuildAction([&, gate](MySinglePic& pic) {
        if (pic.spSingleRealFolder() != closingFolder) {
            ++builtStaying;
            return;
        }
        ++startedClosing;
        ++runningClosing;
        gate->waitForPermit();
        --runningClosing;
    });
    controller().runThumbs();
    ASSERT_TRUE(waitUntil([&] { return startedClosing.load() > 0; }));
    std::atomic<bool> released{false};
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        released = true;
        gate->pass(100);
    });
    controller().clearMissingThumbsFromFolder(folder);
    EXPECT_TRUE(released.load());
    EXPECT_EQ(runningClosing.load(), 0);
    const int startedBefore = startedClosing.load();
    releaser.join();
    controller().waitUntilAllOperationsAreFinished();
    EXPECT_EQ(startedClosing.load(), startedBefore);
    EXPECT_LT(startedBefore, 20);
    EXPECT_EQ(builtStaying.load(), 5);
}

#include "media/item/ItemVerification.h"
#include "fullscreen/FullScreenPreviewController.h"
#include "fullscreen/FspSlideshow.h"
#include "fullscreen/movie/LivePhotoPlayback.h"

#include "tests/fullscreen/movie/ScriptedMovieEngine.h"
#include "tests/timeline/TimelinesTestDoubles.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/NotificationNames.h"
#include "tests/media/MediaTestDoubles.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

using namespace timeline_testing;

namespace {

// Records what the preview asks of the application; later work waits until the test runs it.
class RecordingFspHost : public FspHost {
public:
    void itemThumbChanged(const MySinglePic& pic) override { thumbsChanged.push_back(&pic); }
    std::vector<const MySinglePic*> thumbsChanged;
    QSizeF contentSize() const override { return size; }
    QRectF thumbRectForOrigin(int64_t origin, const MyTimeline&, MySinglePic*) const override {
        return origin == 1 ? QRectF(100, 500, 80, 80) : QRectF();
    }
    QRectF previewsBarActiveRect() const override { return barRect; }
    MySinglePic* picInActivePreview() const override { return activePreview; }
    bool startsFromThumb() const override { return fromThumb; }
    bool isVqsSelectionModeFront() const override { return gridSelectionFront; }
    bool isMainWindowFullScreen() const override { return fullScreen; }
    void setMainWindowFullScreen(bool on) override { fullScreenRequests.push_back(on); }
    void selectFolderWithCurrentImage() override { ++folderSelections; }
    bool isSheetShownOnPreview() const override { return sheetShown; }
    bool isRestoreInProgress() const override { return restoring; }
    bool restoring = false;
    bool isVqsFspModeFront() const override { return gridFront; }
    void runLater(int, std::function<void()> work) override { pending.push_back(std::move(work)); }
    void postNotification(QLatin1StringView name, int64_t) override { posted.push_back(name); }
    void presentPreview(bool inFront) override { presented.push_back(inFront); }
    void showDestination(const std::vector<FspDestination::Step>& steps, int64_t tag) override { segment = tag; }
    void showFsp() override { ++reopenRequests; }
    void terminateApplication() override { ++terminations; }
    void showGridInsidePreview(MyTimeline&) override { gridFront = true; }
    void closeGridInsidePreview() override { gridFront = false; }
    void setPrevUsesFastRedraw(bool on) override { fastRedraw.push_back(on); }
    std::vector<bool> fastRedraw;
    void requestImage(const FspImageRequest& request, std::function<void(FspImageResult)> done) override {
        requested.push_back(request.path);
        requestSides.push_back(request.maxPixelSize);
        deliveries.push_back({request, std::move(done)});
    }
    void cancelImageRequests() override { ++cancels; }
    FspSettings settings() const override { return fspSettings; }
    void storeRawPlusJpgAlternativeDisplay(bool raw) override { fspSettings.rawPlusJpgAlternative = raw; }
    QImage placeholderImage(MySinglePic&) const override {
        QImage thumb(40, 30, QImage::Format_RGB32);
        thumb.fill(Qt::gray);
        return thumb;
    }
    double devicePixelRatio() const override { return 1.0; }
    void handOverClosingPicture(const MySinglePic&, const QImage&) override {}
    SplitType splitType() const override { return SplitType::None; }
    int64_t timelinesCount() const override { return 1; }
    bool guestViewShown() const override { return false; }
    bool collapseBarsForPreview() override { return false; }
    void restoreBarsAfterPreview(bool) override {}
    void previewStateChanged() override {}
    // The loupe's pictures come through the same queue.
    void requestLoupeImage(const FspImageRequest& request, std::function<void(FspImageResult)> done) override {
        requestImage(request, std::move(done));
    }
    void storeLoupeSize(double) override {}
    void toggleUpscaling() override {}
    void setLiveThumbsBlocked(bool) override {}
    QPointF mouseLocation() const override { return {}; }
    bool mayHideCursor() const override { return false; }
    bool isOptionKeyHeld() const override { return optionHeld; }
    bool isShiftKeyHeld() const override { return false; }
    bool setDisplaySleepInhibited(bool) override { return false; }
    QString currentFiltersName() const override { return {}; }
    bool isFilterEnabledOrHasActiveFilterSelection() const override { return false; }
    bool isSidebarOutOfSight() const override { return true; }
    QString openFoldersMediaWord() const override { return {}; }
    void storeSlideDuration(int64_t) override {}
    void beep() override {}
    void setCursorHidden(bool) override {}
    void refreshLivePhotoOverlaps() override {}
    bool isDarkMode() const override { return true; }
    bool listIsContentLimitedForFsp() const override { return listLimited; }
    bool listNeedsSpecialListViewOrder() const override { return listOrdered; }
    std::vector<MySinglePic*> listFspSource() const override { return listItems; }

    // The image queue's work, done: every picture asked for arrives.
    void deliverAll() {
        std::vector<Delivery> due;
        due.swap(deliveries);
        for (Delivery& delivery : due) {
            FspImageResult result;
            result.viewPixels = delivery.request.viewPixels;
            if (!failing) {
                result.image = QImage(static_cast<int>(delivery.request.maxPixelSize),
                                      static_cast<int>(delivery.request.maxPixelSize * 3 / 4), QImage::Format_RGB32);
            }
            delivery.done(result);
        }
    }

    void runFirstPending() {
        auto work = std::move(pending.front());
        pending.pop_front();
        work();
    }

    // The work due now, not what it schedules in turn (a timer's next second).
    void runCurrentPending() {
        std::deque<std::function<void()>> now;
        now.swap(pending);
        for (auto& work : now) {
            work();
        }
    }

    void runPending() {
        while (!pending.empty()) {
            auto work = std::move(pending.front());
            pending.pop_front();
            work();
        }
    }

    QSizeF size{1000, 600};
    QRectF barRect{10, 10, 40, 40};
    MySinglePic* activePreview = nullptr;
    bool fromThumb = true;
    bool gridSelectionFront = false;
    bool fullScreen = false;
    bool optionHeld = false;
    std::vector<bool> fullScreenRequests;
    int folderSelections = 0;
    bool failing = false;   // the files cannot be read
    bool sheetShown = false;
    bool gridFront = false;
    std::deque<std::function<void()>> pending;
    std::vector<QString> posted;
    std::vector<bool> presented;
    std::vector<QString> requested;
    std::vector<int64_t> requestSides;
    struct Delivery {
        FspImageRequest request;
        std::function<void(FspImageResult)> done;
    };
    std::vector<Delivery> deliveries;
    int cancels = 0;
    FspSettings fspSettings;
    bool listLimited = false;
    bool listOrdered = false;
    std::vector<MySinglePic*> listItems;
    int64_t segment = -1;
    int reopenRequests = 0;
    int terminations = 0;
};

class FullScreenPreviewTest : public ::testing::Test {
protected:
    FullScreenPreviewTest() : preview(host, *items.controller, clock) {
        for (MySinglePic* pic : items.itemsA) {
            pic->setPivImageWidth(4000);
            pic->setPivImageHeight(3000);
        }
        items.main().selectThumb(items.itemsA[2]);
        m_tokens.push_back(platform::NotificationCenter::main().observe(
            notifications::kFspDidOpen, [this](const platform::Notification&) { ++didOpen; }));
        m_tokens.push_back(platform::NotificationCenter::main().observe(
            notifications::kFspDidClose, [this](const platform::Notification&) { ++didClose; }));
    }

    void finishAnimations() {
        clock.advance(1.0);
        preview.view().tick();
    }
    void open() {
        preview.togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, items.main());
        finishAnimations();
    }

    TimelinesFixture items;
    RecordingFspHost host;
    FspManualClock clock;
    FullScreenPreviewController preview;
    int didOpen = 0;
    int didClose = 0;

private:
    std::vector<platform::ObserverToken> m_tokens;
};

}   // namespace

TEST_F(FullScreenPreviewTest, OpensWithAZoomOutOfTheThumbnailAndClosesBackIntoIt) {
    preview.togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, items.main());
    const std::shared_ptr<FspLayer> photo = preview.view().photoLayer();
    ASSERT_TRUE(photo);
    // The picture starts as the thumbnail fitted into its place and grows to the view's size in 0.25 s.
    EXPECT_EQ(preview.view().engine().presentationFrame(*photo), QRectF(100, 510, 80, 60));
    EXPECT_TRUE(preview.isOpenCloseAnimRunning());
    clock.advance(0.125);
    preview.view().tick();
    EXPECT_GT(preview.view().engine().presentationFrame(*photo).width(), 80);
    EXPECT_EQ(didOpen, 0);
    clock.advance(0.125);
    preview.view().tick();
    EXPECT_EQ(didOpen, 1);
    EXPECT_EQ(host.presented, std::vector<bool>{true});
    EXPECT_FALSE(preview.isOpenCloseAnimRunning());
    EXPECT_EQ(preview.oldSelection(), items.itemsA[2]);
    EXPECT_EQ(host.requested, std::vector<QString>{items.itemsA[2]->spPath()});

    preview.fspCloseLoupeOrAll();
    EXPECT_FALSE(preview.isPrevOpening());
    EXPECT_TRUE(preview.isOpeneningOrClosing());
    // The background fades out in 0.2 s, before the shrink's 0.25 s are over: then the closing ends.
    clock.advance(0.2);
    preview.view().tick();
    EXPECT_EQ(didClose, 1);
    EXPECT_FALSE(preview.view().isShowing());
    EXPECT_EQ(preview.originatingFrom(), 0);
    EXPECT_EQ(items.main().picSelection(), items.itemsA[2]);
}

// Opened from the list: only the list's items, stepped in the list's order when the list has its own; the random
// play command cycles through date order, shuffle and list order; the closing leaves the date order.
TEST_F(FullScreenPreviewTest, FromTheListItsItemsInItsOrder) {
    host.listLimited = true;
    host.listOrdered = true;
    host.listItems = {items.itemsA[4], items.itemsA[2], items.itemsA[0]};
    preview.togglePreviewOriginatingFrom(FullScreenPreviewController::kList, items.main());
    finishAnimations();
    MyTimeline& timeline = items.main();
    EXPECT_TRUE(preview.isLimitedFromListView());
    std::vector<MySinglePic*> byDate;
    for (MySinglePic* pic : timeline.source_filtered()) {
        if (std::find(host.listItems.begin(), host.listItems.end(), pic) != host.listItems.end()) {
            byDate.push_back(pic);
        }
    }
    EXPECT_EQ(timeline.source_fsp(), byDate);
    EXPECT_EQ(timeline.source_currentFsp(), host.listItems);
    preview.nextThumb();
    EXPECT_EQ(timeline.picSelection(), items.itemsA[0]);

    for (const int mode : {0, 1, 2}) {
        preview.toggleRandomPlay();
        EXPECT_EQ(timeline.isRandomModeEnabled(), mode);
    }
    EXPECT_EQ(timeline.source_currentFsp(), host.listItems);
    preview.fspCloseLoupeOrAll();
    finishAnimations();
    EXPECT_EQ(timeline.isRandomModeEnabled(), 0);
    EXPECT_FALSE(preview.isLimitedFromListView());
    EXPECT_FALSE(preview.needsSpecialListViewOrder());
}

TEST_F(FullScreenPreviewTest, StepsFollowTheTimelineAndTheSameItemIsNotShownTwice) {
    open();
    preview.nextThumb();
    EXPECT_EQ(items.main().picSelection(), items.itemsA[3]);
    EXPECT_EQ(preview.oldSelection(), items.itemsA[3]);
    preview.prevThumb();
    preview.prevThumb();
    EXPECT_EQ(preview.oldSelection(), items.itemsA[1]);
    // Back on a cached item: no new picture is asked for.
    host.deliverAll();
    const size_t requests = host.requested.size();
    preview.nextThumb();
    EXPECT_EQ(host.requested.size(), requests);
    // The shown item selected again: nothing happens (no hand-over).
    MySinglePic* shown = preview.oldSelection();
    items.controller->postSelectionChanged();
    EXPECT_EQ(preview.oldSelection(), shown);
}

TEST_F(FullScreenPreviewTest, RequestsDuringTheZoomAndTheShrinkAreReplayedAfterwards) {
    preview.togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, items.main());
    preview.fspCloseAll();
    EXPECT_TRUE(preview.isPrevOpening());
    finishAnimations();
    EXPECT_EQ(didOpen, 1);
    host.runPending();
    EXPECT_TRUE(preview.isOpeneningOrClosing());
    EXPECT_FALSE(preview.isPrevOpening());
    // A toggle during the shrink opens again once it has ended; the opener alone waits.
    preview.togglePreview();
    finishAnimations();
    EXPECT_EQ(didClose, 1);
    host.runPending();
    EXPECT_EQ(host.reopenRequests, 1);
}

TEST_F(FullScreenPreviewTest, ASheetKeepsThePreviewOpen) {
    open();
    EXPECT_EQ(didOpen, 1);
    EXPECT_FALSE(preview.isOpeneningOrClosing());
    host.sheetShown = true;
    preview.togglePreview();
    EXPECT_TRUE(preview.isPrevOpening());
    host.sheetShown = false;
    preview.togglePreview();
    finishAnimations();
    EXPECT_EQ(didClose, 1);
}

TEST_F(FullScreenPreviewTest, ClosingOnAFilteredItemMovesToTheNextVisibleOneFirst) {
    open();
    MySinglePic* hidden = items.main().picSelection();
    // The item leaves the preview's order (a filter hid it); the closing selects the next one, then closes.
    items.main().setSource_filtered([&] {
        std::vector<MySinglePic*> rest = items.main().source_filtered();
        std::erase(rest, hidden);
        return rest;
    }());
    items.main().updateFSPSource();
    preview.togglePreview();
    EXPECT_EQ(items.main().picSelection(), items.itemsA[3]);
    EXPECT_EQ(didClose, 0);
    host.runPending();
    finishAnimations();
    EXPECT_EQ(didClose, 1);
}

TEST_F(FullScreenPreviewTest, TheGridInsideTakesThePictureAwayAndGivesItBackOnTheNewItem) {
    open();
    preview.showVQSPreviewFspOnly();
    EXPECT_TRUE(preview.isVqsFspShowing());
    EXPECT_TRUE(preview.view().photoLayer()->hidden);
    // Selections in the grid do not reach the preview while it is in front.
    items.main().selectThumb(items.itemsA[6]);
    EXPECT_EQ(preview.oldSelection(), items.itemsA[2]);
    // The Trash and removal commands act on (and are validated for) the item the grid targets.
    items.main().setCurrentSelectionTarget(items.itemsA[7]);
    EXPECT_EQ(preview.itemActedOn(), items.itemsA[7]);
    items.main().setCurrentSelectionTarget(nullptr);
    EXPECT_EQ(preview.itemActedOn(), items.itemsA[6]);
    preview.showVQSPreviewFspOnly();
    preview.vqsDidEnd();
    EXPECT_FALSE(preview.view().photoLayer()->hidden);
    EXPECT_EQ(preview.oldSelection(), items.itemsA[6]);
}

TEST_F(FullScreenPreviewTest, AResizeFitsThePictureAgainAndTheSameSizeChangesNothing) {
    open();
    EXPECT_EQ(preview.view().photoLayer()->frame(), QRectF(100, 0, 800, 600));
    host.size = QSizeF(800, 900);
    preview.windowDidResize();
    EXPECT_EQ(preview.view().photoLayer()->frame(), QRectF(0, 150, 800, 600));
    EXPECT_EQ(preview.view().backgroundLayer()->frame(), QRectF(0, 0, 800, 900));
    // The picture for the new size is asked for once.
    const size_t requests = host.requested.size();
    preview.windowDidResize();
    EXPECT_EQ(host.requested.size(), requests);
}

TEST_F(FullScreenPreviewTest, EmptySelectionMeansItemsHiddenByTheFilters) {
    open();
    EXPECT_TRUE(preview.areFilteredAvailable());
    EXPECT_FALSE(preview.isVisibleSelectionEmpty());
    items.main().clearSelection();
    EXPECT_TRUE(preview.isVisibleSelectionEmpty());
}

// The zoom grows out of the previews bar's large preview unless the opener asks for the thumbnail; without the bar
// the thumbnail is the place left, and without either the picture grows out of nothing.
TEST_F(FullScreenPreviewTest, TheZoomStartsInThePreviewsBarOrTheThumbnail) {
    struct Case {
        bool fromThumb;
        QRectF barRect;
        QRectF start;
    };
    const Case cases[] = {
        {false, {10, 10, 40, 40}, {10, 10, 40, 40}},
        {true, {10, 10, 40, 40}, {100, 510, 80, 60}},
        {false, {}, {100, 510, 80, 60}},
    };
    for (const Case& c : cases) {
        host.fromThumb = c.fromThumb;
        host.barRect = c.barRect;
        preview.togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, items.main());
        const std::shared_ptr<FspLayer> photo = preview.view().photoLayer();
        ASSERT_TRUE(photo);
        EXPECT_EQ(preview.view().engine().presentationFrame(*photo), c.start) << c.fromThumb;
        finishAnimations();
        preview.fspCloseAll();
        finishAnimations();
        ASSERT_FALSE(preview.isOpeneningOrClosing());
    }
    // The map has no thumbnail place of its own: its item grows out of the bar.
    host.fromThumb = true;
    host.barRect = QRectF(20, 20, 40, 40);
    preview.togglePreviewOriginatingFrom(FullScreenPreviewController::kMap, items.main());
    EXPECT_EQ(preview.view().engine().presentationFrame(*preview.view().photoLayer()), QRectF(20, 20, 40, 40));
}

// With the quick full screen the opening takes the window into full screen when it ends, and a closing first takes
// it out again: it goes on when the window has left (or, when the window never says so, after a while). Neither
// shows a zoom. The sidebar then selects the folder of the item closed on.
TEST_F(FullScreenPreviewTest, QuickFullScreenComesWithTheOpeningAndGoesBeforeTheClosing) {
    host.fspSettings.enterFullscreenForSlideshow = 2;
    preview.togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, items.main());
    EXPECT_EQ(didOpen, 1);
    EXPECT_EQ(host.fullScreenRequests, std::vector<bool>{true});
    EXPECT_TRUE(preview.chrome().pauseToolbar);
    host.fullScreen = true;
    preview.windowWillEnterFullScreen();
    preview.windowDidEnterFullScreen();
    EXPECT_FALSE(preview.chrome().pauseToolbar);
    EXPECT_TRUE(preview.didQuickFspFSToggleFullscreen());
    host.pending.clear();

    for (const bool windowAnswers : {true, false}) {
        preview.fspCloseAll();
        EXPECT_TRUE(preview.isOpeneningOrClosing());
        EXPECT_EQ(host.presented.back(), true);
        host.runFirstPending();
        EXPECT_EQ(host.fullScreenRequests.back(), false);
        host.fullScreen = false;
        if (windowAnswers) {
            preview.windowWillExitFullScreen();
            preview.windowDidExitFullScreen();
        }
        EXPECT_EQ(didClose, 0);
        host.runPending();
        EXPECT_EQ(didClose, 1) << windowAnswers;
        EXPECT_EQ(host.presented.back(), false);
        EXPECT_EQ(host.folderSelections, 1);
        EXPECT_FALSE(preview.chrome().pauseToolbar);
        EXPECT_FALSE(preview.isOpeneningOrClosing());
        // Again, with the window in full screen the preview took it into.
        didClose = 0;
        host.folderSelections = 0;
        host.fullScreen = false;
        preview.togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, items.main());
        host.fullScreen = true;
        preview.windowDidEnterFullScreen();
        host.pending.clear();
    }
    // A window already in full screen stays there: the preview opens and closes with its zoom.
    preview.fspCloseAll();
    host.runFirstPending();
    host.fullScreen = false;
    preview.windowDidExitFullScreen();
    host.runPending();
    host.fullScreen = true;
    host.fullScreenRequests.clear();
    preview.togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, items.main());
    EXPECT_TRUE(preview.isOpeneningOrClosing());
    finishAnimations();
    preview.fspCloseAll();
    finishAnimations();
    EXPECT_TRUE(host.fullScreenRequests.empty());
    EXPECT_FALSE(preview.isOpeneningOrClosing());
}

// A step while a swipe still slides ends that swipe at once and shows the next item without waiting for it.
TEST_F(FullScreenPreviewTest, AStepDuringASwipeEndsItAtOnce) {
    open();
    host.deliverAll();
    preview.swipeStep(1);
    ASSERT_TRUE(preview.view().isSwipeAnimRunning());
    preview.nextThumb();
    EXPECT_FALSE(preview.view().isSwipeAnimRunning());
    EXPECT_EQ(preview.oldSelection(), items.itemsA[4]);
    // One picture on screen: the one of the item shown.
    size_t photos = 0;
    for (const auto& layer : preview.view().engine().layers()) {
        photos += layer->name == QLatin1String("photo") ? 1 : 0;
    }
    EXPECT_EQ(photos, 1u);
    // An emptied selection takes the picture and the toolbar away.
    preview.chrome().showToolBarInstantly();
    ASSERT_TRUE(preview.chrome().isToolbarInView());
    items.main().clearSelection();
    EXPECT_FALSE(preview.chrome().isToolbarInView());
    EXPECT_FALSE(preview.view().photoLayer());
}

// In the grid's selection mode nothing is shown when both timelines show nothing.
TEST_F(FullScreenPreviewTest, TheGridSelectionModeAsksBothTimelines) {
    host.gridSelectionFront = true;
    EXPECT_FALSE(preview.isVisibleSelectionEmpty());
    items.main().setSource_filtered({});
    EXPECT_TRUE(preview.isVisibleSelectionEmpty());
}

TEST(FullScreenPreviewLifetime, WorkQueuedBeforeTheControllerWentDoesNothing) {
    TimelinesFixture items;
    RecordingFspHost host;
    FspManualClock clock;
    items.main().selectThumb(items.itemsA[0]);
    {
        FullScreenPreviewController preview(host, *items.controller, clock);
        preview.togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, items.main());
        preview.fspCloseAll();
        clock.advance(1.0);
        preview.view().tick();
        ASSERT_FALSE(host.pending.empty());
        ASSERT_FALSE(host.deliveries.empty());
    }
    // The close replay, the pictures still on the image queue and the observers are gone with it.
    host.runPending();
    host.deliverAll();
    items.main().selectThumb(items.itemsA[1]);
    SUCCEED();
}

// A swipe gesture slides the pictures and its direction is used once; keys and buttons exchange them plainly.
TEST_F(FullScreenPreviewTest, SwipeGesturesSlideAndKeyStepsExchange) {
    open();
    host.deliverAll();
    preview.swipeStep(1);
    EXPECT_EQ(items.main().picSelection(), items.itemsA[3]);
    EXPECT_TRUE(preview.view().isSwipeAnimRunning());
    EXPECT_EQ(preview.swipeAnimDirection(), 0);
    EXPECT_TRUE(preview.markers().hideTypeIconLayer());
    clock.advance(0.4);
    preview.view().tick();
    EXPECT_FALSE(preview.view().isSwipeAnimRunning());
    EXPECT_FALSE(preview.markers().hideTypeIconLayer());
    preview.nextThumb();
    EXPECT_EQ(items.main().picSelection(), items.itemsA[4]);
    EXPECT_FALSE(preview.view().isSwipeAnimRunning());
    // Every step drops the queued pictures of the items left behind.
    EXPECT_GE(host.cancels, 2);
}

// Pictures arrive on the main thread: one made for the view's former size is dropped, one arriving during the
// opening zoom waits for its end.
TEST_F(FullScreenPreviewTest, PicturesForAFormerSizeAreDroppedAndTheZoomParksThem) {
    preview.togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, items.main());
    const QImage placeholder = preview.view().photoLayer()->contents;
    host.deliverAll();
    EXPECT_EQ(preview.view().photoLayer()->contents, placeholder);
    finishAnimations();
    EXPECT_NE(preview.view().photoLayer()->contents, placeholder);
    // 4000 × 3000 in 1000 × 600: the decoder is asked for the long side that fits, even.
    EXPECT_EQ(host.requested.size(), 1u);
    EXPECT_EQ(host.requestSides.front(), 800);

    preview.nextThumb();
    const QImage standIn = preview.view().photoLayer()->contents;
    host.size = QSizeF(800, 500);
    preview.windowDidResize();
    host.deliverAll();
    EXPECT_EQ(preview.view().photoLayer()->contents, standIn);
    // Once the size rests the picture is asked for again at the new size.
    host.runPending();
    ASSERT_FALSE(host.deliveries.empty());
    EXPECT_EQ(host.deliveries.back().request.viewPixels, QSizeF(800, 500));
    host.deliverAll();
    EXPECT_NE(preview.view().photoLayer()->contents, standIn);
    EXPECT_EQ(preview.view().photoLayer()->frame(), QRectF(67, 0, 666, 499));
}

// Ratings in the preview: up from a keeper and down from a rejected item change nothing; the badge follows.
TEST_F(FullScreenPreviewTest, RatingStepsAndTheBadge) {
    open();
    int announced = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kUpdatedThumbMarker, [&announced](const platform::Notification&) { ++announced; });
    MySinglePic* shown = items.main().picSelection();
    EXPECT_TRUE(preview.rateUp());
    EXPECT_TRUE(shown->isKeeper());
    ASSERT_TRUE(preview.markers().keeperLayer());
    const int afterKeeper = announced;
    EXPECT_TRUE(preview.rateUp());
    EXPECT_EQ(announced, afterKeeper);
    EXPECT_TRUE(preview.rateDown());
    EXPECT_TRUE(shown->isNeutral());
    EXPECT_FALSE(preview.markers().keeperLayer());
    EXPECT_TRUE(preview.rateDown());
    EXPECT_TRUE(shown->isRejected());
    ASSERT_TRUE(preview.markers().rejectedLayer());
    const int afterRejected = announced;
    EXPECT_TRUE(preview.rateDown());
    EXPECT_EQ(announced, afterRejected);
    // With the grid inside in front the grid rates its own item.
    host.gridFront = true;
    EXPECT_FALSE(preview.rateKeeper());
    EXPECT_TRUE(shown->isRejected());
}

// A located item's type icon shows the pin; when its folder has tracks but its location did not come from one of
// them, the red track alert stands in the pin's place.
TEST_F(FullScreenPreviewTest, TheTypeIconWarnsOfALocationTheFoldersTracksDidNotGive) {
    struct Case {
        TrackLink linkedToTracks;
        QString trackKey;
        bool alert;
    };
    host.fspSettings.showsLocationIcons = true;
    MySinglePic* pic = items.itemsA[2];
    pic->location().setGpsLat(48.85);
    pic->location().setGpsLong(2.35);
    open();
    const auto redPixels = [this] {
        const std::shared_ptr<FspLayer>& icon = preview.markers().typeIconLayer();
        int count = 0;
        if (icon) {
            const QImage image = icon->contents.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    count += c.alpha() > 128 && c.red() > 200 && c.green() < 120 && c.blue() < 120 ? 1 : 0;
                }
            }
        }
        return count;
    };
    for (const Case& c : {Case{TrackLink::Unlinked, {}, false}, Case{TrackLink::Linked, {}, true},
                          Case{TrackLink::Linked, QStringLiteral("walk.gpx"), false}}) {
        SCOPED_TRACE(trackLink::number(c.linkedToTracks));
        SCOPED_TRACE(c.trackKey.toStdString());
        pic->setLinkedToFolderTracksType(c.linkedToTracks);
        pic->setLocAddedByTrackKey(c.trackKey);
        preview.showShownItemAgain();
        ASSERT_TRUE(preview.markers().typeIconLayer());
        EXPECT_EQ(redPixels() > 0, c.alert);
    }
}

// With the markers hidden always, each rating flashes its badge: a keeper or rejected badge, and a blank badge for
// a neutral rating, each shown at once over the hidden markers.
TEST_F(FullScreenPreviewTest, WithTheMarkersHiddenEachRatingFlashesItsBadge) {
    host.fspSettings.hideMarkersMode = 2;
    open();
    using Badge = const std::shared_ptr<FspLayer>& (FspMarkers::*)() const;
    struct Case {
        bool (FullScreenPreviewController::*rate)();
        Badge shown;
        const char* name;
    };
    const FspLayerEngine& engine = preview.view().engine();
    for (const Case c : {Case{&FullScreenPreviewController::rateKeeper, &FspMarkers::keeperLayer, "keeper"},
                         Case{&FullScreenPreviewController::rateNeutral, &FspMarkers::neutralLayer, "neutral"},
                         Case{&FullScreenPreviewController::rateRejected, &FspMarkers::rejectedLayer, "rejected"},
                         Case{&FullScreenPreviewController::rateNeutral, &FspMarkers::neutralLayer, "neutral again"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE((preview.*c.rate)());
        const std::shared_ptr<FspLayer> badge = (preview.markers().*c.shown)();
        ASSERT_TRUE(badge);
        EXPECT_EQ(engine.presentationOpacity(*badge), 1.0);
    }
}

// With the markers hidden always, holding the information shows the keeper badge; releasing it hides the overlay
// and the badge again. A status box shown meanwhile ends the overlay the same way.
TEST_F(FullScreenPreviewTest, TheInformationOverlayShowsTheHiddenBadgeWhileItIsUp) {
    host.fspSettings.hideMarkersMode = 2;
    open();
    preview.setInfoContentHandler([] { return QImage(240, 90, QImage::Format_ARGB32); });
    ASSERT_TRUE(preview.rateKeeper());
    host.runCurrentPending();   // the flashed badge's second is over
    finishAnimations();
    finishAnimations();
    FspMarkers& markers = preview.markers();
    const FspLayerEngine& engine = preview.view().engine();
    ASSERT_TRUE(markers.keeperLayer());
    ASSERT_EQ(engine.presentationOpacity(*markers.keeperLayer()), 0.0);

    for (const bool byStatusBox : {false, true}) {
        SCOPED_TRACE(byStatusBox ? "a status box" : "the key released");
        preview.displayPicInfoLayer();
        EXPECT_TRUE(preview.isPicInfoLayerVisible());
        const std::shared_ptr<FspLayer> info = markers.infoLayer();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->frame(), QRectF(10, 10, 240, 90));
        EXPECT_EQ(engine.presentationOpacity(*markers.keeperLayer()), 1.0);
        if (byStatusBox) {
            markers.displayStatusOfType(1);
        } else {
            preview.hidePicInfoLayer();
        }
        EXPECT_FALSE(preview.isPicInfoLayerVisible());
        EXPECT_TRUE(markers.isKeeperIconHidden());
        finishAnimations();
        finishAnimations();
        EXPECT_EQ(engine.presentationOpacity(*markers.keeperLayer()), 0.0);
        EXPECT_FALSE(engine.contains(info));
    }
}

// Held right after the opening on an unrated item, before any marker was hidden: a keeper stepped to meanwhile shows
// its badge with the overlay, and the badge hides when the overlay goes.
TEST_F(FullScreenPreviewTest, ABadgeThatCameWithTheInformationHidesWithIt) {
    host.fspSettings.hideMarkersMode = 2;
    items.itemsA[3]->setIsKeeper(true);
    open();
    preview.setInfoContentHandler([] { return QImage(240, 90, QImage::Format_ARGB32); });
    FspMarkers& markers = preview.markers();
    const FspLayerEngine& engine = preview.view().engine();
    ASSERT_FALSE(markers.keeperLayer());
    preview.displayPicInfoLayer();
    preview.nextThumb();
    finishAnimations();
    ASSERT_EQ(items.main().picSelection(), items.itemsA[3]);
    ASSERT_TRUE(preview.isPicInfoLayerVisible());
    ASSERT_TRUE(markers.keeperLayer());
    EXPECT_EQ(engine.presentationOpacity(*markers.keeperLayer()), 1.0);
    preview.hidePicInfoLayer();
    finishAnimations();
    finishAnimations();
    EXPECT_EQ(engine.presentationOpacity(*markers.keeperLayer()), 0.0);
}

// A file that gives no picture (gone, and without an embedded preview to stand in) shows its thumbnail faded into a
// square of 500 points with the missing-file box, asks the folders to look again, and is not kept: a later visit
// asks for it again and a picture that arrives takes the box away.
TEST_F(FullScreenPreviewTest, AFileWithoutPictureShowsTheMovedPictureAndTheMissingFileBox) {
    int reported = 0;
    const platform::ObserverToken token =
        platform::NotificationCenter::main().observe(notifications::kPreviewErrorForPicNotMarkedAsUnfound,
                                                     [&reported](const platform::Notification&) { ++reported; });
    open();
    host.failing = true;
    host.deliverAll();
    EXPECT_TRUE(preview.shouldShowFileMissingLayer());
    ASSERT_TRUE(preview.markers().fileMissingLayer());
    EXPECT_EQ(preview.markers().fileMissingLayer()->frame(), QRectF(300, 100, 400, 400));
    EXPECT_EQ(reported, 1);
    const QImage moved = preview.view().photoLayer()->contents;
    ASSERT_EQ(moved.size(), QSize(500, 375));
    EXPECT_NEAR(qAlpha(moved.pixel(250, 187)), 38, 1);

    MySinglePic* missing = items.main().picSelection();
    missing->verification().setFileUnchangedState(MySinglePic::FileState::Missing);
    preview.nextThumb();
    preview.prevThumb();
    host.deliverAll();
    EXPECT_EQ(reported, 1) << "an item known to be missing is not reported again";
    host.failing = false;
    preview.nextThumb();
    preview.prevThumb();
    EXPECT_FALSE(preview.markers().fileMissingLayer()) << "asked again, the box waits for the answer";
    host.deliverAll();
    EXPECT_FALSE(preview.shouldShowFileMissingLayer());
    EXPECT_EQ(preview.view().photoLayer()->contents.width(), 800);
}

namespace {

// A host whose later work keeps its delay: the tests run the timers they mean.
class TimedFspHost : public RecordingFspHost {
public:
    void runLater(int milliseconds, std::function<void()> work) override {
        timed.push_back({milliseconds, std::move(work)});
    }
    bool setDisplaySleepInhibited(bool inhibited) override {
        inhibitions.push_back(inhibited);
        return true;
    }
    QPointF mouseLocation() const override { return mouse; }
    void storeSlideDuration(int64_t seconds) override { storedDuration = seconds; }
    void storeLoupeSize(double side) override { storedSide = side; }

    // Runs the first work asked with this delay; false when there is none.
    bool runTimer(int milliseconds) {
        const auto found =
            std::find_if(timed.begin(), timed.end(), [milliseconds](const Timed& t) { return t.ms == milliseconds; });
        if (found == timed.end()) {
            return false;
        }
        std::function<void()> work = std::move(found->work);
        timed.erase(found);
        work();
        return true;
    }
    [[nodiscard]] bool hasTimer(int milliseconds) const {
        return std::any_of(timed.begin(), timed.end(), [milliseconds](const Timed& t) { return t.ms == milliseconds; });
    }
    // The work of the next passes of the event loop (bounded: a timer that renews itself is not run here).
    void runImmediate() {
        for (int round = 0; round < 20 && runTimer(0); ++round) {}
    }
    // The image queue answers the loupe's full-size request (the last request asked) with a picture, or with none.
    void deliverLast(bool withPicture) {
        ASSERT_FALSE(deliveries.empty());
        Delivery delivery = std::move(deliveries.back());
        deliveries.pop_back();
        FspImageResult result;
        result.viewPixels = delivery.request.viewPixels;
        result.isFullDecode = delivery.request.isFullDecode;
        if (withPicture) {
            result.image = QImage(static_cast<int>(delivery.request.maxPixelSize - 2),
                                  static_cast<int>((delivery.request.maxPixelSize - 2) * 3 / 4), QImage::Format_RGB32);
        }
        delivery.done(result);
    }

    struct Timed {
        int ms;
        std::function<void()> work;
    };
    std::vector<Timed> timed;
    std::vector<bool> inhibitions;
    QPointF mouse{500, 300};
    int64_t storedDuration = 0;
    double storedSide = 0;
};

class FspPlaybackTest : public ::testing::Test {
protected:
    FspPlaybackTest() {
        host.fspSettings.enterFullscreenForSlideshow = 0;
        for (MySinglePic* pic : items.itemsA) {
            pic->setPivImageWidth(4000);
            pic->setPivImageHeight(3000);
        }
        items.main().selectThumb(items.itemsA[2]);
    }
    void open() {
        preview->togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, items.main());
        clock.advance(1.0);
        preview->view().tick();
        host.runImmediate();
        host.deliverAll();
    }

    TimelinesFixture items;
    TimedFspHost host;
    FspManualClock clock;
    // The Live Photo players a test gives the preview; they outlive it.
    ScriptedEngine livePreviewEngine;
    ScriptedEngine liveFullEngine;
    ScriptedEngine movieEngine;
    std::unique_ptr<FullScreenPreviewController> preview =
        std::make_unique<FullScreenPreviewController>(host, *items.controller, clock);
};

}   // namespace

// The loupe opens over the shown photo with the stretched picture, asks for the full-size one (its longer side
// plus 2) and shows the spinner only after 0.35 s; the answer replaces the picture, and a later opening on the same
// item is sharp at once. Escape closes the loupe before the preview.
TEST_F(FspPlaybackTest, TheLoupeLoadsTheFullSizePictureOnceAndEscapeClosesItFirst) {
    open();
    ASSERT_TRUE(preview->isStdOrAltLoupeable());
    const size_t before = host.requestSides.size();
    preview->toggleLoupe();
    ASSERT_TRUE(preview->isLoupeOpen());
    ASSERT_EQ(host.requestSides.size(), before + 1);
    EXPECT_EQ(host.requestSides.back(), 4002);
    EXPECT_FALSE(preview->isLoupeSpinnerShown());
    ASSERT_TRUE(host.runTimer(350));
    EXPECT_TRUE(preview->isLoupeSpinnerShown());
    host.deliverLast(true);
    EXPECT_FALSE(preview->isLoupeSpinnerShown());
    EXPECT_EQ(preview->loupe().image().width(), 4000);
    // On a plain display the full size is the pixel size; the photo shown at 800 × 600 of 4000 × 3000 opens at
    // 100 % (its lowest step is 20 %).
    EXPECT_EQ(preview->loupe().contentSize(), QSizeF(4000, 3000));
    EXPECT_EQ(preview->loupe().step(), 0.0);

    preview->fspCloseLoupeOrAll();
    EXPECT_FALSE(preview->isLoupeOpen());
    EXPECT_TRUE(preview->isPrevOpening());
    preview->toggleLoupe();
    EXPECT_EQ(host.requestSides.size(), before + 1) << "the cached picture needs no decoding";
    EXPECT_EQ(preview->loupe().image().width(), 4000);
    preview->closeLoupe();
}

// A loupe opened with Alt held keeps the cursor hidden over it, also when it comes back after a temporary close (the
// window changing its size); opened again by the user without Alt, it shows its crosshair.
TEST_F(FspPlaybackTest, ALoupeOpenedWithAltKeepsTheCursorHiddenThroughATemporaryClose) {
    open();
    host.optionHeld = true;
    preview->toggleLoupe();
    host.optionHeld = false;
    ASSERT_TRUE(preview->isLoupeOpen());
    EXPECT_TRUE(preview->loupe().hidesCursor());
    host.size = QSizeF(1400, 900);
    preview->windowDidResize();
    EXPECT_FALSE(preview->isLoupeOpen()) << "the loupe waits for the size to rest";
    ASSERT_TRUE(host.runTimer(FullScreenPreviewController::kLiveResizeEndMilliseconds));
    host.runImmediate();
    host.deliverAll();
    ASSERT_TRUE(preview->isLoupeOpen());
    EXPECT_TRUE(preview->loupe().hidesCursor()) << "the loupe came back as it was opened";
    preview->toggleLoupe();
    ASSERT_FALSE(preview->isLoupeOpen());
    preview->toggleLoupe();
    ASSERT_TRUE(preview->isLoupeOpen());
    EXPECT_FALSE(preview->loupe().hidesCursor());
}

// A load that fails or is dropped still ends: the spinner goes, the stretched picture stays and the slideshow the
// load paused goes on.
TEST_F(FspPlaybackTest, ALoupeLoadThatBringsNothingEndsTheWaitAndResumesTheSlideshow) {
    open();
    preview->toggleSlideshow();
    ASSERT_TRUE(preview->isSlideShowActive());
    ASSERT_TRUE(preview->isSlideTimerRunning());
    preview->toggleLoupe();
    ASSERT_TRUE(preview->isLoupeOpen());
    EXPECT_EQ(preview->slidePauseState(), 1) << "the slideshow waits for the sharp picture";
    EXPECT_FALSE(preview->isSlideTimerRunning());
    const QImage stretched = preview->loupe().image();
    host.deliverLast(false);
    EXPECT_FALSE(preview->isLoupeSpinnerShown());
    EXPECT_EQ(preview->loupe().image(), stretched);
    EXPECT_EQ(preview->slidePauseState(), 0);
    EXPECT_TRUE(preview->isSlideTimerRunning());
}

// The filters leave nothing to show while a slideshow runs: the slideshow ends (no slide timer steps over the empty
// source, the display may sleep again) and the preview shows no picture.
TEST_F(FspPlaybackTest, ASlideshowEndsWhenNothingIsLeftToShow) {
    open();
    preview->toggleSlideshow();
    ASSERT_TRUE(preview->isSlideTimerRunning());
    ASSERT_TRUE(preview->isDisplaySleepDisabled());
    items.main().setSource_filtered({});
    items.main().updateFSPSource();
    items.controller->changeMainSelectionTo(nullptr, false, items.main());
    EXPECT_FALSE(preview->isSlideShowActive());
    EXPECT_FALSE(preview->isSlideTimerRunning());
    EXPECT_FALSE(preview->isDisplaySleepDisabled());
    EXPECT_FALSE(preview->view().photoLayer());
    EXPECT_TRUE(preview->isPrevOpening());
}

// A step of the user's starts the next slide's full duration; a step held back (the source order's step while the
// random order is off) leaves the running slide's timer as it was.
TEST_F(FspPlaybackTest, OnlyAStepTakenRestartsTheSlideTimer) {
    open();
    preview->toggleSlideshow();
    ASSERT_TRUE(preview->isSlideTimerRunning());
    const auto slideTimersAsked = [&] {
        return std::count_if(host.timed.begin(), host.timed.end(),
                             [](const TimedFspHost::Timed& t) { return t.ms == 5000; });
    };
    ASSERT_EQ(slideTimersAsked(), 1);
    preview->nextThumbDisablingRandom();
    EXPECT_EQ(items.main().picSelection(), items.itemsA[2]);
    EXPECT_EQ(slideTimersAsked(), 1) << "a step held back restarts nothing";
    preview->nextThumb();
    EXPECT_EQ(items.main().picSelection(), items.itemsA[3]);
    EXPECT_EQ(slideTimersAsked(), 2) << "a step taken starts the slide anew";
}

// The grid opened inside the preview pauses a running slideshow (the slides do not step behind it) and closing the
// grid lets it go on; without a slideshow nothing starts.
TEST_F(FspPlaybackTest, TheGridInsidePausesTheSlideshowUntilItCloses) {
    open();
    preview->showVQSPreviewFspOnly();
    preview->vqsDidEnd();
    EXPECT_FALSE(preview->isSlideTimerRunning()) << "no slideshow, none starts";
    preview->toggleSlideshow();
    ASSERT_TRUE(preview->isSlideTimerRunning());
    preview->showVQSPreviewFspOnly();
    ASSERT_TRUE(preview->isVqsFspShowing());
    EXPECT_EQ(preview->slidePauseState(), 1);
    EXPECT_FALSE(preview->isSlideTimerRunning());
    host.runTimer(5000);
    EXPECT_EQ(items.main().picSelection(), items.itemsA[2]) << "no step behind the grid";
    preview->vqsDidEnd();
    EXPECT_EQ(preview->slidePauseState(), 0);
    EXPECT_TRUE(preview->isSlideTimerRunning());
    EXPECT_TRUE(preview->isSlideShowActive());
}

// A slideshow steps at its duration, keeps the display awake while it runs and lets it sleep when paused or
// stopped; a changed duration applies to the next slide; closing the preview ends it.
TEST_F(FspPlaybackTest, TheSlideshowStepsPausesAndKeepsTheDisplayAwake) {
    open();
    preview->toggleSlideshow();
    ASSERT_TRUE(preview->isSlideShowActive());
    EXPECT_FALSE(preview->isStillsSlideshow());
    EXPECT_TRUE(preview->isDisplaySleepDisabled());
    ASSERT_TRUE(host.runTimer(5000));
    EXPECT_EQ(items.main().picSelection(), items.itemsA[3]);
    preview->durationUp();
    EXPECT_EQ(preview->slideDuration(), 6);
    EXPECT_EQ(host.storedDuration, 6);
    ASSERT_TRUE(host.runTimer(5000));   // the slide already timed
    EXPECT_EQ(items.main().picSelection(), items.itemsA[4]);
    EXPECT_TRUE(host.hasTimer(6000)) << "the next slide takes the new duration";

    preview->pauseSlideShow();
    EXPECT_EQ(preview->slidePauseState(), 1);
    EXPECT_FALSE(preview->isDisplaySleepDisabled());
    host.runTimer(6000);
    EXPECT_EQ(items.main().picSelection(), items.itemsA[4]) << "a paused slideshow does not step";
    preview->pauseSlideShow();
    EXPECT_EQ(preview->slidePauseState(), 1) << "a second pause keeps the first one's state";
    preview->resumeSlideShow();
    EXPECT_EQ(preview->slidePauseState(), 0);
    EXPECT_TRUE(preview->isDisplaySleepDisabled());
    // In the background the display may sleep; back in front the running slideshow keeps it awake again.
    preview->appDidResignActive();
    EXPECT_FALSE(preview->isDisplaySleepDisabled());
    preview->appDidBecomeActive();
    EXPECT_TRUE(preview->isDisplaySleepDisabled());
    EXPECT_EQ(preview->stopAllWithoutStateLayer(), FspSlideshow::kWithMovies);
    EXPECT_FALSE(preview->isSlideShowActive());
    EXPECT_FALSE(preview->isDisplaySleepDisabled());
    preview->appDidBecomeActive();
    EXPECT_FALSE(preview->isDisplaySleepDisabled()) << "nothing plays";
    EXPECT_EQ(host.inhibitions, (std::vector<bool>{true, false, true, false, true, false}));

    // Shift (a restart standing for it) gives the stills-only kind; closing the preview ends it.
    preview->resumeSlideShowAfterRestoreWithType(FspSlideshow::kStillsOnly);
    EXPECT_TRUE(preview->isStillsSlideshow());
    preview->fspCloseAll();
    EXPECT_FALSE(preview->isSlideShowActive());
    EXPECT_FALSE(preview->isDisplaySleepDisabled());
}

// With "shouldEnterFullscreenForSlideshow" 1 the window goes full screen first and the slideshow starts once it
// is there; stopping it takes the window out again.
TEST_F(FspPlaybackTest, TheSlideshowTakesTheWindowIntoFullScreenFirst) {
    host.fspSettings.enterFullscreenForSlideshow = 1;
    open();
    preview->toggleSlideshow();
    EXPECT_FALSE(preview->isSlideShowActive());
    ASSERT_EQ(host.fullScreenRequests, (std::vector<bool>{true}));
    host.fullScreen = true;
    preview->windowWillEnterFullScreen();
    preview->windowDidEnterFullScreen();
    host.runImmediate();
    EXPECT_TRUE(preview->isSlideShowActive());
    // Escape stops a slideshow that entered full screen before it closes anything.
    preview->cancelOperation();
    EXPECT_FALSE(preview->isSlideShowActive());
    EXPECT_TRUE(preview->isPrevOpening());
    ASSERT_TRUE(host.runTimer(10));
    EXPECT_EQ(host.fullScreenRequests, (std::vector<bool>{true, false}));
}

// Trashing the shown item steps to the next item of the preview's order before the source is rebuilt; the last
// item leaving closes the preview. A Trash key pressed (or the toolbar's Trash button clicked) before the shown item
// arrived is refused.
TEST_F(FspPlaybackTest, TheTrashedItemGivesWayAndEarlyKeysAreRefused) {
    open();
    preview->noteKeyDown(0);
    clock.advance(0.5);
    preview->nextThumb();   // the item arrives after the key
    EXPECT_TRUE(preview->isTrashingBlockedForSafety());
    preview->fileMenuWillOpen();
    EXPECT_FALSE(preview->isTrashingBlockedForSafety()) << "chosen from the File menu opened over the item";
    EXPECT_TRUE(preview->isTrashingBlockedForSafety()) << "the menu counts once";
    clock.advance(0.5);
    preview->noteKeyDown(0);
    EXPECT_FALSE(preview->isTrashingBlockedForSafety());

    // The toolbar's Trash button: a click stamped before the next item arrived is ignored, a later one counts as
    // the command's time. The window system's stamps are milliseconds of its own clock.
    EXPECT_TRUE(preview->noteTrashClick(50'000));
    clock.advance(0.2);
    preview->nextThumb();
    EXPECT_FALSE(preview->noteTrashClick(50'100)) << "clicked 0.1 s after the last click, before the arrival";
    EXPECT_TRUE(preview->isTrashingBlockedForSafety());
    clock.advance(0.1);
    EXPECT_TRUE(preview->noteTrashClick(50'300));
    EXPECT_FALSE(preview->isTrashingBlockedForSafety());

    MySinglePic* shown = items.main().picSelection();
    ASSERT_EQ(preview->itemActedOn(), shown);
    preview->updateSelectionAfterTrashingButBeforeRebuildingSource();
    EXPECT_NE(items.main().picSelection(), shown);
    EXPECT_EQ(preview->oldSelection(), items.main().picSelection());
    EXPECT_TRUE(preview->isPrevOpening());
}

// A filter that hides every item: the preview shows nothing but the countdown, and a second after "1" the filters
// switch off and the first item of the preview's order shows.
TEST_F(FullScreenPreviewTest, EveryItemFilteredOutCountsDownThenSwitchesTheFiltersOff) {
    open();
    host.runPending();
    const std::vector<MySinglePic*> all = items.main().source_filtered();
    int filtersOff = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kDisableFilters, [&](const platform::Notification&) {
            ++filtersOff;
            items.main().setSource_filtered(all);
            items.main().updateFSPSource();
        });
    items.main().setSource_filtered({});
    items.main().updateFSPSource();
    items.controller->changeMainSelectionTo(nullptr, false, items.main());
    EXPECT_FALSE(preview.view().photoLayer());
    EXPECT_TRUE(preview.markers().statusLayer());
    EXPECT_EQ(preview.filterStatus().secondsLeft(), FspFilterStatus::kCountdownSeconds);
    for (int64_t left = FspFilterStatus::kCountdownSeconds - 1; left >= 1; --left) {
        host.runCurrentPending();   // one second
        EXPECT_EQ(preview.filterStatus().secondsLeft(), left);
        EXPECT_EQ(filtersOff, 0);
    }
    host.runCurrentPending();
    EXPECT_EQ(filtersOff, 1);
    EXPECT_EQ(items.main().picSelection(), all.front());
    EXPECT_EQ(preview.oldSelection(), all.front());
    EXPECT_FALSE(preview.markers().statusLayer());
}

// The preview closes while the filters hide every item: the countdown stops for the closing and goes on from where
// it stood once the closing has ended, switching the filters off at 0 with nothing shown any more.
TEST_F(FullScreenPreviewTest, AClosingHoldsTheAllFilteredCountdownWhichGoesOnAfterwards) {
    open();
    host.runPending();
    int filtersOff = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kDisableFilters, [&](const platform::Notification&) { ++filtersOff; });
    items.main().setSource_filtered({});
    items.main().updateFSPSource();
    items.controller->changeMainSelectionTo(nullptr, false, items.main());
    ASSERT_TRUE(preview.filterStatus().isCountdownRunning());
    host.runCurrentPending();   // one second
    const int64_t left = FspFilterStatus::kCountdownSeconds - 1;
    ASSERT_EQ(preview.filterStatus().secondsLeft(), left);

    preview.togglePreview();
    ASSERT_TRUE(preview.isOpeneningOrClosing());
    host.runCurrentPending();   // the second that was due
    EXPECT_EQ(preview.filterStatus().secondsLeft(), left);
    finishAnimations();
    ASSERT_FALSE(preview.isPrevOpening());
    ASSERT_FALSE(preview.isOpeneningOrClosing());
    EXPECT_TRUE(preview.filterStatus().isCountdownRunning());
    EXPECT_EQ(preview.filterStatus().secondsLeft(), left);
    for (int64_t second = left; second > 0; --second) {
        EXPECT_EQ(filtersOff, 0);
        host.runCurrentPending();
    }
    EXPECT_EQ(filtersOff, 1);
    EXPECT_EQ(preview.oldSelection(), nullptr);
}

// The grid inside the preview ends while the countdown runs: the seconds left show again at once, and the previews bar
// redraws from its cache. Without a countdown no text comes up.
TEST_F(FullScreenPreviewTest, TheGridEndingShowsARunningCountdownAgainAndAsksForTheFastRedraw) {
    open();
    host.runPending();
    preview.showVQSPreviewFspOnly();
    preview.markers().removeStatusLayers();
    preview.showVQSPreviewFspOnly();   // the grid closes
    preview.vqsDidEnd();
    EXPECT_FALSE(preview.markers().statusLayer()) << "no countdown, no text";
    EXPECT_EQ(host.fastRedraw, std::vector<bool>{true});

    items.main().setSource_filtered({});
    items.main().updateFSPSource();
    items.controller->changeMainSelectionTo(nullptr, false, items.main());
    ASSERT_TRUE(preview.filterStatus().isCountdownRunning());
    host.runCurrentPending();   // one second
    const int64_t left = preview.filterStatus().secondsLeft();
    ASSERT_EQ(left, FspFilterStatus::kCountdownSeconds - 1);
    preview.showVQSPreviewFspOnly();
    preview.markers().removeStatusLayers();   // the text went out behind the grid
    preview.showVQSPreviewFspOnly();   // the grid closes
    preview.vqsDidEnd();
    EXPECT_TRUE(preview.markers().statusLayer());
    EXPECT_EQ(preview.filterStatus().secondsLeft(), left);
    EXPECT_EQ(host.fastRedraw, (std::vector<bool>{true, true}));
}

// The window takes the keyboard again while the preview has nothing left to show: it closes on the next pass, unless
// a state is being restored or the all-filtered countdown runs; a preview with items stays.
TEST_F(FullScreenPreviewTest, TakingTheKeyboardAgainClosesAPreviewLeftWithNothingToShow) {
    struct Case {
        const char* name;
        bool emptied;
        bool restoring;
        bool countdown;
        bool closes;
    };
    for (const Case& c : {Case{"emptied", true, false, false, true}, Case{"items left", false, false, false, false},
                          Case{"restoring", true, true, false, false}, Case{"countdown", true, false, true, false}}) {
        SCOPED_TRACE(c.name);
        TimelinesFixture fixture;
        RecordingFspHost recording;
        FullScreenPreviewController controller(recording, *fixture.controller, clock);
        fixture.main().selectThumb(fixture.itemsA[2]);
        controller.togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, fixture.main());
        clock.advance(1.0);
        controller.view().tick();
        recording.runPending();
        ASSERT_TRUE(controller.isPrevOpening());
        if (c.emptied) {
            fixture.main().setSource_filtered({});
            fixture.main().updateFSPSource();
        }
        if (c.countdown) {
            fixture.controller->changeMainSelectionTo(nullptr, false, fixture.main());
            ASSERT_TRUE(controller.filterStatus().isCountdownRunning());
        }
        recording.restoring = c.restoring;
        controller.windowDidBecomeKey();
        EXPECT_TRUE(controller.isPrevOpening()) << "not before the next pass";
        recording.runCurrentPending();
        EXPECT_EQ(controller.isPrevOpening(), !c.closes);
    }
}

// Removing the last item the preview has to show closes it. The selection cleared on the way is no filter hiding
// every item: no countdown starts, and the filters stay on also once its seconds would have passed.
TEST_F(FullScreenPreviewTest, RemovingTheLastShownItemClosesWithoutTheAllFilteredCountdown) {
    struct Case {
        const char* name;
        bool fromMultiSelection;   // else the filters show one item only
    };
    for (const Case& c : {Case{"opened on a multi-selection of two", true}, Case{"one item shown", false}}) {
        SCOPED_TRACE(c.name);
        TimelinesFixture fixture;
        RecordingFspHost recording;
        FullScreenPreviewController controller(recording, *fixture.controller, clock);
        MyTimeline& main = fixture.main();
        MySinglePic* first = fixture.itemsA[1];
        MySinglePic* second = fixture.itemsA[2];
        main.selectThumb(first);
        if (c.fromMultiSelection) {
            fixture.controller->multiSelectionAddFromSet({first, second}, main);
        } else {
            main.setSource_filtered({first});
            main.updateFSPSource();
        }
        controller.togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, main);
        clock.advance(1.0);
        controller.view().tick();
        recording.runPending();
        ASSERT_TRUE(controller.isPrevOpening());
        ASSERT_EQ(controller.oldSelection(), first);
        if (c.fromMultiSelection) {
            controller.updateSelectionAfterTrashingButBeforeRebuildingSource();
            ASSERT_EQ(main.picSelection(), second) << "the first removal steps on";
            ASSERT_EQ(controller.oldSelection(), second);
        }
        int filtersOff = 0;
        const platform::ObserverToken token = platform::NotificationCenter::main().observe(
            notifications::kDisableFilters, [&](const platform::Notification&) { ++filtersOff; });
        controller.updateSelectionAfterTrashingButBeforeRebuildingSource();
        EXPECT_EQ(main.picSelection(), nullptr);
        EXPECT_FALSE(controller.filterStatus().isCountdownRunning());
        EXPECT_EQ(controller.filterStatus().secondsLeft(), 0);
        recording.runCurrentPending();   // the closing, on the next pass
        for (int64_t tick = 0; tick <= FspFilterStatus::kCountdownSeconds; ++tick) {
            clock.advance(1.0);
            controller.view().tick();
            recording.runCurrentPending();
        }
        EXPECT_FALSE(controller.isPrevOpening());
        EXPECT_EQ(filtersOff, 0);
    }
}

// A RAW+JPEG pair (the RAW file its main item) shows its JPEG; the type icon's command shows its RAW file, and again
// its JPEG.
TEST_F(FullScreenPreviewTest, ARawPlusJpegPairShowsItsJpegAndTheTypeIconSwitchesToItsRawFile) {
    MySinglePic& raw = *items.itemsA[2];
    MySinglePic* jpeg = folder_testing::addDependent(*items.a, raw, QStringLiteral("A2.JPG2"));
    open();
    EXPECT_EQ(preview.typeIconKind(), FullScreenPreviewController::TypeIconKind::RawPlusJpg);
    ASSERT_FALSE(host.requested.empty());
    EXPECT_EQ(host.requested.back(), jpeg->spPath());
    host.deliverAll();
    EXPECT_EQ(preview.view().photoLayer()->contents.width(), static_cast<int>(host.requestSides.back()));

    preview.clickedTypeIcon();
    EXPECT_TRUE(host.fspSettings.rawPlusJpgAlternative);
    host.runPending();   // the item is shown again a moment later
    EXPECT_EQ(host.requested.back(), raw.spPath());
    EXPECT_EQ(preview.oldSelection(), &raw);
    const size_t requests = host.requested.size();
    host.deliverAll();
    EXPECT_EQ(host.requested.size(), requests);

    // Back to the JPEG: its picture is still cached.
    preview.clickedTypeIcon();
    host.runPending();
    EXPECT_FALSE(host.fspSettings.rawPlusJpgAlternative);
    EXPECT_EQ(host.requested.size(), requests);
    EXPECT_EQ(preview.oldSelection(), &raw);
}

// Opened on a multi-selection the preview steps through it alone; ending the selection lets it go on over every
// item, and a status says so.
TEST_F(FullScreenPreviewTest, EndingTheMultiSelectionShowsEveryItemAgain) {
    items.main().selectThumb(items.itemsA[2]);
    items.controller->multiSelectionAddFromSet({items.itemsA[1], items.itemsA[2], items.itemsA[3]}, items.main());
    ASSERT_EQ(items.main().multiSelectionNEW().size(), 3u);
    open();
    EXPECT_EQ(items.main().source_currentFsp().size(), 3u);
    preview.endMultiSelection();
    EXPECT_TRUE(items.main().multiSelectionNEW().empty());
    EXPECT_EQ(items.main().source_currentFsp().size(), items.main().source_filtered().size());
    EXPECT_EQ(items.main().picSelection(), items.itemsA[2]);
    EXPECT_TRUE(preview.markers().statusLayer());
    // Nothing more to end.
    preview.endMultiSelection();
    EXPECT_EQ(items.main().picSelection(), items.itemsA[2]);
}

// A tile double-clicked away from the previews bar's centre: the preview opens on its item while the selection stays
// where it was, and moves there when the zoom has ended (a multi-selection without the item ends then).
TEST_F(FullScreenPreviewTest, OpensOnThePreviewsBarsActiveItemAndTheSelectionFollowsAfterTheZoom) {
    items.controller->multiSelectionAddFromSet({items.itemsA[1], items.itemsA[2]}, items.main());
    host.activePreview = items.itemsA[5];
    host.fromThumb = false;
    preview.togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, items.main());
    EXPECT_EQ(preview.oldSelection(), items.itemsA[5]);
    EXPECT_EQ(host.requested, std::vector<QString>{items.itemsA[5]->spPath()});
    EXPECT_EQ(items.main().picSelection(), items.itemsA[2]);
    EXPECT_EQ(preview.view().engine().presentationFrame(*preview.view().photoLayer()), host.barRect);
    finishAnimations();
    EXPECT_EQ(items.main().picSelection(), items.itemsA[5]);
    EXPECT_TRUE(items.main().multiSelectionNEW().empty());
    // The move is the preview's own: it shows the same item, and a step at once (before the work the end of the
    // zoom queued has run) goes on from there.
    EXPECT_EQ(preview.oldSelection(), items.itemsA[5]);
    preview.nextThumb();
    EXPECT_EQ(preview.oldSelection(), items.itemsA[6]);
    host.runPending();
    EXPECT_EQ(preview.oldSelection(), items.itemsA[6]);
    preview.fspCloseAll();
    finishAnimations();

    // The active item being the main one, nothing moves.
    host.activePreview = items.itemsA[6];
    preview.togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, items.main());
    finishAnimations();
    EXPECT_EQ(items.main().picSelection(), items.itemsA[6]);
    EXPECT_EQ(preview.oldSelection(), items.itemsA[6]);
}

// A Live Photo in a slideshow: the slide waits while its preview seeks and plays (60 s at most), and after the
// preview the item stays a whole slide. The compensation for a movie framed unlike its still follows a changed
// choice at once.
TEST_F(FspPlaybackTest, ALivePhotosPreviewHoldsTheSlideshowAndItsCompensationFollowsTheChoice) {
    ScriptedEngine& previewEngine = livePreviewEngine;
    previewEngine.autoSeek = false;
    previewEngine.durationSeconds = 3;
    preview->setLivePhotoEngines(previewEngine, liveFullEngine);
    const auto movie = std::make_shared<MySinglePic>(media_testing::neutralHub(), QStringLiteral("IMG_9.MOV"),
                                                     DateSource::MovieHeaderCreation, platform::OptionalDate());
    movie->setLivePhotoStillImageTime(platform::MediaTime{150, 100, platform::MediaTime::kValid, 0});
    movie->setSeemsRealLivePhotoType(LivePhotoMovieType::LivePhotoInfo);   // a phone's own Live Photo movie
    movie->setLivePhotoPreviewDisplayWAType(2);
    MySinglePic* live = items.itemsA[3];
    // Linked both ways, as a folder links a pair: the movie, which goes first, unlinks itself from the still.
    live->setBundleDependentImage(movie.get());
    movie->setBundleMasterImage(live);
    host.fspSettings.livePhotoPreviewCompensationType = 1;
    open();
    preview->toggleSlideshow();
    ASSERT_TRUE(host.runTimer(5000));
    ASSERT_EQ(items.main().picSelection(), live);
    ASSERT_EQ(previewEngine.seeks.size(), 1u);
    // While the preview seeks the slide's own timer does nothing; the hold would step after 60 s.
    for (int round = 0; round < 4 && host.runTimer(5000); ++round) {}
    EXPECT_EQ(items.main().picSelection(), live);
    EXPECT_TRUE(host.hasTimer(60000));
    // The preview reaches the still: the item stays a whole slide from then, not until the hold.
    previewEngine.completeSeeks();
    previewEngine.end();
    EXPECT_FALSE(preview->livePhotoPlayback()->isPreviewPlaying());
    host.runTimer(60000);
    EXPECT_EQ(items.main().picSelection(), live);
    ASSERT_TRUE(host.runTimer(5000));
    EXPECT_EQ(items.main().picSelection(), items.itemsA[4]);

    // Back on the Live Photo: its still is shown enlarged inside its frame while the preview is due; another
    // choice shows it again at once.
    preview->toggleSlideshow();
    preview->prevThumb();
    ASSERT_EQ(preview->oldSelection(), live);
    const QRectF whole(0, 0, 1, 1);
    EXPECT_LT(preview->view().photoLayer()->contentsRect.width(), 1.0);
    host.fspSettings.livePhotoPreviewCompensationType = 0;
    preview->livePhotoCompensationChanged();
    EXPECT_EQ(preview->view().photoLayer()->contentsRect, whole);
    host.fspSettings.livePhotoPreviewCompensationType = 1;
    preview->livePhotoCompensationChanged();
    EXPECT_LT(preview->view().photoLayer()->contentsRect.width(), 1.0);
}

// The whole playback of a Live Photo holds a running slideshow (no slide steps behind it), which goes on once the
// playback has faded out.
TEST_F(FspPlaybackTest, ALivePhotosPlaybackHoldsTheSlideshowUntilItHasFadedOut) {
    host.fspSettings.livePhotoPreviewType = 0;   // no preview on arrival
    preview->setLivePhotoEngines(livePreviewEngine, liveFullEngine);
    const auto movie = std::make_shared<MySinglePic>(media_testing::neutralHub(), QStringLiteral("IMG_3.MOV"),
                                                     DateSource::MovieHeaderCreation, platform::OptionalDate());
    items.itemsA[2]->setBundleDependentImage(movie.get());
    movie->setBundleMasterImage(items.itemsA[2]);
    open();
    preview->toggleSlideshow();
    ASSERT_TRUE(preview->isSlideTimerRunning());

    preview->playLivePhoto(true);
    ASSERT_TRUE(preview->livePhotoPlayback()->isLivePhotoPlaying());
    const auto fade = [&] {
        clock.advance(LivePhotoPlayback::kFadeSeconds + 0.1);
        preview->view().tick();
    };
    fade();   // in
    EXPECT_EQ(preview->slidePauseState(), 1);
    EXPECT_FALSE(preview->isSlideTimerRunning());
    host.runTimer(5000);
    EXPECT_EQ(items.main().picSelection(), items.itemsA[2]) << "no step while it plays";

    liveFullEngine.end();
    EXPECT_EQ(preview->slidePauseState(), 1) << "held until the fade-out ends";
    fade();   // out
    EXPECT_FALSE(preview->livePhotoPlayback()->isLivePhotoPlaying());
    EXPECT_EQ(preview->slidePauseState(), 0);
    EXPECT_TRUE(preview->isSlideTimerRunning());
}

// The slideshow brings its slides in with the swipe only when the animated transition is chosen; a key step during
// the slideshow exchanges the picture all the same.
TEST_F(FspPlaybackTest, TheSlideshowSwipesOnlyItsOwnStepsAndOnlyWhenAsked) {
    struct Case {
        const char* what;
        bool swipes;
        bool byKey;
        bool expectSwipe;
    };
    const Case cases[] = {
        {"plain transition", false, false, false},
        {"animated transition", true, false, true},
        {"a key step with the animated transition", true, true, false},
    };
    open();
    preview->toggleSlideshow();
    ASSERT_TRUE(preview->isSlideShowActive());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.fspSettings.slideshowSwipes = c.swipes;
        MySinglePic* before = items.main().picSelection();
        if (c.byKey) {
            preview->nextThumb();
        } else {
            ASSERT_TRUE(host.runTimer(5000));
        }
        ASSERT_NE(items.main().picSelection(), before);
        EXPECT_EQ(preview->oldSelection(), items.main().picSelection());
        EXPECT_EQ(preview->view().isSwipeAnimRunning(), c.expectSwipe);
        EXPECT_EQ(preview->swipeAnimDirection(), 0) << "the direction is for one step only";
        clock.advance(0.5);
        preview->view().tick();
        ASSERT_FALSE(preview->view().isSwipeAnimRunning());
        host.deliverAll();
    }
}

// Arriving at a Live Photo starts its preview, except on a step taken while the loupe is open outside a slideshow:
// the loupe's view is not taken over by the movie.
TEST_F(FspPlaybackTest, AStepWithTheLoupeOpenDoesNotStartTheLivePhotosPreview) {
    livePreviewEngine.autoSeek = false;
    livePreviewEngine.durationSeconds = 3;
    preview->setLivePhotoEngines(livePreviewEngine, liveFullEngine);
    const auto movie = std::make_shared<MySinglePic>(media_testing::neutralHub(), QStringLiteral("IMG_9.MOV"),
                                                     DateSource::MovieHeaderCreation, platform::OptionalDate());
    movie->setLivePhotoStillImageTime(platform::MediaTime{150, 100, platform::MediaTime::kValid, 0});
    movie->setSeemsRealLivePhotoType(LivePhotoMovieType::LivePhotoInfo);
    MySinglePic* live = items.itemsA[3];
    live->setBundleDependentImage(movie.get());
    movie->setBundleMasterImage(live);
    open();
    ASSERT_TRUE(preview->isStdOrAltLoupeable());
    preview->toggleLoupe();
    ASSERT_TRUE(preview->isLoupeOpen());
    preview->nextThumb();
    ASSERT_EQ(preview->oldSelection(), live);
    EXPECT_TRUE(livePreviewEngine.seeks.empty());
    EXPECT_FALSE(preview->livePhotoPlayback()->isPreviewPlaying());
    host.deliverAll();
    EXPECT_TRUE(preview->isLoupeOpen()) << "the loupe stays on the still once its picture is there";

    // Closed, the next step is an ordinary one.
    preview->prevThumb();
    host.deliverAll();
    ASSERT_TRUE(preview->isLoupeOpen());
    preview->fspCloseLoupeOrAll();
    ASSERT_FALSE(preview->isLoupeOpen());
    ASSERT_TRUE(preview->isPrevOpening());
    preview->nextThumb();
    ASSERT_EQ(preview->oldSelection(), live);
    EXPECT_EQ(livePreviewEngine.seeks.size(), 1u) << "without the loupe the preview starts on arrival";
}

namespace {

// Makes `still` a Live Photo whose movie is framed unlike the still (the compensation applies), linked both ways as
// a folder links a pair.
std::shared_ptr<MySinglePic> makeLivePhoto(MySinglePic& still) {
    auto movie = std::make_shared<MySinglePic>(media_testing::neutralHub(), QStringLiteral("IMG_9.MOV"),
                                               DateSource::MovieHeaderCreation, platform::OptionalDate());
    movie->setLivePhotoStillImageTime(platform::MediaTime{150, 100, platform::MediaTime::kValid, 0});
    movie->setSeemsRealLivePhotoType(LivePhotoMovieType::LivePhotoInfo);
    movie->setLivePhotoPreviewDisplayWAType(2);
    still.setBundleDependentImage(movie.get());
    movie->setBundleMasterImage(&still);
    return movie;
}

}   // namespace

// Opened on a Live Photo, the picture zooms into the frame the movie will be shown in (type 3: the still cropped to
// a frame 5 % smaller on each side; type 1: the still enlarged inside its own frame), and the movie's preview plays
// once the zoom has ended; after the preview the still opens back to its whole frame.
TEST_F(FspPlaybackTest, OpeningOnALivePhotoZoomsIntoItsMoviesFrameAndPlaysItsPreviewAfterTheZoom) {
    livePreviewEngine.autoSeek = false;
    livePreviewEngine.durationSeconds = 3;
    preview->setLivePhotoEngines(livePreviewEngine, liveFullEngine);
    MySinglePic* live = items.main().picSelection();
    ASSERT_NE(live, nullptr);
    const std::shared_ptr<MySinglePic> movie = makeLivePhoto(*live);
    const QRectF whole(0, 0, 1, 1);
    for (const int64_t type : {3, 1}) {
        SCOPED_TRACE(type);
        host.fspSettings.livePhotoPreviewCompensationType = type;
        const int loadsBefore = livePreviewEngine.loads;
        preview->togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, items.main());
        ASSERT_TRUE(preview->isOpenCloseAnimRunning());
        const QRectF zoomedInto = preview->view().photoLayer()->frame();
        const QRectF shownPart = preview->view().photoLayer()->contentsRect;
        EXPECT_EQ(livePreviewEngine.loads, loadsBefore) << "no preview while the picture zooms";
        clock.advance(1.0);
        preview->view().tick();
        host.runImmediate();
        EXPECT_EQ(livePreviewEngine.loads, loadsBefore + 1) << "the preview starts when the zoom has ended";
        livePreviewEngine.completeSeeks();
        livePreviewEngine.end();
        EXPECT_FALSE(preview->livePhotoPlayback()->isPreviewPlaying());
        clock.advance(4.0);
        preview->view().tick();
        const QRectF full = preview->view().photoLayer()->frame();
        EXPECT_EQ(preview->view().photoLayer()->contentsRect, whole);
        if (type == 3) {
            const double dx = std::round(full.width() * 0.05);
            const double dy = std::round(full.height() * 0.05);
            EXPECT_EQ(zoomedInto, full.adjusted(dx, dy, -dx, -dy));
            EXPECT_LT(shownPart.width(), 1.0);
        } else {
            EXPECT_EQ(zoomedInto, full);
            EXPECT_LT(shownPart.width(), 1.0) << "the still enlarged inside its frame";
        }
        preview->fspCloseAll();
        clock.advance(1.0);
        preview->view().tick();
        host.runImmediate();
        ASSERT_FALSE(preview->isPrevOpening());
    }
}

// The preview of a Live Photo plays on arrival only: the window changing its size shows the item again at the new
// size without it. An opening that takes the window into full screen has no zoom: the preview waits for the view's
// full-screen size and plays then.
TEST_F(FspPlaybackTest, ALivePhotosPreviewWaitsForTheQuickFullScreenAndDoesNotReplayOnAResize) {
    preview->setLivePhotoEngines(livePreviewEngine, liveFullEngine);
    MySinglePic* live = items.main().picSelection();
    ASSERT_NE(live, nullptr);
    const std::shared_ptr<MySinglePic> movie = makeLivePhoto(*live);
    host.fspSettings.enterFullscreenForSlideshow = 2;
    open();
    ASSERT_TRUE(preview->isPrevOpening());
    ASSERT_EQ(host.fullScreenRequests, std::vector<bool>{true});
    EXPECT_EQ(livePreviewEngine.loads, 0) << "the window's size is still changing";
    host.fullScreen = true;
    preview->windowWillEnterFullScreen();
    host.size = QSizeF(1600, 1000);
    preview->windowDidResize();
    preview->windowDidEnterFullScreen();
    ASSERT_TRUE(host.runTimer(FullScreenPreviewController::kLiveResizeEndMilliseconds));
    host.runImmediate();
    EXPECT_EQ(livePreviewEngine.loads, 1) << "the preview plays at the full-screen size";
    livePreviewEngine.end();
    ASSERT_FALSE(preview->livePhotoPlayback()->isPreviewRunning());

    host.size = QSizeF(1400, 900);
    preview->windowDidResize();
    ASSERT_TRUE(host.runTimer(FullScreenPreviewController::kLiveResizeEndMilliseconds));
    host.runImmediate();
    EXPECT_EQ(preview->oldSelection(), live);
    EXPECT_EQ(livePreviewEngine.loads, 1) << "a change of size does not play the preview again";
    EXPECT_EQ(preview->view().photoLayer()->contentsRect, QRectF(0, 0, 1, 1)) << "nor enlarges the still for it";
}

// When the window does not take the quick full screen, the Live Photo's preview held back for the new size plays once
// the wait for it is over, and a later change of size does not play it again.
TEST_F(FspPlaybackTest, ALivePhotosPreviewHeldForAFullScreenThatNeverComesPlaysAfterTheWait) {
    preview->setLivePhotoEngines(livePreviewEngine, liveFullEngine);
    MySinglePic* live = items.main().picSelection();
    ASSERT_NE(live, nullptr);
    const std::shared_ptr<MySinglePic> movie = makeLivePhoto(*live);
    host.fspSettings.enterFullscreenForSlideshow = 2;
    open();
    ASSERT_TRUE(preview->isPrevOpening());
    ASSERT_EQ(host.fullScreenRequests, std::vector<bool>{true});
    EXPECT_EQ(livePreviewEngine.loads, 0);
    ASSERT_TRUE(host.runTimer(FullScreenPreviewController::kFullScreenExitWaitMilliseconds));
    host.runImmediate();
    EXPECT_EQ(livePreviewEngine.loads, 1) << "the preview plays when the window stays as it is";
    livePreviewEngine.end();
    ASSERT_FALSE(preview->livePhotoPlayback()->isPreviewRunning());

    host.size = QSizeF(1400, 900);
    preview->windowDidResize();
    ASSERT_TRUE(host.runTimer(FullScreenPreviewController::kLiveResizeEndMilliseconds));
    host.runImmediate();
    EXPECT_EQ(preview->oldSelection(), live);
    EXPECT_EQ(livePreviewEngine.loads, 1) << "a later change of size does not play it";
}

// A movie the slideshow with movies arrives at starts from its beginning when the settings ask for it; otherwise
// it goes on where it was left.
TEST_F(FspPlaybackTest, TheSlideshowWithMoviesStartsEachMovieFromItsBeginningWhenAsked) {
    struct Case {
        bool fromStart;
        int64_t expectedSeconds;
    };
    const platform::MediaTime left{5 * 600, 600, platform::MediaTime::kValid, 0};
    MySinglePic* movie = folder_testing::addItem(*items.a, QStringLiteral("A2b.MOV"),
                                                 testing_support::utcDate(2024, 6, 1, 12).addingTimeInterval(2.5),
                                                 DateSource::MovieHeaderCreation);
    items.rebuild();
    open();
    ASSERT_EQ(preview->oldSelection(), items.itemsA[2]);
    for (const Case c : {Case{false, 5}, Case{true, 0}}) {
        SCOPED_TRACE(c.fromStart);
        host.fspSettings.slideshowMovieFromStart = c.fromStart;
        movie->setMovCurrentTime(left);
        preview->toggleSlideshow();
        ASSERT_TRUE(preview->isSlideShowActive());
        ASSERT_FALSE(preview->isStillsSlideshow());
        // The slide timer of an earlier slideshow may still be queued: it does nothing.
        for (int round = 0; round < 3 && preview->oldSelection() != movie && host.runTimer(5000); ++round) {}
        ASSERT_EQ(preview->oldSelection(), movie);
        EXPECT_EQ(static_cast<int64_t>(movie->movCurrentTime().seconds()), c.expectedSeconds);
        preview->toggleSlideshow();
        ASSERT_FALSE(preview->isSlideShowActive());
        preview->prevThumb();
        ASSERT_EQ(preview->oldSelection(), items.itemsA[2]);
    }
}

// A movie the slideshow with movies arrives at plays; left by a step of the user's before it has played for 2
// seconds it keeps the position it was shown with; from 2 seconds on it keeps the place where it stopped.
TEST_F(FspPlaybackTest, ASlideshowsMovieLeftTooSoonKeepsThePositionItWasShownWith) {
    struct Case {
        double playedSeconds;
        int64_t expectedSeconds;
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    items.a->setSfFolderPath(folder.path());
    QFile file(folder.filePath(QStringLiteral("A2b.MOV")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    MySinglePic* movie = folder_testing::addItem(*items.a, QStringLiteral("A2b.MOV"),
                                                 testing_support::utcDate(2024, 6, 1, 12).addingTimeInterval(2.5),
                                                 DateSource::MovieHeaderCreation);
    movie->setPivImageWidth(1920);
    movie->setPivImageHeight(1080);
    items.rebuild();
    preview->setMovieEngine(movieEngine);
    open();
    ASSERT_EQ(preview->oldSelection(), items.itemsA[2]);
    const platform::MediaTime shownAt{5 * 600, 600, platform::MediaTime::kValid, 0};
    for (const Case c : {Case{1.9, 5}, Case{2.0, 8}}) {
        SCOPED_TRACE(c.playedSeconds);
        movie->setMovCurrentTime(shownAt);
        preview->toggleSlideshow();
        ASSERT_TRUE(preview->isSlideShowActive());
        ASSERT_FALSE(preview->isStillsSlideshow());
        for (int round = 0; round < 3 && preview->oldSelection() != movie && host.runTimer(5000); ++round) {}
        ASSERT_EQ(preview->oldSelection(), movie);
        host.runImmediate();
        ASSERT_GT(movieEngine.rateNow, 0.0) << "the slideshow plays the movie";
        movieEngine.time = platform::MediaTime{8 * 600, 600, platform::MediaTime::kValid, 0};
        clock.advance(c.playedSeconds);
        preview->nextThumb();
        ASSERT_EQ(preview->oldSelection(), items.itemsA[3]);
        EXPECT_EQ(static_cast<int64_t>(movie->movCurrentTime().seconds()), c.expectedSeconds);
        preview->toggleSlideshow();
        ASSERT_FALSE(preview->isSlideShowActive());
        preview->prevThumb();
        preview->prevThumb();
        ASSERT_EQ(preview->oldSelection(), items.itemsA[2]);
    }
}

namespace {

// A movie file in place (an empty file will do for the scripted player) after A2 of folder A.
MySinglePic* addPlayableMovie(TimelinesFixture& items, const QTemporaryDir& folder) {
    items.a->setSfFolderPath(folder.path());
    QFile file(folder.filePath(QStringLiteral("A2b.MOV")));
    if (!file.open(QIODevice::WriteOnly)) {
        return nullptr;
    }
    file.close();
    MySinglePic* movie = folder_testing::addItem(*items.a, QStringLiteral("A2b.MOV"),
                                                 testing_support::utcDate(2024, 6, 1, 12).addingTimeInterval(2.5),
                                                 DateSource::MovieHeaderCreation);
    movie->setPivImageWidth(1920);
    movie->setPivImageHeight(1080);
    items.rebuild();
    return movie;
}

}   // namespace

// A movie that cannot be played does not hold the slideshow with movies: the slide timer it stopped runs again and
// the next item follows after a slide's duration.
TEST_F(FspPlaybackTest, AMovieThatCannotPlayLetsTheSlideshowGoOnAfterASlide) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    MySinglePic* movie = addPlayableMovie(items, folder);
    ASSERT_NE(movie, nullptr);
    movieEngine.autoLoad = false;
    preview->setMovieEngine(movieEngine);
    open();
    preview->toggleSlideshow();
    ASSERT_TRUE(preview->isSlideShowActive());
    ASSERT_FALSE(preview->isStillsSlideshow());
    for (int round = 0; round < 3 && preview->oldSelection() != movie && host.runTimer(5000); ++round) {}
    ASSERT_EQ(preview->oldSelection(), movie);
    host.runImmediate();
    ASSERT_EQ(movieEngine.loads, 1);
    EXPECT_FALSE(preview->isSlideTimerRunning()) << "the slideshow waits for the movie";
    movieEngine.finishLoad(MovieEngine::LoadResult::Failed);
    EXPECT_TRUE(preview->isSlideShowActive());
    EXPECT_TRUE(preview->isSlideTimerRunning());
    for (int round = 0; round < 3 && preview->oldSelection() == movie && host.runTimer(5000); ++round) {}
    EXPECT_EQ(preview->oldSelection(), items.itemsA[3]);
}

// The movie played by itself during a stills-only slideshow holds the slides until it ends, and then the slideshow
// goes on; it does not loop there, though the settings loop movies played by themselves.
TEST_F(FspPlaybackTest, AMovieAloneHoldsTheStillsOnlySlideshowUntilItsEnd) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    MySinglePic* movie = addPlayableMovie(items, folder);
    ASSERT_NE(movie, nullptr);
    host.fspSettings.slideshowPlaybackDefaultType = true;
    host.fspSettings.shouldLoopIndependentMoviePlay = 3600;
    preview->setMovieEngine(movieEngine);
    open();
    preview->toggleSlideshow();
    ASSERT_TRUE(preview->isStillsSlideshow());
    for (int round = 0; round < 3 && preview->oldSelection() != movie && host.runTimer(5000); ++round) {}
    ASSERT_EQ(preview->oldSelection(), movie);
    EXPECT_TRUE(preview->isSlideTimerRunning());
    EXPECT_EQ(movieEngine.loads, 0) << "the stills-only slideshow does not play the movie";

    preview->toggleIndependentMoviePlayback();
    host.runImmediate();
    ASSERT_GT(movieEngine.rateNow, 0.0);
    EXPECT_FALSE(preview->isSlideTimerRunning()) << "the slides wait for the movie";
    for (int round = 0; round < 3 && host.runTimer(5000); ++round) {}
    ASSERT_EQ(preview->oldSelection(), movie);
    const int seeksBefore = movieEngine.completedSeeks;
    movieEngine.end();
    EXPECT_EQ(movieEngine.completedSeeks, seeksBefore) << "no restart from the beginning";
    EXPECT_EQ(preview->oldSelection(), items.itemsA[3]);
    EXPECT_TRUE(preview->isSlideShowActive());
    EXPECT_TRUE(preview->isSlideTimerRunning());
}

// A stills-only slideshow left with one movie goes on by its slides after the user played that movie to its end:
// the movie shows again and an item that joins later is stepped to after a slide's duration.
TEST_F(FspPlaybackTest, AStillsOnlySlideshowLeftWithOneMovieGoesOnAfterThatMovieWasPlayed) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    MySinglePic* movie = addPlayableMovie(items, folder);
    ASSERT_NE(movie, nullptr);
    host.fspSettings.slideshowPlaybackDefaultType = true;
    preview->setMovieEngine(movieEngine);
    open();
    preview->toggleSlideshow();
    ASSERT_TRUE(preview->isStillsSlideshow());
    for (int round = 0; round < 3 && preview->oldSelection() != movie && host.runTimer(5000); ++round) {}
    ASSERT_EQ(preview->oldSelection(), movie);
    const std::vector<MySinglePic*> everything = items.main().source_filtered();
    items.main().setSource_filtered({movie});
    items.main().updateFSPSource();
    ASSERT_EQ(items.main().source_currentFsp().size(), 1U);

    preview->toggleIndependentMoviePlayback();
    host.runImmediate();
    ASSERT_GT(movieEngine.rateNow, 0.0);
    ASSERT_FALSE(preview->isSlideTimerRunning());
    movieEngine.end();
    host.runImmediate();
    EXPECT_EQ(preview->oldSelection(), movie);
    EXPECT_TRUE(preview->isSlideShowActive());
    EXPECT_TRUE(preview->isSlideTimerRunning()) << "the slides go on";

    items.main().setSource_filtered(everything);
    items.main().updateFSPSource();
    for (int round = 0; round < 3 && preview->oldSelection() == movie && host.runTimer(5000); ++round) {}
    EXPECT_EQ(preview->oldSelection(), items.itemsA[3]) << "the item after the movie follows";
    EXPECT_TRUE(preview->isSlideShowActive());
}

// A slideshow of a single movie plays it again each time it ends, from its beginning.
TEST(FspPlaybackSingle, ASlideshowOfOneMoviePlaysItAgainAtItsEnd) {
    TimelinesFixture items(0, 0);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    MySinglePic* movie = addPlayableMovie(items, folder);
    ASSERT_NE(movie, nullptr);
    items.main().selectThumb(movie);
    TimedFspHost host;
    host.fspSettings.enterFullscreenForSlideshow = 0;
    FspManualClock clock;
    ScriptedEngine movieEngine;
    FullScreenPreviewController preview(host, *items.controller, clock);
    preview.setMovieEngine(movieEngine);
    preview.togglePreviewOriginatingFrom(FullScreenPreviewController::kTimelines, items.main());
    clock.advance(1.0);
    preview.view().tick();
    host.runImmediate();
    host.deliverAll();
    ASSERT_EQ(preview.oldSelection(), movie);

    preview.toggleSlideshow();
    host.runImmediate();
    ASSERT_TRUE(preview.isSlideShowActive());
    ASSERT_EQ(movieEngine.loads, 1);
    ASSERT_GT(movieEngine.rateNow, 0.0);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        movieEngine.time = platform::MediaTime{60 * 600, 600, platform::MediaTime::kValid, 0};
        movieEngine.end();
        host.runImmediate();
        EXPECT_EQ(movieEngine.loads, 1 + round) << "the movie starts again";
        EXPECT_GT(movieEngine.rateNow, 0.0);
        EXPECT_EQ(movieEngine.lastSought.time.seconds(), 0.0);
        EXPECT_TRUE(preview.isSlideShowActive());
        EXPECT_FALSE(preview.isSlideTimerRunning());
    }
}

// A movie playing when the window changes size plays on: its moving picture takes the new place of the photo at
// once, and once the size rests the movie is not shown again from a still (which would stop it).
TEST_F(FspPlaybackTest, AMoviePlaysOnThroughAChangeOfTheWindowsSize) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    MySinglePic* movie = addPlayableMovie(items, folder);
    ASSERT_NE(movie, nullptr);
    preview->setMovieEngine(movieEngine);
    open();
    preview->nextThumb();
    host.deliverAll();
    ASSERT_EQ(preview->oldSelection(), movie);
    preview->toggleIndependentMoviePlayback();
    host.runImmediate();
    ASSERT_GT(movieEngine.rateNow, 0.0);
    QImage frame(4, 4, QImage::Format_RGB32);
    frame.fill(Qt::red);
    preview->setMoviePicture(frame);
    ASSERT_NE(preview->playerLayer(), nullptr);
    const QRectF before = preview->view().photoLayer()->frame();

    host.size = QSizeF(1400, 900);
    preview->windowDidResize();
    const QRectF resized = preview->view().photoLayer()->frame();
    EXPECT_GT(resized.width(), before.width());
    EXPECT_EQ(preview->playerLayer()->frame(), resized);
    ASSERT_TRUE(host.runTimer(FullScreenPreviewController::kLiveResizeEndMilliseconds));
    host.runImmediate();
    host.deliverAll();
    EXPECT_GT(movieEngine.rateNow, 0.0) << "the movie plays on";
    EXPECT_EQ(movieEngine.loads, 1);
    EXPECT_EQ(movieEngine.unloads, 0);
    ASSERT_NE(preview->playerLayer(), nullptr);
    EXPECT_EQ(preview->playerLayer()->frame(), preview->view().photoLayer()->frame());
    EXPECT_TRUE(preview->isLoupeable()) << "a 1920 x 1080 movie has more pixels than a 1400 x 900 view";
}

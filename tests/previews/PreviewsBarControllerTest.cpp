#include "previews/PreviewsBarController.h"
#include "tests/previews/PreviewsHostDouble.h"

#include "media/item/ItemLocation.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemVerification.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"
#include "tests/support/WaitUntil.h"
#include "timeline/view/DragPreview.h"
#include "platform/NotificationNames.h"
#include "tests/media/MediaTestDoubles.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

class FakePreviewsHost : public PreviewsHostDouble {
public:
    std::vector<std::shared_ptr<MySinglePic>> items;
    int64_t index = -1;
    std::vector<const MySinglePic*> multi;
    std::vector<const MySinglePic*> opened;
    int dateChanges = 0;
    std::vector<bool> steps;
    std::vector<bool> arrowSteps;
    bool blocked = false;
    bool fspFront = false;
    bool gridFront = false;
    bool dark = false;
    bool gridDark = false;

    std::vector<MySinglePic*> shownSource() const override {
        std::vector<MySinglePic*> source;
        for (const auto& item : items) {
            source.push_back(item.get());
        }
        return source;
    }
    int64_t selectionCurrentIndex() const override { return index; }
    const MySinglePic* mainItem() const override {
        return index >= 0 && index < static_cast<int64_t>(items.size()) ? items[static_cast<size_t>(index)].get()
                                                                        : nullptr;
    }
    bool isInMultiSelection(const MySinglePic& pic) const override {
        return std::find(multi.begin(), multi.end(), &pic) != multi.end();
    }
    bool isMultiSelectionEmpty() const override { return multi.empty(); }
    void openFullScreenPreview(MySinglePic& pic) override { opened.push_back(&pic); }
    void changeDatesFromPreviews() override { ++dateChanges; }
    void stepSelection(bool forward) override { steps.push_back(forward); }
    void arrowStep(bool forward) override { arrowSteps.push_back(forward); }
    bool isAppBlocked() const override { return blocked; }
    bool isFspOrVqsFspInFront() const override { return fspFront; }
    bool isGridSelectionModeFront() const override { return gridFront; }
    bool isDarkIn(int mode) const override { return mode == PreviewsBarGeometry::kModeGrid ? gridDark : dark; }
    MySinglePic* location = nullptr;   // the map's main selection, when it is not the timeline's
    MySinglePic* locationMainSelection() const override {
        return location ? location : const_cast<MySinglePic*>(mainItem());
    }
    bool guest = false;   // the information view is the centre tile's guest
    std::vector<std::pair<const MySinglePic*, bool>> bivUpdates;   // item told of, forced
    int bivRefreshes = 0;
    bool isBivGuest() const override { return guest; }
    void updateBivFor(MySinglePic* pic, bool force) override { bivUpdates.emplace_back(pic, force); }
    void refreshBivAfterLivePreview() override { ++bivRefreshes; }
};

std::shared_ptr<MySinglePic> previewsItem(uint32_t id, bool movie = false) {
    auto pic =
        std::make_shared<MySinglePic>(media_testing::neutralHub(), QStringLiteral("P%1").arg(id),
                                      movie ? DateSource::MovieHeaderCreation : DateSource::ExifOriginal, std::nullopt);
    pic->setSessionUniqueId(id);
    pic->setIsSpecDone(true);
    pic->setPivImageWidth(600);
    pic->setPivImageHeight(400);
    return pic;
}

// Records every build and holds the queue's thread until released, so a test decides what runs when.
class RecordingRenderer {
public:
    struct Call {
        uint32_t id;
        int64_t side;
        ForcedPreview forced;
    };
    std::function<QImage(MySinglePic&, ForcedPreview)> answer = [](MySinglePic&, ForcedPreview) {
        return QImage(30, 20, QImage::Format_RGB32);
    };

    PreviewsBarController::Renderer renderer() {
        return [this](MySinglePic& pic, int64_t side, ForcedPreview forced, double) {
            std::unique_lock lock(m_mutex);
            m_calls.push_back({pic.sessionUniqueId(), side, forced});
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_open; });
            return answer(pic, forced);
        };
    }
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    std::vector<Call> calls() {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    std::vector<uint32_t> ids() {
        std::vector<uint32_t> out;
        for (const Call& call : calls()) {
            out.push_back(call.id);
        }
        return out;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Call> m_calls;
    bool m_open = false;
};

class PreviewsBarControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisteredDefaults::registerAll(platform::UserDefaults::standard());
        for (uint32_t id = 0; id < 20; ++id) {
            host.items.push_back(previewsItem(id, id == 9 || id == 12));
        }
        controller = std::make_unique<PreviewsBarController>(host, thumbs, platform::UserDefaults::standard());
        controller->setRenderer(recorder.renderer());
        controller->setBarSize({1000, 288});   // preview height 150: nine tiles, images of 148
    }
    void TearDown() override {
        recorder.open();
        controller.reset();
        platform::UserDefaults::standard().removeValue(QStringLiteral("previewType"));
    }
    std::vector<int64_t> shownIds() const {
        std::vector<int64_t> ids;
        for (const PreviewTile& tile : controller->tiles()) {
            if (!tile.hidden) {
                ids.push_back(tile.pic ? static_cast<int64_t>(tile.pic->sessionUniqueId()) : -1);
            }
        }
        return ids;
    }
    void select(int64_t index) {
        host.index = index;
        platform::NotificationCenter::main().post(notifications::kChangedPicSelectionCurrentIndex);
    }

    FakePreviewsHost host;
    RecordingRenderer recorder;
    ThumbsController thumbs{media_testing::neutralHub()};
    std::unique_ptr<PreviewsBarController> controller;
};

}   // namespace

TEST_F(PreviewsBarControllerTest, FollowsTheSelectionAndBuildsStillsBeforeMovies) {
    select(10);
    EXPECT_EQ(shownIds(), (std::vector<int64_t>{10, 9, 11, 8, 12, 7, 13, 6, 14}));
    EXPECT_EQ(controller->visibleThumbsRange(), (previews_fill::VisibleRange{6, 9, true, true}));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !recorder.calls().empty(); }));
    recorder.open();
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return std::all_of(controller->tiles().begin(), controller->tiles().end(),
                           [](const PreviewTile& t) { return t.hidden || !t.image.isNull(); });
    }));
    // The centre went first; the two movies (9 and 12) waited for every still.
    EXPECT_EQ(recorder.ids(), (std::vector<uint32_t>{10, 11, 8, 7, 13, 6, 14, 9, 12}));
    for (const RecordingRenderer::Call& call : recorder.calls()) {
        EXPECT_EQ(call.side, 148);
        EXPECT_EQ(call.forced, call.id == 9 || call.id == 12 ? ForcedPreview::None : ForcedPreview::EmbeddedImage)
            << call.id;
    }
    // Built previews come from the cache when the bar shows them again.
    select(11);
    ASSERT_TRUE(testing_support::waitUntil([&] { return recorder.calls().size() == 10; }));
    select(10);
    EXPECT_FALSE(controller->tiles()[0].image.isNull());
    EXPECT_EQ(recorder.calls().size(), 10U);   // only 15, new at the edge
}

TEST_F(PreviewsBarControllerTest, AResultForAnItemTheTileNoLongerShowsIsCachedButNotShown) {
    select(10);
    ASSERT_TRUE(testing_support::waitUntil([&] { return recorder.calls().size() == 1; }));
    select(0);   // the build of 10 is running; everything queued for the old neighbours is cancelled
    recorder.open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !controller->tiles()[0].image.isNull(); }));
    ASSERT_TRUE(testing_support::waitUntil([&] { return controller->queue().operationCount() == 0; }));
    const std::vector<uint32_t> ids = recorder.ids();
    EXPECT_EQ(ids.front(), 10U);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 10U), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 11U), 0);   // cancelled before it started
    EXPECT_EQ(controller->tiles()[0].pic, host.items[0].get());
    EXPECT_FALSE(controller->isPicInPreviews(*host.items[10]));
    // Its preview waits in the cache: back on it, nothing is built again.
    EXPECT_TRUE(controller->previewsCache().objectForUniqueString(host.items[10]->uniqueStringWithAddon(0)));
    select(10);
    EXPECT_FALSE(controller->tiles()[0].image.isNull());
    EXPECT_FALSE(controller->tiles()[0].drawsThumb);
}

TEST_F(PreviewsBarControllerTest, AResultBuiltForAnotherSideOrPreviewTypeIsDropped) {
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    struct Case {
        const char* name;
        std::function<void()> change;   // while the centre's build runs
        bool kept;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [] {}, true},
        {"the bar grew",
         [&] {
             controller->setBarSize({1000, 308});
         },
         false},
        {"the preview type changed", [&] { defaults.setValue(QStringLiteral("previewType"), QStringLiteral("2")); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller = std::make_unique<PreviewsBarController>(host, thumbs, defaults);
        RecordingRenderer held;
        controller->setRenderer(held.renderer());
        controller->setBarSize({1000, 288});
        defaults.setValue(QStringLiteral("previewType"), QStringLiteral("1"));
        host.items[5]->thumbs().setLastPreviewWasError(false);
        select(5);
        ASSERT_TRUE(testing_support::waitUntil([&] { return held.calls().size() == 1; }));
        c.change();
        held.open();
        ASSERT_TRUE(testing_support::waitUntil([&] { return controller->queue().operationCount() == 0; }));
        QCoreApplication::processEvents();
        const PreviewTile& centre = controller->tiles()[0];
        ASSERT_EQ(centre.pic, host.items[5].get());
        EXPECT_EQ(!centre.image.isNull(), c.kept);
        EXPECT_EQ(
            controller->previewsCache().objectForUniqueString(host.items[5]->uniqueStringWithAddon(1)).has_value(),
            c.kept);
        controller.reset();
    }
}

TEST_F(PreviewsBarControllerTest, AFailedPreviewShowsTheFadedThumbnailUnderTheVeilAndIsReported) {
    std::atomic<bool> framesFail{true};
    recorder.answer = [&framesFail](MySinglePic& pic, ForcedPreview) {
        return pic.sessionUniqueId() == 9 && framesFail ? QImage() : QImage(30, 20, QImage::Format_RGB32);
    };
    std::vector<const MySinglePic*> reported;
    platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kPreviewErrorForPicNotMarkedAsUnfound,
        [&](const platform::Notification& n) { reported.push_back(static_cast<const MySinglePic*>(n.object)); });
    recorder.open();
    select(9);   // a movie whose frame cannot be made
    const auto centre = [&]() -> const PreviewTile& { return controller->tiles()[0]; };
    ASSERT_TRUE(testing_support::waitUntil([&] {
        QCoreApplication::processEvents();
        return centre().veil;
    }));
    EXPECT_TRUE(centre().isMissing);
    EXPECT_TRUE(centre().image.isNull());
    EXPECT_TRUE(host.items[9]->thumbs().lastPreviewWasError());
    EXPECT_FALSE(controller->previewsCache().objectForUniqueString(host.items[9]->uniqueStringWithAddon(0)));
    ASSERT_TRUE(testing_support::waitUntil([&] {
        QCoreApplication::processEvents();
        return !reported.empty();
    }));
    EXPECT_EQ(reported.front(), host.items[9].get());

    // Back on it later, the faded thumbnail and the veil come at once, before any build.
    select(3);
    EXPECT_FALSE(centre().veil);
    select(9);
    EXPECT_TRUE(centre().veil);
    EXPECT_TRUE(centre().isMissing);

    // A live resize takes the veils away until the images are renewed.
    controller->cleanFileMissingLayers();
    EXPECT_FALSE(centre().veil);

    // A file already known to be missing is not reported again; a preview that then succeeds clears the mark.
    ASSERT_TRUE(testing_support::waitUntil([&] { return controller->queue().operationCount() == 0; }));
    reported.clear();
    host.items[9]->verification().setFileUnchangedState(MySinglePic::FileState::Missing);
    controller->refreshJustImages();
    ASSERT_TRUE(testing_support::waitUntil([&] {
        QCoreApplication::processEvents();
        return controller->queue().operationCount() == 0 && centre().veil;
    }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(reported.empty());
    host.items[9]->verification().setFileUnchangedState(MySinglePic::FileState::Unchanged);
    framesFail = false;
    controller->refreshJustImages();
    ASSERT_TRUE(testing_support::waitUntil([&] {
        QCoreApplication::processEvents();
        return !centre().image.isNull();
    }));
    EXPECT_FALSE(centre().veil);
    EXPECT_FALSE(host.items[9]->thumbs().lastPreviewWasError());
}

TEST_F(PreviewsBarControllerTest, TheFullScreenPreviewsPictureStandsInUntilAFittingPreviewIsCached) {
    select(12);   // a movie; the bar's builds are held
    ASSERT_TRUE(testing_support::waitUntil([&] { return !recorder.calls().empty(); }));
    const PreviewTile& centre = controller->tiles()[0];
    ASSERT_TRUE(centre.drawsThumb);
    controller->setTempBetterImage(*host.items[11],
                                   QImage(1200, 800, QImage::Format_RGB32));   // not shown in the centre
    EXPECT_TRUE(centre.drawsThumb);
    controller->setTempBetterImage(*host.items[12], QImage(1200, 800, QImage::Format_RGB32));
    EXPECT_FALSE(centre.drawsThumb);
    // Scaled to the tile's side and one more pixel.
    EXPECT_EQ(centre.image.size(), QSize(149, 99));
    EXPECT_TRUE(centre.tempBetterImage.isNull());
    // The movie's frame is kept for the full image's key, but never taken as a preview of the right side.
    const std::optional<CachedPreview> kept =
        controller->previewsCache().objectForUniqueString(host.items[12]->uniqueStringWithAddon(2));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->image.size(), QSize(149, 99));
    // The next filling of the tile forgets it: the build goes on.
    recorder.open();
    ASSERT_TRUE(testing_support::waitUntil([&] {
        QCoreApplication::processEvents();
        return centre.image.size() == QSize(30, 20);
    }));
}

TEST_F(PreviewsBarControllerTest, AnItemWhoseFileIsGoneShowsNoCachedPreview) {
    recorder.open();
    select(4);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        QCoreApplication::processEvents();
        return !controller->tiles()[0].image.isNull();
    }));
    ASSERT_TRUE(testing_support::waitUntil([&] { return controller->queue().operationCount() == 0; }));
    host.items[4]->verification().setFileUnchangedState(MySinglePic::FileState::Missing);
    select(3);
    select(4);
    EXPECT_TRUE(controller->tiles()[0].image.isNull());
    EXPECT_TRUE(controller->tiles()[0].drawsThumb);
    EXPECT_TRUE(controller->tiles()[0].isMissing);   // the whole group is missing: faded, under the veil
}

TEST_F(PreviewsBarControllerTest, AStillWithoutEmbeddedImageIsForcedToItsFullImage) {
    platform::UserDefaults::standard().setValue(QStringLiteral("previewType"), QStringLiteral("1"));
    recorder.answer = [](MySinglePic& pic, ForcedPreview forced) {
        if (pic.sessionUniqueId() == 0 && forced == ForcedPreview::EmbeddedImage) {
            return QImage();
        }
        if (pic.sessionUniqueId() == 1) {
            pic.setIsMoved(true);
            return QImage();
        }
        return QImage(30, 20, QImage::Format_RGB32);
    };
    recorder.open();
    select(0);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !controller->tiles()[0].image.isNull(); }));
    EXPECT_EQ(host.items[0]->forcedPreviewMode(), ForcedPreview::FullImage);
    const std::vector<RecordingRenderer::Call> calls = recorder.calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const auto& c) { return c.id == 0 && c.forced == ForcedPreview::FullImage; }));
    // A moved file shows the placeholder.
    ASSERT_TRUE(testing_support::waitUntil([&] { return controller->tiles()[2].isMissing; }));
    EXPECT_TRUE(controller->tiles()[2].image.isNull());
}

TEST_F(PreviewsBarControllerTest, AStaleIndexOrNoSelectionEmptiesTheBar) {
    recorder.open();
    select(10);
    host.items.resize(8);   // the source shrank under the bar
    controller->fullRefreshWithoutSelectionChange();
    EXPECT_EQ(controller->selectionIndex(), -1);
    EXPECT_EQ(shownIds(), std::vector<int64_t>(9, -1));
    select(3);
    EXPECT_EQ(shownIds().front(), 3);
    select(-1);
    EXPECT_EQ(shownIds(), std::vector<int64_t>(9, -1));
    EXPECT_EQ(controller->visibleThumbsRange(), previews_fill::VisibleRange{});
}

TEST_F(PreviewsBarControllerTest, GrowingFillsOnlyTheNewTilesAndShrinkingHidesAndEmpties) {
    recorder.open();
    controller->setBarSize({700, 288});   // seven tiles
    select(10);
    EXPECT_EQ(shownIds(), (std::vector<int64_t>{10, 9, 11, 8, 12, 7, 13}));
    controller->setBarSize({1300, 288});   // eleven
    EXPECT_EQ(shownIds(), (std::vector<int64_t>{10, 9, 11, 8, 12, 7, 13, 6, 14, 5, 15}));
    controller->setBarSize({700, 288});
    EXPECT_EQ(shownIds().size(), 7U);
    EXPECT_EQ(controller->tiles().size(), 11U);
    EXPECT_EQ(controller->tiles()[8].pic, nullptr);
}

TEST_F(PreviewsBarControllerTest, ClicksOpenThePreviewOrTheDateChange) {
    recorder.open();
    select(10);
    const QPointF centre = controller->tiles()[0].frame.center();
    const QPointF before = controller->tiles()[1].frame.center();
    controller->multipleClick(before, 2);
    EXPECT_EQ(host.opened, (std::vector<const MySinglePic*>{host.items[9].get()}));
    // With a multi-selection that lacks the item a double click is not enough.
    host.multi = {host.items[10].get(), host.items[11].get()};
    controller->multipleClick(before, 2);
    EXPECT_EQ(host.opened.size(), 1U);
    controller->multipleClick(before, 3);
    EXPECT_EQ(host.opened.size(), 2U);
    controller->multipleClick(centre, 2);
    EXPECT_EQ(host.opened.back(), host.items[10].get());
    EXPECT_EQ(host.dateChanges, 0);
    controller->multipleClick({centre.x(), controller->tiles()[0].frame.bottom() + 10}, 2);
    EXPECT_EQ(host.dateChanges, 1);
    EXPECT_EQ(host.opened.size(), 3U);
}

TEST_F(PreviewsBarControllerTest, ADragPreviewsItsOrderAndEndsWhereTheFlagSays) {
    recorder.open();
    select(5);
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    drag_preview::Record record;
    record.items = {host.items[3].get(), host.items[4].get(), host.items[5].get()};
    record.mainPosition = 0;
    for (const bool restore : {true, false}) {
        center.post(notifications::kThumbDragWillStart);
        center.post(notifications::kThumbDragUpdated, &record);
        EXPECT_EQ(shownIds().front(), 3);
        select(7);   // ignored during the drag
        EXPECT_EQ(shownIds().front(), 3);
        host.index = 5;
        center.post(notifications::kThumbDragWillEnd, QVariantMap{{QStringLiteral("dropped"), restore}});
        EXPECT_EQ(controller->selectionIndex(), restore ? 5 : 0) << restore;
        EXPECT_EQ(shownIds().front(), restore ? 5 : 3) << restore;
        controller->changedPicSelectionCurrentIndex(5);
    }
}

TEST_F(PreviewsBarControllerTest, CacheLimitFollowsTheNotifications) {
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    // Preview height 150 at scale 1: 15,000,000 / 22,500 = 666; nine tiles make the minimum 18.
    EXPECT_EQ(controller->previewsCache().countLimit(), 666);
    center.post(notifications::kMinimizePreviewCache, QVariantMap{{QStringLiteral("number"), 1}});
    EXPECT_EQ(controller->previewsCache().countLimit(), 18);
    center.post(notifications::kMinimizePreviewCache, QVariantMap{{QStringLiteral("number"), 7}});
    EXPECT_EQ(controller->previewsCache().countLimit(), 18);
    center.post(notifications::kMinimizePreviewCache, QVariantMap{{QStringLiteral("number"), 2}});
    EXPECT_EQ(controller->previewsCache().countLimit(), 666);
    recorder.open();
    select(10);
    ASSERT_TRUE(testing_support::waitUntil([&] { return controller->previewsCache().count() == 9; }));
    std::vector<const MySinglePic*> told;
    QObject::connect(controller.get(), &PreviewsBarController::cachesCleared,
                     [&told](const MySinglePic* pic) { told.push_back(pic); });
    controller->clearCachesForImage(*host.items[10]);
    EXPECT_EQ(controller->previewsCache().count(), 8);
    // The full-screen preview hears of every clearing but the one it asked for itself.
    controller->clearCachesForImage(*host.items[11], true);
    EXPECT_EQ(controller->previewsCache().count(), 7);
    EXPECT_EQ(told, std::vector<const MySinglePic*>{host.items[10].get()});
    center.post(notifications::kMinimizePreviewCache, QVariantMap{{QStringLiteral("value"), 0}});
    EXPECT_EQ(controller->previewsCache().count(), 0);
}

TEST_F(PreviewsBarControllerTest, ScrollingStepsAndABlockedApplicationStaysPut) {
    controller->scrollBy({.deltaY = -1}, false);
    controller->scrollBy({.deltaX = 40, .precise = true}, false);
    controller->scrollBy({.deltaX = 40, .precise = true}, false);
    EXPECT_EQ(host.steps, (std::vector<bool>{true, false}));
    // The arrows step on their own way (the map or the grid).
    controller->arrowStep(false);
    EXPECT_EQ(host.arrowSteps, (std::vector<bool>{false}));
    host.blocked = true;
    controller->scrollBy({.deltaY = -1}, false);
    controller->step(true);
    controller->arrowStep(true);
    EXPECT_EQ(host.steps.size(), 2U);
    EXPECT_EQ(host.arrowSteps.size(), 1U);
}

// An appearance change reaches the bar's colours: the main window's light or dark mode, the grid's mode while the
// grid's selection mode is in front with its bar shown; nothing while a full-screen preview is in front.
TEST_F(PreviewsBarControllerTest, AppearanceChangesFollowTheBarsSetting) {
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    const auto changed = [&] {
        center.post(notifications::kMyPreviewsDidChangeEffectiveAppearance);
        return controller->displayMode();
    };
    // The map strip's empty tile: its frame white on the light bar, grey on the dark one.
    controller->addLocationPreview();
    controller->setLocationStripWidth(200);
    ASSERT_EQ(controller->locationPreview().look.borderColor, QColor(Qt::white));
    host.dark = true;
    EXPECT_EQ(changed(), PreviewsBarGeometry::kModeMainDark);
    EXPECT_TRUE(controller->isDarkMode());
    EXPECT_EQ(controller->locationPreview().look.borderColor, QColor(128, 128, 128));
    host.dark = false;
    EXPECT_EQ(changed(), PreviewsBarGeometry::kModeMainLight);
    EXPECT_EQ(controller->locationPreview().look.borderColor, QColor(Qt::white));
    host.fspFront = true;
    host.dark = true;
    EXPECT_EQ(changed(), PreviewsBarGeometry::kModeMainLight);
    host.fspFront = false;
    host.gridFront = true;
    host.gridDark = true;
    EXPECT_EQ(changed(), PreviewsBarGeometry::kModeGrid);
    EXPECT_TRUE(controller->isDarkMode());
    // The grid's bar hidden: the bar keeps its mode.
    controller->setMode(PreviewsBarGeometry::kModeMainLight, false);
    defaults.setValue(QStringLiteral("vqsSelectionArePreviewsVisible"), false);
    EXPECT_EQ(changed(), PreviewsBarGeometry::kModeMainLight);
    defaults.removeValue(QStringLiteral("vqsSelectionArePreviewsVisible"));
}

// The map strip's tile: its square is the strip's width, its border 2 above 300 points with an item; it is built
// at the side inside its border and cached apart from the bar's tiles; a strip without width builds nothing.
TEST_F(PreviewsBarControllerTest, LocationTileTakesTheStripsWidth) {
    select(4);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !recorder.calls().empty(); }));
    recorder.open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return recorder.calls().size() == 9; }));
    struct Case {
        double width;
        double border;
        double side;
    };
    const Case cases[] = {{320, 2, 316}, {300, 1, 298}};
    controller->addLocationPreview();
    for (const Case& c : cases) {
        controller->setLocationStripWidth(c.width);
        EXPECT_EQ(controller->locationPreview().borderWidth, c.border) << c.width;
        EXPECT_EQ(controller->largerImageWidthLocation(), c.side) << c.width;
        EXPECT_EQ(controller->locationPreviewSquare(), QRectF(0, 0, c.width, c.width)) << c.width;
        ASSERT_TRUE(testing_support::waitUntil([&] {
            return recorder.calls().back().id == 4 && recorder.calls().back().side == int64_t(c.side) &&
                   !controller->locationPreview().image.isNull();
        })) << c.width;
        // Inside the square, below its border.
        EXPECT_TRUE(QRectF(0, 0, c.width, c.width).contains(controller->locationPreviewRect())) << c.width;
    }
    // The bar's own tile of the same item kept its picture of the bar's side.
    EXPECT_EQ(controller->tiles()[0].imageSide, 148);
    const size_t before = recorder.calls().size();
    controller->setLocationStripWidth(0);
    EXPECT_EQ(controller->largerImageWidthLocation(), -2);
    EXPECT_EQ(controller->locationPreviewSquare(), QRectF());
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.calls().size(), before);
    // The map's item far from the bar's still counts among the previewed items (its thumbnail is wanted).
    host.location = host.items[19].get();
    controller->updateJustLocation();
    EXPECT_TRUE(controller->isPicInPreviews(*host.items[19]));
    const std::vector<MySinglePic*> previewed = controller->picsInPreview();
    EXPECT_NE(std::find(previewed.begin(), previewed.end(), host.items[19].get()), previewed.end());
    controller->disableLocationPreview();
    EXPECT_FALSE(controller->isLocationPreviewEnabled());
    EXPECT_EQ(controller->locationPreview().pic, nullptr);
    EXPECT_FALSE(controller->isPicInPreviews(*host.items[19]));
}

TEST_F(PreviewsBarControllerTest, TheLivePreviewKeepsLargerThumbnailsUntilItEnds) {
    QImage thumb(400, 300, QImage::Format_RGB32);
    thumb.fill(Qt::darkGreen);
    for (uint32_t id = 0; id < 20; ++id) {
        host.items[id]->thumbs().setSpThumb(thumb);
    }
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    // The pointer over a strip's item: the bar centres on it; the builds are held, the thumbnails stand in.
    center.post(notifications::kChangedPicViewAtCurrentIndex, QVariantMap{{QStringLiteral("index"), 7}});
    EXPECT_TRUE(controller->isLivePreviewRunning());
    const PreviewTile& centre = controller->tiles()[0];
    ASSERT_EQ(centre.pic, host.items[7].get());
    EXPECT_TRUE(centre.drawsThumb);
    EXPECT_FALSE(centre.thumb.isNull());
    EXPECT_TRUE(controller->thumbsCache().objectForUniqueString(QStringLiteral("7")).has_value());
    center.post(notifications::kEndedPicViewAtCurrentIndex);
    EXPECT_FALSE(controller->isLivePreviewRunning());
    EXPECT_FALSE(controller->thumbsCache().objectForUniqueString(QStringLiteral("7")).has_value());
}

// The information view hosted in the centre tile tells of the item a live preview puts there (of none outside the
// source), and of the selection again when the live preview ends; a blocked application keeps it as it is.
TEST_F(PreviewsBarControllerTest, TheGuestInformationTellsOfTheLivePreviewsItem) {
    recorder.open();
    select(5);
    using Updates = std::vector<std::pair<const MySinglePic*, bool>>;
    struct Case {
        const char* name;
        bool guest;
        bool blocked;
        int index;
        Updates updates;
        int refreshes;
    };
    const std::vector<Case> cases = {
        {"guest, an item", true, false, 7, {{host.items[7].get(), false}}, 1},
        {"guest, past the source's end", true, false, 25, {{nullptr, false}}, 1},
        {"guest, blocked", true, true, 7, {}, 0},
        {"popover", false, false, 7, {}, 1},
    };
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    for (const Case& c : cases) {
        host.guest = c.guest;
        host.blocked = c.blocked;
        host.bivUpdates.clear();
        host.bivRefreshes = 0;
        center.post(notifications::kChangedPicViewAtCurrentIndex, QVariantMap{{QStringLiteral("index"), c.index}});
        EXPECT_EQ(host.bivUpdates, c.updates) << c.name;
        EXPECT_EQ(host.bivRefreshes, 0) << c.name;
        center.post(notifications::kEndedPicViewAtCurrentIndex);
        EXPECT_EQ(host.bivRefreshes, c.refreshes) << c.name;
    }
}

// Through a drag's previewed order the guest tells of the item in the centre, forced (its dates are the drag's).
TEST_F(PreviewsBarControllerTest, TheGuestInformationFollowsTheCentreOfADragsOrder) {
    recorder.open();
    select(5);
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    drag_preview::Record record;
    record.items = {host.items[3].get(), host.items[4].get(), host.items[5].get()};
    record.mainPosition = 1;
    for (const bool guest : {true, false}) {
        host.guest = guest;
        host.bivUpdates.clear();
        center.post(notifications::kThumbDragWillStart);
        center.post(notifications::kThumbDragUpdated, &record);
        ASSERT_EQ(shownIds().front(), 4);
        using Updates = std::vector<std::pair<const MySinglePic*, bool>>;
        const Updates expected = guest ? Updates{{host.items[4].get(), true}} : Updates{};
        EXPECT_EQ(host.bivUpdates, expected) << guest;
        center.post(notifications::kThumbDragWillEnd, QVariantMap{{QStringLiteral("dropped"), true}});
    }
}

TEST_F(PreviewsBarControllerTest, TheMapsLivePreviewShowsItsItemAloneInTheCentre) {
    recorder.open();
    select(10);
    controller->setShowLocationAsMainPreviewOnly(true);
    EXPECT_EQ(shownIds(), (std::vector<int64_t>{10, -1, -1, -1, -1, -1, -1, -1, -1}));
    // The map's item changes: the bar centres on it, alone.
    controller->addLocationPreview();
    host.location = host.items[3].get();
    controller->updateJustLocation();
    EXPECT_EQ(shownIds(), (std::vector<int64_t>{3, -1, -1, -1, -1, -1, -1, -1, -1}));
    // Without a main item on the map nothing is centred.
    host.location = nullptr;
    host.index = -1;
    controller->updateJustLocation();
    EXPECT_EQ(shownIds(), std::vector<int64_t>(9, -1));
    // The live preview ends: the neighbours come back.
    controller->setShowLocationAsMainPreviewOnly(false);
    select(10);
    EXPECT_EQ(shownIds(), (std::vector<int64_t>{10, 9, 11, 8, 12, 7, 13, 6, 14}));
}

// The media information view as a guest below the centre tile: only the side bar hosts it. There the centre tile
// moves up to make room, the guest spans the bar's width less 17 on each side below it, and the tile's own
// information box gives way; without the guest everything is as before.
TEST_F(PreviewsBarControllerTest, AGuestBelowTheSideBarsCentreTileTakesTheInformationBoxsPlace) {
    recorder.open();
    controller->setPlacement(true, false);
    controller->setBarSize({300, 1000});
    select(10);
    const QRectF centre = controller->tiles()[0].frame;
    ASSERT_FALSE(centre.isEmpty());
    ASSERT_FALSE(controller->tiles()[0].infoBoxRect.isEmpty());
    EXPECT_TRUE(controller->guestFrame().isEmpty());

    controller->setGuest(true, 419);
    const QRectF guest = controller->guestFrame();
    ASSERT_FALSE(guest.isEmpty());
    EXPECT_EQ(guest.height(), 419);
    EXPECT_EQ(guest.x(), 17);
    EXPECT_EQ(guest.width(), 300 - 34);
    const QRectF moved = controller->tiles()[0].frame;
    EXPECT_LT(moved.y(), centre.y());   // up, to make room
    EXPECT_GE(guest.top(), moved.bottom());   // below the tile
    EXPECT_LE(guest.bottom(), 1000);   // inside the bar
    EXPECT_TRUE(controller->tiles()[0].infoBoxRect.isEmpty());
    EXPECT_FALSE(controller->tiles()[1].infoBoxRect.isEmpty());

    controller->setGuest(true, 353);   // a smaller information size
    EXPECT_EQ(controller->guestFrame().height(), 353);

    // The bar under the timelines hosts no guest.
    controller->setPlacement(false, false);
    controller->setBarSize({1000, 288});
    EXPECT_TRUE(controller->guestFrame().isEmpty());
    EXPECT_FALSE(controller->tiles()[0].infoBoxRect.isEmpty());

    controller->setPlacement(true, false);
    controller->setBarSize({300, 1000});
    controller->setGuest(false, 0);
    EXPECT_TRUE(controller->guestFrame().isEmpty());
    EXPECT_EQ(controller->tiles()[0].frame, centre);
    EXPECT_FALSE(controller->tiles()[0].infoBoxRect.isEmpty());
}

// A build that waits on the main thread (an unreachable folder marks itself there) ends when the bar goes: the bar's
// destructor waits for its builds without serving the main thread's queue, so the build's call returns undone.
// A located item's bar carries its mark: the pin, or for an item its folder's tracks place, the tracks' link, red
// when its location did not come from them. An item without a location has neither mark nor bar.
TEST_F(PreviewsBarControllerTest, ALocatedItemsBarMarksWhetherItsFoldersTracksPlacedIt) {
    using Mark = preview_tile::LocationMark;
    struct Case {
        const char* name;
        bool located;
        TrackLink linked;
        const char* trackKey;
        Mark mark;
    };
    const Case cases[] = {
        {"not located", false, TrackLink::Unlinked, "", Mark::None},
        {"located", true, TrackLink::Unlinked, "", Mark::Pin},
        {"placed by a track", true, TrackLink::Linked, "track-1", Mark::TrackLink},
        {"linked to the tracks, placed otherwise", true, TrackLink::Linked, "", Mark::TrackAlert},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        MySinglePic& item = *host.items[3 + i];
        if (cases[i].located) {
            item.location().setGpsLat(48.0);
            item.location().setGpsLong(11.0);
        }
        item.setLinkedToFolderTracksType(cases[i].linked);
        item.setLocAddedByTrackKey(QString::fromLatin1(cases[i].trackKey));
    }
    select(4);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int tile = controller->tileShowing(*host.items[3 + i]);
        ASSERT_GE(tile, 0) << cases[i].name;
        const PreviewTile& shown = controller->tiles()[static_cast<size_t>(tile)];
        EXPECT_EQ(shown.locationMark, cases[i].mark) << cases[i].name;
        EXPECT_EQ(shown.bar, cases[i].located ? preview_tile::Bar::IconOnly : preview_tile::Bar::None) << cases[i].name;
    }
}

TEST_F(PreviewsBarControllerTest, ABuildWaitingOnTheMainThreadEndsWhenTheBarGoes) {
    std::atomic<int> served{-1};
    recorder.answer = [&served](MySinglePic&, ForcedPreview) {
        served = platform::runOnMainThread([] {}, true) ? 1 : 0;
        return QImage(30, 20, QImage::Format_RGB32);
    };
    select(5);
    ASSERT_TRUE(testing_support::waitUntil([&] { return recorder.calls().size() == 1; }));
    recorder.open();   // the build goes on to its main-thread call, which nothing serves now
    controller.reset();
    EXPECT_EQ(served.load(), 0);
}

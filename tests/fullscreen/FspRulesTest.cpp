#include "fullscreen/FspDestination.h"
#include "fullscreen/FspGeometry.h"
#include "fullscreen/FspSettingsRecord.h"
#include "fullscreen/FspTexts.h"
#include "fullscreen/FspToggle.h"
#include "fullscreen/movie/MovieHandOver.h"

#include <gtest/gtest.h>

using platform::MediaTime;

TEST(FspTexts, TimeTextRoundsHalvesAwayAndSlideDurationsStayInRange) {
    const struct {
        double seconds;
        const char* text;
    } times[] = {{0, "00:00:00"}, {59.5, "00:01:00"}, {3600, "01:00:00"}, {3725.4, "01:02:05"}, {3599.49, "00:59:59"}};
    for (const auto& row : times) {
        EXPECT_EQ(FspTexts::stringFromQTTimeInterval(row.seconds), QLatin1String(row.text)) << row.seconds;
    }
    EXPECT_EQ(FspTexts::clampedSlideDuration(0), 1);
    EXPECT_EQ(FspTexts::clampedSlideDuration(-4), 1);
    EXPECT_EQ(FspTexts::clampedSlideDuration(120), 90);
    EXPECT_EQ(FspTexts::clampedSlideDuration(5), 5);
}

TEST(FspGeometry, ToolbarSitsCentredAQuarterUpAndTheMovieLayoutThirtyLower) {
    EXPECT_EQ(FspGeometry::toolbarFrame({1440, 900}, {600, 65}), QRectF(420, 216, 600, 65));
    EXPECT_EQ(FspGeometry::toolbarFrame({1440, 900}, {600, 95}), QRectF(420, 186, 600, 95));
    // Odd halves round away from zero and both coordinates stay even.
    const QRectF odd = FspGeometry::toolbarFrame({1001, 703}, {600, 65});
    EXPECT_EQ(static_cast<int>(odd.x()) % 2, 0);
    EXPECT_EQ(static_cast<int>(odd.y()) % 2, 0);
}

TEST(FspGeometry, InsetsFitsAndTargetRectangles) {
    EXPECT_EQ(FspGeometry::compensationInset({1000, 750}), QSizeF(50, 38));
    // A thumbnail fitted into its place and centred there.
    EXPECT_EQ(FspGeometry::fittedAndCentred({300, 200}, {10, 10, 100, 100}), QRectF(10, 27, 100, 200.0 / 3.0));
    EXPECT_TRUE(FspGeometry::fittedAndCentred({}, {0, 0, 100, 100}).isEmpty());
    // A large picture fills the view; a small one keeps its size unless upscaled; an odd width moves the centre.
    EXPECT_EQ(FspGeometry::largeTargetRect({4000, 3000}, {1000, 600}, false, 1.0), QRectF(100, 0, 800, 600));
    EXPECT_EQ(FspGeometry::largeTargetRect({200, 100}, {1000, 600}, false, 1.0), QRectF(400, 250, 200, 100));
    EXPECT_EQ(FspGeometry::largeTargetRect({200, 100}, {1000, 600}, true, 1.0), QRectF(0, 50, 1000, 500));
    EXPECT_EQ(FspGeometry::largeTargetRect({201, 100}, {1000, 600}, false, 1.0).center().x(), 499.5);
    EXPECT_EQ(FspGeometry::largeTargetRect({201, 100}, {1000, 600}, false, 2.0).center().x(), 499.75);
}

TEST(MovieHandOver, WatchedLongEnoughEndedOrBrieflyShown) {
    const MediaTime shownAt = MediaTime::fromSeconds(3.0);
    const MediaTime stoppedAt = MediaTime::fromSeconds(7.5);
    const MediaTime frameAt = MediaTime::fromSeconds(7.48);
    const auto settled = [&](double shownFor, bool ended, bool chapter) {
        MovieHandOver::Inputs in;
        in.activationStart = 100.0;
        in.now = 100.0 + shownFor;
        in.playedToEnd = ended;
        in.hasChapter = chapter;
        in.playerTime = stoppedAt;
        in.actualFrameTime = frameAt;
        in.currentTimeCache = shownAt;
        return MovieHandOver::settle(in);
    };
    // Shown 1.9 s in a slideshow: the position it was shown with stays, the cached picture is only a stand-in.
    const MovieHandOver::Outcome brief = settled(1.9, false, false);
    EXPECT_EQ(brief.position->seconds(), 3.0);
    EXPECT_TRUE(brief.markCachedLayerTemporary);
    EXPECT_FALSE(brief.updateThumb);
    // 2.0 s: the frame's own time, and the thumbnail shows that frame.
    const MovieHandOver::Outcome watched = settled(2.0, false, false);
    EXPECT_EQ(watched.position->seconds(), frameAt.seconds());
    EXPECT_TRUE(watched.updateThumb);
    EXPECT_FALSE(watched.markCachedLayerTemporary);
    // With a chapter the player's time, played to the end back to zero.
    EXPECT_EQ(settled(5.0, false, true).position->seconds(), 7.5);
    EXPECT_EQ(settled(5.0, true, false).position->seconds(), 0.0);
    // Outside a slideshow of movies (no activation recorded) every stop counts.
    EXPECT_TRUE(MovieHandOver::didPlayEnoughToChangePosition(std::nullopt, 0.0));
}

TEST(FspToggle, RequestsDuringAnAnimationAreReplayedOnceAndASheetBlocksClosing) {
    FspToggle toggle;
    EXPECT_EQ(toggle.requestOpen(), FspToggle::Outcome::Open);
    // Two requests during the opening: one close afterwards.
    EXPECT_EQ(toggle.request(false), FspToggle::Outcome::Deferred);
    EXPECT_EQ(toggle.request(false), FspToggle::Outcome::Deferred);
    EXPECT_EQ(toggle.openingEnded(), FspToggle::Outcome::Close);
    EXPECT_EQ(toggle.phase(), FspToggle::Phase::Open);
    EXPECT_FALSE(toggle.shouldReClose());
    // A sheet on the preview: the request is ignored.
    EXPECT_EQ(toggle.request(true), FspToggle::Outcome::None);
    EXPECT_EQ(toggle.phase(), FspToggle::Phase::Open);
    // The opener does nothing to an open preview.
    EXPECT_EQ(toggle.requestOpen(), FspToggle::Outcome::None);
    EXPECT_EQ(toggle.request(false), FspToggle::Outcome::Close);
    EXPECT_FALSE(toggle.isPrevOpening());
    EXPECT_EQ(toggle.request(false), FspToggle::Outcome::Deferred);
    EXPECT_EQ(toggle.closingEnded(), FspToggle::Outcome::Open);
    EXPECT_EQ(toggle.phase(), FspToggle::Phase::Closed);
    EXPECT_EQ(toggle.closingEnded(), FspToggle::Outcome::None);
}

TEST(FspDestination, ClosingBringsBackTheViewsOfTheTable) {
    using S = FspDestination::Step;
    const struct {
        FspDestination::Inputs in;
        std::vector<S> steps;
    } rows[] = {
        // From the map to the grid after opening on the split of list and map: both guests leave.
        {{.origin = 2, .goingTo = 3, .splitType = SplitType::ListAndMap, .startSplitType = SplitType::ListAndMap},
         {S::RemoveGuestView, S::RemoveGuestView2}},
        // From the map to the grid without that split: only the map leaves.
        {{.origin = 2, .goingTo = 3, .splitType = SplitType::GridAndMap, .startSplitType = SplitType::GridAndMap},
         {S::RemoveGuestView2}},
        {{.origin = 1, .goingTo = 4, .startSplitType = SplitType::None}, {S::ShowGrid, S::ShowList}},
        {{.origin = 1, .goingTo = 2, .splitType = SplitType::ListAndMap}, {S::ShowGrid, S::ShowList, S::ShowMap}},
        // Back to the map it came from: the map comes back if it can.
        {{.origin = 2, .goingTo = 0}, {S::EnableMapIfPossible}},
        {{.origin = 2, .goingTo = 0, .timelinesCount = 2}, {S::EnableMapIfPossible, S::HideMainGridBeforeGuest}},
        // Back to the map after the split of list and map ended meanwhile: both guests leave, the map shows.
        {{.origin = 2, .goingTo = 2, .splitType = SplitType::GridAndMap, .startSplitType = SplitType::ListAndMap},
         {S::RemoveGuestView, S::RemoveGuestView2, S::ShowMap}},
        {{.origin = 2, .goingTo = 2, .splitType = SplitType::ListAndMap, .startSplitType = SplitType::ListAndMap},
         {S::RemoveGuestView2, S::ShowList, S::ShowList, S::ShowMap}},
        {{.origin = 3, .goingTo = 1}, {S::ShowGrid}},
        {{.origin = 3, .goingTo = 0}, {}},
        // A closing towards another view after opening on the grid-and-list split takes the list's row.
        {{.origin = 1, .goingTo = 3, .splitType = SplitType::GridAndList, .startSplitType = SplitType::GridAndList},
         {S::ShowList}},
        {{.origin = 4, .goingTo = 0, .splitType = SplitType::GridAndList}, {S::ShowList, S::ShowList}},
        {{.origin = 4, .goingTo = 0, .timelinesCount = 2}, {S::HideMainGridBeforeGuest, S::RefreshList}},
        // The list beside the grid is refreshed when the closing returns to a split showing it.
        {{.origin = 3, .goingTo = 0, .splitType = SplitType::GridAndList, .guestViewShown = true}, {S::RefreshList}},
        {{.origin = 1, .goingTo = 0}, {}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FspDestination::stepsAfterClosing(row.in), row.steps)
            << "o " << row.in.origin << " g " << row.in.goingTo << " s " << splitType::number(row.in.splitType)
            << " s0 " << splitType::number(row.in.startSplitType);
    }
}

TEST(FspSettingsRecord, WritesTheStateKeysAndReadsThemBack) {
    FspSettingsRecord record;
    record.isVqsFspShowing = true;
    record.slideShowPlaying = 2;
    record.randomPlay = 1;
    record.randomPeekStartIndex = 7;
    record.lastFspOriginatedFrom = 3;
    const QVariantMap stored = record.toRecord();
    EXPECT_TRUE(FspSettingsRecord::isSlideShowPausedByVqs(stored));
    EXPECT_EQ(stored.value(QStringLiteral("isSildeShowPlaying")).toInt(), 2);
    const FspSettingsRecord back = FspSettingsRecord::fromRecord(stored);
    EXPECT_TRUE(back.isVqsFspShowing);
    EXPECT_EQ(back.randomPeekStartIndex, 7);
    EXPECT_EQ(back.lastFspOriginatedFrom, 3);
    // Random play off is written as NO, with no start index.
    FspSettingsRecord plain;
    const QVariantMap off = plain.toRecord();
    EXPECT_EQ(off.value(QStringLiteral("randomPlay")).typeId(), QMetaType::Bool);
    EXPECT_FALSE(off.contains(QStringLiteral("randomPeekStartIndex")));
    EXPECT_FALSE(off.contains(QStringLiteral("isVqsFspShowing")));
}

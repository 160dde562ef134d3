#include "fullscreen/movie/LivePhotoTiming.h"
#include "fullscreen/movie/MoviePositions.h"
#include "fullscreen/movie/MovieRules.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemMovie.h"
#include "tests/media/MediaTestDoubles.h"
#include "media/item/ItemKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using platform::MediaTime;

namespace {

std::shared_ptr<MySinglePic> movieItem() {
    return std::make_shared<MySinglePic>(media_testing::neutralHub(), QStringLiteral("m.mov"),
                                         DateSource::MovieHeaderCreation, platform::OptionalDate());
}

QVariantMap positionsAt(std::initializer_list<double> seconds) {
    QVariantMap positions;
    for (const double s : seconds) {
        positions.insert(mediaItem::movPositionKey(s), MoviePositions::entryFor(MediaTime::fromSeconds(s, 600)));
    }
    return positions;
}

}   // namespace

// Jumps by duration, the end of the movie and the start as their limits.
TEST(MovieRulesTest, JumpAmountsAndTargets) {
    struct Row {
        double duration;
        std::optional<double> amount;
    };
    for (const Row& row : {Row{2.5, std::nullopt}, Row{5, 1.0}, Row{20, 2.0}, Row{60, 5.0}, Row{600, 10.0}}) {
        EXPECT_EQ(MovieRules::jumpAmount(row.duration), row.amount) << row.duration;
    }
    // Forwards at 145 s of 150 s: exactly the asset's end, sought without tolerance.
    const MediaTime end{150 * 600, 600, MediaTime::kValid, 0};
    const MovieRules::JumpTarget atEnd = MovieRules::jumpTarget(MediaTime::fromSeconds(145, 600), 10, true, 150, end);
    EXPECT_EQ(atEnd.time, end);
    EXPECT_EQ(atEnd.tolerance, 0.0);
    // Within the movie a long jump may land near; a jump of 1 s exactly.
    const MovieRules::JumpTarget inside = MovieRules::jumpTarget(MediaTime::fromSeconds(20, 600), 5, true, 150, end);
    EXPECT_DOUBLE_EQ(inside.time.seconds(), 25.0);
    EXPECT_TRUE(std::isinf(inside.tolerance));
    EXPECT_EQ(MovieRules::jumpTarget(MediaTime::fromSeconds(2, 600), 1, true, 5, end).tolerance, 0.0);
    // Back 5 s at 3 s goes to 0.
    EXPECT_EQ(MovieRules::jumpTarget(MediaTime::fromSeconds(3, 600), 5, false, 60, end).time.seconds(), 0.0);
    EXPECT_DOUBLE_EQ(MovieRules::jumpTarget(MediaTime::fromSeconds(30, 600), 5, false, 60, end).time.seconds(), 25.0);
}

// Scrolling: 20 points over a 90 s movie move 1 s, over 20 minutes 4 s; the value stays within the scrubber.
TEST(MovieRulesTest, ScrollScrubbing) {
    EXPECT_DOUBLE_EQ(MovieRules::scrolledValue(10, 90, 90, 20, 3, true), 11.0);
    EXPECT_DOUBLE_EQ(MovieRules::scrolledValue(10, 1200, 1200, 0, -20, true), 14.0);
    // A wheel scrolls by its vertical movement only.
    EXPECT_DOUBLE_EQ(MovieRules::scrolledValue(10, 90, 90, 50, -20, false), 11.0);
    EXPECT_EQ(MovieRules::scrolledValue(0.2, 90, 90, -20, 0, true), 0.0);
    EXPECT_EQ(MovieRules::scrolledValue(89.5, 90, 90, 40, 0, true), 90.0);
    EXPECT_EQ(MovieRules::scrollDivisor(59.9), 30);
    EXPECT_EQ(MovieRules::scrollDivisor(1800), 1);
}

TEST(MovieRulesTest, SpeedsAndTimeTexts) {
    EXPECT_EQ(MovieRules::fasterRate(1), 2.0);
    EXPECT_EQ(MovieRules::rateText(2), QStringLiteral("2x"));
    EXPECT_EQ(MovieRules::fasterRate(60), std::nullopt);
    EXPECT_EQ(MovieRules::slowerRate(0.5), 0.1);
    EXPECT_EQ(MovieRules::rateText(0.1), QStringLiteral("0.1x"));
    EXPECT_EQ(MovieRules::rateText(0.5), QStringLiteral("0.5x"));
    EXPECT_EQ(MovieRules::slowerRate(0.1), std::nullopt);

    const MovieRules::TimeTexts end = MovieRules::timeTexts(150.3, 150.0);
    EXPECT_EQ(end.elapsed, QStringLiteral("00:02:30"));
    EXPECT_EQ(end.remaining, QStringLiteral("-00:00:00"));
    EXPECT_EQ(MovieRules::timeTexts(3725.4, 4000).elapsed, QStringLiteral("01:02:05"));
    EXPECT_EQ(MovieRules::timeTexts(2.5, 10).remaining, QStringLiteral("-00:00:07"));
    EXPECT_EQ(MovieRules::pendingStepDirection(0.5), 1);
    EXPECT_EQ(MovieRules::pendingStepDirection(-0.5), -1);
    EXPECT_EQ(MovieRules::pendingStepDirection(2.0), 0);
}

// Saving: the key has three decimals, the entry the exact seconds and "isSaved" false; a time of the same key replaces
// the entry and its thumbnail.
TEST(MoviePositionsTest, SaveReplaceAndRemove) {
    const auto pic = movieItem();
    const MediaTime time{123456, 10000, MediaTime::kValid, 0};
    EXPECT_EQ(MoviePositions::savePosition(*pic, time, "a"), QStringLiteral("12.346"));
    const QVariantMap entry = pic->movPositions().value(QStringLiteral("12.346")).toMap();
    EXPECT_DOUBLE_EQ(entry.value(QStringLiteral("seconds")).toDouble(), 12.3456);
    EXPECT_FALSE(entry.value(QStringLiteral("isSaved")).toBool());
    EXPECT_EQ(MoviePositions::timeOf(entry), time);
    EXPECT_EQ(pic->currentMovPosKey(), QStringLiteral("12.346"));
    EXPECT_TRUE(pic->hasUnsavedMovieChapter());

    MoviePositions::savePosition(*pic, MediaTime{123458, 10000, MediaTime::kValid, 0}, "b");
    EXPECT_EQ(pic->movPositions().size(), 1);
    EXPECT_EQ(pic->movPositionThumbs().value(QStringLiteral("12.346")), QByteArray("b"));

    // The chapter goes with its position; the last removal leaves both records empty.
    EXPECT_EQ(MoviePositions::fixatePosition(*pic, QStringLiteral("12.346")), MoviePositions::Fixation::Fixed);
    EXPECT_EQ(pic->chapterMovPosKey(), QStringLiteral("12.346"));
    EXPECT_TRUE(MoviePositions::removePosition(*pic, QStringLiteral("12.346")));
    EXPECT_TRUE(pic->chapterMovPosKey().isEmpty());
    EXPECT_EQ(pic->movChapterTime(), MediaTime::zero());
    EXPECT_TRUE(pic->movPositions().isEmpty());
    EXPECT_TRUE(pic->movPositionThumbs().isEmpty());
    EXPECT_TRUE(pic->currentMovPosKey().isEmpty());
}

// Next and previous with wrapping, and the 0.0001 s threshold.
TEST(MoviePositionsTest, MovingBetweenPositions) {
    const QVariantMap positions = positionsAt({10, 20, 30});
    const auto target = [&](double at, const QString& current, bool forwards) {
        const auto found = MoviePositions::moveTarget(positions, at, current, forwards);
        return std::make_pair(found->entry.key, found->looped);
    };
    EXPECT_EQ(target(20, "20.000", true), std::make_pair(QStringLiteral("30.000"), false));
    EXPECT_EQ(target(20, "20.000", false), std::make_pair(QStringLiteral("10.000"), false));
    EXPECT_EQ(target(30, "30.000", true), std::make_pair(QStringLiteral("10.000"), true));
    EXPECT_EQ(target(10, "10.000", false), std::make_pair(QStringLiteral("30.000"), true));
    EXPECT_EQ(target(19.9998, "20.000", true).first, QStringLiteral("30.000"));
    EXPECT_EQ(target(19.9998, QString(), true).first, QStringLiteral("20.000"));
    EXPECT_EQ(target(19.99995, QString(), true).first, QStringLiteral("30.000"));
    EXPECT_EQ(MoviePositions::moveTarget({}, 0, {}, true), std::nullopt);

    // The nearest position: after the last one forwards gives the last; before the first backwards none.
    EXPECT_EQ(MoviePositions::positionKeyFor(positions, 35, true), QStringLiteral("30.000"));
    EXPECT_EQ(MoviePositions::positionKeyFor(positions, 5, false), std::nullopt);
    EXPECT_EQ(MoviePositions::positionKeyFor(positions, 15, true), QStringLiteral("20.000"));
}

// Thumbnails near the highlighted position come first, alternating outwards.
TEST(MoviePositionsTest, ThumbnailBuildOrder) {
    EXPECT_EQ(MoviePositions::thumbBuildOrder(std::vector<bool>(6, true), 2), (std::vector<size_t>{2, 3, 1, 4, 0, 5}));
    EXPECT_EQ(MoviePositions::thumbBuildOrder({true, false, true, true}, 1), (std::vector<size_t>{0, 2, 3}));
    EXPECT_EQ(MoviePositions::thumbBuildOrder({true, true, true}, std::nullopt), (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(MoviePositions::thumbBuildOrder({true, true, true, true}, 3), (std::vector<size_t>{3, 2, 1, 0}));
}

// Chapters read from the file fill only a movie without positions: the user's stay.
TEST(MoviePositionsTest, FileChaptersKeepTheUsersPositions) {
    const auto pic = movieItem();
    MoviePositions::savePosition(*pic, MediaTime::fromSeconds(4, 600), {});
    const QVariantMap mine = pic->movPositions();
    pic->movie().applyFileChapters({MediaTime::fromSeconds(1, 600), MediaTime::fromSeconds(2, 600)});
    EXPECT_EQ(pic->movPositions(), mine);

    const auto fresh = movieItem();
    fresh->movie().applyFileChapters({MediaTime::fromSeconds(1, 600), MediaTime::fromSeconds(2, 600)});
    ASSERT_EQ(fresh->movPositions().size(), 2);
    EXPECT_TRUE(fresh->movPositions().value(QStringLiteral("1.000")).toMap().value(QStringLiteral("isSaved")).toBool());
}

TEST(LivePhotoTimingTest, PreviewStart) {
    const MediaTime still = MediaTime{150, 100, MediaTime::kValid, 0};   // 1.5 s
    const auto start = [](MediaTime moment, bool swipeIn = false, bool longer = false, int type = 1,
                          std::optional<double> gap = std::nullopt) {
        LivePhotoTiming::StartInputs in;
        in.stillMoment = moment;
        in.swipeIn = swipeIn;
        in.longerAllowed = longer;
        in.durationAndSpeedType = type;
        in.gapToShownPrevious = gap;
        return LivePhotoTiming::previewStartTime(in);
    };
    EXPECT_DOUBLE_EQ(start(still).seconds(), 1.0);
    EXPECT_DOUBLE_EQ(start(still, true).seconds(), 0.9);
    // A moment of 0.3 s starts at 0; a moment of 0 (or none) gives no preview.
    EXPECT_DOUBLE_EQ(start(MediaTime{30, 100, MediaTime::kValid, 0}).seconds(), 0.0);
    EXPECT_FALSE(start(MediaTime::zero()).isValid());
    EXPECT_FALSE(start(MediaTime::invalid()).isValid());
    // The longer types apply in a slideshow: 4 from the movie's start, 2 a second before the still.
    EXPECT_DOUBLE_EQ(start(still, false, true, 4).seconds(), 0.0);
    EXPECT_DOUBLE_EQ(start(still, false, true, 3).seconds(), 0.5);
    EXPECT_DOUBLE_EQ(start(still, false, false, 4).seconds(), 1.0);
    // Right after the overlapping Live Photo taken 0.4 s earlier: 0.4 s before the still.
    EXPECT_NEAR(start(still, false, false, 1, 0.4).seconds(), 1.1, 1e-9);
    EXPECT_NEAR(start(still, false, true, 4, 0.4).seconds(), 1.1, 1e-9);
}

TEST(LivePhotoTimingTest, BoundaryRatesAndCompensation) {
    const MediaTime still{2000, 600, MediaTime::kValid, 0};
    EXPECT_NEAR(LivePhotoTiming::boundaryTime(still, 29.97).seconds(), still.seconds() - 0.03, 1e-9);
    EXPECT_EQ(LivePhotoTiming::boundaryTime(still, 0), still);
    EXPECT_EQ(LivePhotoTiming::boundaryTime(MediaTime{1, 100, MediaTime::kValid, 0}, 30).value, 1);

    EXPECT_EQ(LivePhotoTiming::previewRate(true, 0.6, false, 1), 1.0);
    EXPECT_EQ(LivePhotoTiming::previewRate(true, 0.7, false, 1), 1.25);
    EXPECT_EQ(LivePhotoTiming::previewRate(false, 0.5, false, 4), 1.25);
    for (const int type : {0, 2, 4}) {
        EXPECT_EQ(LivePhotoTiming::previewRate(false, 3, true, type), 1.0) << type;
    }
    for (const int type : {1, 3, 5, 7}) {
        EXPECT_EQ(LivePhotoTiming::previewRate(false, 3, true, type), 1.25) << type;
    }

    EXPECT_EQ(LivePhotoTiming::compensationEndDuration(false, 1), 3.0);
    EXPECT_EQ(LivePhotoTiming::compensationEndDuration(true, 1), 0.25);
    EXPECT_EQ(LivePhotoTiming::compensationEndDuration(true, 2), 1.0);
    EXPECT_EQ(LivePhotoTiming::compensationEndDuration(true, 3), 2.0);
    EXPECT_EQ(LivePhotoTiming::compensationEndDuration(true, 4), 3.0);
}

// The still of a Live Photo whose movie is framed differently, while its preview is due: at 110 % in its own frame
// (types 1 and 2), or cropped to a frame inset by 5 % (3; 1000 x 750 loses 50 and 37.5 rounded to 38), or as it is.
TEST(LivePhotoTimingTest, CompensationFramesAndParts) {
    const QRectF frame(100, 50, 1000, 750);
    struct Row {
        int64_t type;
        QRectF frame;
        double visibleWidthPart;   // of the picture
    };
    const Row rows[] = {
        {0, frame, 1.0}, {1, frame, 1.0 / 1.1}, {2, frame, 1.0 / 1.1}, {3, QRectF(150, 88, 900, 674), 0.9}};
    for (const Row& row : rows) {
        const LivePhotoTiming::Compensation c = LivePhotoTiming::compensation(row.type, frame);
        EXPECT_EQ(c.frame, row.frame) << row.type;
        EXPECT_NEAR(c.contentsRect.width(), row.visibleWidthPart, 1e-9) << row.type;
        EXPECT_NEAR(c.contentsRect.center().x(), 0.5, 1e-9) << row.type;
        // The cropped picture keeps its scale: the part shown spans the frame at 100 %.
        if (row.type == 3) {
            EXPECT_NEAR(c.contentsRect.height() * frame.height(), c.frame.height(), 1e-9);
            EXPECT_NEAR(c.contentsRect.top() * frame.height(), 38, 1e-9);
        }
    }
}

// Overlapping Live Photos joined: the first movie whole, the next ones from where the joined movie stands, another
// folder's left out, a movie already passed left out, the last 1/60 s cut.
TEST(LivePhotoTimingTest, CompositionSegments) {
    using Item = LivePhotoTiming::ChainItem;
    const std::vector<Item> chain{{100.0, 3.0}, {101.0, 3.0}, {102.0, 3.0, false}, {101.5, 1.0}, {103.5, 3.0}};
    const std::vector<LivePhotoTiming::Segment> segments = LivePhotoTiming::compositionSegments(chain);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].item, 0u);
    EXPECT_DOUBLE_EQ(segments[0].start, 0.0);
    EXPECT_DOUBLE_EQ(segments[0].length, 3.0);
    EXPECT_EQ(segments[1].item, 1u);
    EXPECT_DOUBLE_EQ(segments[1].start, 2.0);
    EXPECT_DOUBLE_EQ(segments[1].length, 1.0);
    // Item 3 (101.5 s + 1 s) lies inside what was joined; item 4 joins from 104 s, half a second into its movie.
    EXPECT_EQ(segments[2].item, 4u);
    EXPECT_DOUBLE_EQ(segments[2].start, 0.5);
    EXPECT_NEAR(segments[2].length, 2.5 - 1.0 / 60.0, 1e-12);
}

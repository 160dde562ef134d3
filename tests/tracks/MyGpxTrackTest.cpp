// Track records: repair of partly timed segments, validation, correction signs, daylight-saving type, map region,
// identity and the keyed archive.
#include "tracks/MyGpxTrack.h"

#include "TrackTestSupport.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/TimeZone.h"

#include <gtest/gtest.h>

#include <limits>

using namespace track_test;

TEST(MyGpxTrack, FixTrackIssuesKeepsTimedRunsOfPartlyTimedSegments) {
    const std::nullopt_t none = std::nullopt;
    const auto t = track({{{0.0}, {10.0}}, {{20.0}, {30.0}, {none}, {50.0}, {none}, {none}, {80.0}, {90.0}}, {}});
    ASSERT_EQ(t->trackState(), MyGpxTrack::State::Valid);
    EXPECT_EQ(t->trackSegments()[1]->segmentState(), MyGpxTrackSegment::State::PartlyTimed);
    EXPECT_EQ(t->trackSegments()[2]->segmentState(), MyGpxTrackSegment::State::NoPoints);
    ASSERT_TRUE(t->timedTrackSegments());
    const auto& timed = *t->timedTrackSegments();
    ASSERT_EQ(timed.size(), 4u);
    EXPECT_EQ(timed[0], t->trackSegments()[0]);   // the same segment object
    const auto& partly = t->trackSegments()[1]->trackPoints();
    EXPECT_EQ(timed[1]->trackPoints(), (MyGpxTrackSegment::Points{partly[0], partly[1]}));
    EXPECT_EQ(timed[2]->trackPoints(), (MyGpxTrackSegment::Points{partly[3]}));
    EXPECT_EQ(timed[3]->trackPoints(), (MyGpxTrackSegment::Points{partly[6], partly[7]}));
    // The gap of the missing times is covered by no time segment.
    EXPECT_EQ(t->includesTime(at(40.0)), nullptr);
    EXPECT_EQ(*t->endTime(), at(90.0));

    const auto allGood = track({{{0.0}, {10.0}}});
    EXPECT_FALSE(allGood->timedTrackSegments());
}

TEST(MyGpxTrack, ValidationStates) {
    const std::nullopt_t none = std::nullopt;
    struct Case {
        const char* what;
        std::shared_ptr<MyGpxTrack> track;
        MyGpxTrack::State state;
    };
    const Case cases[] = {
        {"empty and untimed segments", track({{}, {{none}, {none}}}), MyGpxTrack::State::NoTimes},
        {"empty and timed segments", track({{}, {{0.0}, {5.0}}}), MyGpxTrack::State::Valid},
        {"times going backwards", track({{{0.0}, {-60.0}}}), MyGpxTrack::State::WrongOrder},
        {"no segments", track({}), MyGpxTrack::State::NoPoints},
        {"only empty segments", track({{}, {}}), MyGpxTrack::State::NoPoints},
        {"equal consecutive times", track({{{0.0}, {0.0}, {1.0}}}), MyGpxTrack::State::Valid},
        // Before 1970 is a time like any other.
        {"a first point before 1970", track({{{-1.7e9}, {-1.6e9}}}), MyGpxTrack::State::Valid},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.track->trackState(), c.state) << c.what;
    }
    const auto mixed = track({{}, {{0.0}, {5.0}}});
    ASSERT_TRUE(mixed->timedTrackSegments());
    EXPECT_EQ(mixed->timedTrackSegments()->size(), 1u);
    EXPECT_EQ(mixed->timedTrackSegments()->front(), mixed->trackSegments()[1]);
    // An invalid track is not repaired.
    const auto backwards = track({{{0.0}, {-60.0}}, {{std::nullopt}}});
    EXPECT_FALSE(backwards->timedTrackSegments());
}

TEST(MyGpxTrack, CorrectionSignAndSortKey) {
    const auto t = track({{{0.0}, {60.0}}});
    t->setTimeCorrection(-90.0);
    EXPECT_EQ(*t->trackSegments()[0]->trackPoints()[0]->currentTime(), at(-90.0));
    EXPECT_EQ(*t->startTime(), at(-90.0));
    EXPECT_EQ(*t->originalStartTime(), at(0.0));
    EXPECT_TRUE(t->hasChangedDirection());
    t->setTimeCorrection(0.0);
    EXPECT_TRUE(t->hasChangedDirection());
    // The archive keeps the sign of a zero correction, and a non-zero one carries its own.
    EXPECT_TRUE(MyGpxTrack::fromArchivedData(MyGpxTrack::archivedData(*t))->hasChangedDirection());
    t->setTimeCorrection(5.0);
    t->setTimeCorrection(0.0);
    EXPECT_FALSE(t->hasChangedDirection());
    t->setTimeCorrection(-30.0);
    const auto decoded = MyGpxTrack::fromArchivedData(MyGpxTrack::archivedData(*t));
    EXPECT_TRUE(decoded->hasChangedDirection());
    EXPECT_EQ(decoded->timeCorrection(), -30.0);

    EXPECT_EQ(t->stateSortKey(), "0");
    const auto invalid = track({{{std::nullopt}}});
    invalid->setFilePath("/data/trips/walk9.gpx");
    EXPECT_EQ(invalid->stateSortKey(), "1_walk9.gpx");
}

TEST(MyGpxTrack, DaylightSavingType) {
    const auto berlin = platform::TimeZone::named("Europe/Berlin");
    const auto utc = platform::TimeZone::named("UTC");
    ASSERT_TRUE(berlin && utc);
    // 2021-03-28 01:00 UTC is Berlin's change to summer time.
    const double change = 1616893200.0 - at(0).secondsSince1970();
    const auto across = track({{{change - 1800.0}, {change + 9000.0}}});
    EXPECT_EQ(across->hasDSTJumperType(*berlin), DstCrossing::Crossed);
    const auto june = track({{{0.0}, {3600.0}}});
    EXPECT_EQ(june->hasDSTJumperType(*berlin), DstCrossing::None);
    // A correction that moves the June track across no change; the cache is emptied by every correction.
    june->setTimeCorrection(3600.0);
    EXPECT_EQ(june->hasDSTJumperType(*berlin), DstCrossing::None);
    june->setTempCorrection(-200.0 * 86400.0);   // back into the winter: the change lies between
    EXPECT_EQ(june->hasDSTJumperType(*berlin), DstCrossing::Crossed);
    const auto plain = track({{{change - 1800.0}, {change + 9000.0}}});
    EXPECT_EQ(plain->hasDSTJumperType(*utc), DstCrossing::None);
}

TEST(MyGpxTrack, RegionAcrossTheAntimeridianSpansTheWorld) {
    const auto t = track({{{0.0, 10.0, 179.0}, {10.0, 12.0, -179.0}}, {{20.0, 11.0, 178.0}}});
    const GeoRegion region = t->region();
    EXPECT_NEAR(region.center.longitude, 0.0, 1e-9);
    EXPECT_NEAR(region.longitudeDelta, 358.0, 1e-9);
    EXPECT_NEAR(region.center.latitude, 11.0, 1e-9);
    EXPECT_NEAR(region.latitudeDelta, 2.0, 1e-9);
    const GeoRegion empty = track({})->region();
    EXPECT_EQ(empty.center, (GeoCoordinate{0.0, 0.0}));
    EXPECT_EQ(empty.longitudeDelta, 0.0);
}

TEST(MyGpxTrack, EqualityAndHash) {
    const double none = MyGpxTrackPoint::kNone;
    // Unknown elevations and accuracies (the largest double) hash without overflow, and equal tracks alike.
    const auto a = track({{{0.0, 45.0, 14.0, none, none}, {10.0, -0.0, 14.0, none, none}}});
    const auto b = track({{{0.0, 45.0, 14.0, none, none}, {10.0, 0.0, 14.0, none, none}}});
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    const auto c = track({{{0.0, 45.0, 14.0}, {11.0, 0.0, 14.0}}});
    EXPECT_FALSE(a->isEqual(*c));
    // Points without times are equal only to themselves.
    const auto untimed1 = track({{{std::nullopt, 45.0, 14.0}}});
    const auto untimed2 = track({{{std::nullopt, 45.0, 14.0}}});
    EXPECT_FALSE(untimed1->isEqual(*untimed2));
    EXPECT_TRUE(untimed1->isEqual(*untimed1));
}

TEST(MyGpxTrack, ArchiveRoundTripAndDistrustedStates) {
    const auto t = track({{{0.0, 45.0, 14.0, 300.5, 4.0}, {std::nullopt, 45.1, 14.1}, {60.0, 45.2, 14.2}}});
    t->setFilePath("/trips/a.gpx");
    t->setName("Lake loop");
    t->setKey("655000000.000001");
    t->setTimeCorrection(120.0);
    t->setTempCorrection(30.0);   // live only: never stored
    const auto back = MyGpxTrack::fromArchivedData(MyGpxTrack::archivedData(*t));
    ASSERT_TRUE(back);
    // Points with times compare equal; the one without a time is equal only to itself.
    const auto& before = t->trackSegments()[0]->trackPoints();
    const auto& after = back->trackSegments()[0]->trackPoints();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_TRUE(after[0]->isEqual(*before[0]));
    EXPECT_TRUE(after[2]->isEqual(*before[2]));
    EXPECT_FALSE(after[1]->originalTime());
    EXPECT_EQ(back->filePath(), t->filePath());
    EXPECT_EQ(back->name(), "Lake loop");
    EXPECT_TRUE(back->type().isNull());
    EXPECT_EQ(back->key(), t->key());
    EXPECT_EQ(back->tempCorrection(), 0.0);
    EXPECT_EQ(back->trackState(), MyGpxTrack::State::Valid);
    ASSERT_TRUE(back->timedTrackSegments());   // rebuilt
    EXPECT_EQ(back->timedTrackSegments()->size(), 2u);
    for (const auto& point : back->trackSegments()[0]->trackPoints()) {
        EXPECT_EQ(point->track(), back.get());
    }
    EXPECT_EQ(back->trackSegments()[0]->trackPoints()[0]->elevation(), 300.5);
    EXPECT_EQ(back->trackSegments()[0]->trackPoints()[1]->elevation(), MyGpxTrackPoint::kNone);

    // A state that claims a track without times is valid is judged again from its points: no time query then
    // reaches a point without time.
    const auto untimed = track({{{std::nullopt, 45.0, 14.0}, {std::nullopt, 45.1, 14.0}}});
    ASSERT_EQ(untimed->trackState(), MyGpxTrack::State::NoTimes);
    untimed->setTrackState(MyGpxTrack::State::Valid);
    untimed->trackSegments()[0]->setSegmentState(MyGpxTrackSegment::State::Ok);
    const auto judged = MyGpxTrack::fromArchivedData(MyGpxTrack::archivedData(*untimed));
    ASSERT_TRUE(judged);
    EXPECT_EQ(judged->trackState(), MyGpxTrack::State::NoTimes);
    const GPXPointInfos infos = judged->infosAtTime(at(0));
    EXPECT_FALSE((GeoCoordinate{infos.latitude, infos.longitude}.isValid()));
}

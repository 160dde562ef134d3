// Positions of times on a track: snapping to recorded points, great-circle interpolation, coverage, and the
// nearest recorded point.
#include "tracks/MyGpxTrack.h"

#include "TrackTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace track_test;

namespace {

bool isInvalid(const GPXPointInfos& infos) { return !GeoCoordinate{infos.latitude, infos.longitude}.isValid(); }

// Fraction of the way from the first to the second point along the meridian used below.
double fractionOnMeridian(const GPXPointInfos& infos) { return (infos.latitude - 10.0) / 1.0; }

}   // namespace

TEST(MyGpxTrackPosition, SnapsWithinFiveSecondsAndInterpolatesBetweenPoints) {
    // Three points a minute apart along a meridian: latitudes 10, 11 and 12, elevations 100, 200, 300.
    const auto t = track({{{0.0, 10.0, 0.0, 100.0}, {60.0, 11.0, 0.0, 200.0}, {120.0, 12.0, 0.0, 300.0}}});
    struct Case {
        const char* what;
        double seconds;
        double latitude;
        double elevation;
    };
    const Case cases[] = {
        {"3 s after the first point: the first point", 3.0, 10.0, 100.0},
        {"3 s before the last point: the last point", 117.0, 12.0, 300.0},
        {"the last point's own time", 120.0, 12.0, 300.0},
        {"halfway: fraction 0.5, the first point's elevation", 30.0, 10.5, 100.0},
        {"42 s: fraction 0.7, the second point's elevation", 42.0, 10.7, 200.0},
    };
    for (const Case& c : cases) {
        const GPXPointInfos infos = t->infosAtTime(at(c.seconds));
        EXPECT_NEAR(infos.latitude, c.latitude, 1e-9) << c.what;
        EXPECT_NEAR(infos.longitude, 0.0, 1e-9) << c.what;
        EXPECT_EQ(infos.elevation, c.elevation) << c.what;
    }
}

TEST(MyGpxTrackPosition, TimesOutsideEverySegmentHaveNoPosition) {
    const auto t = track({{{0.0, 10.0, 0.0}, {60.0, 11.0, 0.0}}, {{600.0, 12.0, 0.0}, {660.0, 13.0, 0.0}}});
    for (const double seconds : {-1.0, 661.0, 300.0}) {
        const GPXPointInfos infos = t->infosAtTime(at(seconds));
        EXPECT_TRUE(isInvalid(infos)) << seconds;
        EXPECT_EQ(infos.elevation, GPXPointInfos::kUnknown);
        EXPECT_EQ(infos.hAcc, GPXPointInfos::kUnknown);
    }
    EXPECT_FALSE(isInvalid(t->infosAtTime(at(630.0))));
}

TEST(MyGpxTrackPosition, DuplicateTimesNeverGiveNaN) {
    // Loggers repeat time stamps: the pair that brackets 70 s is the first point and the first point at 100 s.
    const auto t = track({{{0.0, 10.0, 0.0}, {100.0, 11.0, 0.0}, {100.0, 11.5, 0.0}, {200.0, 12.0, 0.0}}});
    const GPXPointInfos at70 = t->infosAtTime(at(70.0));
    ASSERT_TRUE(std::isfinite(at70.latitude));
    EXPECT_NEAR(fractionOnMeridian(at70), 0.7, 1e-9);
    // At the repeated time itself the first of the two points answers.
    EXPECT_NEAR(t->infosAtTime(at(100.0)).latitude, 11.0, 1e-12);
    // After it, the way goes on from the last point with that time.
    EXPECT_NEAR(t->infosAtTime(at(150.0)).latitude, 11.75, 1e-9);
    // Two points with one time, asked between them directly: no division by zero.
    const auto& points = t->trackSegments().front()->trackPoints();
    const GPXPointInfos between = t->infosBetweenTrackPoint(*points[1], *points[2], at(100.0));
    EXPECT_TRUE(std::isfinite(between.latitude));
}

TEST(MyGpxTrackPosition, AccuracyAndElevationBetweenPoints) {
    struct Case {
        double hAcc1, hAcc2, seconds, expected;
    };
    const double none = MyGpxTrackPoint::kNone;
    const Case cases[] = {
        {4.0, 8.0, 25.0, 5.0}, {none, 8.0, 25.0, 8.0}, {4.0, none, 80.0, 4.0}, {none, none, 50.0, none}};
    for (const Case& c : cases) {
        const auto t = track({{{0.0, 10.0, 0.0, 5.0, c.hAcc1}, {100.0, 11.0, 0.0, none, c.hAcc2}}});
        const GPXPointInfos infos = t->infosAtTime(at(c.seconds));
        EXPECT_EQ(infos.hAcc, c.expected) << c.hAcc1 << " " << c.hAcc2;
        EXPECT_EQ(infos.elevation, GPXPointInfos::kUnknown);   // one point without elevation: none
    }
}

TEST(MyGpxTrackPosition, GreatCircleInterpolation) {
    const GeoCoordinate same{45.0, 14.0};
    for (const double f : {0.0, 0.3, 1.7}) {
        EXPECT_EQ(MyGpxTrack::coordinateBetweenCoordinate(same, same, f), same);
    }
    // Across the antimeridian the way is the short one.
    const GeoCoordinate across = MyGpxTrack::coordinateBetweenCoordinate({0.0, 179.5}, {0.0, -179.5}, 0.5);
    EXPECT_NEAR(std::abs(across.longitude), 180.0, 1e-9);
    EXPECT_NEAR(across.latitude, 0.0, 1e-9);
    // Along the equator the fraction is a fraction of the longitude.
    const GeoCoordinate quarter = MyGpxTrack::coordinateBetweenCoordinate({0.0, 10.0}, {0.0, 20.0}, 0.25);
    EXPECT_NEAR(quarter.longitude, 12.5, 1e-9);
}

TEST(MyGpxTrackPosition, CorrectionsMoveTheTrack) {
    const auto t = track({{{0.0, 10.0, 0.0}, {100.0, 11.0, 0.0}}});
    t->setTimeCorrection(3600.0);
    EXPECT_TRUE(isInvalid(t->infosAtTime(at(50.0))));
    EXPECT_NEAR(t->infosAtTime(at(3650.0)).latitude, 10.5, 1e-9);
    t->setTempCorrection(-3600.0);
    EXPECT_NEAR(t->infosAtTime(at(50.0)).latitude, 10.5, 1e-9);
}

TEST(MyGpxTrackPosition, NearestPoint) {
    const auto t = track({{{0.0, 45.0, 14.0}, {60.0, 45.1, 14.0}, {120.0, 45.2, 14.0}}});
    t->setTimeCorrection(3600.0);
    t->setTempCorrection(500.0);   // a live edit does not count
    double distance = 0.0;
    double interval = 0.0;
    const GeoCoordinate nearest = t->nearestCoordinateToCoordinate({45.11, 14.0}, &distance, &interval);
    EXPECT_EQ(nearest, (GeoCoordinate{45.1, 14.0}));
    EXPECT_NEAR(distance, 0.01 * 3.141592653589793 / 180.0 * 6371.0, 1e-9);
    EXPECT_EQ(interval, at(60.0 + 3600.0).secondsSince1970());

    const auto invalid = track({{{std::nullopt, 45.0, 14.0}}});
    (void)invalid->nearestCoordinateToCoordinate({45.0, 14.0}, &distance, &interval);
    EXPECT_EQ(interval, MyGpxTrackPoint::kNone);
    const auto empty = track({});
    EXPECT_EQ(empty->nearestCoordinateToCoordinate({45.0, 14.0}, &distance, &interval), (GeoCoordinate{0.0, 0.0}));
    EXPECT_EQ(distance, MyGpxTrackPoint::kNone);
}

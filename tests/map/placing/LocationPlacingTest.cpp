// Placing locations without a map: coordinates read from text, the group's offset, the drag's pace and edge,
// the paste's choice, the snap onto a track and spreading items between two located ones.

#include "map/placing/LocationPlacing.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <random>

using namespace mapplacing;

namespace {

constexpr double kPlacingTestDms1Lat = 48.0 + 8.0 / 60.0 + 13.8 / 3600.0;
constexpr double kPlacingTestDms1Lon = 11.0 + 34.0 / 60.0 + 34.0 / 3600.0;

}   // namespace

TEST(LocationPlacing, TextsThatAreCoordinatesGiveTheirLatitudeAndLongitude) {
    struct Row {
        const char* text;
        double latitude;
        double longitude;
    };
    const Row rows[] = {
        {"48.137154, 11.576124", 48.137154, 11.576124},
        {"48,137154, 11,576124", 48.137154, 11.576124},
        {"48.137154\u00B0, 11.576124\u00B0", 48.137154, 11.576124},
        {"48.137154\u00B0 N, 11.576124\u00B0 e", 48.137154, 11.576124},
        {"33.8688 S, 151.2093 E", -33.8688, 151.2093},
        {"-33.8688, 151.2093", -33.8688, 151.2093},
        {"40.7128N, 74.0060W", 40.7128, -74.0060},
        {"11.5E, 48.1N", 11.5, 48.1},   // the first number stays the latitude
        {"90.0, 180.0", 90.0, 180.0},
        {"\t 48.1, 11.5  ", 48.1, 11.5},
        {"48.1, 11.5\nsecond line", 48.1, 11.5},
        {"48\u00B008\u201913.8\u201DN 11\u00B034\u201934.0\u201DE", kPlacingTestDms1Lat, kPlacingTestDms1Lon},
        {"48\u00B008\u201913.8\u201DN, 11\u00B034\u201934.0\u201DE", kPlacingTestDms1Lat, kPlacingTestDms1Lon},
        {"48\u00B008\u203213,8\u2033N 11\u00B034\u203234,0\u2033E", kPlacingTestDms1Lat, kPlacingTestDms1Lon},
        {"48\u00B008'13.8\"N 11\u00B034'34.0\"E", kPlacingTestDms1Lat, kPlacingTestDms1Lon},
        {"48\u00B008\u00B413.8\"N 11\u00B034\u00B434.0\"E", kPlacingTestDms1Lat, kPlacingTestDms1Lon},
        {"48\u00B008'13.8\"n  11\u00B034'34.0\"e", kPlacingTestDms1Lat, kPlacingTestDms1Lon},
        {"33\u00B052\u201907.7\u201DS 151\u00B012\u201933.5\u201DE", -(33.0 + 52.0 / 60.0 + 7.7 / 3600.0),
         151.0 + 12.0 / 60.0 + 33.5 / 3600.0},
        {"33\u00B052'07.7\"S 70\u00B012'33.5\"W", -(33.0 + 52.0 / 60.0 + 7.7 / 3600.0),
         -(70.0 + 12.0 / 60.0 + 33.5 / 3600.0)},
    };
    for (const Row& row : rows) {
        const QString text = QString::fromUtf8(row.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(seemsCoordinates(text));
        const std::optional<GeoCoordinate> c = coordinateFromString(text);
        ASSERT_TRUE(c.has_value());
        EXPECT_NEAR(c->latitude, row.latitude, 1e-12);
        EXPECT_NEAR(c->longitude, row.longitude, 1e-12);
    }
}

TEST(LocationPlacing, TextsThatAreNotCoordinatesAreRefusedByBothQuestions) {
    const char* const texts[] = {
        "0.0, 0.0",   // the origin is never a coordinate
        "0, 0",   // one comma and no decimal point
        "91.0, 10.0",   // out of range
        "10.0, 181.0",
        "48.1 11.5",   // no comma between the numbers
        "48.1N, 11.5",   // one hemisphere letter: its last digit must not be dropped silently
        "-48.1N, 11.5E",   // letters and signs together
        "48.1\u00B0 , 11.5",   // one degree sign
        "48.1, 11.5\r\nmore",   // a carriage return before the line feed
        "12.5, 13.5 km",   // other letters
        "48.1, 11.5, 3.0",
        "",
        "hello",
        "48\u00B008\u201913\u201DN 11\u00B034\u201934\u201DE",   // seconds without a fraction
        "48\u00B008\u201913.8\u201D N 11\u00B034\u201934.0\u201D E",   // a space before each letter
        "48\u00B008'13.8\"N",   // one part
        "95\u00B000'00.0\"N 11\u00B034'34.0\"E",   // out of range
        "48\u00B008'13.8\"X 11\u00B034'34.0\"E",
    };
    for (const char* raw : texts) {
        const QString text = QString::fromUtf8(raw);
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(seemsCoordinates(text));
        EXPECT_FALSE(coordinateFromString(text).has_value());
    }
}

TEST(LocationPlacing, NumbersAreReadTheSameInEveryLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::optional<GeoCoordinate> c = coordinateFromString(QStringLiteral("48.1374, 11.5755"));
    const std::optional<GeoCoordinate> comma = coordinateFromString(QStringLiteral("48,1374, 11,5755"));
    QLocale::setDefault(before);
    ASSERT_TRUE(c && comma);
    EXPECT_DOUBLE_EQ(c->latitude, 48.1374);
    EXPECT_DOUBLE_EQ(c->longitude, 11.5755);
    EXPECT_EQ(*c, *comma);
}

TEST(LocationPlacing, TheGroupFollowsByTheSameOffsetWrappingLongitudesAndKeepingLatitudesOnTheGlobe) {
    struct Row {
        GeoCoordinate at, oldMain, newMain, expected;
    };
    const Row rows[] = {
        {{10, 20}, {0, 0}, {1, 2}, {11, 22}},
        {{10, 178}, {0, 170}, {0, 175}, {10, -177}},   // across the antimeridian eastwards: wrapped once
        {{10, -178}, {0, -170}, {0, -175}, {10, 177}},   // and westwards
        {{88, 0}, {40, 0}, {45, 0}, {90, 0}},   // a latitude never leaves the globe
        {{-88, 0}, {40, 0}, {35, 0}, {-90, 0}},
    };
    for (const Row& row : rows) {
        const GeoCoordinate c = followerCoordinate(row.at, row.oldMain, row.newMain);
        EXPECT_NEAR(c.latitude, row.expected.latitude, 1e-9);
        EXPECT_NEAR(c.longitude, row.expected.longitude, 1e-9);
        EXPECT_TRUE(c.isValid());
    }
}

TEST(LocationPlacing, ADragMovesAfterFivePointsStepsEveryFiftyMillisecondsAndScrollsNearTheEdges) {
    EXPECT_FALSE(isMoveThresholdDone({100, 100}, {104.9, 95.1}));
    EXPECT_TRUE(isMoveThresholdDone({100, 100}, {105, 100}));
    EXPECT_TRUE(isMoveThresholdDone({100, 100}, {100, 95}));

    EXPECT_FALSE(isDragStepDue(1024.0, 1024.046875));
    EXPECT_TRUE(isDragStepDue(1024.0, 1024.0625));
    EXPECT_TRUE(isDragStepDue(0.0, 1.7e9));   // the first step

    const QSizeF view(800, 600);
    EXPECT_FALSE(isNearEdge(view, {400, 300}));
    EXPECT_FALSE(isNearEdge(view, {50, 50}));
    EXPECT_TRUE(isNearEdge(view, {49, 300}));
    EXPECT_TRUE(isNearEdge(view, {400, 551}));
    // Each tick moves the centre a fifth of the way towards the pointer.
    const QPointF c = edgeScrollCenter(view, {800, 300});
    EXPECT_NEAR(c.x(), 400 + 400 * 0.2, 1e-5);
    EXPECT_DOUBLE_EQ(c.y(), 300);
}

TEST(LocationPlacing, ThePasteChoosesWhoTakesTheLocation) {
    struct Row {
        bool editable, located;
        int64_t othersLocated, othersMissing;
        PasteOperation expected;
    };
    using P = PasteOperation;
    const Row rows[] = {
        {true, true, 0, 2, P::MoveAll},   // only the main item located: everybody goes there
        {true, true, 0, 0, P::MoveMain},   // the main item alone
        {true, true, 2, 0, P::MoveMain},    {true, true, 1, 1, P::MoveMain},    {true, false, 0, 0, P::MoveAll},
        {true, false, 0, 3, P::MoveAll},    {true, false, 1, 0, P::AddMissing}, {false, true, 0, 1, P::MoveAll},
        {false, false, 2, 0, P::MoveMain},   // changes nothing: the main item is locked
        {false, true, 1, 1, P::AddMissing},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(pasteOperation({row.editable, row.located, row.othersLocated, row.othersMissing}), row.expected)
            << row.editable << row.located << row.othersLocated << row.othersMissing;
    }
    EXPECT_EQ(moveAllActionKey(1, 2), QStringLiteral("addAndMoveLocationByDnD"));
    EXPECT_EQ(moveAllActionKey(0, 1), QStringLiteral("addLocationByDnD_s"));
    EXPECT_EQ(moveAllActionKey(0, 3), QStringLiteral("addLocationByDnD_m"));
}

TEST(LocationPlacing, ThePinSnapsToTheNearestTrackPointInsideTheRadius) {
    const SnapCandidate timed{{46.0, 14.0}, 0.4, 1.6e9};
    const SnapCandidate untimed{{46.0, 14.0}, 0.4, std::nullopt};
    const GeoCoordinate pointer{46.003, 14.0};
    struct Row {
        std::optional<SnapCandidate> nearest;
        double maxKm;
        int64_t type;   // as stored: a number that names no type snaps nothing
        bool snapped;
        bool timed;
    };
    const Row rows[] = {
        {timed, 0.5, 0, false, false},   // snapping off
        {timed, 0.5, 1, true, false},         {timed, 0.5, 2, true, true},   // the item takes the point's time
        {untimed, 0.5, 2, true, false},   // a track without times: the pin snaps, no time
        {timed, 0.4, 1, false, false},   // exactly the radius away is too far
        {std::nullopt, 0.5, 1, false, false}, {timed, 0.5, 3, false, false}, {timed, 0.5, -1, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const SnapToTrack type = snapToTrack::fromNumber(row.type);
        EXPECT_EQ(snapToTrack::fromNumber(snapToTrack::number(type)), type);
        const SnapOutcome out = snapStep(pointer, row.nearest, row.maxKm, type);
        EXPECT_EQ(out.snapped, row.snapped);
        EXPECT_EQ(out.coordinate, (row.snapped ? GeoCoordinate{46.0, 14.0} : pointer));
        EXPECT_EQ(out.time.has_value(), row.timed);
    }
    // The cycling command: none, the pin, the pin and the time, none again.
    EXPECT_EQ(snapToTrack::next(SnapToTrack::None), SnapToTrack::Pin);
    EXPECT_EQ(snapToTrack::next(SnapToTrack::Pin), SnapToTrack::PinAndTime);
    EXPECT_EQ(snapToTrack::next(SnapToTrack::PinAndTime), SnapToTrack::None);
}

TEST(LocationPlacing, TheTrackIndexFindsTheSamePointAsTestingEveryPoint) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> lat(45.0, 47.0);
    std::uniform_real_distribution<double> lon(13.0, 15.0);
    std::vector<GeoCoordinate> points;
    for (int i = 0; i < 5000; ++i) {
        points.push_back({lat(random), lon(random)});
    }
    points.push_back(points[10]);   // a repeated point: the first one wins
    const TrackPointIndex index(points);
    for (int q = 0; q < 300; ++q) {
        const GeoCoordinate c{lat(random) + (q % 3 - 1) * 2.0, lon(random)};
        size_t best = 0;
        for (size_t i = 1; i < points.size(); ++i) {
            if (haversineKm(c, points[i]) < haversineKm(c, points[best])) {
                best = i;
            }
        }
        const std::optional<SnapCandidate> found = index.nearest(c);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->nearest, points[best]);
        EXPECT_DOUBLE_EQ(found->distanceKm, haversineKm(c, points[best]));
    }
    EXPECT_FALSE(TrackPointIndex({}).nearest({0, 0}).has_value());
}

TEST(LocationPlacing, RealignSpreadsTheItemsBetweenTheFirstAndTheLastEvenlyOrByTime) {
    // A (located), X, Y, Z, B (located).
    std::vector<LineItem> items(5);
    items[0] = {true, true, true, 0.0};
    items[1] = {false, true, true, 30.0};
    items[2] = {false, true, true, 60.0};
    items[3] = {false, true, true, 90.0};
    items[4] = {true, true, true, 120.0};
    const std::optional<Batch> batch = realignBatch(items);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->members, (std::vector<size_t>{1, 2, 3}));
    EXPECT_EQ(*batchFractions(items, *batch, 1), (std::vector<double>{0.25, 0.5, 0.75}));
    // 10:00:00, 10:00:30 and 10:02:00: a quarter of the way.
    EXPECT_EQ(batchFractions(items, *batch, 2)->front(), 0.25);

    // A locked item keeps its place and takes no share.
    items[2].editable = false;
    const std::optional<Batch> skipping = realignBatch(items);
    EXPECT_EQ(skipping->members, (std::vector<size_t>{1, 3}));
    EXPECT_EQ(*batchFractions(items, *skipping, 1), (std::vector<double>{1.0 / 3.0, 2.0 / 3.0}));

    // Ends captured at the same second: the batch stays; a member outside the ends' times stays on the segment.
    std::vector<LineItem> same = items;
    same[4].time = 0.0;
    EXPECT_FALSE(batchFractions(same, *skipping, 2).has_value());
    std::vector<LineItem> outside = items;
    outside[1].time = -30.0;
    outside[3].time = 500.0;
    EXPECT_EQ(*batchFractions(outside, *skipping, 2), (std::vector<double>{0.0, 1.0}));
    EXPECT_FALSE(batchFractions(items, *skipping, 3).has_value());

    // Not offered: two items, or an end without a location.
    EXPECT_FALSE(realignBatch({items[0], items[4]}));
    std::vector<LineItem> openEnd = items;
    openEnd[4].located = false;
    EXPECT_FALSE(realignBatch(openEnd));
}

TEST(LocationPlacing, RepositionFillsEachRunOfSelectedItemsBetweenItsLocatedNeighbours) {
    // A (located), x, y (selected, no location), C (located, not selected), z (selected), D (located), w (selected).
    const LineItem located{true, true, false, 0};
    const LineItem pick{false, true, true, 0};
    const std::vector<LineItem> items{located, pick, pick, located, pick, located, pick};
    const std::vector<Batch> batches = repositionBatches(items);
    ASSERT_EQ(batches.size(), 2U);
    EXPECT_EQ(batches[0].first, 0U);
    EXPECT_EQ(batches[0].last, 3U);
    EXPECT_EQ(batches[0].members, (std::vector<size_t>{1, 2}));
    EXPECT_EQ(batches[1].first, 3U);
    EXPECT_EQ(batches[1].last, 5U);
    EXPECT_EQ(batches[1].members, (std::vector<size_t>{4}));

    // A selected located item after an anchor joins the run; selected items before any anchor do not; an unselected
    // item without location is passed over; nothing located after a run: no batch.
    const LineItem pickLocated{true, true, true, 0};
    const LineItem plain{false, true, false, 0};
    const std::vector<LineItem> more{pick, located, pickLocated, plain, pick, located, plain, pick};
    const std::vector<Batch> runs = repositionBatches(more);
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].first, 1U);
    EXPECT_EQ(runs[0].last, 5U);
    EXPECT_EQ(runs[0].members, (std::vector<size_t>{2, 4}));
    EXPECT_TRUE(repositionBatches({located, located, pick}).empty());
}

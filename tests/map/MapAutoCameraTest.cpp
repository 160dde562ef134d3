#include "map/MapAutoCamera.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<MapPoint> alongEquator(const std::vector<double>& longitudes) {
    std::vector<MapPoint> points;
    for (const double lon : longitudes) {
        points.push_back(mapgeo::mapPointForCoordinate({0.0, lon}));
    }
    return points;
}

std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(MapAutoCameraTest, NeighbourWalk) {
    struct Case {
        const char* name;
        std::vector<double> longitudes;
        int index;
        int64_t count;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // Evenly spaced with a far outlier at the end: the forward walk stops before it.
        {"outlier", {0.00, 0.01, 0.02, 0.03, 0.04, 1.0}, 2, 10, {0, 1, 2, 3, 4}},
        // A neighbour on the same spot as the pin before it: the next pin apart ends that walk.
        {"zero step", {0.00, 0.01, 0.01, 0.02, 0.03}, 0, 10, {0, 1, 2}},
        // The first two steps are always taken, however long.
        {"first steps", {0.0, 5.0, 10.0}, 1, 10, {0, 1, 2}},
        // A pin not in the list: the forward walk starts at the list's first pin.
        {"not listed", {0.00, 0.01, 0.02}, -1, 10, {0, 1, 2}},
        {"negative count", {0.00, 0.01, 0.02}, 0, -1, {}},
        // Two pins or fewer are framed together, however far apart, when the selected pin is one of them; else none.
        {"two with the selected one", {0.0, 5.0}, 1, -1, {0, 1}},
        {"two without the selected one", {0.00, 0.01}, -1, 10, {}},
        {"one, not the selected one", {0.00}, -1, 10, {}},
        {"count limits the walk", {0.00, 0.01, 0.02, 0.03, 0.04}, 0, 2, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        const std::vector<MapPoint> pins = alongEquator(c.longitudes);
        const MapPoint start =
            c.index >= 0 ? pins[static_cast<size_t>(c.index)] : mapgeo::mapPointForCoordinate({0.0, -0.01});
        // The visible diagonal: about 10 km.
        const std::vector<int> got = mapautocam::annosAroundSelection(pins, c.index, start, c.count, 10000.0);
        EXPECT_EQ(sorted(got), c.expected) << c.name;
    }
}

TEST(MapAutoCameraTest, CentringPutsTheCoordinateInTheMiddleOfThePaddedArea) {
    const QSizeF view(1000, 700);
    struct Case {
        MapEdgeInsets padding;
        QPointF target;
    };
    const Case cases[] = {
        {{55, 60, 60, 60}, {100, 100}},
        {{55, 345, 60, 60}, {900, 650}},
        {{260, 60, 180, 60}, {500, 350}},
    };
    for (const Case& c : cases) {
        const QPointF newCenter = mapautocam::centerPointShowingInPaddedArea(view, c.padding, c.target);
        // After centring on newCenter, target stands where the view's centre-offset puts it.
        const QPointF shownAt = c.target - newCenter + QPointF(view.width() / 2, view.height() / 2);
        EXPECT_NEAR(shownAt.x(), c.padding.left + (view.width() - c.padding.left - c.padding.right) / 2, 0.5);
        EXPECT_NEAR(shownAt.y(), c.padding.top + (view.height() - c.padding.top - c.padding.bottom) / 2, 0.5);
    }
}

TEST(MapAutoCameraTest, RestoringTheKeptCamera) {
    using mapautocam::BackupOutcome;
    struct Case {
        const char* name;
        mapautocam::BackupInputs in;
        BackupOutcome expected;
    };
    const Case cases[] = {
        {"mode 2 with a located selection drops it",
         {.mode = 2, .mainHasLocation = true, .hasBackup = true},
         BackupOutcome::Dropped},
        {"mode 1 with filtered pins drops it",
         {.mode = 1, .mainHasLocation = true, .filteredPinCount = 3, .hasBackup = true},
         BackupOutcome::Dropped},
        {"mode 1 without filtered pins acts as mode 0",
         {.mode = 1,
          .mainHasLocation = true,
          .hasBackup = true,
          .mainPinExists = true,
          .mainPinOutsideVisibility = true},
         BackupOutcome::RestoredAndRecentred},
        {"mode 0, main pin visible",
         {.mode = 0, .mainHasLocation = true, .hasBackup = true, .mainPinExists = true},
         BackupOutcome::Restored},
        {"mode 0, main pin hidden",
         {.mode = 0,
          .mainHasLocation = true,
          .hasBackup = true,
          .mainPinExists = true,
          .mainPinOutsideVisibility = true},
         BackupOutcome::RestoredAndRecentred},
        {"no location: restored, never recentred",
         {.mode = 0,
          .mainHasLocation = false,
          .hasBackup = true,
          .mainPinExists = true,
          .mainPinOutsideVisibility = true},
         BackupOutcome::Restored},
        {"nothing kept", {.mode = 0, .mainHasLocation = true}, BackupOutcome::AutoCamera},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapautocam::restoreFromBackupCam(c.in), c.expected) << c.name;
    }
}

}   // namespace

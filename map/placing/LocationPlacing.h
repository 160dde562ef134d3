#pragma once

#include "tracks/GeoCoordinate.h"
#include "map/placing/SnapToTrack.h"

#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// Placing locations on the map without a display: coordinates read from text, the offset a dragged group follows,
// the pace and the edge scrolling of a drag, the choice a paste makes, the snap onto a track and the spreading of
// items between two located ones.
namespace mapplacing {

// --- Coordinates from text
// Two notations: decimal degrees ("48.137154, 11.576124", "48,1 N, 11,5 E", "-33.86, 151.2") and degrees, minutes and
// seconds ("48°08’13.8”N 11°34’34.0”E", with straight or typographic quotes). Only the first line counts; numbers are
// read in the C locale whatever the user's. The first number is always the latitude; (0, 0) and values out of range
// are refused.
[[nodiscard]] bool seemsCoordinates(const QString& text);
// The coordinate the text means, only when seemsCoordinates() accepts it.
[[nodiscard]] std::optional<GeoCoordinate> coordinateFromString(const QString& text);
// The steps, for the tests and for callers with a prepared text.
[[nodiscard]] bool isDegreesMinutesSeconds(const QString& text);
[[nodiscard]] QString cleanedString(const QString& text);
[[nodiscard]] bool passesDecimalChecks(const QString& cleaned);
[[nodiscard]] std::optional<GeoCoordinate> coordinateFromCleanedString(const QString& cleaned);
[[nodiscard]] std::optional<QStringList> cleanedStringType2(const QString& text);
[[nodiscard]] bool isValidType2(const QString& part);
[[nodiscard]] std::optional<GeoCoordinate> coordinateFromStringArray(const QStringList& parts);

// --- Dragging
// A press on the main pin becomes a move once the pointer is this far away in x or in y (points).
inline constexpr double kMoveThreshold = 5.0;
[[nodiscard]] bool isMoveThresholdDone(QPointF pressed, QPointF now);
// At most one drag step in this time (seconds, wall clock).
inline constexpr double kDragStepInterval = 0.05;
[[nodiscard]] bool isDragStepDue(double lastStep, double now);
// Where a follower goes when the main pin moves from `oldMain` to `newMain`: the same offset; the longitude wrapped
// once into -180 to 180, the latitude kept within -90 to 90.
[[nodiscard]] GeoCoordinate followerCoordinate(const GeoCoordinate& at, const GeoCoordinate& oldMain,
                                               const GeoCoordinate& newMain);
// Edge scrolling: the pointer (view points) within the square of 100 points around it leaving the view.
inline constexpr double kEdgeSquare = 100.0;
inline constexpr double kEdgeScrollInterval = 0.1;
[[nodiscard]] bool isNearEdge(QSizeF view, QPointF pointer);
// The view point that becomes the new centre at each tick: a fifth of the way from the centre to the pointer.
[[nodiscard]] QPointF edgeScrollCenter(QSizeF view, QPointF pointer);

// --- Pasting a location
enum class PasteOperation {
    MoveAll,   // every selected item goes to the location
    MoveMain,   // the main item goes there, the located ones keep their offsets, the missing ones get it
    AddMissing,   // only the items without a location get it
};
struct PasteInputs {
    bool mainEditable = false;
    bool mainHasLocation = false;
    int64_t othersWithLocation = 0;   // other selected items whose location is editable
    int64_t othersWithoutLocation = 0;
};
[[nodiscard]] PasteOperation pasteOperation(const PasteInputs& in);
// The undo step's name of a move of every selected item, by the located items before and after.
[[nodiscard]] QString moveAllActionKey(int64_t locatedBefore, int64_t locatedAfter);

// --- Snapping to a track
inline constexpr double kSnapHalfWidth = 20.0;   // points either side of the centre the snap radius spans
struct SnapCandidate {
    GeoCoordinate nearest;
    double distanceKm = 0.0;
    std::optional<double> time;   // seconds since 1970; none for a track without usable times
    size_t pointIndex = 0;   // the point's place in the list the index was made of
};
struct SnapOutcome {
    GeoCoordinate coordinate;
    bool snapped = false;
    std::optional<double> time;   // the time the item takes (snapping with the time to a timed track)
};
[[nodiscard]] SnapOutcome snapStep(const GeoCoordinate& c, const std::optional<SnapCandidate>& nearest, double maxKm,
                                   SnapToTrack snapType);
// The nearest of many points by an index sorted by latitude: the same answer as testing every point.
class TrackPointIndex {
public:
    explicit TrackPointIndex(std::vector<GeoCoordinate> points, std::vector<std::optional<double>> times = {});
    [[nodiscard]] std::optional<SnapCandidate> nearest(const GeoCoordinate& c) const;
    [[nodiscard]] bool empty() const { return m_points.empty(); }

private:
    struct Entry {
        double latitude;
        uint32_t index;
    };
    std::vector<GeoCoordinate> m_points;
    std::vector<std::optional<double>> m_times;
    std::vector<Entry> m_byLatitude;
};
[[nodiscard]] double haversineKm(const GeoCoordinate& a, const GeoCoordinate& b);

// --- Spreading items between two located ones
struct LineItem {
    bool located = false;
    bool editable = false;
    bool selected = false;
    double time = 0.0;   // capture date, seconds
};
struct Batch {
    size_t first = 0;   // the located ends (indexes into the walked list)
    size_t last = 0;
    std::vector<size_t> members;   // in order
};
// Realign: the sorted selection's first and last item are the ends, the editable items between them the batch.
[[nodiscard]] std::optional<Batch> realignBatch(const std::vector<LineItem>& sortedSelection);
// Reposition: every run of selected editable items after a located item, closed by the next located item.
[[nodiscard]] std::vector<Batch> repositionBatches(const std::vector<LineItem>& visibleItems);
// The fraction of the way each member takes: type 1 evenly, type 2 by capture time (none when both ends share their
// time: the batch stays as it is), clamped to 0 to 1.
[[nodiscard]] std::optional<std::vector<double>> batchFractions(const std::vector<LineItem>& items, const Batch& batch,
                                                                int type);

}   // namespace mapplacing

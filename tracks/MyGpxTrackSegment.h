#pragma once

#include "platform/ArchivedField.h"
#include "platform/Date.h"
#include "platform/KeyedArchiver.h"
#include "tracks/GeoCoordinate.h"
#include "tracks/MyGpxTrackPoint.h"

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {
class KeyedUnarchiver;
}

// One trkseg of a track: its points in file order, its validation state and, once asked, its map path and bounds.
class MyGpxTrackSegment : public platform::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("MyGpxTrackSegment");
    using Points = std::vector<std::shared_ptr<MyGpxTrackPoint>>;

    // segmentState; the number is stored.
    enum class State : int64_t {
        Ok = 0,
        NoTimes = 1,
        Backwards = 2,   // its times go backwards
        PartlyTimed = 3,   // some points have times, some not
        NoPoints = 4,
    };

    MyGpxTrackSegment() = default;
    explicit MyGpxTrackSegment(Points points) : m_trackPoints(std::move(points)) {}

    [[nodiscard]] const Points& trackPoints() const { return m_trackPoints; }
    Points& trackPoints() { return m_trackPoints; }
    void setTrackPoints(Points points) { m_trackPoints = std::move(points); }
    [[nodiscard]] State segmentState() const { return m_segmentState; }
    void setSegmentState(State state) { m_segmentState = state; }

    // The map path (the points' coordinates), built on first request; it also sets the bounds.
    [[nodiscard]] const std::vector<GeoCoordinate>& path() const;
    [[nodiscard]] GeoCoordinate topLeftCoord() const { return m_topLeftCoord; }
    [[nodiscard]] GeoCoordinate bottomRightCoord() const { return m_bottomRightCoord; }

    // The first point's time is not later than t and the last one's not earlier. A point without a time answers no.
    [[nodiscard]] bool includesTime(platform::Date t) const;

    [[nodiscard]] bool isEqual(const MyGpxTrackSegment& other) const;
    [[nodiscard]] std::size_t hash() const;

    [[nodiscard]] QString archivedClassName() const override { return kClassName; }
    void encode(platform::KeyedArchiver& out) const override;
    static std::shared_ptr<MyGpxTrackSegment> decode(platform::KeyedUnarchiver& in);
    static std::span<const platform::ArchivedField<MyGpxTrackSegment>> archivedFields();

private:
    Points m_trackPoints;
    State m_segmentState = State::Ok;
    mutable std::optional<std::vector<GeoCoordinate>> m_cachedPath;
    mutable GeoCoordinate m_topLeftCoord;
    mutable GeoCoordinate m_bottomRightCoord;
};

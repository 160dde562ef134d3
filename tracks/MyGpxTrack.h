#pragma once

#include "platform/DstCrossing.h"
#include "media/AppHub.h"
#include "platform/ArchivedField.h"
#include "platform/Bytes.h"
#include "platform/Date.h"
#include "platform/KeyedArchiver.h"
#include "platform/TimeZone.h"
#include "tracks/GeoCoordinate.h"
#include "tracks/MyGpxTrackSegment.h"

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {
class ArchiveClasses;
class KeyedUnarchiver;
}   // namespace platform

// One GPS track as read from a GPX file (a trk): its segments, its time correction (committed and live), its
// validity, the key that names it throughout the application, and what the map and the tracks list ask of it.
//
// Times: a point's time is its stored time plus timeCorrection plus tempCorrection. The time segments are
// timedTrackSegments when set (a valid track whose segments lack some times), else trackSegments.
class MyGpxTrack : public platform::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("MyGpxTrack");
    using Segments = std::vector<std::shared_ptr<MyGpxTrackSegment>>;

    // trackState; the number is stored.
    enum class State : int64_t {
        Valid = 0,
        NoTimes = 1,   // no segment has times
        WrongOrder = 2,   // some segment's times go backwards
        NoPoints = 3,   // every segment is empty
    };
    // Within this many seconds of a recorded point a position is that point's.
    static constexpr double kSnapSeconds = 5.0;
    // The sphere of the nearest-point distance, kilometres.
    static constexpr double kEarthRadiusKm = 6371.0;

    MyGpxTrack() = default;
    ~MyGpxTrack() override;
    MyGpxTrack(const MyGpxTrack&) = delete;
    MyGpxTrack& operator=(const MyGpxTrack&) = delete;

    // --- Fields
    [[nodiscard]] const Segments& trackSegments() const { return m_trackSegments; }
    Segments& trackSegments() { return m_trackSegments; }
    // Appends the segment and makes this track the owner of its points.
    void addSegment(std::shared_ptr<MyGpxTrackSegment> segment);
    [[nodiscard]] const std::optional<Segments>& timedTrackSegments() const { return m_timedTrackSegments; }
    // The segments every time query uses.
    [[nodiscard]] const Segments& timeSegments() const {
        return m_timedTrackSegments ? *m_timedTrackSegments : m_trackSegments;
    }
    [[nodiscard]] double timeCorrection() const { return m_timeCorrection; }
    void setTimeCorrection(double seconds);
    [[nodiscard]] double tempCorrection() const { return m_tempCorrection; }
    void setTempCorrection(double seconds);
    [[nodiscard]] bool tempHasChangedDirection() const { return m_tempHasChangedDirection; }
    void setTempHasChangedDirection(bool minus) { m_tempHasChangedDirection = minus; }
    // The correction shows as minus (a zero correction keeps the sign it had).
    [[nodiscard]] bool hasChangedDirection() const;
    [[nodiscard]] QString filePath() const { return m_filePath; }
    void setFilePath(const QString& path) { m_filePath = path; }
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    [[nodiscard]] QString type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }
    [[nodiscard]] QString key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    [[nodiscard]] int64_t sortId() const { return m_sortId; }
    void setSortId(int64_t id) { m_sortId = id; }
    // Points the reader dropped for want of a position (a coordinate missing, not finite or off the globe); the
    // import reports them. Not archived.
    [[nodiscard]] int64_t droppedPointCount() const { return m_droppedPointCount; }
    void setDroppedPointCount(int64_t count) { m_droppedPointCount = count; }
    // Drops the points whose coordinate is not valid (a damaged or foreign archive) and adds them to the count.
    void dropPointsWithoutPosition();
    [[nodiscard]] State trackState() const { return m_trackState; }
    void setTrackState(State state) { m_trackState = state; }
    [[nodiscard]] bool isValid() const { return m_trackState == State::Valid; }
    [[nodiscard]] platform::Bytes previewImageDataLight() const { return m_previewImageDataLight; }
    void setPreviewImageDataLight(const platform::Bytes& data) { m_previewImageDataLight = data; }
    [[nodiscard]] platform::Bytes previewImageDataDark() const { return m_previewImageDataDark; }
    void setPreviewImageDataDark(const platform::Bytes& data) { m_previewImageDataDark = data; }

    // --- Times (none when the track has no points or its first or last point no time)
    [[nodiscard]] platform::OptionalDate startTime() const;
    [[nodiscard]] platform::OptionalDate originalStartTime() const;
    [[nodiscard]] platform::OptionalDate currentStartTime() const;
    [[nodiscard]] platform::OptionalDate endTime() const;
    [[nodiscard]] platform::OptionalDate originalEndTime() const;
    [[nodiscard]] double duration() const;
    // Whether a daylight-saving transition of the zone (the machine's) lies inside the corrected track or between it
    // and the uncorrected one; cached until a correction changes.
    [[nodiscard]] DstCrossing hasDSTJumperType() const;
    [[nodiscard]] DstCrossing hasDSTJumperType(const platform::TimeZone& zone) const;
    void setHasDSTJumperType(DstCrossing type) { m_hasDSTJumperType = type; }

    // --- Validation and repair
    // Sets every segment's state and the track's (timed points must not go backwards), then repairs the track.
    void validate();
    // For a valid track with flagged segments: the time segments are the good segments and the timed runs of the
    // partly timed ones.
    void fixTrackIssues();
    // "0" for a valid track, else "1_" and the file's name.
    [[nodiscard]] QString stateSortKey() const;

    // --- Map
    // The paths of all segments; empty for a track without segments.
    [[nodiscard]] std::vector<const std::vector<GeoCoordinate>*> paths() const;
    [[nodiscard]] GeoRegion region() const;

    // --- Positions
    // The first time segment that covers t; null when none.
    [[nodiscard]] const MyGpxTrackSegment* includesTime(platform::Date t) const;
    // Position, elevation and accuracy at t: a recorded point within kSnapSeconds, else along the great circle
    // between the two points that bracket t; the invalid coordinate where no time segment covers t.
    [[nodiscard]] GPXPointInfos infosAtTime(platform::Date t) const;
    [[nodiscard]] GPXPointInfos infosBetweenTrackPoint(const MyGpxTrackPoint& p1, const MyGpxTrackPoint& p2,
                                                       platform::Date t) const;
    // The point at fraction f of the great-circle way from a to b (not clamped).
    [[nodiscard]] static GeoCoordinate coordinateBetweenCoordinate(GeoCoordinate a, GeoCoordinate b, double f);
    // The recorded point nearest to c (haversine on a sphere of kEarthRadiusKm): its coordinate, (0, 0) without
    // points; the distance in km (kNone without points) and, for a valid track, the point's currentTime as seconds
    // since 1970 (kNone otherwise).
    [[nodiscard]] GeoCoordinate nearestCoordinateToCoordinate(GeoCoordinate c, double* minDifference,
                                                              double* interval) const;
    [[nodiscard]] static double haversineKm(GeoCoordinate a, GeoCoordinate b);

    // --- Identity
    [[nodiscard]] bool isEqual(const MyGpxTrack& other) const;
    [[nodiscard]] std::size_t hash() const;

    // --- Archive
    [[nodiscard]] QString archivedClassName() const override { return kClassName; }
    void encode(platform::KeyedArchiver& out) const override;
    // Validated again after decoding: the states in an archive are not trusted.
    static std::shared_ptr<MyGpxTrack> decode(platform::KeyedUnarchiver& in);
    static std::span<const platform::ArchivedField<MyGpxTrack>> archivedFields();
    // The three record classes.
    [[nodiscard]] static platform::ArchiveClasses archiveClasses();
    // One track as its own archive (as the state's "importedTracks" list holds it) and back; null when it does not
    // decode.
    [[nodiscard]] static platform::Bytes archivedData(const MyGpxTrack& track);
    [[nodiscard]] static std::shared_ptr<MyGpxTrack> fromArchivedData(const platform::Bytes& data);
    // Whether the archive carries the preview images (the setting "includeThumbsInStateFiles"; on when unset).
    static void setIncludesPreviewImages(bool include);

private:
    // The index of the point a search settles on and the bracketing pair, for a covering segment.
    GPXPointInfos infosInSegment(const MyGpxTrackSegment& segment, platform::Date t) const;

    bool m_tempHasChangedDirection = false;
    Segments m_trackSegments;
    std::optional<Segments> m_timedTrackSegments;
    double m_timeCorrection = 0.0;
    double m_tempCorrection = 0.0;
    QString m_filePath;
    QString m_name;
    QString m_type;
    QString m_key;
    int64_t m_sortId = 0;
    int64_t m_droppedPointCount = 0;
    State m_trackState = State::Valid;
    mutable DstCrossing m_hasDSTJumperType = DstCrossing::NotComputed;
    platform::Bytes m_previewImageDataLight;
    platform::Bytes m_previewImageDataDark;
};

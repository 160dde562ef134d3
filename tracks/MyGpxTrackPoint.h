#pragma once

#include "platform/ArchivedField.h"
#include "platform/Date.h"
#include "platform/KeyedArchiver.h"
#include "tracks/GeoCoordinate.h"

#include <QtCore/QString>

#include <cstddef>
#include <limits>
#include <memory>
#include <span>

class MyGpxTrack;

namespace platform {
class KeyedUnarchiver;
}

// One recorded point of a GPS track (a trkpt): coordinates, elevation, horizontal accuracy and the time as read.
// Its times as the system uses them add the owning track's corrections.
class MyGpxTrackPoint : public platform::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("MyGpxTrackPoint");
    // Elevation and accuracy without a value.
    static constexpr double kNone = std::numeric_limits<double>::max();

    MyGpxTrackPoint() = default;

    [[nodiscard]] double longitude() const { return m_longitude; }
    void setLongitude(double longitude) { m_longitude = longitude; }
    [[nodiscard]] double latitude() const { return m_latitude; }
    void setLatitude(double latitude) { m_latitude = latitude; }
    [[nodiscard]] double elevation() const { return m_elevation; }
    void setElevation(double elevation) { m_elevation = elevation; }
    [[nodiscard]] double hAcc() const { return m_hAcc; }
    void setHAcc(double accuracy) { m_hAcc = accuracy; }
    // The owning track (not owned); set by the reader and by the track's decoder.
    [[nodiscard]] MyGpxTrack* track() const { return m_track; }
    void setTrack(MyGpxTrack* track) { m_track = track; }

    // The time exactly as read, never corrected; none when the file gives none.
    [[nodiscard]] platform::OptionalDate originalTime() const { return m_time; }
    void setTime(platform::OptionalDate time) { m_time = time; }
    // The stored time plus the track's committed correction.
    [[nodiscard]] platform::OptionalDate currentTime() const;
    // The stored time plus the track's committed and live corrections: what every time query uses.
    [[nodiscard]] platform::OptionalDate time() const;
    [[nodiscard]] GeoCoordinate coordinate() const { return {m_latitude, m_longitude}; }

    // Same coordinates, elevation and accuracy and the same stored time; a point without a time equals only itself.
    [[nodiscard]] bool isEqual(const MyGpxTrackPoint& other) const;
    // Equal points hash alike (bit patterns, so unknown values never overflow).
    [[nodiscard]] std::size_t hash() const;

    [[nodiscard]] QString archivedClassName() const override { return kClassName; }
    void encode(platform::KeyedArchiver& out) const override;
    static std::shared_ptr<MyGpxTrackPoint> decode(platform::KeyedUnarchiver& in);
    static std::span<const platform::ArchivedField<MyGpxTrackPoint>> archivedFields();

private:
    double m_longitude = 0.0;
    double m_latitude = 0.0;
    double m_elevation = kNone;
    double m_hAcc = kNone;
    platform::OptionalDate m_time;
    MyGpxTrack* m_track = nullptr;
};

// Hash of one double by its bits, with -0.0 taken as 0.0 (they compare equal).
[[nodiscard]] std::size_t gpxHashCombine(std::size_t seed, double value);

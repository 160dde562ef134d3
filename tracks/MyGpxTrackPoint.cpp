#include "tracks/MyGpxTrackPoint.h"

#include "platform/KeyedUnarchiver.h"
#include "tracks/MyGpxTrack.h"

#include <array>
#include <bit>
#include <cstring>

using platform::ArchivedField;
using platform::ArchivedKind;
using platform::OptionalDate;

namespace {

using Point = MyGpxTrackPoint;

QVariant dateValue(const OptionalDate& date) { return date ? QVariant::fromValue(*date) : QVariant(); }

const std::array<ArchivedField<Point>, 5> kFields = {{
    {"longitude", ArchivedKind::Double, 0, [](const Point& p) { return QVariant(p.longitude()); },
     [](Point& p, const QVariant& v) { p.setLongitude(v.toDouble()); }},
    {"latitude", ArchivedKind::Double, 0, [](const Point& p) { return QVariant(p.latitude()); },
     [](Point& p, const QVariant& v) { p.setLatitude(v.toDouble()); }},
    {"elevation", ArchivedKind::Double, 0, [](const Point& p) { return QVariant(p.elevation()); },
     [](Point& p, const QVariant& v) { p.setElevation(v.toDouble()); }, nullptr, nullptr, QVariant(Point::kNone)},
    {"hAcc", ArchivedKind::Double, 0, [](const Point& p) { return QVariant(p.hAcc()); },
     [](Point& p, const QVariant& v) { p.setHAcc(v.toDouble()); }, nullptr, nullptr, QVariant(Point::kNone)},
    {"time", ArchivedKind::Date, 0, [](const Point& p) { return dateValue(p.originalTime()); },
     [](Point& p, const QVariant& v) {
         p.setTime(v.metaType() == QMetaType::fromType<platform::Date>() ? OptionalDate(v.value<platform::Date>())
                                                                         : OptionalDate());
     }},
}};

OptionalDate shifted(OptionalDate date, double seconds) {
    return date ? OptionalDate(date->addingTimeInterval(seconds)) : OptionalDate();
}

}   // namespace

std::size_t gpxHashCombine(std::size_t seed, double value) {
    const double normalised = value + 0.0;   // -0.0 becomes 0.0
    const auto bits = std::bit_cast<uint64_t>(normalised);
    return seed ^ (std::size_t(bits) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

OptionalDate MyGpxTrackPoint::currentTime() const {
    return m_track ? shifted(m_time, m_track->timeCorrection()) : m_time;
}

OptionalDate MyGpxTrackPoint::time() const {
    return m_track ? shifted(m_time, m_track->timeCorrection() + m_track->tempCorrection()) : m_time;
}

bool MyGpxTrackPoint::isEqual(const MyGpxTrackPoint& other) const {
    if (&other == this) {
        return true;
    }
    return m_time && other.m_time && m_longitude == other.m_longitude && m_latitude == other.m_latitude &&
           m_elevation == other.m_elevation && m_hAcc == other.m_hAcc && *m_time == *other.m_time;
}

std::size_t MyGpxTrackPoint::hash() const {
    std::size_t seed = 0;
    for (const double value : {m_longitude, m_latitude, m_elevation, m_hAcc}) {
        seed = gpxHashCombine(seed, value);
    }
    return m_time ? gpxHashCombine(seed, m_time->secondsSince1970()) : seed;
}

std::span<const ArchivedField<MyGpxTrackPoint>> MyGpxTrackPoint::archivedFields() { return kFields; }

void MyGpxTrackPoint::encode(platform::KeyedArchiver& out) const {
    platform::encodeArchivedFields(out, archivedFields(), *this);
}

std::shared_ptr<MyGpxTrackPoint> MyGpxTrackPoint::decode(platform::KeyedUnarchiver& in) {
    auto point = std::make_shared<MyGpxTrackPoint>();
    platform::decodeArchivedFields(in, archivedFields(), *point, 0);
    return point;
}

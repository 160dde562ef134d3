#include "tracks/MyGpxTrackSegment.h"

#include "platform/KeyedUnarchiver.h"

#include <algorithm>
#include <array>

using platform::ArchivedField;
using platform::ArchivedKind;

namespace {

using Segment = MyGpxTrackSegment;

const std::array<ArchivedField<Segment>, 2> kFields = {{
    {"trackPoints", ArchivedKind::Custom},
    {"segmentState", ArchivedKind::Int64, 0,
     [](const Segment& s) { return QVariant::fromValue<qint64>(static_cast<int64_t>(s.segmentState())); },
     [](Segment& s, const QVariant& v) { s.setSegmentState(static_cast<Segment::State>(v.toLongLong())); }},
}};

const QString kTrackPointsKey = QStringLiteral("trackPoints");

}   // namespace

const std::vector<GeoCoordinate>& MyGpxTrackSegment::path() const {
    if (m_cachedPath) {
        return *m_cachedPath;
    }
    std::vector<GeoCoordinate> path;
    path.reserve(m_trackPoints.size());
    m_topLeftCoord = {};
    m_bottomRightCoord = {};
    for (const auto& point : m_trackPoints) {
        const GeoCoordinate c = point->coordinate();
        if (path.empty()) {
            m_topLeftCoord = c;
            m_bottomRightCoord = c;
        } else {
            m_topLeftCoord.latitude = std::max(m_topLeftCoord.latitude, c.latitude);
            m_topLeftCoord.longitude = std::min(m_topLeftCoord.longitude, c.longitude);
            m_bottomRightCoord.latitude = std::min(m_bottomRightCoord.latitude, c.latitude);
            m_bottomRightCoord.longitude = std::max(m_bottomRightCoord.longitude, c.longitude);
        }
        path.push_back(c);
    }
    m_cachedPath = std::move(path);
    return *m_cachedPath;
}

bool MyGpxTrackSegment::includesTime(platform::Date t) const {
    if (m_trackPoints.empty()) {
        return false;
    }
    const platform::OptionalDate first = m_trackPoints.front()->time();
    const platform::OptionalDate last = m_trackPoints.back()->time();
    return first && last && *first <= t && *last >= t;
}

bool MyGpxTrackSegment::isEqual(const MyGpxTrackSegment& other) const {
    if (&other == this) {
        return true;
    }
    return std::equal(m_trackPoints.cbegin(), m_trackPoints.cend(), other.m_trackPoints.cbegin(),
                      other.m_trackPoints.cend(), [](const auto& a, const auto& b) { return a->isEqual(*b); });
}

std::size_t MyGpxTrackSegment::hash() const {
    std::size_t seed = m_trackPoints.size();
    for (const auto& point : m_trackPoints) {
        seed ^= point->hash() + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}

std::span<const ArchivedField<MyGpxTrackSegment>> MyGpxTrackSegment::archivedFields() { return kFields; }

void MyGpxTrackSegment::encode(platform::KeyedArchiver& out) const {
    out.encodeObjectArray(m_trackPoints, kTrackPointsKey);
    platform::encodeArchivedFields(out, archivedFields(), *this);
}

std::shared_ptr<MyGpxTrackSegment> MyGpxTrackSegment::decode(platform::KeyedUnarchiver& in) {
    auto segment = std::make_shared<MyGpxTrackSegment>();
    if (auto points = in.decodeObjectArrayForKey<MyGpxTrackPoint>(kTrackPointsKey, platform::FailedElements::Drop)) {
        segment->setTrackPoints(std::move(*points));
    }
    platform::decodeArchivedFields(in, archivedFields(), *segment, 0);
    return segment;
}

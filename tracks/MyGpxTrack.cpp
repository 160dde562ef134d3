#include "tracks/MyGpxTrack.h"

#include "platform/KeyedUnarchiver.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>

using platform::ArchivedField;
using platform::ArchivedKind;
using platform::Date;
using platform::OptionalDate;

namespace {

using Track = MyGpxTrack;
using Point = MyGpxTrackPoint;

constexpr double kDegreesToRadians = 3.141592653589793 / 180.0;
constexpr double kRadiansToDegrees = 180.0 / 3.141592653589793;

const QString kTrackSegmentsKey = QStringLiteral("trackSegments");
const QString kPreviewLightKey = QStringLiteral("previewImageDataLight");
const QString kPreviewDarkKey = QStringLiteral("previewImageDataDark");

std::atomic<bool> g_includesPreviewImages{true};

QVariant textValue(const QString& text) { return text.isNull() ? QVariant() : QVariant(text); }

const std::array<ArchivedField<Track>, 10> kFields = {{
    {"trackSegments", ArchivedKind::Custom},
    {"filePath", ArchivedKind::Text, 0, [](const Track& t) { return textValue(t.filePath()); },
     [](Track& t, const QVariant& v) { t.setFilePath(v.toString()); }},
    {"name", ArchivedKind::Text, 0, [](const Track& t) { return textValue(t.name()); },
     [](Track& t, const QVariant& v) { t.setName(v.toString()); }},
    {"type", ArchivedKind::Text, 0, [](const Track& t) { return textValue(t.type()); },
     [](Track& t, const QVariant& v) { t.setType(v.toString()); }},
    {"key", ArchivedKind::Text, 0, [](const Track& t) { return textValue(t.key()); },
     [](Track& t, const QVariant& v) { t.setKey(v.toString()); }},
    {"timeCorrection", ArchivedKind::Double, 0, [](const Track& t) { return QVariant(t.timeCorrection()); },
     [](Track& t, const QVariant& v) {
         const double seconds = v.toDouble();
         t.setTimeCorrection(std::isfinite(seconds) ? seconds : 0.0);
     }},
    {"trackState", ArchivedKind::Int64, 0,
     [](const Track& t) { return QVariant::fromValue<qint64>(static_cast<int64_t>(t.trackState())); },
     [](Track& t, const QVariant& v) { t.setTrackState(static_cast<Track::State>(v.toLongLong())); }},
    // The sign a zero correction shows; a non-zero correction carries its own.
    {"tempHasChangedDirection", ArchivedKind::Bool, 0,
     [](const Track& t) { return QVariant(t.tempHasChangedDirection()); },
     [](Track& t, const QVariant& v) { t.setTempHasChangedDirection(v.toBool()); },
     [](const Track& t) { return t.timeCorrection() == 0.0; }},
    {"previewImageDataLight", ArchivedKind::Custom},
    {"previewImageDataDark", ArchivedKind::Custom},
}};

OptionalDate timeOf(const std::shared_ptr<Point>& point, OptionalDate (Point::*which)() const) {
    return point ? (point.get()->*which)() : OptionalDate();
}

// Two transitions are the same instant when both exist and are equal, or neither exists.
bool sameTransition(const std::optional<Date>& a, const std::optional<Date>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

GPXPointInfos unknownInfos(GeoCoordinate at) {
    GPXPointInfos infos;
    infos.latitude = at.latitude;
    infos.longitude = at.longitude;
    return infos;
}

GPXPointInfos infosOfPoint(const Point& point) {
    return GPXPointInfos{point.latitude(), point.longitude(), point.elevation(), point.hAcc()};
}

}   // namespace

MyGpxTrack::~MyGpxTrack() {
    // The points keep a plain pointer to their track; one that outlives it (shared elsewhere) must not use it.
    for (const auto& segment : m_trackSegments) {
        if (!segment) {
            continue;
        }
        for (const auto& point : segment->trackPoints()) {
            if (point && point->track() == this) {
                point->setTrack(nullptr);
            }
        }
    }
}

void MyGpxTrack::addSegment(std::shared_ptr<MyGpxTrackSegment> segment) {
    for (const auto& point : segment->trackPoints()) {
        point->setTrack(this);
    }
    m_trackSegments.push_back(std::move(segment));
}

// --- Corrections ------------------------------------------------------------------------------------------------

void MyGpxTrack::setTimeCorrection(double seconds) {
    if (seconds == m_timeCorrection) {
        return;
    }
    m_timeCorrection = seconds;
    if (seconds < 0.0) {
        m_tempHasChangedDirection = true;
    } else if (seconds > 0.0) {
        m_tempHasChangedDirection = false;
    }
    m_hasDSTJumperType = DstCrossing::NotComputed;
}

void MyGpxTrack::setTempCorrection(double seconds) {
    if (seconds == m_tempCorrection) {
        return;
    }
    m_tempCorrection = seconds;
    m_hasDSTJumperType = DstCrossing::NotComputed;
}

bool MyGpxTrack::hasChangedDirection() const {
    if (m_timeCorrection < 0.0) {
        return true;
    }
    if (m_timeCorrection > 0.0) {
        return false;
    }
    return m_tempHasChangedDirection;
}

// --- Times ------------------------------------------------------------------------------------------------------

namespace {

std::shared_ptr<Point> firstPoint(const MyGpxTrack::Segments& segments) {
    if (segments.empty() || !segments.front() || segments.front()->trackPoints().empty()) {
        return nullptr;
    }
    return segments.front()->trackPoints().front();
}

std::shared_ptr<Point> lastPoint(const MyGpxTrack::Segments& segments) {
    if (segments.empty() || !segments.back() || segments.back()->trackPoints().empty()) {
        return nullptr;
    }
    return segments.back()->trackPoints().back();
}

}   // namespace

OptionalDate MyGpxTrack::startTime() const { return timeOf(firstPoint(timeSegments()), &Point::time); }
OptionalDate MyGpxTrack::originalStartTime() const { return timeOf(firstPoint(timeSegments()), &Point::originalTime); }
OptionalDate MyGpxTrack::currentStartTime() const { return timeOf(firstPoint(timeSegments()), &Point::currentTime); }
OptionalDate MyGpxTrack::endTime() const { return timeOf(lastPoint(timeSegments()), &Point::time); }
OptionalDate MyGpxTrack::originalEndTime() const { return timeOf(lastPoint(timeSegments()), &Point::originalTime); }

double MyGpxTrack::duration() const {
    const OptionalDate start = startTime();
    const OptionalDate end = endTime();
    return start && end ? end->timeIntervalSince(*start) : 0.0;
}

DstCrossing MyGpxTrack::hasDSTJumperType() const { return hasDSTJumperType(platform::TimeZone::system()); }

DstCrossing MyGpxTrack::hasDSTJumperType(const platform::TimeZone& zone) const {
    if (m_hasDSTJumperType != DstCrossing::NotComputed) {
        return m_hasDSTJumperType;
    }
    const auto next = [&zone](OptionalDate date) {
        return date ? zone.nextDaylightSavingTimeTransition(*date) : std::optional<Date>();
    };
    const std::optional<Date> a = next(startTime());
    const std::optional<Date> b = next(endTime());
    DstCrossing type = DstCrossing::None;
    if (!sameTransition(a, b)) {
        type = DstCrossing::Crossed;
    } else if (m_timeCorrection != 0.0 || m_tempCorrection != 0.0) {
        const std::optional<Date> c = next(originalStartTime());
        const std::optional<Date> d = next(originalEndTime());
        type = sameTransition(c, d) && sameTransition(a, c) ? DstCrossing::None : DstCrossing::Crossed;
    }
    m_hasDSTJumperType = type;
    return type;
}

// --- Validation and repair --------------------------------------------------------------------------------------

void MyGpxTrack::dropPointsWithoutPosition() {
    for (const auto& segment : m_trackSegments) {
        auto& points = segment->trackPoints();
        const auto kept = std::remove_if(points.begin(), points.end(),
                                         [](const auto& point) { return !point || !point->coordinate().isValid(); });
        m_droppedPointCount += int64_t(points.end() - kept);
        points.erase(kept, points.end());
    }
}

void MyGpxTrack::validate() {
    bool allEmpty = true;
    bool anyBackwards = false;
    bool anyNoTimes = false;
    bool anyTimed = false;   // a segment that is ok or partly timed
    for (const auto& segment : m_trackSegments) {
        if (segment->trackPoints().empty()) {
            segment->setSegmentState(MyGpxTrackSegment::State::NoPoints);
            continue;
        }
        allEmpty = false;
        // Times before 1970 are times too: the running maximum starts below every instant.
        double maximum = -std::numeric_limits<double>::infinity();
        bool backwards = false;
        bool timed = false;
        bool untimed = false;
        for (const auto& point : segment->trackPoints()) {
            if (const OptionalDate time = point->time()) {
                const double seconds = time->secondsSince1970();
                if (seconds < maximum) {
                    backwards = true;
                }
                maximum = std::max(maximum, seconds);
                timed = true;
            } else {
                untimed = true;
            }
        }
        MyGpxTrackSegment::State state = MyGpxTrackSegment::State::Ok;
        if (backwards) {
            state = MyGpxTrackSegment::State::Backwards;
            anyBackwards = true;
        } else if (timed && untimed) {
            state = MyGpxTrackSegment::State::PartlyTimed;
            anyTimed = true;
        } else if (untimed) {
            state = MyGpxTrackSegment::State::NoTimes;
            anyNoTimes = true;
        } else {
            anyTimed = true;
        }
        segment->setSegmentState(state);
    }
    if (allEmpty) {
        m_trackState = State::NoPoints;
    } else if (anyBackwards) {
        m_trackState = State::WrongOrder;
    } else if (anyNoTimes && !anyTimed) {
        m_trackState = State::NoTimes;
    } else {
        m_trackState = State::Valid;
    }
    m_timedTrackSegments.reset();
    m_hasDSTJumperType = DstCrossing::NotComputed;
    fixTrackIssues();
}

void MyGpxTrack::fixTrackIssues() {
    if (m_trackState != State::Valid) {
        return;
    }
    const bool anyFlagged = std::any_of(m_trackSegments.cbegin(), m_trackSegments.cend(), [](const auto& segment) {
        return segment->segmentState() != MyGpxTrackSegment::State::Ok;
    });
    if (!anyFlagged) {
        return;
    }
    Segments timed;
    for (const auto& segment : m_trackSegments) {
        switch (segment->segmentState()) {
        case MyGpxTrackSegment::State::Ok:
            timed.push_back(segment);
            break;
        case MyGpxTrackSegment::State::PartlyTimed: {
            MyGpxTrackSegment::Points run;
            const auto closeRun = [&timed, &run] {
                if (!run.empty()) {
                    timed.push_back(std::make_shared<MyGpxTrackSegment>(std::move(run)));
                    run = {};
                }
            };
            for (const auto& point : segment->trackPoints()) {
                if (point->originalTime()) {
                    run.push_back(point);
                } else {
                    closeRun();
                }
            }
            closeRun();
            break;
        }
        default:
            break;
        }
    }
    m_timedTrackSegments = std::move(timed);
}

QString MyGpxTrack::stateSortKey() const {
    if (m_trackState == State::Valid) {
        return QStringLiteral("0");
    }
    return QStringLiteral("1_") + QFileInfo(m_filePath).fileName();
}

// --- Map --------------------------------------------------------------------------------------------------------

std::vector<const std::vector<GeoCoordinate>*> MyGpxTrack::paths() const {
    std::vector<const std::vector<GeoCoordinate>*> all;
    for (const auto& segment : m_trackSegments) {
        all.push_back(&segment->path());
    }
    return all;
}

GeoRegion MyGpxTrack::region() const {
    (void)paths();
    GeoCoordinate maximum;
    GeoCoordinate minimum;
    bool first = true;
    for (const auto& segment : m_trackSegments) {
        const GeoCoordinate topLeft = segment->topLeftCoord();
        const GeoCoordinate bottomRight = segment->bottomRightCoord();
        if (first) {
            maximum = {topLeft.latitude, bottomRight.longitude};
            minimum = {bottomRight.latitude, topLeft.longitude};
            first = false;
            continue;
        }
        maximum.latitude = std::max(maximum.latitude, topLeft.latitude);
        maximum.longitude = std::max(maximum.longitude, bottomRight.longitude);
        minimum.latitude = std::min(minimum.latitude, bottomRight.latitude);
        minimum.longitude = std::min(minimum.longitude, topLeft.longitude);
    }
    GeoRegion region;
    region.center.latitude = maximum.latitude - (maximum.latitude - minimum.latitude) * 0.5;
    region.center.longitude = (maximum.longitude - minimum.longitude) * 0.5 + minimum.longitude;
    region.latitudeDelta = std::abs(maximum.latitude - minimum.latitude);
    region.longitudeDelta = std::abs(maximum.longitude - minimum.longitude);
    return region;
}

// --- Positions --------------------------------------------------------------------------------------------------

const MyGpxTrackSegment* MyGpxTrack::includesTime(Date t) const {
    for (const auto& segment : timeSegments()) {
        if (segment->includesTime(t)) {
            return segment.get();
        }
    }
    return nullptr;
}

GPXPointInfos MyGpxTrack::infosAtTime(Date t) const {
    const MyGpxTrackSegment* segment = includesTime(t);
    if (!segment) {
        return unknownInfos(GeoCoordinate::invalid());
    }
    return infosInSegment(*segment, t);
}

GPXPointInfos MyGpxTrack::infosInSegment(const MyGpxTrackSegment& segment, Date t) const {
    // The segment covers t, so its points all have times that never go backwards (a valid track's time segment).
    // Stored times are compared with t moved back by the corrections: one subtraction instead of one per probe.
    const MyGpxTrackSegment::Points& points = segment.trackPoints();
    const double target = t.secondsSince1970() - (m_timeCorrection + m_tempCorrection);
    const auto stored = [](const std::shared_ptr<Point>& point) {
        const OptionalDate time = point->originalTime();
        return time ? time->secondsSince1970() : -std::numeric_limits<double>::infinity();
    };
    // hi: the first point later than t; lo: the one before it, the last point not later than t.
    const auto hiIt = std::partition_point(points.cbegin(), points.cend(),
                                           [&](const auto& point) { return stored(point) <= target; });
    if (hiIt == points.cbegin()) {
        return unknownInfos(GeoCoordinate::invalid());   // not covered after all (a time without points)
    }
    const auto loIt = std::prev(hiIt);
    const double dLo = target - stored(*loIt);
    const double dHi = hiIt == points.cend() ? std::numeric_limits<double>::infinity() : stored(*hiIt) - target;
    // The nearer point; a tie goes to the earlier one, and of points sharing a time the first is taken.
    auto best = hiIt;
    if (dHi >= dLo) {
        const double loTime = stored(*loIt);
        best = std::partition_point(points.cbegin(), loIt, [&](const auto& point) { return stored(point) < loTime; });
    }
    if (std::min(dLo, dHi) < kSnapSeconds) {
        return infosOfPoint(**best);
    }
    // Between two recorded points whose times differ: dHi is finite here, since t beyond the last point is not
    // covered.
    return infosBetweenTrackPoint(**loIt, **hiIt, t);
}

GPXPointInfos MyGpxTrack::infosBetweenTrackPoint(const MyGpxTrackPoint& p1, const MyGpxTrackPoint& p2, Date t) const {
    const OptionalDate t1 = p1.time();
    const OptionalDate t2 = p2.time();
    double fraction = 0.0;
    if (t1 && t2 && *t2 != *t1) {
        fraction = ((t.timeIntervalSince(*t1)) / 100.0) / (t2->timeIntervalSince(*t1) / 100.0);
    }
    GPXPointInfos infos;
    if (p1.elevation() == MyGpxTrackPoint::kNone || p2.elevation() == MyGpxTrackPoint::kNone) {
        infos.elevation = GPXPointInfos::kUnknown;
    } else {
        infos.elevation = fraction <= 0.5 ? p1.elevation() : p2.elevation();
    }
    const bool has1 = p1.hAcc() != MyGpxTrackPoint::kNone;
    const bool has2 = p2.hAcc() != MyGpxTrackPoint::kNone;
    if (has1 && has2) {
        infos.hAcc = p1.hAcc() + (p2.hAcc() - p1.hAcc()) * fraction;
    } else if (has1) {
        infos.hAcc = p1.hAcc();
    } else if (has2) {
        infos.hAcc = p2.hAcc();
    } else {
        infos.hAcc = GPXPointInfos::kUnknown;
    }
    const GeoCoordinate at = coordinateBetweenCoordinate(p1.coordinate(), p2.coordinate(), fraction);
    infos.latitude = at.latitude;
    infos.longitude = at.longitude;
    return infos;
}

GeoCoordinate MyGpxTrack::coordinateBetweenCoordinate(GeoCoordinate a, GeoCoordinate b, double f) {
    if (a == b) {
        return a;
    }
    const double phi1 = a.latitude * kDegreesToRadians;
    const double phi2 = b.latitude * kDegreesToRadians;
    const double lambda1 = a.longitude * kDegreesToRadians;
    const double lambda2 = b.longitude * kDegreesToRadians;
    const double sinDPhi = std::sin((phi2 - phi1) / 2.0);
    const double sinDLambda = std::sin((lambda2 - lambda1) / 2.0);
    const double h = sinDPhi * sinDPhi + std::cos(phi1) * std::cos(phi2) * sinDLambda * sinDLambda;
    const double delta = 2.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h));
    const double sinDelta = std::sin(delta);
    if (sinDelta == 0.0) {
        return f <= 0.5 ? a : b;   // the same point after rounding, or antipodes (no single great circle)
    }
    const double A = std::sin((1.0 - f) * delta) / sinDelta;
    const double B = std::sin(f * delta) / sinDelta;
    const double x = A * std::cos(phi1) * std::cos(lambda1) + B * std::cos(phi2) * std::cos(lambda2);
    const double y = A * std::cos(phi1) * std::sin(lambda1) + B * std::cos(phi2) * std::sin(lambda2);
    const double z = A * std::sin(phi1) + B * std::sin(phi2);
    return {std::atan2(z, std::sqrt(x * x + y * y)) * kRadiansToDegrees, std::atan2(y, x) * kRadiansToDegrees};
}

double MyGpxTrack::haversineKm(GeoCoordinate a, GeoCoordinate b) {
    const double phi1 = a.latitude * kDegreesToRadians;
    const double phi2 = b.latitude * kDegreesToRadians;
    const double sinDPhi = std::sin((phi2 - phi1) / 2.0);
    const double sinDLambda = std::sin((b.longitude - a.longitude) * kDegreesToRadians / 2.0);
    const double h = sinDPhi * sinDPhi + std::cos(phi1) * std::cos(phi2) * sinDLambda * sinDLambda;
    return 2.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h)) * kEarthRadiusKm;
}

GeoCoordinate MyGpxTrack::nearestCoordinateToCoordinate(GeoCoordinate c, double* minDifference,
                                                        double* interval) const {
    const MyGpxTrackPoint* nearest = nullptr;
    double smallest = MyGpxTrackPoint::kNone;
    for (const auto& segment : timeSegments()) {
        for (const auto& point : segment->trackPoints()) {
            const double distance = haversineKm(c, point->coordinate());
            if (!nearest || distance < smallest) {
                nearest = point.get();
                smallest = distance;
            }
        }
    }
    if (minDifference) {
        *minDifference = nearest ? smallest : MyGpxTrackPoint::kNone;
    }
    if (interval) {
        const OptionalDate current = nearest ? nearest->currentTime() : OptionalDate();
        *interval = m_trackState == State::Valid && current ? current->secondsSince1970() : MyGpxTrackPoint::kNone;
    }
    return nearest ? nearest->coordinate() : GeoCoordinate{};
}

// --- Identity ---------------------------------------------------------------------------------------------------

bool MyGpxTrack::isEqual(const MyGpxTrack& other) const {
    if (&other == this) {
        return true;
    }
    return std::equal(m_trackSegments.cbegin(), m_trackSegments.cend(), other.m_trackSegments.cbegin(),
                      other.m_trackSegments.cend(), [](const auto& a, const auto& b) { return a->isEqual(*b); });
}

std::size_t MyGpxTrack::hash() const {
    std::size_t seed = m_trackSegments.size();
    for (const auto& segment : m_trackSegments) {
        seed ^= segment->hash() + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}

// --- Archive ----------------------------------------------------------------------------------------------------

std::span<const ArchivedField<MyGpxTrack>> MyGpxTrack::archivedFields() { return kFields; }

void MyGpxTrack::setIncludesPreviewImages(bool include) { g_includesPreviewImages.store(include); }

void MyGpxTrack::encode(platform::KeyedArchiver& out) const {
    out.encodeObjectArray(m_trackSegments, kTrackSegmentsKey);
    platform::encodeArchivedFields(out, archivedFields(), *this);
    if (g_includesPreviewImages.load()) {
        if (!m_previewImageDataLight.isNull()) {
            out.encodeBytes(m_previewImageDataLight, kPreviewLightKey);
        }
        if (!m_previewImageDataDark.isNull()) {
            out.encodeBytes(m_previewImageDataDark, kPreviewDarkKey);
        }
    }
}

std::shared_ptr<MyGpxTrack> MyGpxTrack::decode(platform::KeyedUnarchiver& in) {
    auto track = std::make_shared<MyGpxTrack>();
    if (auto segments =
            in.decodeObjectArrayForKey<MyGpxTrackSegment>(kTrackSegmentsKey, platform::FailedElements::Drop)) {
        for (auto& segment : *segments) {
            track->addSegment(std::move(segment));
        }
    }
    platform::decodeArchivedFields(in, archivedFields(), *track, 0);
    track->dropPointsWithoutPosition();
    track->setPreviewImageDataLight(in.decodeBytesForKey(kPreviewLightKey));
    track->setPreviewImageDataDark(in.decodeBytesForKey(kPreviewDarkKey));
    // The stored states say which points have times; a damaged or foreign archive could claim times that are not
    // there, so the track is judged again from its points.
    track->validate();
    return track;
}

platform::ArchiveClasses MyGpxTrack::archiveClasses() {
    platform::ArchiveClasses classes;
    classes.allow<MyGpxTrack>(MyGpxTrack::kClassName)
        .allow<MyGpxTrackSegment>(MyGpxTrackSegment::kClassName)
        .allow<MyGpxTrackPoint>(MyGpxTrackPoint::kClassName);
    return classes;
}

platform::Bytes MyGpxTrack::archivedData(const MyGpxTrack& track) {
    auto data = platform::KeyedArchiver::archivedData(track);
    return data ? *data : platform::Bytes();
}

std::shared_ptr<MyGpxTrack> MyGpxTrack::fromArchivedData(const platform::Bytes& data) {
    auto track = platform::KeyedUnarchiver::unarchivedObject<MyGpxTrack>(data, archiveClasses());
    return track ? *track : nullptr;
}

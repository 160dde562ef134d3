#include "map/placing/LocationPlacing.h"

#include <QtCore/QRectF>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace mapplacing {

namespace {

constexpr double kPlacingEarthRadiusKm = 6371.0;
const QString kPlacingDegreeSign = QStringLiteral("\u00B0");
const QChar kPlacingMinuteMark = QChar(0x2019);
const QChar kPlacingSecondMark = QChar(0x201D);

// Only the part before the first line feed counts; a carriage return is not a line end.
QString placingFirstLine(const QString& text) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return end < 0 ? text : text.left(end);
}

// White space as the text rules mean it: space separators and tabs.
bool isPlacingBlank(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

QString placingTrimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isPlacingBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isPlacingBlank(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

bool isPlacingAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isHemisphereLetter(QChar c) {
    return c == QLatin1Char('N') || c == QLatin1Char('S') || c == QLatin1Char('E') || c == QLatin1Char('W');
}

// Reads a number at `pos` in the C locale: an optional sign, digits, an optional decimal fraction. No number reads as
// 0 and leaves `pos` where it was.
double scanPlacingNumber(const std::string& s, size_t& pos) {
    size_t i = pos;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const size_t digitsStart = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        ++i;
    }
    size_t digits = i - digitsStart;
    if (i < s.size() && s[i] == '.') {
        size_t j = i + 1;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            ++j;
        }
        if (j > i + 1 || digits > 0) {
            digits += j - i - 1;
            i = j;
        }
    }
    if (digits == 0) {
        return 0.0;
    }
    double value = 0.0;
    std::from_chars(s.data() + digitsStart, s.data() + i, value, std::chars_format::fixed);
    pos = i;
    return negative ? -value : value;
}

std::optional<GeoCoordinate> checkedCoordinate(double latitude, double longitude) {
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || (latitude == 0.0 && longitude == 0.0) ||
        std::fabs(latitude) > 90.0 || std::fabs(longitude) > 180.0) {
        return std::nullopt;
    }
    return GeoCoordinate{latitude, longitude};
}

// Degrees, minutes and seconds of one part; the hemisphere is what follows up to the next space.
struct PlacingDms {
    double value = 0.0;
    std::string hemisphere;
};

PlacingDms scanPlacingDms(const std::string& s, size_t& pos) {
    // The marks in UTF-8: the degree sign, the right single and the right double quotation mark.
    static const std::string degree = "\xC2\xB0";
    static const std::string minute = "\xE2\x80\x99";
    static const std::string second = "\xE2\x80\x9D";
    const auto skipBlanks = [&] {
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) {
            ++pos;
        }
    };
    const auto skipMark = [&](const std::string& mark) {
        skipBlanks();
        if (s.compare(pos, mark.size(), mark) == 0) {
            pos += mark.size();
        }
    };
    PlacingDms out;
    skipBlanks();
    const double degrees = scanPlacingNumber(s, pos);
    skipMark(degree);
    skipBlanks();
    const double minutes = scanPlacingNumber(s, pos);
    skipMark(minute);
    skipBlanks();
    const double seconds = scanPlacingNumber(s, pos);
    skipMark(second);
    skipBlanks();
    const size_t end = std::min(s.find(' ', pos), s.size());
    out.hemisphere = s.substr(pos, end - pos);
    pos = end;
    out.value = degrees + minutes / 60.0 + seconds / 3600.0;
    return out;
}

}   // namespace

// --- Coordinates from text -----------------------------------------------------------------------------------

bool isDegreesMinutesSeconds(const QString& text) {
    static const QString marks = QStringLiteral("\u2019'\u00B4\u2032\u201D\"\u2033");
    return std::any_of(text.begin(), text.end(), [](QChar c) { return marks.contains(c); });
}

QString cleanedString(const QString& text) {
    QString s = placingTrimmed(placingFirstLine(text).toUpper());
    s.remove(QLatin1Char(' '));
    if (s.count(kPlacingDegreeSign) == 2) {
        s.remove(kPlacingDegreeSign);
    }
    return s;
}

bool passesDecimalChecks(const QString& cleaned) {
    if (cleaned.isEmpty() || !isPlacingAscii(cleaned)) {
        return false;
    }
    int letters = 0;
    int signs = 0;
    int commas = 0;
    int dots = 0;
    for (const QChar c : cleaned) {
        if (c.isDigit()) {
            continue;
        }
        if (isHemisphereLetter(c)) {
            ++letters;
        } else if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            ++signs;
        } else if (c == QLatin1Char(',')) {
            ++commas;
        } else if (c == QLatin1Char('.')) {
            ++dots;
        } else {
            return false;
        }
    }
    const bool punctuation = (dots == 2 && commas == 1) || (commas == 3 && dots == 0);
    if ((letters != 0 && letters != 2) || signs > 4 || !punctuation || (letters > 0 && signs > 0)) {
        return false;
    }
    return coordinateFromCleanedString(cleaned).has_value();
}

std::optional<GeoCoordinate> coordinateFromCleanedString(const QString& cleaned) {
    if (!isPlacingAscii(cleaned)) {
        return std::nullopt;
    }
    QString s = cleaned;
    // Decimal commas: of three commas the first and the last are decimal points.
    std::vector<qsizetype> commas;
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == QLatin1Char(',')) {
            commas.push_back(i);
        }
    }
    if (commas.size() == 3) {
        s[commas.front()] = QLatin1Char('.');
        s[commas.back()] = QLatin1Char('.');
    }
    QStringList parts = s.split(QLatin1Char(','));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const QChar firstEnd = parts[0].isEmpty() ? QChar() : parts[0].back();
    const QChar secondEnd = parts[1].isEmpty() ? QChar() : parts[1].back();
    if (isHemisphereLetter(firstEnd)) {
        parts[0].chop(1);
        parts[1].chop(1);
    }
    const std::string first = parts[0].toStdString();
    const std::string second = parts[1].toStdString();
    size_t pos = 0;
    double latitude = scanPlacingNumber(first, pos);
    pos = 0;
    double longitude = scanPlacingNumber(second, pos);
    if (firstEnd == QLatin1Char('S')) {
        latitude = -latitude;
    }
    if (secondEnd == QLatin1Char('W')) {
        longitude = -longitude;
    }
    return checkedCoordinate(latitude, longitude);
}

std::optional<QStringList> cleanedStringType2(const QString& text) {
    QString s = placingTrimmed(placingFirstLine(text).toUpper());
    for (const char* letter : {"N", "S", "W", "E"}) {
        s.replace(QLatin1String(letter) + QLatin1Char(','), QLatin1String(letter) + QLatin1Char(' '));
    }
    for (const QChar c : {QChar(0x0027), QChar(0x00B4), QChar(0x2032)}) {
        s.replace(c, kPlacingMinuteMark);
    }
    for (const QChar c : {QChar(0x0022), QChar(0x2033)}) {
        s.replace(c, kPlacingSecondMark);
    }
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    s.replace(blanks, QStringLiteral(" "));
    const QStringList parts = s.split(QLatin1Char(' '));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    return parts;
}

bool isValidType2(const QString& part) {
    QString rest = part;
    rest.remove(QRegularExpression(QStringLiteral("[0-9]")));
    if (rest.size() != 5) {
        return false;
    }
    return rest.left(4) == kPlacingDegreeSign + kPlacingMinuteMark + QLatin1Char('.') + kPlacingSecondMark &&
           isHemisphereLetter(rest[4]);
}

std::optional<GeoCoordinate> coordinateFromStringArray(const QStringList& parts) {
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const std::string joined = (parts[0] + QLatin1Char(' ') + parts[1] + QLatin1Char(' ')).toStdString();
    size_t pos = 0;
    const PlacingDms latitude = scanPlacingDms(joined, pos);
    const PlacingDms longitude = scanPlacingDms(joined, pos);
    return checkedCoordinate(latitude.hemisphere == "S" ? -latitude.value : latitude.value,
                             longitude.hemisphere == "W" ? -longitude.value : longitude.value);
}

bool seemsCoordinates(const QString& text) { return coordinateFromString(text).has_value(); }

std::optional<GeoCoordinate> coordinateFromString(const QString& text) {
    if (isDegreesMinutesSeconds(text)) {
        const std::optional<QStringList> parts = cleanedStringType2(text);
        if (!parts || !isValidType2((*parts)[0]) || !isValidType2((*parts)[1])) {
            return std::nullopt;
        }
        return coordinateFromStringArray(*parts);
    }
    const QString cleaned = cleanedString(text);
    if (!passesDecimalChecks(cleaned)) {
        return std::nullopt;
    }
    return coordinateFromCleanedString(cleaned);
}

// --- Dragging ------------------------------------------------------------------------------------------------

bool isMoveThresholdDone(QPointF pressed, QPointF now) {
    return std::fabs(now.x() - pressed.x()) >= kMoveThreshold || std::fabs(now.y() - pressed.y()) >= kMoveThreshold;
}

bool isDragStepDue(double lastStep, double now) { return !(now - lastStep < kDragStepInterval); }

GeoCoordinate followerCoordinate(const GeoCoordinate& at, const GeoCoordinate& oldMain, const GeoCoordinate& newMain) {
    const double dLat = oldMain.latitude - newMain.latitude;
    const double dLon = oldMain.longitude - newMain.longitude;
    double longitude = at.longitude - dLon;
    if (longitude < -180.0) {
        longitude += 360.0;
    } else if (longitude > 180.0) {
        longitude -= 360.0;
    }
    return {std::clamp(at.latitude - dLat, -90.0, 90.0), longitude};
}

bool isNearEdge(QSizeF view, QPointF pointer) {
    const QRectF square(pointer.x() - kEdgeSquare / 2, pointer.y() - kEdgeSquare / 2, kEdgeSquare, kEdgeSquare);
    const QRectF inside = square.intersected(QRectF(QPointF(0, 0), view));
    return inside.width() < kEdgeSquare || inside.height() < kEdgeSquare;
}

QPointF edgeScrollCenter(QSizeF view, QPointF pointer) {
    constexpr double k = static_cast<double>(0.2F);
    const QPointF center(view.width() * 0.5, view.height() * 0.5);
    return center + (pointer - center) * k;
}

// --- Pasting -------------------------------------------------------------------------------------------------

PasteOperation pasteOperation(const PasteInputs& in) {
    const bool anyLocated = in.othersWithLocation > 0;
    const bool anyMissing = in.othersWithoutLocation > 0;
    if (in.mainEditable && in.mainHasLocation) {
        return !anyLocated && anyMissing ? PasteOperation::MoveAll : PasteOperation::MoveMain;
    }
    if (in.mainEditable) {
        return anyLocated ? PasteOperation::AddMissing : PasteOperation::MoveAll;
    }
    if (!anyLocated) {
        return PasteOperation::MoveAll;
    }
    return anyMissing ? PasteOperation::AddMissing : PasteOperation::MoveMain;
}

QString moveAllActionKey(int64_t locatedBefore, int64_t locatedAfter) {
    if (locatedBefore > 0) {
        return QStringLiteral("addAndMoveLocationByDnD");
    }
    return locatedAfter == 1 ? QStringLiteral("addLocationByDnD_s") : QStringLiteral("addLocationByDnD_m");
}

// --- Snapping ------------------------------------------------------------------------------------------------

SnapOutcome snapStep(const GeoCoordinate& c, const std::optional<SnapCandidate>& nearest, double maxKm,
                     SnapToTrack snapType) {
    SnapOutcome out{c, false, std::nullopt};
    if (!snapToTrack::snaps(snapType) || !nearest || !(nearest->distanceKm < maxKm)) {
        return out;
    }
    out.coordinate = nearest->nearest;
    out.snapped = true;
    if (snapToTrack::takesTime(snapType) && nearest->time) {
        out.time = nearest->time;
    }
    return out;
}

double haversineKm(const GeoCoordinate& a, const GeoCoordinate& b) {
    constexpr double rad = std::numbers::pi / 180.0;
    const double dLat = (b.latitude - a.latitude) * rad;
    const double dLon = (b.longitude - a.longitude) * rad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.latitude * rad) * std::cos(b.latitude * rad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2.0 * kPlacingEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

TrackPointIndex::TrackPointIndex(std::vector<GeoCoordinate> points, std::vector<std::optional<double>> times)
    : m_points(std::move(points)), m_times(std::move(times)) {
    m_times.resize(m_points.size());
    m_byLatitude.reserve(m_points.size());
    for (uint32_t i = 0; i < m_points.size(); ++i) {
        m_byLatitude.push_back({m_points[i].latitude, i});
    }
    std::sort(m_byLatitude.begin(), m_byLatitude.end(), [](const Entry& a, const Entry& b) {
        return a.latitude < b.latitude || (a.latitude == b.latitude && a.index < b.index);
    });
}

std::optional<SnapCandidate> TrackPointIndex::nearest(const GeoCoordinate& c) const {
    if (m_points.empty()) {
        return std::nullopt;
    }
    // The distance along a meridian bounds the distance from below: walk outwards from c's latitude and stop once
    // the latitude difference alone is farther than the best point (ties go to the earlier point, as a scan does).
    constexpr double kmPerDegree = kPlacingEarthRadiusKm * std::numbers::pi / 180.0;
    const auto start = std::lower_bound(m_byLatitude.begin(), m_byLatitude.end(), c.latitude,
                                        [](const Entry& e, double lat) { return e.latitude < lat; });
    double best = std::numeric_limits<double>::infinity();
    uint32_t bestIndex = 0;
    const auto consider = [&](const Entry& e) {
        const double d = haversineKm(c, m_points[e.index]);
        if (d < best || (d == best && e.index < bestIndex)) {
            best = d;
            bestIndex = e.index;
        }
    };
    auto up = start;
    auto down = start;
    bool upOpen = up != m_byLatitude.end();
    bool downOpen = down != m_byLatitude.begin();
    while (upOpen || downOpen) {
        if (upOpen) {
            if ((up->latitude - c.latitude) * kmPerDegree * 0.999999 > best) {
                upOpen = false;
            } else {
                consider(*up);
                upOpen = ++up != m_byLatitude.end();
            }
        }
        if (downOpen) {
            const Entry& e = *(down - 1);
            if ((c.latitude - e.latitude) * kmPerDegree * 0.999999 > best) {
                downOpen = false;
            } else {
                consider(e);
                --down;
                downOpen = down != m_byLatitude.begin();
            }
        }
    }
    return SnapCandidate{m_points[bestIndex], best, m_times[bestIndex], bestIndex};
}

// --- Spreading -----------------------------------------------------------------------------------------------

std::optional<Batch> realignBatch(const std::vector<LineItem>& sortedSelection) {
    if (sortedSelection.size() < 3 || !sortedSelection.front().located || !sortedSelection.back().located) {
        return std::nullopt;
    }
    Batch batch{0, sortedSelection.size() - 1, {}};
    for (size_t i = 1; i + 1 < sortedSelection.size(); ++i) {
        if (sortedSelection[i].editable) {
            batch.members.push_back(i);
        }
    }
    if (batch.members.empty()) {
        return std::nullopt;
    }
    return batch;
}

std::vector<Batch> repositionBatches(const std::vector<LineItem>& visibleItems) {
    std::vector<Batch> batches;
    std::optional<size_t> anchor;
    std::vector<size_t> open;
    for (size_t i = 0; i < visibleItems.size(); ++i) {
        const LineItem& item = visibleItems[i];
        if (item.selected && item.editable && anchor) {
            open.push_back(i);
            continue;
        }
        if (!item.located) {
            continue;
        }
        if (!open.empty()) {
            batches.push_back({*anchor, i, std::move(open)});
            open.clear();
        }
        anchor = i;
    }
    return batches;
}

std::optional<std::vector<double>> batchFractions(const std::vector<LineItem>& items, const Batch& batch, int type) {
    std::vector<double> fractions;
    const size_t n = batch.members.size();
    if (type == 1) {
        for (size_t i = 0; i < n; ++i) {
            fractions.push_back(static_cast<double>(i + 1) / static_cast<double>(n + 1));
        }
        return fractions;
    }
    if (type != 2) {
        return std::nullopt;
    }
    const double tA = items[batch.first].time;
    const double tB = items[batch.last].time;
    if (tA == tB || !std::isfinite(tA) || !std::isfinite(tB)) {
        return std::nullopt;
    }
    for (const size_t member : batch.members) {
        const double f = (items[member].time - tA) / (tB - tA);
        fractions.push_back(std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0);
    }
    return fractions;
}

}   // namespace mapplacing

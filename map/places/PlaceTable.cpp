#include "map/places/PlaceTable.h"

#include "map/MapGeometry.h"
#include "map/places/PbfReader.h"
#include "platform/TextFolding.h"

#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace places {

namespace {

constexpr char kMagic[8] = {'H', 'V', 'P', 'L', 'A', 'C', 'E', '1'};
constexpr qsizetype kHeaderSize = 16;   // magic, count, names' size
constexpr qsizetype kRecordSize =
    24;   // latitude, longitude, population, name offset, name length, country, flags, padding
constexpr uint8_t kHasDiacritics = 1;

uint32_t readU32(const char* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return qFromLittleEndian(v);
}

void appendU32(QByteArray& out, uint32_t v) {
    const uint32_t le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

QString folded(const QString& name) { return platform::foldedForSearch(name, true); }

}   // namespace

struct PlaceTable::Record {
    int32_t latitudeE5;
    int32_t longitudeE5;
    uint32_t population;
    uint32_t nameOffset;
    uint16_t nameLength;
    char country[2];
    uint8_t flags;
};

std::optional<std::vector<PlaceInput>> readAllTheCities(const QByteArray& pbf, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    std::vector<PlaceInput> out;
    PbfReader stream(pbf);
    int64_t lat = 0;
    int64_t lon = 0;
    while (!stream.atEnd()) {
        const std::optional<QByteArrayView> message = stream.nextDelimited();
        if (!message) {
            break;
        }
        PbfReader fields(*message);
        PlaceInput place;
        while (const std::optional<PbfReader::Field> f = fields.next()) {
            if (f->wireType == 2 && f->tag == 2) {
                place.name = QString::fromUtf8(f->bytes);
            } else if (f->wireType == 2 && f->tag == 3) {
                place.country = QString::fromUtf8(f->bytes);
            } else if (f->wireType == 0 && f->tag == 9) {
                place.population = static_cast<uint32_t>(std::min<uint64_t>(f->value, UINT32_MAX));
            } else if (f->wireType == 0 && f->tag == 10) {
                lon += f->signedValue();
            } else if (f->wireType == 0 && f->tag == 11) {
                lat += f->signedValue();
            }
        }
        if (fields.failed()) {
            return fail(QStringLiteral("damaged place %1").arg(out.size() + 1));
        }
        if (std::abs(lat) > 9000000 || std::abs(lon) > 18000000) {
            return fail(QStringLiteral("place %1 lies outside the globe").arg(out.size() + 1));
        }
        place.latitudeE5 = static_cast<int32_t>(lat);
        place.longitudeE5 = static_cast<int32_t>(lon);
        if (!place.name.isEmpty()) {
            out.push_back(std::move(place));
        }
    }
    if (stream.failed()) {
        return fail(QStringLiteral("damaged list of places after %1 places").arg(out.size()));
    }
    return out;
}

QByteArray PlaceTable::build(const std::vector<PlaceInput>& places) {
    QByteArray names;
    std::vector<QString> keys;
    keys.reserve(places.size());
    QByteArray records;
    records.reserve(static_cast<qsizetype>(places.size()) * kRecordSize);
    for (const PlaceInput& p : places) {
        const QByteArray name = p.name.toUtf8().left(UINT16_MAX);
        keys.push_back(folded(p.name));
        const auto putI32 = [&records](int32_t v) { appendU32(records, static_cast<uint32_t>(v)); };
        putI32(p.latitudeE5);
        putI32(p.longitudeE5);
        appendU32(records, p.population);
        appendU32(records, static_cast<uint32_t>(names.size()));
        const uint16_t length = qToLittleEndian(static_cast<uint16_t>(name.size()));
        records.append(reinterpret_cast<const char*>(&length), 2);
        const QByteArray country = p.country.toLatin1().leftJustified(2, ' ', true);
        records.append(country);
        const bool diacritics = platform::foldedForSearch(p.name, false) != keys.back();
        records.append(static_cast<char>(diacritics ? kHasDiacritics : 0));
        records.append(3, '\0');
        names.append(name);
    }
    std::vector<uint32_t> order(places.size());
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const int c = QString::compare(keys[a], keys[b], Qt::CaseSensitive);
        return c != 0 ? c < 0 : places[a].population > places[b].population;
    });
    QByteArray out(kMagic, sizeof kMagic);
    appendU32(out, static_cast<uint32_t>(places.size()));
    appendU32(out, static_cast<uint32_t>(names.size()));
    out.append(records);
    for (const uint32_t i : order) {
        appendU32(out, i);
    }
    out.append(names);
    return out;
}

std::optional<PlaceTable> PlaceTable::fromBytes(QByteArray data, QString* error) {
    const auto fail = [error](const char* why) {
        if (error) {
            *error = QLatin1String(why);
        }
        return std::nullopt;
    };
    if (data.size() < kHeaderSize || std::memcmp(data.constData(), kMagic, sizeof kMagic) != 0) {
        return fail("not a table of places");
    }
    const uint64_t count = readU32(data.constData() + 8);
    const uint64_t namesSize = readU32(data.constData() + 12);
    const uint64_t expected = static_cast<uint64_t>(kHeaderSize) + count * (kRecordSize + 4) + namesSize;
    if (expected != static_cast<uint64_t>(data.size())) {
        return fail("the table's size does not match its counts");
    }
    PlaceTable t;
    t.m_data = std::move(data);
    t.m_count = static_cast<size_t>(count);
    t.m_records = t.m_data.constData() + kHeaderSize;
    const char* order = t.m_records + count * kRecordSize;
    t.m_names = order + count * 4;
    t.m_namesSize = static_cast<uint32_t>(namesSize);
    std::vector<uint32_t> orderValues(t.m_count);
    std::vector<bool> seen(t.m_count, false);
    for (size_t i = 0; i < t.m_count; ++i) {
        const uint32_t v = readU32(order + 4 * i);
        if (v >= count || seen[v]) {
            return fail("the name order is damaged");
        }
        seen[v] = true;
        orderValues[i] = v;
        const Record r = t.record(i);
        if (static_cast<uint64_t>(r.nameOffset) + r.nameLength > namesSize || std::abs(r.latitudeE5) > 9000000 ||
            std::abs(r.longitudeE5) > 18000000) {
            return fail("a place is damaged");
        }
    }
    t.m_orderValues = std::move(orderValues);
    t.m_byLatitude.resize(t.m_count);
    std::iota(t.m_byLatitude.begin(), t.m_byLatitude.end(), 0U);
    std::sort(t.m_byLatitude.begin(), t.m_byLatitude.end(),
              [&t](uint32_t a, uint32_t b) { return t.record(a).latitudeE5 < t.record(b).latitudeE5; });
    return t;
}

PlaceTable::Record PlaceTable::record(size_t i) const {
    Record r;
    const char* p = m_records + static_cast<qsizetype>(i) * kRecordSize;
    r.latitudeE5 = static_cast<int32_t>(readU32(p));
    r.longitudeE5 = static_cast<int32_t>(readU32(p + 4));
    r.population = readU32(p + 8);
    r.nameOffset = readU32(p + 12);
    uint16_t length = 0;
    std::memcpy(&length, p + 16, 2);
    r.nameLength = qFromLittleEndian(length);
    r.country[0] = p[18];
    r.country[1] = p[19];
    r.flags = static_cast<uint8_t>(p[20]);
    return r;
}

QString PlaceTable::name(size_t i) const {
    const Record r = record(i);
    return QString::fromUtf8(m_names + r.nameOffset, r.nameLength);
}

QString PlaceTable::countryCode(size_t i) const {
    const Record r = record(i);
    return QString::fromLatin1(r.country, 2).trimmed();
}

uint32_t PlaceTable::population(size_t i) const { return record(i).population; }

GeoCoordinate PlaceTable::coordinate(size_t i) const {
    const Record r = record(i);
    return {r.latitudeE5 / 1e5, r.longitudeE5 / 1e5};
}

QString PlaceTable::foldedName(size_t i) const { return folded(name(i)); }

std::vector<size_t> PlaceTable::search(const QString& typed, size_t limit) const {
    const QString caseTyped = platform::foldedForSearch(typed.trimmed(), false);
    const QString fullTyped = platform::foldedForSearch(typed.trimmed(), true);
    if (fullTyped.isEmpty() || limit == 0) {
        return {};
    }
    const bool typedDiacritics = caseTyped != fullTyped;
    const auto begin = m_orderValues.begin();
    const auto end = m_orderValues.end();
    const auto lo = std::partition_point(
        begin, end, [&](uint32_t i) { return QString::compare(foldedName(i), fullTyped, Qt::CaseSensitive) < 0; });
    const auto hi = std::partition_point(lo, end, [&](uint32_t i) { return foldedName(i).startsWith(fullTyped); });
    struct Candidate {
        int tier;
        uint32_t population;
        uint32_t index;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(static_cast<size_t>(hi - lo));
    for (auto it = lo; it != hi; ++it) {
        const uint32_t i = *it;
        const char* p = m_records + static_cast<qsizetype>(i) * kRecordSize;
        const bool nameDiacritics = (static_cast<uint8_t>(p[20]) & kHasDiacritics) != 0;
        bool caseMatch = true;
        if (typedDiacritics || nameDiacritics) {
            caseMatch = platform::foldedForSearch(name(i), false).startsWith(caseTyped);
        }
        candidates.push_back({caseMatch ? 0 : 1, readU32(p + 8), i});
    }
    // The most populous first; between places of as many people, a match of case alone before one that needed the
    // diacritics folded too.
    const auto better = [](const Candidate& a, const Candidate& b) {
        if (a.population != b.population) {
            return a.population > b.population;
        }
        return a.tier != b.tier ? a.tier < b.tier : a.index < b.index;
    };
    const size_t n = std::min(limit, candidates.size());
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(n), candidates.end(),
                      better);
    std::vector<size_t> out;
    out.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        out.push_back(candidates[k].index);
    }
    return out;
}

std::optional<size_t> PlaceTable::nearest(const GeoCoordinate& c, double maxMeters) const {
    if (!c.isValid() || m_count == 0) {
        return std::nullopt;
    }
    // A degree of latitude is at least 110.5 km; of longitude 111.3 km times the cosine of the latitude.
    const double dLat = maxMeters / 110500.0 + 1e-5;
    const auto lowLat = static_cast<int64_t>(std::floor((c.latitude - dLat) * 1e5));
    const auto highLat = static_cast<int64_t>(std::ceil((c.latitude + dLat) * 1e5));
    const double edge = std::min(90.0, std::abs(c.latitude) + dLat);
    const double cosEdge = std::cos(edge * M_PI / 180.0);
    const double dLon = cosEdge > 1e-6 ? maxMeters / (111320.0 * cosEdge) + 1e-5 : 360.0;
    const auto first = std::partition_point(m_byLatitude.begin(), m_byLatitude.end(),
                                            [&](uint32_t i) { return record(i).latitudeE5 < lowLat; });
    std::optional<size_t> best;
    double bestMeters = maxMeters;
    for (auto it = first; it != m_byLatitude.end() && record(*it).latitudeE5 <= highLat; ++it) {
        const GeoCoordinate p = coordinate(*it);
        double lonGap = std::abs(p.longitude - c.longitude);
        lonGap = std::min(lonGap, 360.0 - lonGap);
        if (lonGap > dLon) {
            continue;
        }
        const double meters = mapgeo::metersBetweenCoordinates(c, p);
        if (meters <= bestMeters &&
            (!best || meters < bestMeters || record(*it).population > record(*best).population)) {
            best = *it;
            bestMeters = meters;
        }
    }
    return best;
}

}   // namespace places

#include "map/filter/MapFilter.h"

#include "map/MapGeometry.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace mapfilter {

namespace {

constexpr std::array<double, kLastTimeKey + 1> kTimeTable = {
    300, 600, 900, 1800, 2700, 3600, 7200, 10800, 14400, 18000, 21600, 25200, 28800, 32400, 36000, 39600, 43200};

struct DistanceTag {
    const char* metricText;
    double metricMeters;
    const char* imperialText;
    double imperialMeters;
};
constexpr double kFoot = 0.3048;
constexpr double kMile = 1609.344;
constexpr std::array<DistanceTag, 8> kDistanceTags = {{
    {"10 km", 10000.0, "5 mi", 5.0 * kMile},
    {"5 km", 5000.0, "2.5 mi", 2.5 * kMile},
    {"2 km", 2000.0, "1 mi", kMile},
    {"1 km", 1000.0, "0.5 mi", 0.5 * kMile},
    {"500 m", 500.0, "1500 ft", 1500.0 * kFoot},
    {"250 m", 250.0, "1000 ft", 1000.0 * kFoot},
    {"100 m", 100.0, "500 ft", 500.0 * kFoot},
    {"25 m", 25.0, "100 ft", 100.0 * kFoot},
}};

// The mean earth radius: spherical distances differ from the ellipsoid's by less than 0.6 %.
constexpr double kMeanEarthRadius = 6371008.8;
constexpr double kSphereError = 0.01;
constexpr double kRad = M_PI / 180.0;

// The haversine term of two coordinates (0 for the same place, 1 for antipodes): it grows with the spherical
// distance, which it gives without the arc sine and the root that measuring every pin would cost.
double haversine(const GeoCoordinate& a, double cosLatA, const GeoCoordinate& b) {
    const double s1 = std::sin((b.latitude - a.latitude) * kRad / 2.0);
    const double s2 = std::sin((b.longitude - a.longitude) * kRad / 2.0);
    return std::min(1.0, s1 * s1 + cosLatA * std::cos(b.latitude * kRad) * s2 * s2);
}

double haversineToMeters(double h) { return 2.0 * kMeanEarthRadius * std::asin(std::sqrt(h)); }

double metersToHaversine(double meters) {
    if (meters <= 0.0) {
        return 0.0;
    }
    const double s = std::sin(std::min(meters / (2.0 * kMeanEarthRadius), M_PI / 2.0));
    return s * s;
}

// Adds to `out` the k pins nearest to `from` (exact ellipsoidal distances; ties by index) of those `count` pins of
// the set (`at` gives its n-th pin) whose tier is `tier`; there are more than k of them.
template <typename At>
void addNearest(std::vector<size_t>& out, std::span<const PinFacts> pins, At at, std::span<const uint8_t> tierOf,
                uint8_t tier, size_t count, size_t k, const GeoCoordinate& from) {
    if (k == 0) {
        return;
    }
    // A cheap spherical distance finds the k-th nearest. Pins clearly nearer than the cut are in and pins clearly
    // farther are out, whatever the ellipsoid says; only those near the cut are measured exactly. The rough term is
    // kept in single precision beside the pin's place in the set: far finer than the margins, and half the memory.
    struct Rough {
        float h;
        uint32_t at;
        bool operator<(const Rough& other) const { return h < other.h; }
    };
    const double cosFrom = std::cos(from.latitude * kRad);
    // Kept between passes: a pass over many pins then writes into memory it already has.
    thread_local std::vector<Rough> rough;
    rough.clear();
    rough.reserve(count);
    for (size_t n = 0; n < tierOf.size(); ++n) {
        if (tierOf[n] == tier) {
            rough.push_back(
                {static_cast<float>(haversine(from, cosFrom, pins[at(n)].coordinate)), static_cast<uint32_t>(n)});
        }
    }
    std::nth_element(rough.begin(), rough.begin() + static_cast<std::ptrdiff_t>(k - 1), rough.end());
    const double kth = haversineToMeters(rough[k - 1].h);
    const double surelyIn = metersToHaversine(kth * (1.0 - kSphereError) / (1.0 + kSphereError) - 1.0);
    const double maybeIn = metersToHaversine(kth * (1.0 + kSphereError) / (1.0 - kSphereError) + 1.0);
    const size_t start = out.size();
    std::vector<std::pair<double, size_t>> exact;
    for (const Rough& r : rough) {
        const size_t i = at(r.at);
        if (r.h < surelyIn) {
            out.push_back(i);
        } else if (r.h <= maybeIn) {
            exact.emplace_back(mapgeo::metersBetweenCoordinates(from, pins[i].coordinate), i);
        }
    }
    const size_t rest = k - (out.size() - start);
    std::nth_element(exact.begin(), exact.begin() + static_cast<std::ptrdiff_t>(rest - 1), exact.end());
    for (size_t n = 0; n < rest; ++n) {
        out.push_back(exact[n].second);
    }
}

void sortUnique(std::vector<size_t>& v) {
    if (!std::is_sorted(v.begin(), v.end())) {
        std::sort(v.begin(), v.end());
    }
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}   // namespace

QString valueKey(FilterType type) { return QStringLiteral("mapFilter_value_type%1").arg(typeNumber(type)); }

double timeIntervalForKeyValue(int64_t key) {
    return kTimeTable[static_cast<size_t>(std::clamp<int64_t>(key, 0, kLastTimeKey))];
}

QString distanceTextForTag(int64_t tag, bool metric) {
    if (tag < 0 || tag >= static_cast<int64_t>(kDistanceTags.size())) {
        return {};
    }
    const DistanceTag& t = kDistanceTags[static_cast<size_t>(tag)];
    return QLatin1String(metric ? t.metricText : t.imperialText);
}

double distanceMetersForTag(int64_t tag, bool metric) {
    if (tag < 0 || tag >= static_cast<int64_t>(kDistanceTags.size())) {
        return 0.0;
    }
    const DistanceTag& t = kDistanceTags[static_cast<size_t>(tag)];
    return metric ? t.metricMeters : t.imperialMeters;
}

std::optional<int64_t> sliderMaximum(FilterType type) {
    switch (type) {
    case FilterType::Neighbours:
        return 50;
    case FilterType::TimeWindow:
        return kLastTimeKey;
    case FilterType::TimeChain:
        return 10;
    case FilterType::Accuracy:
        return 7;
    case FilterType::Track:
        break;
    }
    return std::nullopt;
}

int64_t pinLimitFor(int64_t setting) {
    switch (setting) {
    case 1:
        return 500;
    case 2:
        return 1000;
    case 3:
        return 2000;
    default:
        return INT64_MAX;
    }
}

QString ValueText::localized() const {
    if (key.isEmpty()) {
        return {};
    }
    QString text = platform::localized(key);
    if (number) {
        text = text.arg(QLocale().toString(static_cast<qlonglong>(*number)));
    } else if (!argument.isEmpty()) {
        text = text.arg(argument);
    }
    return text;
}

ValueText valueText(FilterType type, int64_t value, bool metric) {
    ValueText t;
    const auto timeText = [&](const char* minutesKey, const char* singleKey, const char* multiKey) {
        const double seconds = timeIntervalForKeyValue(value);
        if (value <= 4) {
            t.key = QLatin1String(minutesKey);
            t.number = static_cast<int64_t>(seconds / 60.0);
        } else if (seconds == 3600.0) {
            t.key = QLatin1String(singleKey);
            t.number = 1;
        } else {
            t.key = QLatin1String(multiKey);
            t.number = static_cast<int64_t>(seconds / 3600.0);
        }
    };
    switch (type) {
    case FilterType::Neighbours:
        if (value < 1) {
            t.key = QStringLiteral("location_filter_type0a_zero");
        } else if (value == 1) {
            t.key = QStringLiteral("location_filter_type0a_single");
        } else {
            t.key = QStringLiteral("location_filter_type0a_multi");
            t.number = value;
        }
        break;
    case FilterType::TimeWindow:
        timeText("location_filter_type1a", "location_filter_type1b_single", "location_filter_type1b_multi");
        break;
    case FilterType::TimeChain:
        timeText("location_filter_type2a", "location_filter_type2b_single", "location_filter_type2b_multi");
        break;
    case FilterType::Accuracy:
        t.key = QStringLiteral("location_filter_type4");
        t.argument = distanceTextForTag(value, metric);
        break;
    case FilterType::Track:
        break;
    }
    return t;
}

Settings readSettings(const platform::UserDefaults& defaults, bool metric) {
    Settings s;
    s.enabled = defaults.boolForKey(QLatin1String(kEnabledKey));
    s.type = typeFromNumber(defaults.integerForKey(QLatin1String(kTypeKey)));
    for (const FilterType type : kValuedTypes) {
        s.values[typeNumber(type)] = defaults.integerForKey(valueKey(type));
    }
    s.useTrackInterval = defaults.integerForKey(QLatin1String(kUseTrackIntervalKey));
    s.hideOthers = defaults.boolForKey(QLatin1String(kHideOthersKey));
    s.pinLimit = pinLimitFor(defaults.integerForKey(QLatin1String(kPinLimitKey)));
    s.metric = metric;
    return s;
}

std::vector<size_t> passingTrack(std::span<const PinFacts> pins, std::span<const size_t> candidates,
                                 const TrackFacts& track) {
    std::vector<size_t> out;
    for (const size_t i : candidates) {
        const PinFacts& pin = pins[i];
        if (!pin.placedByTrack.isEmpty()) {
            if (pin.placedByTrack == track.key) {
                out.push_back(i);
            }
            continue;
        }
        if (pin.time < track.start) {
            continue;
        }
        if (pin.time > track.end) {
            break;
        }
        const bool covered = !track.covers || track.covers(pin.time);
        const bool earlier = track.coveredEarlier && track.coveredEarlier(pin.time);
        if (covered && !earlier) {
            out.push_back(i);
        }
    }
    return out;
}

namespace {

// The pin limit over a sorted set of `count` pins (`at` gives the n-th), more than `keep`.
template <typename At>
std::vector<size_t> limitSorted(std::span<const PinFacts> pins, size_t count, At at, size_t keep, bool anchorInSet,
                                std::optional<size_t> anchor, const std::optional<GeoCoordinate>& anchorCoordinate,
                                const std::vector<size_t>* groupFilter) {
    const GeoCoordinate from = anchorCoordinate.value_or(GeoCoordinate{0.0, 0.0});
    // Tiers: multi-selected first, then (with the group) the filter's result, each by distance. Each pin's tier is
    // noted once; the tiers are walked in the set, never copied out of it.
    thread_local std::vector<uint8_t> tierOf;
    tierOf.resize(count);
    size_t counts[4] = {0, 0, 0, 0};
    for (size_t n = 0; n < count; ++n) {
        const size_t i = at(n);
        const bool inGroup = !groupFilter || std::binary_search(groupFilter->begin(), groupFilter->end(), i);
        tierOf[n] = static_cast<uint8_t>((pins[i].multiSelected ? 0 : 2) + (inGroup ? 0 : 1));
        ++counts[tierOf[n]];
    }
    std::vector<size_t> out;
    out.reserve(keep + 1);
    for (uint8_t tier = 0; tier < 4 && out.size() < keep; ++tier) {
        const size_t room = keep - out.size();
        if (counts[tier] <= room) {
            for (size_t n = 0; n < count; ++n) {
                if (tierOf[n] == tier) {
                    out.push_back(at(n));
                }
            }
        } else {
            addNearest(out, pins, at, tierOf, tier, counts[tier], room, from);
        }
    }
    if (anchor && anchorInSet) {
        out.push_back(*anchor);
    }
    sortUnique(out);
    return out;
}

// The pin limit over every pin: the same as over the set of all indexes, without making it.
std::vector<size_t> limitAll(std::span<const PinFacts> pins, int64_t limit, std::optional<size_t> anchor,
                             const std::optional<GeoCoordinate>& anchorCoordinate,
                             const std::vector<size_t>* groupFilter) {
    const size_t n = pins.size();
    if (limit < 0 || n <= static_cast<uint64_t>(limit)) {
        std::vector<size_t> all(n);
        std::iota(all.begin(), all.end(), size_t{0});
        return all;
    }
    return limitSorted(
        pins, n, [](size_t i) { return i; }, static_cast<size_t>(limit), anchor && *anchor < n, anchor,
        anchorCoordinate, groupFilter);
}

}   // namespace

PassResult filterPass(const PassInputs& in) {
    PassResult r;
    const Settings& s = in.settings;
    const size_t n = in.pins.size();
    const bool forced = shouldForceFilter(n, s.pinLimit);
    r.forced = forced;
    const std::optional<TrackFacts>& track = in.mainTrack;
    const FilterType type = track && s.useTrackInterval == 2 ? FilterType::Track : s.type;
    const bool on = s.enabled && !(isTrack(type) && !track);

    const bool anchorRequired = !(isAccuracy(type) && !in.hasMain);
    if (anchorRequired && !in.anchor) {
        if (in.radiusZooming) {
            r.unchanged = true;
        }
        return r;   // no anchor: every pin, no filter result
    }
    if (n == 0) {
        return r;
    }
    const size_t i = in.anchor.value_or(0);
    const int64_t value = s.valueFor(type);
    // The pins that stay; `all` stands for every pin, which is not written out unless it has to be.
    std::vector<size_t> result;
    bool all = false;
    std::optional<std::vector<size_t>> filtered = in.previousFiltered;

    // The accuracy filter applies only while the filter is on: the pin limit alone never hides accurate pins.
    if (isAccuracy(type) && on) {
        const double threshold = std::trunc(distanceMetersForTag(value, s.metric));
        for (size_t p = 0; p < n; ++p) {
            if (in.pins[p].accuracy > threshold) {
                result.push_back(p);
            } else if (in.hasMain && in.anchor && p == *in.anchor) {
                r.mainPinHidden = true;
            }
        }
        filtered = result;
    } else if (!on || (!in.hasMain && forced && !in.rectangleMode)) {
        filtered.reset();
        all = true;
    } else {
        switch (type) {
        case FilterType::Neighbours: {
            const size_t from = i >= static_cast<size_t>(std::max<int64_t>(value, 0))
                                    ? i - static_cast<size_t>(std::max<int64_t>(value, 0))
                                    : 0;
            const size_t to = std::min(n - 1, i + static_cast<size_t>(std::max<int64_t>(value, 0)));
            for (size_t p = from; p <= to; ++p) {
                result.push_back(p);
            }
            filtered = result;
            break;
        }
        case FilterType::TimeWindow:
        case FilterType::TimeChain: {
            const double t = timeIntervalForKeyValue(value);
            const double anchorTime = in.pins[i].time;
            size_t last = i;
            while (last + 1 < n) {
                const double base = type == FilterType::TimeWindow ? anchorTime : in.pins[last].time;
                if (in.pins[last + 1].time - base > t) {
                    break;
                }
                ++last;
            }
            size_t first = i;
            while (first > 0) {
                const double base = type == FilterType::TimeWindow ? anchorTime : in.pins[first].time;
                if (base - in.pins[first - 1].time > t) {
                    break;
                }
                --first;
            }
            for (size_t p = first; p <= last; ++p) {
                result.push_back(p);
            }
            filtered = result;
            break;
        }
        case FilterType::Track:
            if (!in.hasActiveTracks) {
                filtered.reset();
                all = true;
            } else if (!track || !track->valid) {
                // nothing passes; the last result stays
            } else if (!track->linkedToSelectedFolder) {
                filtered = result;
            } else {
                std::vector<size_t> all(n);
                for (size_t p = 0; p < n; ++p) {
                    all[p] = p;
                }
                result = passingTrack(in.pins, all, *track);
                filtered = result;
            }
            break;
        case FilterType::Accuracy:   // filtered above
            break;
        }
    }
    // The track rule narrows the other filters to the main item's track.
    if (s.useTrackInterval == 1 && on && !isTrack(type) && track && track->valid && track->linkedToSelectedFolder) {
        const std::vector<size_t> base = filtered.value_or(std::vector<size_t>{});
        result = passingTrack(in.pins, base, *track);
        all = false;
        filtered = result;
    }
    r.filtered = filtered;

    // Selected pins stay with the filter (not with the accuracy filter, which shows only inaccurate pins).
    const bool alwaysShowAllSelected = !isAccuracy(type);
    if (s.hideOthers && alwaysShowAllSelected && !all) {
        for (size_t p = 0; p < n; ++p) {
            if (in.pins[p].keptSelected) {
                result.push_back(p);
            }
        }
        sortUnique(result);
    }
    if (!s.hideOthers && !forced) {
        return r;   // every pin stays; the result only marks
    }
    if (!s.hideOthers && forced && result.size() < static_cast<uint64_t>(s.pinLimit)) {
        all = true;
    }
    if ((all ? n : result.size()) > static_cast<uint64_t>(s.pinLimit)) {
        const bool group = filtered && !filtered->empty() && (!s.hideOthers || alwaysShowAllSelected);
        const std::vector<size_t>* groupFilter = group ? &*filtered : nullptr;
        result =
            all ? limitAll(in.pins, s.pinLimit, in.anchor, in.anchorCoordinate, groupFilter)
                : limitVisible(in.pins, std::move(result), s.pinLimit, in.anchor, in.anchorCoordinate, groupFilter);
        if (!r.filtered) {
            r.filtered = result;
        }
    } else if (all) {
        result.resize(n);
        std::iota(result.begin(), result.end(), size_t{0});
    }
    r.showAll = false;
    r.shown = std::move(result);
    return r;
}

std::vector<size_t> limitVisible(std::span<const PinFacts> pins, std::vector<size_t> set, int64_t limit,
                                 std::optional<size_t> anchor, const std::optional<GeoCoordinate>& anchorCoordinate,
                                 const std::vector<size_t>* groupFilter) {
    sortUnique(set);
    if (limit < 0 || set.size() <= static_cast<uint64_t>(limit)) {
        return set;
    }
    const bool anchorInSet = anchor && std::binary_search(set.begin(), set.end(), *anchor);
    return limitSorted(
        pins, set.size(), [&set](size_t n) { return set[n]; }, static_cast<size_t>(limit), anchorInSet, anchor,
        anchorCoordinate, groupFilter);
}

std::vector<size_t> neighbourWindow(size_t count, std::optional<size_t> mainIndex, int64_t n) {
    std::vector<size_t> out;
    if (count == 0) {
        return out;
    }
    const int64_t i = static_cast<int64_t>(mainIndex.value_or(count));
    const int64_t from = std::max<int64_t>(0, i - n);
    const int64_t to = std::min<int64_t>(static_cast<int64_t>(count) - 1, i + n);
    for (int64_t p = from; p <= to; ++p) {
        out.push_back(static_cast<size_t>(p));
    }
    return out;
}

}   // namespace mapfilter

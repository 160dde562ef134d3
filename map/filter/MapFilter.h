#pragma once

#include "tracks/GeoCoordinate.h"

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace platform {
class UserDefaults;
}

// The map filter without a display: which of the shown pins stand on the map. Around the main item it keeps a
// window of neighbours, a time window, a chain of items close in time, the items of the main item's track or the
// items whose location is inaccurate; the pin limit caps the pins on the map (above it filtering is forced even with
// the filter off, and the pins nearest the main item survive). Pins are given in pin order (the shown source's
// order) and answered by their index in it.
namespace mapfilter {

// The kind of filter ("mapFilter_type"): a window of neighbours, a time window, a chain of items close in time, the
// main item's track, or the inaccurate locations. The number is stored (and names the type's value,
// "mapFilter_value_type<n>"); it is compared only through the functions below, and a stored number that names no
// type reads as the neighbours filter, the setting's registered value.
enum class FilterType : int64_t { Neighbours = 0, TimeWindow = 1, TimeChain = 2, Track = 3, Accuracy = 4 };
[[nodiscard]] constexpr int64_t typeNumber(FilterType t) { return static_cast<int64_t>(t); }
[[nodiscard]] constexpr FilterType typeFromNumber(int64_t n) {
    return n >= 1 && n <= 4 ? static_cast<FilterType>(n) : FilterType::Neighbours;
}
[[nodiscard]] constexpr bool isTrack(FilterType t) { return t == FilterType::Track; }
[[nodiscard]] constexpr bool isAccuracy(FilterType t) { return t == FilterType::Accuracy; }
// The types with a value of their own (all but the track filter), in the order of their numbers.
inline constexpr FilterType kValuedTypes[] = {FilterType::Neighbours, FilterType::TimeWindow, FilterType::TimeChain,
                                              FilterType::Accuracy};

// The settings (registered in platform/RegisteredDefaults.cpp).
inline constexpr const char* kEnabledKey = "mapFilter_enabled";
inline constexpr const char* kTypeKey = "mapFilter_type";
inline constexpr const char* kModifierKey = "mapFilter_modifier";
inline constexpr const char* kUseTrackIntervalKey = "mapFilter_useTrackInterval";
inline constexpr const char* kHideOthersKey = "mapFilter_hideOthers";
inline constexpr const char* kPinLimitKey = "locationPinLimit";
// "mapFilter_value_type0" and so on: the value stored for one type.
[[nodiscard]] QString valueKey(FilterType type);

// The time interval (seconds) of a key of the time table: 5, 10, 15, 30 and 45 minutes, then 1 to 12 hours. A key
// outside 0 to 16 (an old stored value) is taken as the nearest end of the table.
[[nodiscard]] double timeIntervalForKeyValue(int64_t key);
inline constexpr int64_t kLastTimeKey = 16;

// The accuracy filter's distances by tag 0 to 7 (10 km down to 25 m; 5 mi down to 100 ft): the shown text, empty
// above 7, and the metres from a fixed table (never parsed back from a text, whose number format the locale changes).
[[nodiscard]] QString distanceTextForTag(int64_t tag, bool metric);
[[nodiscard]] double distanceMetersForTag(int64_t tag, bool metric);

// The slider's maximum for a type (its minimum is 0); none for the track filter and unknown types.
[[nodiscard]] std::optional<int64_t> sliderMaximum(FilterType type);

// "locationPinLimit": 1 gives 500 pins, 2 gives 1000, 3 gives 2000, anything else no limit.
[[nodiscard]] int64_t pinLimitFor(int64_t setting);
// Filtering is forced from the limit on: 1000 shown media with the limit at 1000 are forced.
[[nodiscard]] inline bool shouldForceFilter(size_t shownCount, int64_t limit) {
    return static_cast<uint64_t>(shownCount) >= static_cast<uint64_t>(limit);
}

// The text that describes a type's value, as a string-table key and the number it is filled with (none: the key's
// text stands alone; for the accuracy filter the distance text instead). Empty key for the track filter.
struct ValueText {
    QString key;
    std::optional<int64_t> number;
    QString argument;
    [[nodiscard]] QString localized() const;
};
[[nodiscard]] ValueText valueText(FilterType type, int64_t value, bool metric);

struct Settings {
    bool enabled = false;
    FilterType type = FilterType::Neighbours;
    int64_t values[5] = {15, 2, 1, 0, 6};
    int64_t useTrackInterval = 0;   // 0 none, 1 narrow the other filters to the main item's track, 2 the track filter
    bool hideOthers = true;
    int64_t pinLimit = INT64_MAX;
    bool metric = true;
    [[nodiscard]] int64_t valueFor(FilterType type) const { return values[typeNumber(type)]; }
};
[[nodiscard]] Settings readSettings(const platform::UserDefaults& defaults, bool metric);

// What the pass knows of one pin.
struct PinFacts {
    double time = 0.0;   // the item's time (seconds)
    double accuracy = 0.0;   // horizontal accuracy in metres
    QString placedByTrack;   // the key of the track that placed the item, empty for none
    GeoCoordinate coordinate{0.0, 0.0};
    bool multiSelected = false;
    bool keptSelected = false;   // an active folder's pin whose item is selected (kept by the filter)
};

// The main item's track as the track filter sees it.
struct TrackFacts {
    QString key;
    double start = 0.0;
    double end = 0.0;
    bool valid = true;
    bool linkedToSelectedFolder = true;
    // The track, or an earlier track that overlaps it, covers a time: the item passes when `covers` and not
    // `coveredEarlier`.
    std::function<bool(double)> covers;
    std::function<bool(double)> coveredEarlier;
};
// The pins (indexes into `pins`, ascending) that pass the track test; the walk ends at the first item after the
// track's end that no track placed.
[[nodiscard]] std::vector<size_t> passingTrack(std::span<const PinFacts> pins, std::span<const size_t> candidates,
                                               const TrackFacts& track);

struct PassInputs {
    std::span<const PinFacts> pins;   // every managed pin, in pin order
    Settings settings;
    bool hasMain = false;   // a valid main item
    // The anchor's pin: the main item's, or without one while forced, the last main item's (still shown), else the
    // first pin. None when the anchor has no pin.
    std::optional<size_t> anchor;
    std::optional<GeoCoordinate> anchorCoordinate;   // the anchor item's location (the pin limit's distances)
    bool rectangleMode = false;   // the map's rectangle selection is armed
    bool radiusZooming = false;   // a rectangle drag or radius slider drag runs: no filter is changed
    std::optional<TrackFacts> mainTrack;
    bool hasActiveTracks = false;
    bool hasTracksList = true;
    std::optional<std::vector<size_t>> previousFiltered;
};

struct PassResult {
    // The map keeps what it shows (a selection drag runs).
    bool unchanged = false;
    // Every managed pin stands on the map (no filter applies); otherwise `shown` does.
    bool showAll = true;
    std::vector<size_t> shown;
    // The filter's result (nothing while no filter result applies).
    std::optional<std::vector<size_t>> filtered;
    bool mainPinHidden = false;
    bool forced = false;
};
[[nodiscard]] PassResult filterPass(const PassInputs& in);

// The pin limit: the pins of `set` sorted by multi-selected first, then (with `groupFilter`) those in `filtered`
// first, then by distance from the anchor's location (from 0°, 0° without one); the first `limit` kept and the
// anchor's pin always (so one more than the limit may stay). Answered ascending.
[[nodiscard]] std::vector<size_t> limitVisible(std::span<const PinFacts> pins, std::vector<size_t> set, int64_t limit,
                                               std::optional<size_t> anchor,
                                               const std::optional<GeoCoordinate>& anchorCoordinate,
                                               const std::vector<size_t>* groupFilter);

// The pins within n places of the main pin in pin order (the camera's window); all indexes clamped.
[[nodiscard]] std::vector<size_t> neighbourWindow(size_t count, std::optional<size_t> mainIndex, int64_t n);

}   // namespace mapfilter

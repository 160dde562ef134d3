// The map filter without a map: the filter pass of each type, the track rule, the pin limit and its forcing, the
// value texts, and the sidebar's filter rows with their selection rules.

#include "map/filter/MapFilter.h"
#include "map/filter/MapFilterRows.h"
#include "map/MapGeometry.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace mapfilter;

namespace {

std::vector<PinFacts> filterTestPins(const std::vector<double>& times) {
    std::vector<PinFacts> pins;
    for (size_t i = 0; i < times.size(); ++i) {
        PinFacts p;
        p.time = times[i];
        p.coordinate = {48.0 + 0.001 * static_cast<double>(i), 11.0};
        pins.push_back(p);
    }
    return pins;
}

std::vector<size_t> filterTestRange(size_t from, size_t to) {
    std::vector<size_t> v(to - from + 1);
    std::iota(v.begin(), v.end(), from);
    return v;
}

Settings filterTestSettings(FilterType type, int64_t value) {
    Settings s;
    s.enabled = true;
    s.type = type;
    s.values[typeNumber(type)] = value;
    return s;
}

}   // namespace

TEST(MapFilterTest, EachTypeShowsItsWindowAroundTheMainPin) {
    struct Case {
        const char* name;
        std::vector<double> times;
        FilterType type;
        int64_t value;
        size_t main;
        std::vector<size_t> shown;
    };
    std::vector<double> hundred(100);
    std::iota(hundred.begin(), hundred.end(), 0.0);
    const std::vector<Case> cases = {
        // The window is cut at the ends, never shifted to hold 2v + 1 pins.
        {"neighbours 15 at 3 of 100", hundred, FilterType::Neighbours, 15, 3, filterTestRange(0, 18)},
        {"neighbours 0", hundred, FilterType::Neighbours, 0, 50, {50}},
        {"neighbours at the end", hundred, FilterType::Neighbours, 2, 99, {97, 98, 99}},
        // Key 4 is 2700 s: exactly 2700 s after is in, 2701 s out, and every later one.
        {"time window 2700 in, 2701 out", {0, 1000, 2700, 2701, 2702}, FilterType::TimeWindow, 4, 0, {0, 1, 2}},
        {"time window backwards", {-2701, -2700, 0, 10}, FilterType::TimeWindow, 4, 2, {1, 2, 3}},
        // Key 1 is 600 s: items at 0, 500, 1000 and 1700 s with the main item at 500: the gap to 1700 is 700.
        {"time chain", {0, 500, 1000, 1700}, FilterType::TimeChain, 1, 1, {0, 1, 2}},
        {"time chain stops at the first gap", {0, 700, 800, 900, 1000}, FilterType::TimeChain, 1, 3, {1, 2, 3, 4}},
        // A stored key beyond the table counts as its last entry (12 hours).
        {"time key clamped", {0, 43200, 43201}, FilterType::TimeWindow, 99, 0, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PinFacts> pins = filterTestPins(c.times);
        PassInputs in;
        in.pins = pins;
        in.settings = filterTestSettings(c.type, c.value);
        in.hasMain = true;
        in.anchor = c.main;
        const PassResult r = filterPass(in);
        EXPECT_FALSE(r.showAll);
        EXPECT_EQ(r.shown, c.shown);
        ASSERT_TRUE(r.filtered.has_value());
        EXPECT_EQ(*r.filtered, c.shown);
    }
}

TEST(MapFilterTest, SelectedPinsStayOrGoWithTheHidingRules) {
    std::vector<PinFacts> pins = filterTestPins({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    pins[9].keptSelected = true;
    PassInputs in;
    in.pins = pins;
    in.settings = filterTestSettings(FilterType::Neighbours, 1);
    in.hasMain = true;
    in.anchor = 2;
    EXPECT_EQ(filterPass(in).shown, (std::vector<size_t>{1, 2, 3, 9}));

    // Other pins not hidden: the map keeps every pin, the result only marks.
    in.settings.hideOthers = false;
    const PassResult kept = filterPass(in);
    EXPECT_TRUE(kept.showAll);
    EXPECT_EQ(kept.filtered, (std::vector<size_t>{1, 2, 3}));

    // No main item (types 0 to 3): every pin, no result.
    in.settings.hideOthers = true;
    in.hasMain = false;
    in.anchor.reset();
    const PassResult none = filterPass(in);
    EXPECT_TRUE(none.showAll);
    EXPECT_FALSE(none.filtered.has_value());
}

TEST(MapFilterTest, AccuracyFilterHidesAccuratePinsOnlyWhileOn) {
    std::vector<PinFacts> pins = filterTestPins({0, 1, 2, 3});
    const double accuracies[] = {150, 100, 30, 101};
    for (size_t i = 0; i < pins.size(); ++i) {
        pins[i].accuracy = accuracies[i];
    }
    PassInputs in;
    in.pins = pins;
    in.settings = filterTestSettings(FilterType::Accuracy, 6);   // 100 m
    in.hasMain = true;
    in.anchor = 2;
    const PassResult r = filterPass(in);
    EXPECT_EQ(r.shown, (std::vector<size_t>{0, 3}));
    EXPECT_TRUE(r.mainPinHidden);

    // Forced by the pin limit with the filter off: no pin hides for its accuracy.
    in.settings.enabled = false;
    in.settings.pinLimit = 4;
    const PassResult forced = filterPass(in);
    EXPECT_TRUE(forced.forced);
    EXPECT_EQ(forced.shown, filterTestRange(0, 3));
    EXPECT_FALSE(forced.mainPinHidden);
}

TEST(MapFilterTest, TrackFilterAndTrackRule) {
    // Items at 0..9 s; the track covers 2..6 s; item 8 was placed by the track although it lies after its end.
    std::vector<PinFacts> pins = filterTestPins({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    pins[8].placedByTrack = QStringLiteral("T");
    pins[3].placedByTrack = QStringLiteral("other");
    TrackFacts track;
    track.key = QStringLiteral("T");
    track.start = 2;
    track.end = 6;
    track.covers = [](double t) { return t != 5; };   // a gap between two segments
    track.coveredEarlier = [](double t) { return t == 6; };
    PassInputs in;
    in.pins = pins;
    in.settings = filterTestSettings(FilterType::Track, 0);
    in.hasMain = true;
    in.anchor = 4;
    in.mainTrack = track;
    in.hasActiveTracks = true;
    // The walk ends at item 7 (after the end): item 8 is not reached although the track placed it.
    EXPECT_EQ(filterPass(in).shown, (std::vector<size_t>{2, 4}));

    // The track rule narrows another filter's result to the track.
    in.settings = filterTestSettings(FilterType::Neighbours, 3);
    in.settings.useTrackInterval = 1;
    EXPECT_EQ(filterPass(in).shown, (std::vector<size_t>{2, 4}));
    // Option 2 makes the track filter of any type.
    in.settings.useTrackInterval = 2;
    EXPECT_EQ(filterPass(in).shown, (std::vector<size_t>{2, 4}));
    // A track not linked to the selected folder: nothing passes.
    in.mainTrack->linkedToSelectedFolder = false;
    EXPECT_TRUE(filterPass(in).shown.empty());
    // A track filter without a track counts as off.
    in.mainTrack.reset();
    in.settings = filterTestSettings(FilterType::Track, 0);
    EXPECT_EQ(filterPass(in).shown, filterTestRange(0, 9));
}

TEST(MapFilterTest, PinLimitForcesFilteringAndKeepsTheNearest) {
    EXPECT_EQ(pinLimitFor(1), 500);
    EXPECT_EQ(pinLimitFor(2), 1000);
    EXPECT_EQ(pinLimitFor(3), 2000);
    for (int64_t none : {0, 4, -1}) {
        EXPECT_EQ(pinLimitFor(none), INT64_MAX) << none;
    }
    // The test is "at least": 1000 of 1000 is forced.
    EXPECT_TRUE(shouldForceFilter(1000, 1000));
    EXPECT_TRUE(shouldForceFilter(1001, 1000));
    EXPECT_FALSE(shouldForceFilter(999, 1000));

    // 1001 pins spread north from the main pin (index 500) with the filter off: the 1000 nearest stay, the
    // multi-selected farthest one first, the main pin always.
    std::vector<PinFacts> pins(1001);
    for (size_t i = 0; i < pins.size(); ++i) {
        pins[i].coordinate = {10.0 + 0.01 * (static_cast<double>(i) - 500.0), 20.0};
        pins[i].time = static_cast<double>(i);
    }
    pins[0].multiSelected = true;   // as far as the farthest, but multi-selected
    PassInputs in;
    in.pins = pins;
    in.settings.enabled = false;
    in.settings.pinLimit = 1000;
    in.hasMain = true;
    in.anchor = 500;
    in.anchorCoordinate = pins[500].coordinate;
    const PassResult r = filterPass(in);
    ASSERT_TRUE(r.forced);
    ASSERT_EQ(r.shown.size(), 1000U);
    EXPECT_EQ(r.shown.front(), 0U);
    // Without the multi-selected pin, one of the two farthest (index 1000) had to go.
    EXPECT_EQ(std::count(r.shown.begin(), r.shown.end(), size_t{1000}), 0);
    EXPECT_TRUE(std::binary_search(r.shown.begin(), r.shown.end(), size_t{500}));

    // The same pins as measuring every pin exactly: over pins scattered around the world; over a ring whose pins
    // stand at nearly the same distance, where the sphere and the ellipsoid order them differently; over pins standing
    // in pairs on the same spot, kept by index at the cut.
    const GeoCoordinate from{47.0, 8.0};
    std::vector<PinFacts> scattered(3000);
    std::vector<PinFacts> ring(3000);
    std::vector<PinFacts> pairs(3000);
    for (size_t i = 0; i < 3000; ++i) {
        const double x = static_cast<double>(i);
        scattered[i].coordinate = {std::fmod(x * 37.7, 170.0) - 85.0, std::fmod(x * 71.3, 360.0) - 180.0};
        const double bearing = std::fmod(x * 2.399963, 2.0 * M_PI);
        const double km = 100.0 * (1.0 + 0.008 * std::fmod(x * 0.618034, 1.0));
        ring[i].coordinate = {from.latitude + km * std::cos(bearing) / 111.0,
                              from.longitude + km * std::sin(bearing) / (111.0 * std::cos(from.latitude * M_PI / 180))};
        pairs[i].coordinate = {from.latitude + std::fmod(std::floor(x / 2.0) * 0.37, 3.0) - 1.5,
                               from.longitude + std::fmod(std::floor(x / 2.0) * 0.71, 4.0) - 2.0};
    }
    for (const auto& [name, world] : {std::pair{"scattered", &scattered}, {"ring", &ring}, {"pairs", &pairs}}) {
        std::vector<size_t> all(world->size());
        std::iota(all.begin(), all.end(), 0);
        for (const int64_t limit : {1, 700, 1501, 2999}) {
            const std::vector<size_t> kept = limitVisible(*world, all, limit, std::nullopt, from, nullptr);
            std::vector<std::pair<double, size_t>> exact;
            for (size_t i : all) {
                exact.emplace_back(mapgeo::metersBetweenCoordinates(from, (*world)[i].coordinate), i);
            }
            std::sort(exact.begin(), exact.end());
            std::vector<size_t> expected;
            for (size_t n = 0; n < static_cast<size_t>(limit); ++n) {
                expected.push_back(exact[n].second);
            }
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(kept, expected) << name << " " << limit;
        }
    }
}

TEST(MapFilterTest, ValueTextsAndDistances) {
    struct Case {
        FilterType type;
        int64_t value;
        bool metric;
        const char* key;
        std::optional<int64_t> number;
        const char* argument;
    };
    const Case cases[] = {
        {FilterType::Neighbours, 0, true, "location_filter_type0a_zero", std::nullopt, ""},
        {FilterType::Neighbours, 1, true, "location_filter_type0a_single", std::nullopt, ""},
        {FilterType::Neighbours, 7, true, "location_filter_type0a_multi", 7, ""},
        {FilterType::TimeWindow, 4, true, "location_filter_type1a", 45, ""},
        {FilterType::TimeWindow, 5, true, "location_filter_type1b_single", 1, ""},
        {FilterType::TimeWindow, 16, true, "location_filter_type1b_multi", 12, ""},
        {FilterType::TimeChain, 10, true, "location_filter_type2b_multi", 6, ""},
        {FilterType::TimeChain, 99, true, "location_filter_type2b_multi", 12, ""},   // clamped into the table
        {FilterType::Accuracy, 3, true, "location_filter_type4", std::nullopt, "1 km"},
        {FilterType::Accuracy, 3, false, "location_filter_type4", std::nullopt, "0.5 mi"},
        {FilterType::Accuracy, 8, true, "location_filter_type4", std::nullopt, ""},
        {FilterType::Track, 0, true, "", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << typeNumber(c.type) << "/" << c.value);
        const ValueText t = valueText(c.type, c.value, c.metric);
        EXPECT_EQ(t.key, QLatin1String(c.key));
        EXPECT_EQ(t.number, c.number);
        EXPECT_EQ(t.argument, QLatin1String(c.argument));
    }
    // Metres come from a fixed table, whatever the locale's number format.
    EXPECT_DOUBLE_EQ(distanceMetersForTag(6, true), 100.0);
    EXPECT_DOUBLE_EQ(distanceMetersForTag(3, false), 804.672);
    EXPECT_DOUBLE_EQ(distanceMetersForTag(4, false), 457.2);
}

TEST(MapFilterTest, FilterRowsAndTheirSelectionRules) {
    platform::UserDefaults defaults;
    platform::RegisteredDefaults::registerAll(defaults);
    MapFilterRows rows(defaults);
    rows.refreshSource(false);
    EXPECT_EQ(rows.rows().size(), 7U);
    rows.refreshSource(true);
    ASSERT_EQ(rows.rows().size(), 9U);
    EXPECT_TRUE(rows.rows()[8].isActiveTrack);
    EXPECT_FALSE(rows.isSelectable(8));
    EXPECT_EQ(rows.selectedRow(), 0);   // the filter is off

    // Choosing a type switches the filter on with it; the slider moves to that row.
    rows.userSelected(3);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("mapFilter_enabled")));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("mapFilter_type")), typeNumber(FilterType::TimeWindow));
    EXPECT_EQ(rows.editRow(), 3);
    EXPECT_DOUBLE_EQ(rows.rowHeight(3, false), 48.0);
    EXPECT_DOUBLE_EQ(rows.rowHeight(1, false), 12.0);
    // A proposal that begins with a divider keeps the selection; none proposed is the title row.
    EXPECT_EQ(rows.allowedSelection({5}), 3);
    EXPECT_EQ(rows.allowedSelection({}), 0);

    // The slider stores the current type's value, within its range.
    rows.sliderMoved(40.0);
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("mapFilter_value_type1")), 16);

    // The title row with a track option chosen keeps the filter on as the track filter; without one it goes off.
    defaults.setValue(QStringLiteral("mapFilter_useTrackInterval"), 1);
    rows.userSelected(0);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("mapFilter_enabled")));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("mapFilter_type")), typeNumber(FilterType::Track));
    rows.trackOptionChosen(0);
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("mapFilter_enabled")));
    rows.userSelected(2);
    rows.userSelected(0);
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("mapFilter_enabled")));

    // A track option while the filter is off switches the track filter on; rebuilt without a tracks list, it goes off.
    rows.trackOptionChosen(2);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("mapFilter_enabled")));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("mapFilter_type")), typeNumber(FilterType::Track));
    rows.refreshSource(false);
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("mapFilter_enabled")));
    EXPECT_EQ(rows.selectedRow(), 0);
}

// A stored filter type that names none (an old or damaged setting) is the neighbours filter, the setting's
// registered value, everywhere it is read: the sidebar selects that row with its slider, and the pass keeps the
// neighbours of the main pin.
TEST(MapFilterTest, AStoredTypeThatNamesNoneIsTheNeighboursFilter) {
    for (const int64_t stored : {int64_t{-1}, int64_t{5}, int64_t{99}}) {
        SCOPED_TRACE(stored);
        platform::UserDefaults defaults;
        platform::RegisteredDefaults::registerAll(defaults);
        defaults.setValue(QStringLiteral("mapFilter_enabled"), true);
        defaults.setValue(QStringLiteral("mapFilter_type"), QVariant::fromValue<qint64>(stored));
        defaults.setValue(QStringLiteral("mapFilter_value_type0"), 2);
        MapFilterRows rows(defaults);
        rows.refreshSource(true);
        EXPECT_TRUE(defaults.boolForKey(QStringLiteral("mapFilter_enabled")));
        ASSERT_EQ(rows.selectedRow(), 2);
        EXPECT_EQ(rows.rows()[2].type, FilterType::Neighbours);
        const std::optional<MapFilterRows::SliderSetup> slider = rows.sliderSetup();
        ASSERT_TRUE(slider.has_value());
        EXPECT_EQ(slider->maximum, 50);
        EXPECT_EQ(slider->value, 2);

        const std::vector<PinFacts> pins = filterTestPins({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        PassInputs in;
        in.pins = pins;
        in.settings = readSettings(defaults, true);
        in.hasMain = true;
        in.anchor = 5;
        in.previousFiltered = std::vector<size_t>{0};
        EXPECT_EQ(in.settings.type, FilterType::Neighbours);
        EXPECT_EQ(filterPass(in).shown, (std::vector<size_t>{3, 4, 5, 6, 7}));
    }
}

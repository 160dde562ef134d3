#include "timeline/drawing/GapBands.h"
#include "timeline/view/DateDisplayMode.h"
#include "timeline/view/StripCalendar.h"
#include "timeline/view/TimelineDateFormatters.h"
#include "timeline/view/TimelineLabelPlanner.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::utcDate;

namespace {

platform::TimeZone berlin() { return *platform::TimeZone::named(QStringLiteral("Europe/Berlin")); }

// Wednesday 2024-06-12 12:00 in Berlin (10:00 UTC); weeks start on Monday in de_DE.
const platform::Date kNow = utcDate(2024, 6, 12, 10);

}   // namespace

TEST(DateDisplayMode, FromTheFirstAndLastDateAgainstToday) {
    const StripCalendar calendar(berlin(), "de_DE");
    struct Case {
        std::string name;
        platform::OptionalDate first;
        platform::OptionalDate last;
        DateRestriction restriction;
        int mode;
    };
    const std::vector<Case> cases = {
        {"BothToday", utcDate(2024, 6, 12, 6), utcDate(2024, 6, 12, 9), {}, 5},
        {"EarlierThisWeek", utcDate(2024, 6, 10, 6), utcDate(2024, 6, 11, 9), {}, 4},
        {"LastTomorrowSameWeek", utcDate(2024, 6, 11, 6), utcDate(2024, 6, 13, 9), {}, 3},
        {"OtherWeekThisMonth", utcDate(2024, 6, 3, 6), utcDate(2024, 6, 11, 9), {}, 3},
        {"OtherMonth", utcDate(2024, 5, 3, 6), utcDate(2024, 6, 11, 9), {}, 2},
        {"FirstLastYear", utcDate(2023, 6, 3, 6), utcDate(2024, 6, 11, 9), {}, 1},
        {"FirstLastYearYearRestricted", utcDate(2023, 6, 3, 6), utcDate(2023, 6, 3, 9), {2023, -1, -1}, 3},
        // A restricted year must not make another year's date with today's day and month count as today.
        {"SameDayLastYearRestricted", utcDate(2023, 6, 12, 6), utcDate(2023, 6, 12, 9), {2023, 6, -1}, 3},
        {"DayRestricted", utcDate(2023, 6, 12, 6), utcDate(2023, 6, 12, 9), {2023, 6, 12}, 5},
        {"Missing", std::nullopt, utcDate(2024, 6, 11, 9), {}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateDisplayMode::comparing(c.first, c.last, kNow, calendar, c.restriction), c.mode);
    }
    EXPECT_EQ(DateDisplayMode::full(1, std::nullopt, std::nullopt, kNow, calendar), 1);
}

TEST(GapBands, BoundaryWidthsAndDaylightSavingStates) {
    // T 100, S 34: year 124, month 84, week 34, day 6, hour 2; the marker 6.
    EXPECT_EQ(GapBands::bandWidth(100, 34, GapBands::kYear), 124);
    EXPECT_EQ(GapBands::bandWidth(100, 34, GapBands::kMonth), 84);
    EXPECT_EQ(GapBands::bandWidth(100, 34, GapBands::kWeek), 34);
    EXPECT_EQ(GapBands::bandWidth(100, 34, GapBands::kDay), 6);
    EXPECT_EQ(GapBands::bandWidth(100, 34, GapBands::kHour), 2);
    EXPECT_EQ(GapBands::dstMarkerWidth(100), 6);

    const StripCalendar calendar(berlin(), "de_DE");
    const auto gap = [&](platform::Date a, platform::Date b, int mode) {
        return GapBands::gapPercent(calendar.components(a), calendar.components(b), mode);
    };
    // 31 Dec 23:59 -> 1 Jan 00:01 local: the year band.
    EXPECT_EQ(gap(utcDate(2023, 12, 31, 22, 59), utcDate(2023, 12, 31, 23, 1), 1), GapBands::kYear);
    // 23:30 and 00:30 local are two days although both are 2024-06-11 in GMT.
    EXPECT_EQ(gap(utcDate(2024, 6, 11, 21, 30), utcDate(2024, 6, 11, 22, 30), 4), GapBands::kDay);
    // Another week of the same month: the week band only in modes up to 3.
    EXPECT_EQ(gap(utcDate(2024, 6, 7, 10), utcDate(2024, 6, 11, 10), 3), GapBands::kWeek);
    EXPECT_EQ(gap(utcDate(2024, 6, 7, 10), utcDate(2024, 6, 11, 10), 4), GapBands::kDay);
    // One minute across the hour: the hour band from mode 5 on; 59 minutes within the hour: none.
    EXPECT_EQ(gap(utcDate(2024, 6, 11, 9, 59), utcDate(2024, 6, 11, 10, 0), 5), GapBands::kHour);
    EXPECT_EQ(gap(utcDate(2024, 6, 11, 9, 59), utcDate(2024, 6, 11, 10, 0), 4), std::nullopt);
    EXPECT_EQ(gap(utcDate(2024, 6, 11, 10, 0), utcDate(2024, 6, 11, 10, 59), 6), std::nullopt);

    // Spring change in Berlin (2021-03-28): plus; autumn change (2021-10-31): minus.
    EXPECT_EQ(GapBands::dstOffsetState(utcDate(2021, 3, 28, 0), utcDate(2021, 3, 28, 2), berlin()), 1);
    EXPECT_EQ(GapBands::dstOffsetState(utcDate(2021, 10, 31, 0), utcDate(2021, 10, 31, 2), berlin()), 2);
    EXPECT_EQ(GapBands::dstOffsetState(utcDate(2021, 7, 1), utcDate(2021, 7, 2), berlin()), -1);
}

TEST(TimelineDateFormatters, SkeletonsPerLocaleAndTheTwoLineTime) {
    const TimelineDateFormatters us("en_US");
    ASSERT_EQ(us.patterns().size(), 6);
    EXPECT_EQ(us.patterns().at(3), QStringLiteral("EEEE"));
    EXPECT_EQ(us.patterns().at(4), QStringLiteral("h:mm a"));
    // Hours and the marker removed: the minutes and seconds with the separator that followed the hours.
    EXPECT_EQ(us.patterns().at(5), QStringLiteral(":mm:ss"));
    ASSERT_EQ(us.shortPatterns().size(), 5);
    EXPECT_EQ(us.shortPatterns().at(4), QStringLiteral("h:mm\na"));
    EXPECT_EQ(us.dateFormatter(0).format(utcDate(2024, 6, 11, 10), berlin()), QStringLiteral("Jun 11, 24"));

    const TimelineDateFormatters de("de_DE");
    EXPECT_EQ(de.patterns().at(4), QStringLiteral("HH:mm"));
    EXPECT_EQ(de.patterns().at(5), QStringLiteral(":mm:ss"));
    // No AM/PM marker: four short formats, so mode 5 has no short date and no mode a short time.
    EXPECT_EQ(de.shortPatterns().size(), 4);
    EXPECT_EQ(de.shortDateFormatterForMode(5), nullptr);
    EXPECT_EQ(de.shortTimeFormatterForMode(1), nullptr);
    EXPECT_NE(us.shortTimeFormatterForMode(4), nullptr);
    EXPECT_EQ(us.shortTimeFormatterForMode(5), nullptr);

    EXPECT_EQ(TimelineDateFormatters::stringWithNewLinedA(QStringLiteral("h:mm a")), QStringLiteral("h:mm\na"));
    EXPECT_EQ(TimelineDateFormatters::stringWithNewLinedA(QStringLiteral("a h:mm")), QStringLiteral("a\nh:mm"));
    EXPECT_EQ(TimelineDateFormatters::stringWithNewLinedA(QStringLiteral("ah:mm")), QStringLiteral("a\nh:mm"));
    EXPECT_EQ(TimelineDateFormatters::stringWithNewLinedA(QStringLiteral("HH:mm")), QStringLiteral("HH:mm"));
}

namespace {

struct PlannerFixture {
    StripCalendar calendar{berlin(), "en_US"};
    TimelineDateFormatters formatters{"en_US"};
    TimelineLabelPlanner planner{formatters, calendar};

    TimelineLabelPlanner::Inputs inputs(std::vector<TimelineLabelPlanner::Item> items, int64_t first, int64_t end,
                                        int mode) const {
        TimelineLabelPlanner::Inputs in;
        in.items = std::move(items);
        in.first = first;
        in.end = end;
        in.mode = mode;
        in.now = kNow;
        in.thumbSize = 55;
        in.spacing = 26;
        in.borderMargin = 36;
        in.leftMargin = 36;
        in.stripWidth = 100000;
        in.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        in.textWidth = [](const QString& text, bool) { return 6.0 * static_cast<double>(text.size()); };
        return in;
    }
};

std::vector<QString> textsOf(const std::vector<TimelineLabelPlanner::Label>& labels, bool dates) {
    std::vector<QString> texts;
    for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
        if (it->isDate == dates) {
            texts.push_back(it->text);
        }
    }
    return texts;
}

}   // namespace

TEST(TimelineLabelPlanner, NumbersInAFolderImportedWithoutMetadata) {
    PlannerFixture f;
    std::vector<TimelineLabelPlanner::Item> items;
    for (int64_t i = 0; i < 120; ++i) {
        items.push_back({utcDate(2024, 6, 1, 10), i, true});
    }
    const auto labels = f.planner.plan(f.inputs(items, 0, 120, 1));
    EXPECT_EQ(textsOf(labels, true), (std::vector<QString>{"# 1", "# 50", "# 100"}));
    EXPECT_TRUE(textsOf(labels, false).empty());
    // Scrolled on: the leftmost item is numbered too.
    EXPECT_EQ(textsOf(f.planner.plan(f.inputs(items, 60, 120, 1)), true), (std::vector<QString>{"# 61", "# 100"}));
}

TEST(TimelineLabelPlanner, NewDaysRelativeNamesAndTheLeftmostLabel) {
    PlannerFixture f;
    const std::vector<TimelineLabelPlanner::Item> items = {
        {utcDate(2024, 6, 1, 8), 0, false},      {utcDate(2024, 6, 1, 9), 1, false},
        {utcDate(2024, 6, 11, 8), 2, false},     {utcDate(2024, 6, 12, 8), 3, false},
        {utcDate(2024, 6, 12, 8, 30), 4, false},
    };
    const auto labels = f.planner.plan(f.inputs(items, 0, 5, 3));
    EXPECT_EQ(textsOf(labels, true), (std::vector<QString>{"1 Sat", "Yesterday", "Today"}));
    // Times at the leftmost item and at every new hour.
    EXPECT_EQ(textsOf(labels, false), (std::vector<QString>{"10:00 AM", "11:00 AM", "10:00 AM", "10:00 AM"}));
    // The leftmost labels stick to the visible left edge.
    const auto leftmost = std::find_if(labels.begin(), labels.end(), [](const auto& l) { return l.index == 0; });
    ASSERT_NE(leftmost, labels.end());
    EXPECT_TRUE(leftmost->isFirst);
    EXPECT_TRUE(leftmost->isSticky);
    EXPECT_EQ(leftmost->x, 36.0);
    // Without the names for two days off, the day before yesterday shows its date.
    auto in = f.inputs(items, 0, 5, 3);
    in.now = utcDate(2024, 6, 13, 10);
    in.twoDayNames = false;
    EXPECT_EQ(textsOf(f.planner.plan(in), true), (std::vector<QString>{"1 Sat", "11 Tue", "Yesterday"}));
    in.twoDayNames = true;
    EXPECT_EQ(textsOf(f.planner.plan(in), true), (std::vector<QString>{"1 Sat", "2 days ago", "Yesterday"}));
}

// An item shown in a zone of its own (its folder's time-zone correction names it) is labelled with that zone's day
// and hour, and starts a new day or hour by that zone's calendar.
TEST(TimelineLabelPlanner, ItemsInAZoneOfTheirOwn) {
    PlannerFixture f;
    const platform::TimeZone tokyo = *platform::TimeZone::named(QStringLiteral("Asia/Tokyo"));
    // 20:00 and 21:00 in Berlin (summer time): 03:00 and 04:00 the next day in Tokyo.
    const std::vector<TimelineLabelPlanner::Item> items = {
        {utcDate(2024, 6, 1, 18), 0, false, tokyo},
        {utcDate(2024, 6, 1, 19), 1, false, tokyo},
    };
    const auto labels = f.planner.plan(f.inputs(items, 0, 2, 3));
    EXPECT_EQ(textsOf(labels, true), (std::vector<QString>{"2 Sun"}));
    EXPECT_EQ(textsOf(labels, false), (std::vector<QString>{"3:00 AM", "4:00 AM"}));
    // The same items in the strip's zone.
    std::vector<TimelineLabelPlanner::Item> own = items;
    for (TimelineLabelPlanner::Item& item : own) {
        item.zone.reset();
    }
    EXPECT_EQ(textsOf(f.planner.plan(f.inputs(own, 0, 2, 3)), false), (std::vector<QString>{"8:00 PM", "9:00 PM"}));
}

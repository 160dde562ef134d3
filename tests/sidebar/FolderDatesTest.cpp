#include "sidebar/FolderDates.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>

#include <unicode/timezone.h>

#include <memory>

using platform::Date;

namespace {

// 2026-06-15 12:00 in Berlin (10:00 UTC).
constexpr double kNow = 1781517600.0;
constexpr double kDay = 86400.0;

std::unique_ptr<icu::TimeZone> berlin() {
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone("Europe/Berlin"));
}

}   // namespace

TEST(FolderAge, WordingFollowsWholeDaysMonthsAndYears) {
    const auto zone = berlin();
    const Date now = Date::fromSecondsSince1970(kNow);
    struct Case {
        double daysAgo;
        const char* key;
        QStringList args;
    };
    const std::vector<Case> cases = {
        {0, "sidebar_relativeTime_days_3", {}},
        {0.4, "sidebar_relativeTime_days_3", {}},   // earlier the same day
        {1, "sidebar_relativeTime_days_1", {}},
        {14, "sidebar_relativeTime_days_2", {"14"}},
        {15, "sidebar_relativeTime_months_3", {QLocale().toString(0.5, 'f', 1)}},   // half a month
        {-1, "sidebar_relativeTime_days_1+", {}},   // tomorrow
        {-14, "sidebar_relativeTime_days_2+", {"14"}},
        {-15, "sidebar_relativeTime_months_3+", {QLocale().toString(0.5, 'f', 1)}},
        {365, "sidebar_relativeTime_years_1", {"1", "year"}},
        {730, "sidebar_relativeTime_years_1", {"2", "years"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysAgo);
        const auto age = sidebar::folderAge(now.addingTimeInterval(-c.daysAgo * kDay), now, *zone);
        EXPECT_EQ(age.key, QLatin1String(c.key));
        EXPECT_EQ(age.args, c.args);
    }
}

TEST(FolderAge, DaysCountInTheZonesCalendarNotIn24HourSteps) {
    const auto zone = berlin();
    // 00:30 Berlin time is still "yesterday" at 23:30 UTC the day before, but today in Berlin.
    const Date now = Date::fromSecondsSince1970(kNow);   // 12:00 Berlin
    const Date earlyToday = Date::fromSecondsSince1970(kNow - 11.5 * 3600);   // 00:30 Berlin
    const Date lateYesterday = Date::fromSecondsSince1970(kNow - 12.5 * 3600);   // 23:30 Berlin, day before
    EXPECT_EQ(sidebar::folderAge(earlyToday, now, *zone).key, QLatin1String("sidebar_relativeTime_days_3"));
    EXPECT_EQ(sidebar::folderAge(lateYesterday, now, *zone).key, QLatin1String("sidebar_relativeTime_days_1"));
    EXPECT_EQ(sidebar::folderAgeString(lateYesterday, now, *zone), QStringLiteral("Yesterday"));
    EXPECT_EQ(sidebar::folderAgeString(now.addingTimeInterval(-14 * kDay), now, *zone), QStringLiteral("14 days ago"));
}

TEST(FolderDateLine, SameDayShowsTimesOtherwiseOnlyDates) {
    const auto zone = berlin();
    const Date now = Date::fromSecondsSince1970(kNow);
    const Date morning = Date::fromSecondsSince1970(kNow - 3 * 3600);
    const Date noon = now;
    const QString sameDay = sidebar::folderDateLine(3, morning, noon, now, *zone);
    const QString twoDays = sidebar::folderDateLine(3, morning.addingTimeInterval(-kDay), noon, now, *zone);
    EXPECT_TRUE(sameDay.contains(QLatin1Char(':'))) << sameDay.toStdString();
    EXPECT_FALSE(twoDays.contains(QLatin1Char(':'))) << twoDays.toStdString();
    EXPECT_EQ(sidebar::folderDateLine(0, morning, noon, now, *zone), QString());
    EXPECT_EQ(sidebar::folderDateLine(3, std::nullopt, noon, now, *zone), QString());
    EXPECT_EQ(sidebar::folderDateLine(5, noon, noon, now, *zone), QStringLiteral("Today"));
}

TEST(FolderDateLine, NextMidnightIsInTheZone) {
    const auto zone = berlin();
    // 12:00 Berlin: twelve hours to midnight.
    EXPECT_EQ(sidebar::msecsUntilNextMidnight(Date::fromSecondsSince1970(kNow), *zone), 12 * 3600 * 1000);
}

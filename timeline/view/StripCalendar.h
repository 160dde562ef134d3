#pragma once

#include "platform/Date.h"
#include "platform/TimeZone.h"

#include <memory>

#include <unicode/uversion.h>
U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

// The calendar the strip breaks dates into: Gregorian, the host's locale for the week rules, always in a named zone
// (the host's, never the process default of GMT). Not thread-safe: one per view, main thread only.
class StripCalendar {
public:
    struct Components {
        int era = 1;
        int year = 1;
        int month = 1;   // 1 to 12
        int day = 1;
        int weekOfYear = 1;
        int yearForWeek = 1;   // the year the week belongs to (a week may straddle New Year)
        int hour = 0;
        int minute = 0;
        [[nodiscard]] bool sameDay(const Components& o) const {
            return era == o.era && year == o.year && month == o.month && day == o.day;
        }
        [[nodiscard]] bool sameWeek(const Components& o) const {
            return era == o.era && yearForWeek == o.yearForWeek && weekOfYear == o.weekOfYear;
        }
    };

    explicit StripCalendar(const platform::TimeZone& zone = platform::TimeZone::system(), const char* locale = nullptr);
    ~StripCalendar();
    StripCalendar(const StripCalendar&) = delete;
    StripCalendar& operator=(const StripCalendar&) = delete;

    [[nodiscard]] Components components(platform::Date date) const;
    // The date's components in another zone (an item shown in the zone it is to be written in).
    [[nodiscard]] Components components(platform::Date date, const platform::TimeZone& zone) const;
    // The first instant of the date's day in the zone.
    [[nodiscard]] platform::Date startOfDay(platform::Date date) const;
    [[nodiscard]] const platform::TimeZone& zone() const { return m_zone; }
    // Breaks dates into another zone from now on (the system's changed).
    void setZone(const platform::TimeZone& zone);

private:
    // Puts the calendar into the zone when it is in another one.
    void useZone(const platform::TimeZone& zone) const;

    platform::TimeZone m_zone;
    std::unique_ptr<icu::Calendar> m_calendar;
    mutable platform::TimeZone m_calendarZone;
};

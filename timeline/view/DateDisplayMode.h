#pragma once

#include "platform/Date.h"

class StripCalendar;

// How much of a date the strip's labels, gap bands and chapter jumps show, from the first and the last shown date:
// 1 more than a year or not this year, 2 more than a month or not this month, 3 more than a week or reaching past
// today, 4 this week up to today, 5 today only (or the sidebar restricts to one day), 6 a date is missing.
// A date part the sidebar's selected time rows share; unset (or negative: the rows disagree) restricts nothing.
struct DateRestriction {
    int year = -1;
    int month = -1;
    int day = -1;
};

class DateDisplayMode {
public:
    using Restriction = DateRestriction;

    static int comparing(platform::OptionalDate first, platform::OptionalDate last, platform::Date now,
                         const StripCalendar& calendar, const Restriction& restriction = {});
    // Mode 1 for fewer than two items.
    static int full(int64_t count, platform::OptionalDate first, platform::OptionalDate last, platform::Date now,
                    const StripCalendar& calendar, const Restriction& restriction = {});
};

#include "timeline/view/DateDisplayMode.h"

#include "timeline/view/StripCalendar.h"

int DateDisplayMode::comparing(platform::OptionalDate first, platform::OptionalDate last, platform::Date now,
                               const StripCalendar& calendar, const Restriction& restriction) {
    if (!first || !last) {
        return 6;
    }
    const StripCalendar::Components a = calendar.components(calendar.startOfDay(*first));
    const platform::Date lastDay = calendar.startOfDay(*last);
    const platform::Date today = calendar.startOfDay(now);
    const StripCalendar::Components b = calendar.components(lastDay);
    const StripCalendar::Components n = calendar.components(today);
    const bool yearRestricted = restriction.year >= 0;
    const bool monthRestricted = restriction.month >= 0;
    if (!yearRestricted && (a.era != b.era || a.year != b.year || a.era != n.era || a.year != n.year)) {
        return 1;
    }
    if (!monthRestricted && (a.month != b.month || a.month != n.month)) {
        return 2;
    }
    // The whole date is compared, so a restricted year or month cannot make another year's date count as today.
    if (a.sameDay(b) && a.sameDay(n)) {
        return 5;
    }
    if (restriction.day >= 0) {
        return 5;
    }
    if (a.sameWeek(b) && a.sameWeek(n) && lastDay <= today) {
        return 4;
    }
    return 3;
}

int DateDisplayMode::full(int64_t count, platform::OptionalDate first, platform::OptionalDate last, platform::Date now,
                          const StripCalendar& calendar, const Restriction& restriction) {
    return count < 2 ? 1 : comparing(first, last, now, calendar, restriction);
}

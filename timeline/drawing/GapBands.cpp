#include "timeline/drawing/GapBands.h"

#include <cmath>

std::optional<int> GapBands::gapPercent(const StripCalendar::Components& a, const StripCalendar::Components& b,
                                        int dateDisplayMode) {
    if (a.era != b.era || a.year != b.year) {
        return kYear;
    }
    if (a.month != b.month) {
        return kMonth;
    }
    if (dateDisplayMode <= 3 && !a.sameWeek(b)) {
        return kWeek;
    }
    if (a.day != b.day) {
        return kDay;
    }
    if (dateDisplayMode >= 5 && a.hour != b.hour) {
        return kHour;
    }
    return std::nullopt;
}

int GapBands::bandWidth(double thumbSize, double spacing, int percent) {
    if (percent == kWeek) {
        return static_cast<int>(std::lround(spacing));
    }
    auto width = static_cast<int>(std::lround(thumbSize * percent / 100.0));
    if (percent > kWeek) {
        width += static_cast<int>(std::lround(spacing));
    }
    if (width % 2 != 0) {
        ++width;
    }
    return width < 2 ? 2 : width;
}

int GapBands::dstOffsetState(platform::Date a, platform::Date b, const platform::TimeZone& zone) {
    const double own = zone.daylightSavingTimeOffset(a);
    const double next = zone.daylightSavingTimeOffset(b);
    return own == next ? -1 : (own > next ? 2 : 1);
}

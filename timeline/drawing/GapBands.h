#pragma once

#include "platform/Date.h"
#include "platform/TimeZone.h"
#include "timeline/view/StripCalendar.h"

#include <optional>

// The bands between two neighbours on the strip: a translucent gap band where the calendar moves on (the coarser the
// boundary, the wider the band) and a daylight-saving marker where the host zone's offset changes.
class GapBands {
public:
    // Width of the band in percent of the thumb size, by boundary.
    static constexpr int kYear = 90;
    static constexpr int kMonth = 50;
    static constexpr int kWeek = 25;   // drawn as wide as the spacing
    static constexpr int kDay = 5;
    static constexpr int kHour = 1;
    static constexpr int kDstMarker = 5;

    // The coarsest boundary between the two dates that the date display mode considers (weeks in modes up to 3,
    // hours from mode 5 on); none when they share the finest considered part.
    static std::optional<int> gapPercent(const StripCalendar::Components& a, const StripCalendar::Components& b,
                                         int dateDisplayMode);
    // The band's width for thumb size T and spacing S: even, at least 2.
    static int bandWidth(double thumbSize, double spacing, int percent);
    static int dstMarkerWidth(double thumbSize) { return bandWidth(thumbSize, 0.0, kDstMarker); }
    // -1 the same daylight-saving offset at both dates, 1 the offset grows (spring), 2 it shrinks (autumn).
    static int dstOffsetState(platform::Date a, platform::Date b, const platform::TimeZone& zone);
};

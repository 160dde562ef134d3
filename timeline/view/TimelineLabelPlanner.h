#pragma once

#include "platform/Date.h"
#include "platform/TimeZone.h"
#include "timeline/view/TimelineDateFormatters.h"

#include <QtCore/QLocale>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class StripCalendar;

// Decides the strip's date and time labels for the items in and just right of the visible stretch: which item gets
// which text (a new day, hour or minute; relative day names near today; "# n" in a folder imported without its
// metadata), shorter formats where a label has no room, and where the leftmost item's labels stand (stuck to the
// left edge while their day goes on, pushed away by the next day's label).
class TimelineLabelPlanner {
public:
    struct Item {
        platform::OptionalDate date;
        int64_t indexInSource_filtered = 0;
        bool isEXIFIgnored = false;
        // The zone the item's date is shown in (the zone it is to be written in); none: the strip's zone.
        std::optional<platform::TimeZone> zone;
    };
    struct Inputs {
        std::vector<Item> items;   // the drawn list
        int64_t first = 0;   // the leftmost item's index in it
        int64_t end = 0;   // one past the last item to label
        int mode = 1;   // date display mode
        platform::Date now;
        bool twoDayNames = true;   // day before yesterday / after tomorrow have names
        double thumbSize = 0.0;   // T
        double spacing = 0.0;   // S
        double borderMargin = 0.0;   // borderMarginHorizontal
        double leftMargin = 0.0;   // L: the visible part of the strip's left margin
        double visibleX = 0.0;   // vx
        double stripWidth = 0.0;
        QLocale locale;
        // The width of a text in the date (true) or time font.
        std::function<double(const QString&, bool)> textWidth;
    };
    struct Label {
        int64_t index = 0;
        QString text;
        double x = 0.0;
        double maxWidth = 0.0;   // date labels are cut to this width
        bool isDate = true;
        bool isFirst = false;   // a label of the leftmost item
        bool isSticky = false;   // stays at the visible left edge while the strip scrolls
        bool isSecondary = false;   // drawn in the secondary colour
        bool isRelative = false;
    };

    TimelineLabelPlanner(const TimelineDateFormatters& formatters, const StripCalendar& calendar)
        : m_formatters(formatters), m_calendar(calendar) {}

    [[nodiscard]] std::vector<Label> plan(const Inputs& in) const;

private:
    const TimelineDateFormatters& m_formatters;
    const StripCalendar& m_calendar;
};

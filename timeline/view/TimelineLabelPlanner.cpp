#include "timeline/view/TimelineLabelPlanner.h"

#include "platform/Localized.h"
#include "timeline/view/StripCalendar.h"

#include <algorithm>
#include <cmath>

namespace {

// Items of a folder imported without its metadata are numbered; every fiftieth number is shown.
constexpr int64_t kNumberStep = 50;
// Room a label is planned with before anything limits it.
constexpr double kDateRoom = 400.0;
constexpr double kTimeRoom = 200.0;

bool isBoundary(const StripCalendar::Components& c, const StripCalendar::Components& p, int mode) {
    if (mode <= 4) {
        return !c.sameDay(p);
    }
    if (!c.sameDay(p) || c.hour != p.hour) {
        return true;
    }
    return mode >= 6 && c.minute != p.minute;
}

}   // namespace

std::vector<TimelineLabelPlanner::Label> TimelineLabelPlanner::plan(const Inputs& in) const {
    std::vector<Label> labels;
    const auto count = static_cast<int64_t>(in.items.size());
    if (count == 0 || in.first < 0 || in.first >= count) {
        return labels;
    }
    const int mode = std::clamp(in.mode, 1, 6);
    const platform::DateFormatter& dateFormat = m_formatters.dateFormatter(mode - 1);
    const platform::DateFormatter& timeFormat = m_formatters.dateFormatter(4);
    const platform::DateFormatter* shortDate = m_formatters.shortDateFormatterForMode(mode);
    const platform::DateFormatter* shortTime = m_formatters.shortTimeFormatterForMode(mode);
    const auto zoneOf = [this](const Item& item) -> const platform::TimeZone& {
        return item.zone ? *item.zone : m_calendar.zone();
    };
    const auto componentsOf = [this, &zoneOf](const Item& item) {
        return m_calendar.components(*item.date, zoneOf(item));
    };
    const auto width = [&in](const QString& text, bool date) { return in.textWidth ? in.textWidth(text, date) : 0.0; };

    // Relative day names: today, yesterday, tomorrow and, where the language has them, the two beyond.
    const platform::Date today = m_calendar.startOfDay(in.now);
    struct Named {
        StripCalendar::Components day;
        const char* key;
    };
    std::vector<Named> named = {{m_calendar.components(today), "timeLabels_today"},
                                {m_calendar.components(today.addingTimeInterval(-43200)), "timeLabels_1Ago"},
                                {m_calendar.components(today.addingTimeInterval(129600)), "timeLabels_in1"}};
    if (in.twoDayNames) {
        named.push_back({m_calendar.components(today.addingTimeInterval(-43200 - 86400)), "timeLabels_2Ago"});
        named.push_back({m_calendar.components(today.addingTimeInterval(129600 + 86400)), "timeLabels_in2"});
    }

    const double pitch = in.thumbSize + in.spacing;
    const double vx = in.visibleX;
    double dateRight = in.stripWidth;
    double timeRight = in.stripWidth;
    const int64_t end = std::min(in.end, count);
    for (int64_t i = end - 1; i >= in.first; --i) {
        const Item& item = in.items[static_cast<size_t>(i)];
        const bool leftmost = i == in.first;
        QString dateText;
        QString timeText;
        bool relative = false;
        bool runStart = false;
        std::optional<StripCalendar::Components> own;
        if (item.isEXIFIgnored) {
            const int64_t number = item.indexInSource_filtered + 1;
            if (leftmost || number % kNumberStep == 0) {
                dateText = QStringLiteral("# %1").arg(in.locale.toString(static_cast<qlonglong>(number)));
            }
        } else if (item.date) {
            const platform::TimeZone& zone = zoneOf(item);
            own = componentsOf(item);
            const Item* previous = i > 0 ? &in.items[static_cast<size_t>(i - 1)] : nullptr;
            const StripCalendar::Components before = previous && previous->date
                                                         ? componentsOf(*previous)
                                                         : m_calendar.components(platform::Date::distantPast());
            const bool boundary = isBoundary(*own, before, mode);
            if (boundary || leftmost) {
                dateText = dateFormat.format(*item.date, zone);
            }
            if (mode <= 4 && (leftmost || !own->sameDay(before) || own->hour != before.hour)) {
                timeText = timeFormat.format(*item.date, zone);
            }
            if (mode <= 4 && !dateText.isEmpty()) {
                for (const Named& n : named) {
                    if (own->sameDay(n.day)) {
                        dateText = platform::localized(QString::fromLatin1(n.key));
                        relative = true;
                        break;
                    }
                }
            }
            runStart = leftmost && (boundary || item.indexInSource_filtered == 0);
        }
        if (dateText.isEmpty() && timeText.isEmpty()) {
            continue;
        }
        const double x0 = in.borderMargin + static_cast<double>(i) * pitch;
        if (!leftmost) {
            const double xOff = std::floor(in.spacing / 2.0);
            double dMax = kDateRoom;
            if (!dateText.isEmpty()) {
                if (relative) {
                    dMax = dateRight - x0 - xOff;
                } else if (x0 + kDateRoom > dateRight - xOff) {
                    dMax = dateRight - x0 - xOff;
                    if (shortDate && item.date && width(dateText, true) > dMax) {
                        dateText = shortDate->format(*item.date, zoneOf(item));
                    }
                }
                labels.push_back({i, dateText, x0, xOff + dMax - 8.0, true, false, false, false, relative});
                dateRight = x0;
            }
            if (!timeText.isEmpty()) {
                if (x0 + kTimeRoom > timeRight - xOff && shortTime && item.date &&
                    width(timeText, false) > timeRight - x0 - xOff) {
                    timeText = shortTime->format(*item.date, zoneOf(item));
                }
                labels.push_back({i, timeText, x0, 0.0, false, false, false, true, false});
                timeRight = x0;
            }
            continue;
        }
        // The leftmost item: its labels stick to the visible left edge until the next label pushes them away.
        const double xOff = in.spacing;
        const double cx = std::max(0.0, vx);
        const auto plannedWidth = [&](QString& text, bool date, double right,
                                      const platform::DateFormatter* shorter) -> double {
            const double w = width(text, date);
            if (right > cx + w + in.spacing + in.leftMargin) {
                return date && relative ? 0.0 : std::ceil(w);
            }
            // Room from the start of the item's run (the first earlier item of the same day, hour or minute).
            const auto k = static_cast<int64_t>(std::ceil(w / std::max(1.0, pitch)));
            int64_t j = i;
            for (int64_t c = std::max<int64_t>(0, i - k); c < i; ++c) {
                const Item& candidate = in.items[static_cast<size_t>(c)];
                if (own && candidate.date && !isBoundary(*own, componentsOf(candidate), date ? mode : 4)) {
                    j = c;
                    break;
                }
            }
            const double room = right - (static_cast<double>(j) * pitch + in.borderMargin) - xOff;
            if (room >= w) {
                return date && relative ? std::ceil(room) : std::ceil(w);
            }
            if (date && relative) {
                return std::ceil(room);
            }
            if (shorter && !item.isEXIFIgnored && item.date) {
                text = shorter->format(*item.date, zoneOf(item));
                const double shortWidth = width(text, date);
                return std::min(std::ceil(w), shortWidth > room ? std::ceil(room) : std::ceil(shortWidth));
            }
            return std::min(std::ceil(w), std::ceil(room));
        };
        if (!dateText.isEmpty()) {
            const double dW = plannedWidth(dateText, true, dateRight, shortDate);
            const double stickyEnd = in.leftMargin + dW + xOff + vx;
            Label label{i, dateText, 0.0, relative ? dateRight - x0 - xOff : dW, true, true, false, false, relative};
            const bool startedOffScreen = x0 + in.thumbSize / 2.0 < vx || !runStart;
            if (dateRight > stickyEnd) {
                label.x = cx + in.leftMargin;
                label.isSticky = vx >= 0.0;
                label.isSecondary = vx >= 20.0 && startedOffScreen;
            } else {
                label.x = dateRight - dW - xOff;
                label.isSecondary = startedOffScreen;
            }
            label.maxWidth = xOff + label.maxWidth - 8.0;
            labels.push_back(label);
        }
        if (!timeText.isEmpty()) {
            const double tW = plannedWidth(timeText, false, timeRight, shortTime);
            const double stickyEnd = in.leftMargin + tW + xOff + vx;
            Label label{i, timeText, 0.0, 0.0, false, true, false, true, false};
            if (timeRight > stickyEnd) {
                label.x = cx + in.leftMargin;
                label.isSticky = vx >= 0.0;
            } else {
                label.x = timeRight - tW - xOff;
            }
            labels.push_back(label);
        }
    }
    return labels;
}

#include "timeline/view/DateChapters.h"

#include "timeline/view/StripCalendar.h"

#include <algorithm>
#include <cmath>

bool DateChapters::isChapterStart(int64_t a, int64_t b) const {
    const Item& first = m_items[static_cast<size_t>(a)];
    const Item& second = m_items[static_cast<size_t>(b)];
    if (second.isEXIFIgnored) {
        return b % kNumberedChapter == kNumberedChapter - 1;
    }
    if (!first.date || !second.date) {
        return first.date.has_value() != second.date.has_value();
    }
    const StripCalendar::Components x = m_calendar.components(*first.date);
    const StripCalendar::Components y = m_calendar.components(*second.date);
    if (x.era != y.era || x.year != y.year || x.month != y.month) {
        return true;
    }
    if (m_mode <= 3 && !x.sameWeek(y)) {
        return true;
    }
    if (x.day != y.day) {
        return true;
    }
    return m_mode >= 5 && x.hour != y.hour;
}

int64_t DateChapters::nextChapterFrom(int64_t start) const {
    const auto count = static_cast<int64_t>(m_items.size());
    for (int64_t i = std::max<int64_t>(0, start); i < count - 1; ++i) {
        if (isChapterStart(i, i + 1)) {
            return i + 1;
        }
    }
    return std::max<int64_t>(0, count - 1);
}

int64_t DateChapters::previousChapterFrom(int64_t start) const {
    const auto count = static_cast<int64_t>(m_items.size());
    for (int64_t i = std::min(start, count - 1); i > 0; --i) {
        const Item& earlier = m_items[static_cast<size_t>(i - 1)];
        if (earlier.isEXIFIgnored) {
            if ((i - 1) % kNumberedChapter == kNumberedChapter - 1) {
                return i - 1;
            }
            continue;
        }
        if (isChapterStart(i - 1, i)) {
            return i;
        }
    }
    return 0;
}

double DateChapters::frontTarget(double frameX, double thumbMargin, double borderMargin, double maxX) {
    const double x = std::round(frameX - thumbMargin / 2.0);
    const double target = x < borderMargin ? 6.0 : x + 6.0;
    return std::min(target, std::max(0.0, std::trunc(maxX)));
}

#pragma once

#include "platform/Date.h"

#include <cstdint>
#include <optional>
#include <vector>

class StripCalendar;

// Where the strip's date chapters begin, for the jumps by chapter: a new year, month, week (date display modes up to
// 3), day or hour (modes from 5); in a folder imported without metadata every fiftieth item. Pure: the view scrolls
// the chapter's first item to the front.
class DateChapters {
public:
    struct Item {
        platform::OptionalDate date;
        bool isEXIFIgnored = false;
    };

    DateChapters(const std::vector<Item>& items, int mode, const StripCalendar& calendar)
        : m_items(items), m_mode(mode), m_calendar(calendar) {}

    // Items a and b (= a + 1) lie in different chapters.
    [[nodiscard]] bool isChapterStart(int64_t a, int64_t b) const;
    // The first chapter start after `start`; the last item when none follows.
    [[nodiscard]] int64_t nextChapterFrom(int64_t start) const;
    // Walking back from `start`: the start of the chapter that holds `start` (or of the one before when `start`
    // itself starts one, as seen from the front); the first item when none comes before.
    [[nodiscard]] int64_t previousChapterFrom(int64_t start) const;

    // The scroll x that brings an item to the front: its frame x less half the spacing, 6 points in from the strip's
    // start (6 when it lies in the left margin), never past the end of the scroll range.
    static double frontTarget(double frameX, double thumbMargin, double borderMargin, double maxX);

private:
    // Every fiftieth item (indexes 49, 99, ...) of a folder imported without metadata starts a chapter.
    static constexpr int64_t kNumberedChapter = 50;

    const std::vector<Item>& m_items;
    int m_mode;
    const StripCalendar& m_calendar;
};

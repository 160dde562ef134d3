#pragma once

#include <cstdint>
#include <optional>
#include <set>

// Which rows of the time-zone sheet ask the thumbnail service for their pictures, and in which direction: remembers
// what the last request covered so that an unchanged view asks nothing again, and reads the scrolling direction from
// the table's scroll position. The sheet's window asks it 0.1 s after a scroll, a selection change or a finished
// thumbnail. Display-free.
class TimeZoneRowThumbs {
public:
    // What the table shows at the moment of a run.
    struct View {
        int64_t first = 0;   // the visible rows: [first, first + length)
        int64_t length = 0;
        int64_t rowCount = 0;
        std::set<int64_t> forced;   // rows to build whatever the mode: the hovered row, else the selected rows
        bool autoBG = false;   // automatic background thumbnails
        int64_t scrollY = 0;   // the vertical scroll position of the table
        bool visibleRowLacksThumb = false;
    };
    // A request to the thumbnail service.
    struct Request {
        int64_t location = 0;
        int64_t length = 0;
        std::set<int64_t> forced;
        bool isAltDirection = false;   // upwards
    };

    // 1 when some item of the folder still lacks its thumbnail, else 0.
    void setIgnoredThumbsCount(int count) { m_ignoredThumbsCount = count; }
    [[nodiscard]] int ignoredThumbsCount() const { return m_ignoredThumbsCount; }
    // A run is worth scheduling.
    [[nodiscard]] bool wantsRun() const { return m_ignoredThumbsCount != 0; }
    // The run: the request to make, or none.
    std::optional<Request> runThumbs(const View& view);
    // The service's modes changed: the forced rows are asked for again.
    void clearOldCheckThumbsForceIndexSet() { m_oldForced.reset(); }

private:
    int m_ignoredThumbsCount = 0;
    std::optional<std::set<int64_t>> m_oldForced;
    std::optional<std::pair<int64_t, int64_t>> m_oldRange;
    int64_t m_oldBoundsY = 0;
    bool m_oldIsAltDir = false;
};

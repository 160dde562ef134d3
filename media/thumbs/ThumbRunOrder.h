#pragma once

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

class MySinglePic;

// What a run of thumbnail building reads of one visible timeline (or of the grid that shows its source): the items
// shown, in order, the range of them on screen (as the view extends it) and whether the user scrolls backwards.
struct ThumbRunSource {
    std::vector<MySinglePic*> items;
    int64_t location = 0;
    int64_t length = 0;
    bool isAltScrollDir = false;
};

// The order in which a run of thumbnail building visits items, and its counting: the visible items first, then the
// rest in scroll direction, at most kMaxCountedPerRun items a run. Pure functions; the thumbnail controller and the
// media lists' runs use them.
class ThumbRunOrder {
public:
    // A run counts at most this many items, newly queued or still building from the run before: enough to fill
    // several screens of thumbnails while the next run can still follow a scroll quickly.
    static constexpr int64_t kMaxCountedPerRun = 151;

    // Build operations at once: one for every processor beyond the fifth, at least one, while background building
    // goes on; two more when only what is needed on screen is built.
    [[nodiscard]] static int maxCountWithAutoBG(bool autoBG, int activeProcessors);

    // The scroll direction after a view moved from lastPosition to position: backwards when it moved back, forwards
    // when it moved on or stands at 0 (after a reload), else as it was.
    [[nodiscard]] static bool isAltScrollDirAfter(double lastPosition, double position, bool wasAlt);

    // One timeline's items in the order a run visits them. Without background building only the visible range.
    // With it, forwards: from the start of the visible range to the end of the source, then from before that start
    // back to the first item; backwards: from the end of the visible range back to the first item, then from after
    // it to the end. Each item once.
    [[nodiscard]] static std::vector<MySinglePic*> orderedList(const ThumbRunSource& source, bool autoBG);

    // The timelines' lists combined into one walk. `previewItems` are the previews bar's items while the map is open
    // on the main window (else empty); `fullSource` every item of every open folder; filteredImagesCount the number
    // of items a filter hides (0: no filter).
    [[nodiscard]] static std::vector<MySinglePic*> combinedList(const std::vector<std::vector<MySinglePic*>>& lists,
                                                                bool autoBG, int64_t filteredImagesCount,
                                                                const std::vector<MySinglePic*>& previewItems,
                                                                const std::vector<MySinglePic*>& fullSource);

    // Walks the items and counts those still building (their indexInSource_full is in `building`) or newly queued
    // (addOperation answers true); every counted index joins `building`. Stops at kMaxCountedPerRun. Answers the count.
    static int64_t countRun(const std::vector<MySinglePic*>& items, std::unordered_set<int64_t>& building,
                            const std::function<bool(MySinglePic&)>& addOperation);

    // The media lists' walk over rows 0..rowCount-1 with the visible rows [location, location + length). With
    // background building and the direction backwards: from the visible end down to row 0, then (fewer than 150
    // counted) from the visible end up to the last row; forwards: from the visible start to the last row, then (fewer
    // than 150 counted) from before the visible start down to row 0. Without background building only the visible
    // rows, upwards. addRow answers whether the row counts. Stops at kMaxCountedPerRun. Answers the count.
    static int64_t countListRun(int64_t rowCount, int64_t location, int64_t length, bool autoBG, bool altDirection,
                                const std::function<bool(int64_t row)>& addRow);
};

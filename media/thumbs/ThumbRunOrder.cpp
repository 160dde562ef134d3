#include "media/thumbs/ThumbRunOrder.h"

#include "media/item/ItemQueries.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Keeps the first appearance of every item.
class OrderedItems {
public:
    void add(MySinglePic* pic) {
        if (m_seen.insert(pic).second) {
            m_items.push_back(pic);
        }
    }
    void add(const std::vector<MySinglePic*>& pics) {
        for (MySinglePic* pic : pics) {
            add(pic);
        }
    }
    std::vector<MySinglePic*> take() { return std::move(m_items); }

private:
    std::unordered_set<MySinglePic*> m_seen;
    std::vector<MySinglePic*> m_items;
};

}   // namespace

int ThumbRunOrder::maxCountWithAutoBG(bool autoBG, int activeProcessors) {
    // The first five processors are left to the views, the import and the system.
    constexpr int kReservedProcessors = 5;
    const int width = std::max(0, activeProcessors - kReservedProcessors) + 1;
    return autoBG ? width : width + 2;
}

bool ThumbRunOrder::isAltScrollDirAfter(double lastPosition, double position, bool wasAlt) {
    if (lastPosition > position) {
        return true;
    }
    if (position > lastPosition || position == 0.0) {
        return false;
    }
    return wasAlt;
}

std::vector<MySinglePic*> ThumbRunOrder::orderedList(const ThumbRunSource& source, bool autoBG) {
    const auto count = static_cast<int64_t>(source.items.size());
    const int64_t start = std::clamp<int64_t>(source.location, 0, count);
    const int64_t end = std::clamp<int64_t>(source.location + std::max<int64_t>(source.length, 0), start, count);
    std::vector<MySinglePic*> list;
    if (count == 0 || start == end) {
        return list;
    }
    const auto at = [&source](int64_t i) { return source.items[static_cast<std::size_t>(i)]; };
    if (!autoBG) {
        for (int64_t i = start; i < end; ++i) {
            list.push_back(at(i));
        }
        return list;
    }
    list.reserve(static_cast<std::size_t>(count));
    if (source.isAltScrollDir) {
        for (int64_t i = end - 1; i >= 0; --i) {
            list.push_back(at(i));
        }
        for (int64_t i = end; i < count; ++i) {
            list.push_back(at(i));
        }
    } else {
        for (int64_t i = start; i < count; ++i) {
            list.push_back(at(i));
        }
        for (int64_t i = start - 1; i >= 0; --i) {
            list.push_back(at(i));
        }
    }
    return list;
}

std::vector<MySinglePic*> ThumbRunOrder::combinedList(const std::vector<std::vector<MySinglePic*>>& lists, bool autoBG,
                                                      int64_t filteredImagesCount,
                                                      const std::vector<MySinglePic*>& previewItems,
                                                      const std::vector<MySinglePic*>& fullSource) {
    if (lists.size() == 1 && !autoBG) {
        std::vector<MySinglePic*> items = lists.front();
        items.insert(items.end(), previewItems.begin(), previewItems.end());
        return items;
    }
    if (lists.size() == 1 && filteredImagesCount == 0) {
        return lists.front();
    }
    OrderedItems items;
    if (lists.size() == 1) {
        items.add(lists.front());
    } else if (lists.size() >= 2) {
        // The first two timelines take turns, one item each.
        const std::vector<MySinglePic*>& first = lists[0];
        const std::vector<MySinglePic*>& second = lists[1];
        for (std::size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
            if (i < first.size()) {
                items.add(first[i]);
            }
            if (i < second.size()) {
                items.add(second[i]);
            }
        }
    }
    if (autoBG && filteredImagesCount != 0) {
        items.add(fullSource);
    } else if (!autoBG) {
        items.add(previewItems);
    }
    return items.take();
}

int64_t ThumbRunOrder::countRun(const std::vector<MySinglePic*>& items, std::unordered_set<int64_t>& building,
                                const std::function<bool(MySinglePic&)>& addOperation) {
    int64_t counted = 0;
    for (MySinglePic* pic : items) {
        const int64_t index = mediaItem::indexInSource_full(*pic);
        if (!building.contains(index) && !addOperation(*pic)) {
            continue;
        }
        building.insert(index);
        if (++counted == kMaxCountedPerRun) {
            break;
        }
    }
    return counted;
}

int64_t ThumbRunOrder::countListRun(int64_t rowCount, int64_t location, int64_t length, bool autoBG, bool altDirection,
                                    const std::function<bool(int64_t)>& addRow) {
    // The second part of a walk runs only while fewer than this were counted.
    constexpr int64_t kSecondPartBelow = kMaxCountedPerRun - 1;
    const int64_t start = std::clamp<int64_t>(location, 0, rowCount);
    const int64_t visibleEnd = std::clamp<int64_t>(location + std::max<int64_t>(length, 0), start, rowCount);
    // The first part: the visible rows, widened with background building to the side the user scrolls from.
    const int64_t spanStart = autoBG && altDirection ? 0 : start;
    const int64_t spanEnd = autoBG && !altDirection ? rowCount : visibleEnd;
    int64_t counted = 0;
    // Visits rows from `first` towards `last` (inclusive, either way round); false once the cap is reached.
    const auto walk = [&](int64_t first, int64_t last) {
        const int64_t step = first <= last ? 1 : -1;
        for (int64_t row = first; first <= last ? row <= last : row >= last; row += step) {
            if (addRow(row) && ++counted == kMaxCountedPerRun) {
                return false;
            }
        }
        return true;
    };
    if (spanStart >= spanEnd) {
        return 0;
    }
    const bool goesOn = altDirection ? walk(spanEnd - 1, spanStart) : walk(spanStart, spanEnd - 1);
    if (!goesOn || !autoBG || counted >= kSecondPartBelow) {
        return counted;
    }
    if (altDirection && visibleEnd < rowCount) {
        walk(visibleEnd, rowCount - 1);
    } else if (!altDirection && start > 0) {
        walk(start - 1, 0);
    }
    return counted;
}

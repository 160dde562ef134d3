#include "timeline/view/DragPreview.h"

#include "timeline/view/DropDates.h"

#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "platform/LocalizedStandardCompare.h"

#include <algorithm>
#include <unordered_set>

namespace drag_preview {

namespace {

double sortSeconds(const MySinglePic* pic) {
    const platform::OptionalDate date = mediaItem::dates(*pic).tempTimeDuringLiveModCompleted();
    return date ? date->secondsSince1970() : 0.0;
}

bool tempOrder(const MySinglePic* a, const MySinglePic* b) {
    const double x = sortSeconds(a);
    const double y = sortSeconds(b);
    if (x != y) {
        return x < y;
    }
    return platform::localizedStandardCompare(mediaItem::spSortNameCachedErrorOrReal(*a),
                                              mediaItem::spSortNameCachedErrorOrReal(*b)) < 0;
}

void setTempDate(MySinglePic* pic, double seconds, double move) {
    mediaItem::dates(*pic).setTempTimeDuringLiveMod(
        ItemDates::DateInfo(platform::OptionalDate(platform::Date::fromSecondsSince1970(seconds))));
    mediaItem::dates(*pic).setTempMoveDateByDuringLiveMod(move);
}

}   // namespace

void clearTempDate(MySinglePic* pic) {
    mediaItem::dates(*pic).setTempTimeDuringLiveMod(std::nullopt);
    mediaItem::dates(*pic).setTempMoveDateByDuringLiveMod(0.0);
}

void addTempDate(const std::vector<MySinglePic*>& pics, double seconds) {
    for (MySinglePic* pic : pics) {
        const platform::OptionalDate date = mediaItem::dates(*pic).spDateTimeModified_sort();
        if (date) {
            setTempDate(pic, date->secondsSince1970() + seconds, seconds);
        }
    }
}

void sortByTempDate(std::vector<MySinglePic*>& pics) { std::stable_sort(pics.begin(), pics.end(), tempOrder); }

void sortInWholeSource(const std::vector<MySinglePic*>& wholeSource, std::vector<MySinglePic*>& pics) {
    std::vector<MySinglePic*> full = wholeSource;
    sortByTempDate(full);
    for (size_t i = 0; i < full.size(); ++i) {
        mediaItem::dates(*full[i]).setTempIdxFullDuringLiveMod(static_cast<int64_t>(i));
    }
    std::stable_sort(pics.begin(), pics.end(), [](const MySinglePic* a, const MySinglePic* b) {
        return mediaItem::dates(*a).tempIdxFullDuringLiveMod() < mediaItem::dates(*b).tempIdxFullDuringLiveMod();
    });
}

Record withoutDrop(MySinglePic* main, bool keyboardMoveEnabled) {
    Record record;
    if (!main) {
        return record;
    }
    if (!keyboardMoveEnabled) {
        clearTempDate(main);
    }
    record.items = {main};
    record.changesNothing = true;
    return record;
}

Record forDrop(const DropInput& in) {
    Record record;
    const std::vector<MySinglePic*>& items = *in.source;
    const auto count = static_cast<int64_t>(items.size());
    const int64_t k = in.drop.index;
    if (!in.main || !in.drop.isDrop() || k < 0 || k >= count) {
        return record;
    }
    MySinglePic* target = items[static_cast<size_t>(k)];
    std::vector<MySinglePic*> set{in.main};
    std::unordered_set<MySinglePic*> members{in.main};
    const auto join = [&](MySinglePic* pic) {
        if (members.insert(pic).second) {
            set.push_back(pic);
        }
    };
    if (in.drop.type == timeline_drop::kBetweenPrevious) {
        const std::optional<double> a = drop_dates::wholeSeconds(mediaItem::dates(*target).spDateTimeModified_sort());
        const std::optional<double> b =
            k + 1 < count ? drop_dates::wholeSeconds(
                                mediaItem::dates(*(items[static_cast<size_t>(k + 1)])).spDateTimeModified_sort())
                          : std::nullopt;
        const std::vector<MySinglePic*> spread =
            in.multiSelection.empty() ? std::vector<MySinglePic*>{in.main} : in.multiSelection;
        if (a && b) {
            const std::vector<double> dates = drop_dates::spreadSeconds(*a, *b, static_cast<int64_t>(spread.size()));
            for (size_t j = 0; j < spread.size(); ++j) {
                MySinglePic* pic = spread[j];
                const platform::OptionalDate current = mediaItem::dates(*pic).spDateTimeModified_sort();
                if (current && current->secondsSince1970() != dates[j]) {
                    setTempDate(pic, dates[j], dates[j] - current->secondsSince1970());
                } else {
                    clearTempDate(pic);
                }
                join(pic);
            }
        }
    } else {
        const auto dateAt = [&](int64_t i) -> std::optional<double> {
            return i >= 0 && i < count
                       ? drop_dates::wholeSeconds(
                             mediaItem::dates(*(items[static_cast<size_t>(i)])).spDateTimeModified_sort())
                       : std::nullopt;
        };
        const std::optional<double> t = dateAt(k);
        const std::optional<double> m = drop_dates::wholeSeconds(mediaItem::dates(*in.main).spDateTimeModified_sort());
        if (t && m) {
            const double d = drop_dates::moveFor(in.drop.type, *t, *m, dateAt(k - 1), dateAt(k + 1), in.outerGap);
            if (in.selectedFolderMode == EditMode::Folder) {
                for (MySinglePic* pic : in.folderItems) {
                    join(pic);
                }
            } else if (in.multiSelection.size() >= 2) {
                for (MySinglePic* pic : in.multiSelection) {
                    join(pic);
                }
            }
            addTempDate(set, d);
        }
    }
    // The target and its neighbours show where the items land.
    clearTempDate(target);
    join(target);
    const std::optional<double> t = drop_dates::wholeSeconds(mediaItem::dates(*target).spDateTimeModified_sort());
    const int64_t wanted = in.visiblePreviewsCount / 2 + 1;
    for (int step : {-1, 1}) {
        int64_t counted = 0;
        bool counting = false;
        for (int64_t i = k + step; i >= 0 && i < count && counted < wanted; i += step) {
            MySinglePic* pic = items[static_cast<size_t>(i)];
            if (members.count(pic) != 0) {
                continue;
            }
            clearTempDate(pic);
            join(pic);
            const std::optional<double> date =
                drop_dates::wholeSeconds(mediaItem::dates(*pic).spDateTimeModified_sort());
            if (!counting && date && t && std::abs(*date - *t) >= 2.0) {
                counting = true;
            }
            if (counting) {
                ++counted;
            }
        }
    }
    if (in.listOrMapOpen && in.fullSource) {
        sortInWholeSource(*in.fullSource, set);
    } else {
        sortByTempDate(set);
    }
    record.mainPosition = std::find(set.cbegin(), set.cend(), in.main) - set.cbegin();
    record.items = std::move(set);
    return record;
}

Record forDateView(const std::vector<MySinglePic*>& source, MySinglePic* main, const std::vector<MySinglePic*>& moved,
                   platform::Date date, const std::vector<MySinglePic*>* wholeSource) {
    Record record;
    const platform::OptionalDate current = main ? mediaItem::dates(*main).spDateTimeModified_sort() : std::nullopt;
    if (!current) {
        return record;
    }
    const double seconds = date.timeIntervalSince(*current);
    addTempDate({main}, seconds);
    for (MySinglePic* pic : moved) {
        if (pic != main) {
            addTempDate({pic}, seconds);
        }
    }
    record.items = source;
    if (wholeSource) {
        sortInWholeSource(*wholeSource, record.items);
    } else {
        sortByTempDate(record.items);
    }
    record.mainPosition = std::find(record.items.cbegin(), record.items.cend(), main) - record.items.cbegin();
    return record;
}

void clearBeforeDateView(const std::vector<MySinglePic*>& source, const std::vector<MySinglePic*>& moved) {
    for (MySinglePic* pic : source) {
        clearTempDate(pic);
    }
    for (MySinglePic* pic : moved) {
        mediaItem::dates(*pic).setTempTimeDuringLiveMod(ItemDates::DateInfo(platform::OptionalDate()));
        mediaItem::dates(*pic).setTempMoveDateByDuringLiveMod(0.0);
    }
}

bool Schedule::update(const timeline_drop::Committed& position, double scrollX) {
    if (m_pending && scrollX != m_scrollX) {
        return false;   // the strip scrolls: the pending preview fires first
    }
    if (position == m_last) {
        return false;
    }
    m_last = position;
    m_scrollX = scrollX;
    m_pending = true;
    return true;
}

void Schedule::published(const timeline_drop::Committed& position) {
    m_last = position;
    m_pending = false;
}

void Schedule::reset() {
    m_last = {-2, -2};
    m_pending = false;
    m_scrollX = 0.0;
}

}   // namespace drag_preview

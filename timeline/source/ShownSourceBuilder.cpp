#include "timeline/source/ShownSourceBuilder.h"

#include "timeline/source/SourceFilter.h"

#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "platform/LocalizedStandardCompare.h"
#include "platform/ParallelRanges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Items a thread tests the filter on at least: below a few ranges, threads cost more than they save.
constexpr size_t kItemsPerRange = 4096;

// Items without a date (and a date that is not a number) sort before every dated item.
double sortSeconds(const MySinglePic& pic) {
    const platform::OptionalDate date = pic.dates().spDateTimeModified_sort();
    if (!date || std::isnan(date->secondsSince1970())) {
        return -std::numeric_limits<double>::infinity();
    }
    return date->secondsSince1970();
}

// The running number of each folder's items, counted here and handed to the folder once at the end: the same
// numbers as the item's own updateIndicesInFolder, without a call through the folder per item.
class FolderCounters {
public:
    int64_t next(MediaFolder* folder) {
        if (folder != m_lastFolder) {
            m_last = &counterOf(folder);
            m_lastFolder = folder;
        }
        return (*m_last)++;
    }
    void handOver() {
        for (auto& [folder, count] : m_counters) {
            folder->setImageCounter(count);
        }
    }

private:
    int64_t& counterOf(MediaFolder* folder) {
        for (auto& [known, count] : m_counters) {
            if (known == folder) {
                return count;
            }
        }
        return m_counters.emplace_back(folder, folder->imageCounter()).second;
    }
    std::vector<std::pair<MediaFolder*, int64_t>> m_counters;
    MediaFolder* m_lastFolder = nullptr;
    int64_t* m_last = nullptr;
};

// Numbers the filtered source: each item's place in it, and in its folder's share of it. The items are written on
// every processor; only the folders' running numbers are counted in order, from the folders read in the first pass.
void renumberFiltered(const ShownSourceBuilder::Inputs& in, const std::vector<MySinglePic*>& filtered) {
    for (MySingleFolder* folder : in.folders) {
        folder->clearImageCounter();
    }
    if (in.compoundFolder) {
        in.compoundFolder->setImageCounter(0);
    }
    std::vector<MediaFolder*> folderOf(filtered.size());
    platform::forEachRangeInParallel(filtered.size(), kItemsPerRange, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            filtered[i]->setIndexInSource_filtered(static_cast<int64_t>(i));
            folderOf[i] = filtered[i]->spSingleRealFolder();
        }
    });
    std::vector<int64_t> inFolder(filtered.size());
    FolderCounters counters;
    for (size_t i = 0; i < filtered.size(); ++i) {
        if (folderOf[i]) {
            inFolder[i] = counters.next(folderOf[i]);
        }
    }
    counters.handOver();
    platform::forEachRangeInParallel(filtered.size(), kItemsPerRange, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            if (folderOf[i]) {
                filtered[i]->setIndexInFolder_filtered(inFolder[i]);
            }
        }
    });
}

}   // namespace

std::vector<MySinglePic*> ShownSourceBuilder::sortedFullSource(const std::vector<MySingleFolder*>& folders) {
    // Dates are compared for every pair; names and folder orders only among items of the same date, so the
    // (costly) collation keys are made for those alone.
    struct Entry {
        double date;
        uint32_t order;   // position in the folders' concatenation: the last, total key
        MySinglePic* pic;
    };
    std::vector<Entry> entries;
    for (MySingleFolder* folder : folders) {
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            entries.push_back({sortSeconds(*pic), static_cast<uint32_t>(entries.size()), pic});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.date < b.date || (a.date == b.date && a.order < b.order);
    });

    struct Tied {
        std::string nameKey;
        int64_t category;
        uint32_t order;
        MySinglePic* pic;
    };
    std::vector<Tied> tied;
    for (size_t begin = 0; begin < entries.size();) {
        size_t end = begin + 1;
        while (end < entries.size() && entries[end].date == entries[begin].date) {
            ++end;
        }
        if (end - begin == 2) {
            // The most common tie: two items of one second, put in order by one comparison.
            MySinglePic* first = entries[begin].pic;
            MySinglePic* second = entries[begin + 1].pic;
            const QString firstName = first->spSortNameCachedErrorOrReal();
            const QString secondName = second->spSortNameCachedErrorOrReal();
            const int names = firstName == secondName ? 0 : platform::localizedStandardCompare(firstName, secondName);
            if (names > 0 || (names == 0 && first->spCategory() > second->spCategory())) {
                std::swap(entries[begin].pic, entries[begin + 1].pic);
            }
        } else if (end - begin > 2) {
            tied.clear();
            for (size_t i = begin; i < end; ++i) {
                MySinglePic* pic = entries[i].pic;
                tied.push_back({platform::localizedStandardSortKey(pic->spSortNameCachedErrorOrReal()),
                                pic->spCategory(), entries[i].order, pic});
            }
            std::sort(tied.begin(), tied.end(), [](const Tied& a, const Tied& b) {
                if (const int names = a.nameKey.compare(b.nameKey); names != 0) {
                    return names < 0;
                }
                return a.category < b.category || (a.category == b.category && a.order < b.order);
            });
            for (size_t i = begin; i < end; ++i) {
                entries[i].pic = tied[i - begin].pic;
            }
        }
        begin = end;
    }
    std::vector<MySinglePic*> sorted;
    sorted.reserve(entries.size());
    for (const Entry& entry : entries) {
        sorted.push_back(entry.pic);
    }
    return sorted;
}

ShownSource ShownSourceBuilder::build(const Inputs& in) {
    // The quick selection, narrowed to the selected folder's items by the folders filter.
    std::optional<PicSet> quickSelection = in.quickSelection;
    if (in.foldersFilterActive) {
        const PicSet& base = quickSelection && !quickSelection->empty() ? *quickSelection : in.allAddedMedia;
        PicSet narrowed;
        for (MySinglePic* pic : in.selectedFolderItems) {
            if (base.contains(pic)) {
                narrowed.insert(pic);
            }
        }
        quickSelection = std::move(narrowed);
    }
    const bool hasPredicate = quickSelection.has_value() || in.filter;
    const auto passes = [&](MySinglePic* pic) {
        return (!quickSelection || quickSelection->contains(pic)) && (!in.filter || in.filter->evaluate(*pic));
    };

    if (in.compoundFolder) {
        in.compoundFolder->clearCaches();
        in.compoundFolder->setLastChangedPicIndex(-2);
    }
    ShownSource source;
    const bool optimized = in.optimized && in.previousFull;
    if (!optimized) {
        if (in.compoundFolder) {
            in.compoundFolder->setImageCounter(0);
        }
        for (MySingleFolder* folder : in.folders) {
            folder->setImageCounter(0);
            folder->setLastChangedPicIndex(-2);
        }
        source.full = sortedFullSource(in.folders);
        FolderCounters counters;
        for (size_t i = 0; i < source.full.size(); ++i) {
            MySinglePic* pic = source.full[i];
            pic->setIndexInSource_full(static_cast<int64_t>(i));
            pic->setIndexInSource_filtered(static_cast<int64_t>(i));
            pic->zones().setDstOffsetState(0);
            if (MediaFolder* folder = pic->spSingleRealFolder()) {
                const int64_t inFolder = counters.next(folder);
                pic->setIndexInFolder_full(inFolder);
                pic->setIndexInFolder_filtered(inFolder);
            }
        }
        counters.handOver();
    } else {
        for (MySingleFolder* folder : in.folders) {
            folder->setLastChangedPicIndex(-2);
        }
        source.full = *in.previousFull;
    }
    // A re-filter resets each item's daylight-saving state in the filter's pass over every processor when there
    // is one (the filters read no such state), else here.
    bool dstResetPending = optimized;
    const auto resetDst = [&] {
        if (dstResetPending) {
            for (MySinglePic* pic : source.full) {
                pic->zones().setDstOffsetState(0);
            }
            dstResetPending = false;
        }
    };

    const bool hasShelf = in.shelf && !in.shelf->empty();
    const auto onShelf = [&](MySinglePic* pic) { return hasShelf && in.shelf->contains(pic); };
    if (!hasPredicate) {
        resetDst();
        if (!optimized && !hasShelf) {
            source.filtered = source.full;   // numbered with the full source
            return source;
        }
        source.filtered.reserve(source.full.size());
        for (MySinglePic* pic : source.full) {
            if (!onShelf(pic)) {
                source.filtered.push_back(pic);
            }
        }
        renumberFiltered(in, source.filtered);
        return source;
    }

    std::optional<PicSet> liveMovePass;
    if (in.liveMovePassItems) {
        liveMovePass.emplace(in.liveMovePassItems->begin(), in.liveMovePassItems->end());
    }
    // The tests of the filter run on every processor: they only read the items, and the main thread waits a
    // fraction of what a filter over a hundred thousand items costs.
    std::vector<uint8_t> passed;
    const bool answered = in.filter && in.filterAnswers && in.filterAnswers->size() == source.full.size();
    if (!liveMovePass && answered) {
        resetDst();
        passed.resize(source.full.size());
        for (size_t i = 0; i < source.full.size(); ++i) {
            passed[i] = (*in.filterAnswers)[i] != 0 && (!quickSelection || quickSelection->contains(source.full[i]));
        }
    } else if (!liveMovePass) {
        passed.resize(source.full.size());
        const bool resetting = dstResetPending;
        platform::forEachRangeInParallel(source.full.size(), kItemsPerRange, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                MySinglePic* pic = source.full[i];
                if (resetting) {
                    pic->zones().setDstOffsetState(0);
                }
                passed[i] = passes(pic) ? 1 : 0;
            }
        });
        dstResetPending = false;
    } else {
        resetDst();
    }
    // The hidden set is sized once: growing it item by item rehashes it again and again.
    PicSet hidden;
    const size_t hiddenCount = liveMovePass ? source.full.size() - std::min(source.full.size(), liveMovePass->size())
                                            : static_cast<size_t>(std::count(passed.begin(), passed.end(), uint8_t{0}));
    hidden.reserve(hiddenCount);
    source.filtered.reserve(source.full.size() - std::min(source.full.size(), hiddenCount));
    for (size_t i = 0; i < source.full.size(); ++i) {
        MySinglePic* pic = source.full[i];
        const bool kept = liveMovePass ? liveMovePass->contains(pic) : passed[i] != 0;
        if (!kept) {
            hidden.insert(pic);
            if (!in.previousHidden || !*in.previousHidden || !(*in.previousHidden)->contains(pic)) {
                source.newlyHidden.push_back(pic);
            }
        } else if (!onShelf(pic)) {
            source.filtered.push_back(pic);
        }
    }
    source.filteredImagesCount = static_cast<int64_t>(hidden.size());
    source.hidden = std::move(hidden);
    renumberFiltered(in, source.filtered);
    return source;
}

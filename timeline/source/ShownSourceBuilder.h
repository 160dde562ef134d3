#pragma once

#include "timeline/source/ShownSource.h"

#include <vector>

class MyCompoundFolder;
class MySingleFolder;
class SourceFilter;

// Builds the shown source from the open folders (a rebuild of the application controller).
//
// The full source holds every item of every open folder once, sorted by the item's new main date
// (spDateTimeModified_sort; items without a date first), then by name in the file browser's order
// (case-insensitive, digit runs as numbers: "IMG_9" before "IMG_10"), then by the opening order of the item's
// folder (spCategory); items equal in all three keep the folders' list order and their order in the folder.
// Building numbers every item: indexInSource_full and indexInSource_filtered = its position, dstOffsetState 0,
// indexInFolder_full through the folder's running counter.
//
// The filtered source is the full source without the items the filters hide and without the shelf's items,
// in full-source order, numbered again (indexInSource_filtered, indexInFolder_filtered). A shelf item is never
// in it, filter or not.
class ShownSourceBuilder {
public:
    struct Inputs {
        // The open folders in list order.
        std::vector<MySingleFolder*> folders;
        // The selected folder while it is compound (its caches are dropped and its counters reset).
        MyCompoundFolder* compoundFolder = nullptr;
        // The filter editor's predicate; none when no filter is enabled.
        const SourceFilter* filter = nullptr;
        // The sidebar's quick-selection items; none when no quick selection applies.
        std::optional<PicSet> quickSelection;
        // The sidebar's folders filter: only the selected folder's items (of the quick selection, or of the
        // sidebar's added media when there is none) pass.
        bool foldersFilterActive = false;
        std::vector<MySinglePic*> selectedFolderItems;
        PicSet allAddedMedia;
        // The shelf's items; none without a shelf timeline.
        const PicSet* shelf = nullptr;
        // During a keyboard move the filter is not evaluated: these items pass, whatever the filter says.
        const std::vector<MySinglePic*>* liveMovePassItems = nullptr;
        // A re-filter: the previous full source keeps its order and numbering; only the filtered part is built.
        bool optimized = false;
        const std::vector<MySinglePic*>* previousFull = nullptr;
        const std::optional<PicSet>* previousHidden = nullptr;
        // The filter's answers for the items of the full source, in its order (1: passes), tested before the build
        // (SlicedRefilter): the filter is not evaluated again. Only for a re-filter of the same full source.
        const std::vector<uint8_t>* filterAnswers = nullptr;
    };

    [[nodiscard]] static ShownSource build(const Inputs& inputs);

    // The items of the folders in the order of the full source, without numbering them.
    [[nodiscard]] static std::vector<MySinglePic*> sortedFullSource(const std::vector<MySingleFolder*>& folders);
};

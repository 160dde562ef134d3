#pragma once

#include "filters/FlatPicSet.h"
#include "media/SplitType.h"
#include "timeline/source/ShownSource.h"

#include <optional>
#include <vector>

class MySinglePic;

// The part of the open media a view shows while it does not show them all: the full-screen preview's starting
// multi-selection, a shelf, or the selected folders when the list or the full-screen preview is limited to them.
// The quick selections' counts and their first row then speak of that part.
//
// Types: 0 none; 1 the full-screen preview's starting multi-selection; 2 and 3 shelf mode (3 with the grid's
// selection mode visible); 10 the one selected folder and 20 several selected folders, 12/13 and 22/23 the same in
// shelf mode.
struct RestrictedSource {
    int type = 0;
    PicSet pics;
    bool operator==(const RestrictedSource&) const = default;
};

// What the computation reads of the views.
struct RestrictedSourceFacts {
    int selectedFolderCount = 0;   // 1 for a single folder, its members for a compound one
    int openFolderCount = 0;
    bool fullScreen = false;   // the full-screen preview (or the grid's full-screen mode) in front
    bool listVisible = false;
    SplitType gridSplitType = SplitType::None;
    bool fullScreenLimitedFromList = false;
    bool shelfed = false;   // the timelines show a shelf
    bool listOrMapVisible = false;
    bool timelineIsShelf = false;   // the preview-origin timeline is the shelf
    bool gridSelectionModeVisible = false;
    std::optional<PicSet> fullScreenStartMultiSelection;
    size_t multiSelectionCount = 0;   // of the preview-origin timeline
    const PicSet* allShelfs = nullptr;   // the media on shelves
    std::vector<MySinglePic*> fullWithoutShelfs;
    std::vector<MySinglePic*> selectedFolderMedia;
};

namespace restricted_source {

// The restricted source the views show now; none (type 0) when they show every open medium.
[[nodiscard]] std::optional<RestrictedSource> compute(const RestrictedSourceFacts& facts);

// The count of a row and whether the restriction reduces it, by the row's media: `pics` ∩ the restriction.
[[nodiscard]] size_t countWithin(const PicSet& pics, const RestrictedSource& restriction);
[[nodiscard]] size_t countWithin(const FlatPicSet& pics, const RestrictedSource& restriction);

}   // namespace restricted_source

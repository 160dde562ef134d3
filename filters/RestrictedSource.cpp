#include "filters/RestrictedSource.h"

namespace restricted_source {

std::optional<RestrictedSource> compute(const RestrictedSourceFacts& f) {
    const int n = f.selectedFolderCount;
    bool limited = false;
    if (n < f.openFolderCount) {
        limited = f.listVisible && !splitType::showsGrid(f.gridSplitType) ? true : f.fullScreenLimitedFromList;
    }
    if (!f.fullScreen && !limited && !(f.shelfed && f.listOrMapVisible)) {
        return std::nullopt;
    }
    RestrictedSource source;
    bool folderLimitingAllowed = true;
    bool fromFullScreen = false;
    if (f.fullScreen) {
        const std::optional<PicSet>& start = f.fullScreenStartMultiSelection;
        if (start && start->size() >= 2 && f.multiSelectionCount >= 2) {
            source.type = 1;
            folderLimitingAllowed = false;
        } else if (!f.shelfed && !limited) {
            return std::nullopt;
        }
        if (start) {
            source.pics = *start;
            fromFullScreen = true;
            if (limited && folderLimitingAllowed) {
                source.type = n <= 1 ? 10 : 20;
            }
        }
    }
    if (!fromFullScreen) {
        if (f.timelineIsShelf) {
            if (f.allShelfs) {
                source.pics = *f.allShelfs;
            }
        } else {
            source.pics = PicSet(f.fullWithoutShelfs.begin(), f.fullWithoutShelfs.end());
        }
        if (limited) {
            const PicSet folder(f.selectedFolderMedia.begin(), f.selectedFolderMedia.end());
            std::erase_if(source.pics, [&folder](MySinglePic* pic) { return !folder.contains(pic); });
            source.type = n <= 1 ? 10 : 20;
        }
    }
    if (f.shelfed && (source.type == 0 || source.type == 10 || source.type == 20)) {
        source.type += f.gridSelectionModeVisible ? 3 : 2;
    }
    return source;
}

size_t countWithin(const PicSet& pics, const RestrictedSource& restriction) {
    const PicSet& small = pics.size() <= restriction.pics.size() ? pics : restriction.pics;
    const PicSet& large = &small == &pics ? restriction.pics : pics;
    size_t count = 0;
    for (MySinglePic* pic : small) {
        count += large.contains(pic) ? 1 : 0;
    }
    return count;
}

size_t countWithin(const FlatPicSet& pics, const RestrictedSource& restriction) {
    size_t count = 0;
    if (pics.size() <= restriction.pics.size()) {
        for (MySinglePic* pic : pics) {
            count += restriction.pics.contains(pic) ? 1 : 0;
        }
    } else {
        for (MySinglePic* pic : restriction.pics) {
            count += pics.contains(pic) ? 1 : 0;
        }
    }
    return count;
}

}   // namespace restricted_source

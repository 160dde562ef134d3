#include "timeline/controller/MyTimeline.h"

#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelineView.h"
#include "timeline/controller/TimelinesHub.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"

#include <algorithm>

MySinglePic* MyTimeline::multiSelectedBefore(const MySinglePic* pic) const {
    if (!pic) {
        return nullptr;
    }
    const std::vector<MySinglePic*> selected = sortedAllSelectedThumbsArray();
    const int64_t at = mediaItem::indexInSource_full(*pic);
    MySinglePic* before = nullptr;
    MySinglePic* after = nullptr;
    for (MySinglePic* candidate : selected) {
        if (candidate == pic) {
            continue;
        }
        if (mediaItem::indexInSource_full(*candidate) < at) {
            before = candidate;
        } else if (!after) {
            after = candidate;
        }
    }
    return before ? before : after;
}

std::optional<PicSet> MyTimeline::unselectedMediaWithoutLocationBetweenSelection(const PicSet& members,
                                                                                 bool linkedOnly) const {
    if (members.empty()) {
        return std::nullopt;
    }
    const std::vector<MySinglePic*> sorted = MyTimelinesController::sortedThumbsArray({members.begin(), members.end()});
    const MediaFolder* folder = mediaItem::spSingleFolder(*sorted.front());
    const int64_t lo = std::max<int64_t>(mediaItem::indexInSource_filtered(*sorted.front()), 0);
    const int64_t hi =
        std::min<int64_t>(mediaItem::indexInSource_filtered(*sorted.back()), static_cast<int64_t>(m_source.size()) - 1);
    PicSet result;
    std::vector<MySinglePic*> pending;
    bool stretchOpen = false;
    for (int64_t i = lo; i <= hi; ++i) {
        MySinglePic* pic = m_source[static_cast<size_t>(i)];
        if (mediaItem::spSingleFolder(*pic) != folder) {
            continue;
        }
        if (!linkedOnly) {
            result.insert(pic);
            continue;
        }
        // Only runs without a location that lie between two located members, with no located outsider between.
        if (mediaItem::hasBundleLocation(*pic)) {
            if (members.contains(pic)) {
                if (stretchOpen) {
                    result.insert(pending.begin(), pending.end());
                }
                stretchOpen = true;
            } else {
                stretchOpen = false;
            }
            pending.clear();
        } else if (stretchOpen) {
            pending.push_back(pic);
        }
    }
    for (MySinglePic* member : members) {
        result.erase(member);
    }
    return result;
}

void MyTimeline::toggleSelectionStateFor(MySinglePic* pic, int modifier, bool withoutLocationToo) {
    if (!pic) {
        selectThumbRemovingMultiSelection_redrawing(nullptr);
        return;
    }
    const MediaFolder* folder = mediaItem::spSingleFolder(*pic);
    if (!folder || folder->sfEditMode() != EditMode::SingleItem) {
        selectThumbRemovingMultiSelection_redrawing(pic);
        return;
    }
    m_mouseDownOnPicIndex = mediaItem::indexInSource_filtered(*pic);
    MySinglePic* main = m_main;
    switch (modifier) {
    case 2: {   // Shift: the range from the main item
        if (!main) {
            selectThumbRemovingMultiSelection_redrawing(pic);
            return;
        }
        const int64_t from =
            std::min(mediaItem::indexInSource_filtered(*main), mediaItem::indexInSource_filtered(*pic));
        const int64_t to = std::max(mediaItem::indexInSource_filtered(*main), mediaItem::indexInSource_filtered(*pic));
        if (!withoutLocationToo) {
            for (int64_t i = std::max<int64_t>(from, 0); i <= to && i < static_cast<int64_t>(m_source.size()); ++i) {
                MySinglePic* item = m_source[static_cast<size_t>(i)];
                if (mediaItem::hasBundleLocation(*item) && !m_multi->contains(item)) {
                    m_controller.multiSelectionAdd(item, *this, true);
                }
            }
        } else {
            const PicSet ends{main, pic};
            PicSet range = ends;
            if (const std::optional<PicSet> between = unselectedMediaWithoutLocationBetweenSelection(ends, false)) {
                range.insert(between->begin(), between->end());
            }
            const std::vector<MySinglePic*> added =
                MyTimelinesController::sortedThumbsArray({range.begin(), range.end()});
            m_controller.multiSelectionAddFromSet(added, *this);
            for (MySinglePic* item : added) {
                refreshPic(item);
            }
        }
        m_controller.changeMainSelectionTo(pic, true, *this);
        return;
    }
    case 1: {   // Command: the item joins or leaves the multi-selection
        // No folder chosen in the sidebar, or the item is another folder's: the main item's folder is chosen first,
        // so that the main item counts as the selected folder's and joins the multi-selection with the item.
        if (!belongsToSelectedFolder(pic)) {
            m_controller.hub().selectFolderWithCurrentImage();
            main = m_main;
        }
        if (!m_multi->contains(pic)) {
            if (!main || main == pic || !belongsToSelectedFolder(main)) {
                m_controller.changeMainSelectionTo(pic, true, *this);
            } else {
                m_controller.selectThumbWithAddingToMultiSelection(pic, *this, true);
            }
            return;
        }
        if (pic == main) {
            selectNextThumbBeforeRemovingFromMultiSelection();
        }
        m_controller.multiSelectionRemove(pic, *this, false);
        refreshPic(pic);
        refreshPic(m_main);
        if (m_view) {
            m_view->scrollIfNecessary();
        }
        m_controller.hub().updateSinglePicSelectionUI();
        return;
    }
    case 0:
        if (!m_multi->contains(pic)) {
            m_controller.multiSelectionRemoveAll(*this, true);
        }
        m_controller.changeMainSelectionTo(pic, true, *this);
        return;
    default:
        selectThumbRemovingMultiSelection_redrawing(pic);
        return;
    }
}

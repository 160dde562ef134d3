#include "timeline/controller/MyTimeline.h"

#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelineView.h"
#include "timeline/controller/TimelinesHub.h"

#include "media/MediaFolder.h"
#include "media/item/MySinglePic.h"

#include <algorithm>

MySinglePic* MyTimeline::multiSelectedBefore(const MySinglePic* pic) const {
    if (!pic) {
        return nullptr;
    }
    const std::vector<MySinglePic*> selected = sortedAllSelectedThumbsArray();
    const int64_t at = pic->indexInSource_full();
    MySinglePic* before = nullptr;
    MySinglePic* after = nullptr;
    for (MySinglePic* candidate : selected) {
        if (candidate == pic) {
            continue;
        }
        if (candidate->indexInSource_full() < at) {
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
    const MediaFolder* folder = sorted.front()->spSingleFolder();
    const int64_t lo = std::max<int64_t>(sorted.front()->indexInSource_filtered(), 0);
    const int64_t hi =
        std::min<int64_t>(sorted.back()->indexInSource_filtered(), static_cast<int64_t>(m_source.size()) - 1);
    PicSet result;
    std::vector<MySinglePic*> pending;
    bool stretchOpen = false;
    for (int64_t i = lo; i <= hi; ++i) {
        MySinglePic* pic = m_source[static_cast<size_t>(i)];
        if (pic->spSingleFolder() != folder) {
            continue;
        }
        if (!linkedOnly) {
            result.insert(pic);
            continue;
        }
        // Only runs without a location that lie between two located members, with no located outsider between.
        if (pic->location().hasBundleLocation()) {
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
    const MediaFolder* folder = pic->spSingleFolder();
    if (!folder || folder->sfEditMode() != EditMode::SingleItem) {
        selectThumbRemovingMultiSelection_redrawing(pic);
        return;
    }
    m_mouseDownOnPicIndex = pic->indexInSource_filtered();
    MySinglePic* main = m_main;
    switch (modifier) {
    case 2: {   // Shift: the range from the main item
        if (!main) {
            selectThumbRemovingMultiSelection_redrawing(pic);
            return;
        }
        const int64_t from = std::min(main->indexInSource_filtered(), pic->indexInSource_filtered());
        const int64_t to = std::max(main->indexInSource_filtered(), pic->indexInSource_filtered());
        if (!withoutLocationToo) {
            for (int64_t i = std::max<int64_t>(from, 0); i <= to && i < static_cast<int64_t>(m_source.size()); ++i) {
                MySinglePic* item = m_source[static_cast<size_t>(i)];
                if (item->location().hasBundleLocation() && !m_multi->contains(item)) {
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

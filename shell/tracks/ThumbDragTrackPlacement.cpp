#include "shell/tracks/ThumbDragTrackPlacement.h"

#include "folders/MySingleFolder.h"
#include "media/item/ItemQueries.h"
#include "platform/NotificationNames.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "tracks/LOTController.h"

#include <algorithm>

ThumbDragTrackPlacement::ThumbDragTrackPlacement(LOTController& tracks, const MyTimelinesController& timelines)
    : m_tracks(tracks), m_timelines(timelines) {
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    m_tokens.push_back(center.observe(notifications::kThumbDragWillStart, [this](const auto&) { place(true); }));
    m_tokens.push_back(center.observe(notifications::kThumbDragUpdated, [this](const auto&) { place(true); }));
    m_tokens.push_back(center.observe(notifications::kThumbDragWillEnd, [this](const auto&) { place(false); }));
}

std::vector<MySinglePic*> ThumbDragTrackPlacement::draggedItems() const {
    const MyTimeline& origin = m_timelines.timeline_previewOrigin();
    MySinglePic* main = origin.picSelection();
    if (!main) {
        return {};
    }
    if (auto* folder = singleFolderOf(mediaItem::spSingleRealFolder(*main));
        folder && folder->sfEditMode() == EditMode::Folder) {
        return folder->sfPicDetails_fullArray();
    }
    std::vector<MySinglePic*> items;
    if (const std::optional<PicSet> selected = origin.allSelectedThumbs()) {
        items.assign(selected->begin(), selected->end());
    } else {
        items.push_back(main);
    }
    return items;
}

void ThumbDragTrackPlacement::place(bool live) {
    m_tracks.setUsesLiveTimes(live);   // the map's track follows the live times too
    const std::vector<MySinglePic*> items = draggedItems();
    const bool anyLinked = std::any_of(items.begin(), items.end(),
                                       [](const MySinglePic* pic) { return mediaItem::isLinkedToFolderTracks(*pic); });
    if (anyLinked) {
        m_tracks.refreshSelectionTrackLocations(items, live);
    }
}

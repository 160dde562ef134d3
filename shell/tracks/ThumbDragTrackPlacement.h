#pragma once

#include "platform/NotificationCenter.h"

#include <vector>

class LOTController;
class MySinglePic;
class MyTimelinesController;

// Media placed by their folder's tracks follow a drag that changes their dates: while thumbnails are dragged (or the
// thumb date view previews a date) the dragged items take their track's position at their live dates, and when the
// drag ends the position at the dates they keep. The dragged items are every medium of the main item's folder when
// that folder moves as a whole (edit mode 1), else the preview-origin timeline's selected items. The tracks list's
// model announces the moved positions, and with them the map's pins follow. Main thread.
class ThumbDragTrackPlacement {
public:
    ThumbDragTrackPlacement(LOTController& tracks, const MyTimelinesController& timelines);
    ThumbDragTrackPlacement(const ThumbDragTrackPlacement&) = delete;
    ThumbDragTrackPlacement& operator=(const ThumbDragTrackPlacement&) = delete;

    [[nodiscard]] std::vector<MySinglePic*> draggedItems() const;

private:
    void place(bool live);

    LOTController& m_tracks;
    const MyTimelinesController& m_timelines;
    std::vector<platform::ObserverToken> m_tokens;
};

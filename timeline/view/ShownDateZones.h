#pragma once

#include "platform/TimeZone.h"

class MySinglePic;

// The zones in which every view shows an item's dates, so that the strip, the grid, the previews bar, the selection
// list, the information popover, the full-screen information and the thumb date view agree. The dates as read (old)
// stand on the clock they were read on: the item's source zone (the camera's clock). The new dates stand on the clock
// the save writes them on: the item's target zone. The time-zone sheet chooses both; until a folder has zones of its
// own both are the system zone. An old and a new date are unchanged when they read alike on their clocks, so a new
// target zone alone shows as the change the save will write.
struct ShownDateZones {
    platform::TimeZone oldDates;
    platform::TimeZone newDates;

    [[nodiscard]] static ShownDateZones of(const MySinglePic& pic);
    // Both the system zone (what a view's facts hold until they are read from an item).
    [[nodiscard]] static ShownDateZones system();
};

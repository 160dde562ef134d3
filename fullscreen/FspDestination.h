#pragma once

#include "media/SplitType.h"

#include <cstdint>
#include <vector>

// Which views the closing preview brings back, by where it was opened from (o), where the user asked to go while it
// was in front (g, 0 = back to the origin), the grid's split type now (s) and when the preview opened (s0), and the
// count of shown timelines (n). Origins and targets are the main navigation's tags: 1 the timelines, 2 the map,
// 3 the grid, 4 the list. Split types: 0 none, 1 grid and list, 3 grid and map, 5 list and map. Pure.
namespace FspDestination {

enum class Step : uint8_t {
    ShowList,   // the selection list
    ShowGrid,
    ShowMap,
    RemoveGuestView,   // the list leaves the grid's area
    RemoveGuestView2,   // the map leaves the grid's area
    EnableMapIfPossible,
    HideMainGridBeforeGuest,   // the grid that was main before the guest hides, its focus ring goes
    RefreshList,
};

struct Inputs {
    int64_t origin = 1;
    int64_t goingTo = 0;
    SplitType splitType = SplitType::None;
    SplitType startSplitType = SplitType::None;
    int64_t timelinesCount = 1;
    bool guestViewShown = false;   // the grid's list guest is in a window
};

[[nodiscard]] std::vector<Step> stepsAfterClosing(const Inputs& in);

}   // namespace FspDestination

#pragma once

#include "media/SplitType.h"

#include <cstdint>

// The hub's mode queries, derived from the states the grid and the full-screen preview report. Every subsystem
// asks them before it acts; pure.
namespace HubModeQueries {

struct PreviewState {
    bool fspOpen = false;   // the full-screen preview is open or opening
    bool fspKeepsAnyPrevOpeningAlive = false;
    bool gridOpen = false;   // the grid is open or opening
    int64_t gridType = 1;   // 1 the selection grid of the main window, 2 the grid inside the full-screen preview
    bool gridHostsGuestView = false;   // the list or the map was moved into the grid's area
    SplitType splitType = SplitType::None;
    bool mapVisibleAndActive = false;
    bool listVisibleAndActive = false;
};

[[nodiscard]] bool isAnyPrevOpening(const PreviewState& s);
[[nodiscard]] bool isFSPFront(const PreviewState& s);
[[nodiscard]] bool isFspOrVqsFspInFront(const PreviewState& s);
[[nodiscard]] bool isVqsSelectionModeFront(const PreviewState& s);
[[nodiscard]] bool isVqsFspModeFront(const PreviewState& s);
// The split shows a grid (grid and list, or grid and map).
[[nodiscard]] bool isSplitTypeVqs(SplitType splitType);
[[nodiscard]] bool isVqsSelectionModeVisible(const PreviewState& s);
[[nodiscard]] bool isVqsSelectionModeVisibleNonSplit(const PreviewState& s);
[[nodiscard]] bool isVqsSelectionModeVisibleAndActive(const PreviewState& s);

// Where the map opens when an import or a new track brings it up and it is not in the main window yet: beside the
// list while the list shows alone in the grid area, by itself while the full-screen preview is up without a grid,
// else beside the grid.
enum class OpenMapLayout : uint8_t { MainNavigation, SplitListMap, SplitGridMap };
[[nodiscard]] OpenMapLayout openMapLayout(const PreviewState& s, bool listVisible);

// What Escape (or Ctrl+period) does when no view or window took it: one step per press, the first that applies. With
// the map shown a track time edit is given up first, and the map's rectangle or radius selection ends after the
// search.
enum class EscapeStep : uint8_t {
    None,
    AbortTrackTimeEdit,
    HideLocationSearchResults,
    CloseSearch,
    EndMapSelection,
    CloseInfoPopover,
    CancelTray,
    LeaveFullScreen
};
struct EscapeState {
    bool locationSearchShowsResults = false;
    bool searchOpen = false;
    bool infoPopoverVisible = false;
    bool trayVisibleOverMainWindow = false;   // visible, on the current desktop, overlapping the main window
    bool mainWindowFullScreen = false;
    bool trackTimeEditing = false;   // the map is shown and the tracks list edits a track's time
    bool mapSelectionModeOn = false;   // the map's rectangle or radius selection is on
};
[[nodiscard]] EscapeStep cancelOperation(const EscapeState& s);

}   // namespace HubModeQueries

#pragma once

#include "media/SplitType.h"

#include <QtCore/QRectF>

#include <cstdint>
#include <optional>

// The state queries of the media information view and the thumb date view, decided without a display from what the
// views report. The information view shows in its popover or, while the grid's selection mode shows the previews
// bar at its side, as a guest in the bar's centre tile. The thumb date view is a window of its own here, so the two
// can be active together.
namespace info_popover {

struct Facts {
    bool hasController = false;   // the information controller exists (without it neither view is active)
    bool infoActive = false;   // the information view is the active one
    bool thumbDateActive = false;   // the thumb date view is open
    bool reallyActivated = false;   // the information is open and kept up to date
    bool isHidden = false;   // activated, but hidden (its thumbnail out of sight)
    bool infoPopoverShown = false;
    bool thumbDatePopoverShown = false;
    bool controllerPopoverShown = false;   // the popover the controller uses now
    bool centreTileHasGuest = false;
    bool vqsSelectionModeFront = false;
    bool sidePrevsBarVisible = false;
};

struct States {
    bool isBivGuest = false;
    bool willBivBeGuest = false;
    bool isBivActivated = false;
    bool isBivVisible = false;
    bool isBivActivatedButHidden = false;
    bool isTdvActivated = false;
    bool isTdvVisible = false;
    bool isTdvActivatedButNotVisible = false;
    bool isBivOrTdvActivated = false;
    bool isBivOrTdvVisible = false;
};

[[nodiscard]] States statesFor(const Facts& facts);

// How many items a live modification's temporary source needs: twice the full source while the selection list
// shows, else the previews bar's slot count, else 0.
[[nodiscard]] int64_t visiblePreviewsCount(bool listVisible, int64_t fullSourceCount, std::optional<int64_t> barSlots);

// What the information popover attaches to: the selection list's main row while the list is the active pane (or the
// list and the map share the window without a grid); else, while the map is the active pane and the grid's selection
// mode does not show, the square of the location tile in the map's preview strip; else the thumbnail of the view the
// previews follow.
enum class AttachTo { PreviewOrigin, ListRow, MapPreview };
[[nodiscard]] AttachTo attachTargetFor(bool listActive, SplitType splitType, bool mapActive = false,
                                       bool vqsSelectionModeVisible = false);
// The list row the popover points at: its left half, in whole points (halves away from zero), while the list has
// the window to itself; the whole row in a split.
[[nodiscard]] QRectF listRowAnchor(const QRectF& row, SplitType splitType);

}   // namespace info_popover

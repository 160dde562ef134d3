#pragma once

#include <cstdint>
#include <optional>

// What the grid's keys mean in rows: Up and Down move a row, an armed keyboard live move takes Down as Right and Up
// as Left with a row's step, and Escape undoes the innermost of the grid's states first. Pure; the view carries out
// the answers on the timeline.
class GridKeyMap {
public:
    enum class Key { Left, Right, Up, Down, Escape, Other };

    // A step of the timeline's keyboard live move: its direction and how many items it jumps (0: to the neighbour).
    struct LiveMove {
        bool right = false;
        int64_t step = 0;
        bool operator==(const LiveMove&) const = default;
    };
    // The live move an arrow asks for while the move is armed: Left and Right with step 0, Down as Right and Up as
    // Left with the column count as step (never more than the list holds); none for other keys.
    [[nodiscard]] static std::optional<LiveMove> liveMoveFor(Key key, int64_t columns, int64_t count);

    // Where Up or Down from item `from` goes: a row up or down in the same column; from the row above a shorter
    // last row, Down goes to the last item. None at the top or the bottom, for other keys and for no item.
    [[nodiscard]] static std::optional<int64_t> verticalTarget(Key key, int64_t from, int64_t columns, int64_t count);

    // What Escape does, from the innermost state out.
    enum class EscapeAction {
        None,
        ClearSelectionTarget,
        CloseSearch,
        CloseInfoPopover,
        PassToStateTray,
        CloseGrid,
        LeaveFullScreen,
    };
    struct EscapeState {
        bool isFullScreenGridMode = false;   // the grid inside the full-screen preview is in front
        bool hasSelectionTarget = false;
        bool isSearchOpen = false;
        bool isInfoPopoverVisible = false;
        bool isStateTrayVisible = false;   // shown over the window
        bool isGridOpen = false;
        bool isFullScreen = false;
    };
    // Outside the full-screen grid: the target, then an open search, then a shown information popover. Otherwise
    // a shown state tray takes the key, else the grid closes, else the window leaves full screen.
    [[nodiscard]] static EscapeAction escapeAction(const EscapeState& state);
};

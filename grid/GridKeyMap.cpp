#include "grid/GridKeyMap.h"

#include <algorithm>

std::optional<GridKeyMap::LiveMove> GridKeyMap::liveMoveFor(Key key, int64_t columns, int64_t count) {
    const int64_t rowStep = std::max<int64_t>(0, std::min(columns, count));
    switch (key) {
    case Key::Left:
        return LiveMove{false, 0};
    case Key::Right:
        return LiveMove{true, 0};
    case Key::Up:
        return LiveMove{false, rowStep};
    case Key::Down:
        return LiveMove{true, rowStep};
    default:
        return std::nullopt;
    }
}

std::optional<int64_t> GridKeyMap::verticalTarget(Key key, int64_t from, int64_t columns, int64_t count) {
    if (from < 0 || from >= count || columns <= 0 || (key != Key::Up && key != Key::Down)) {
        return std::nullopt;
    }
    if (key == Key::Up) {
        return from >= columns ? std::optional<int64_t>(from - columns) : std::nullopt;
    }
    if (from + columns < count) {
        return from + columns;
    }
    const int64_t lastRow = (count - 1) / columns;
    return from / columns < lastRow ? std::optional<int64_t>(count - 1) : std::nullopt;
}

GridKeyMap::EscapeAction GridKeyMap::escapeAction(const EscapeState& s) {
    if (!s.isFullScreenGridMode) {
        if (s.hasSelectionTarget) {
            return EscapeAction::ClearSelectionTarget;
        }
        if (s.isSearchOpen) {
            return EscapeAction::CloseSearch;
        }
        if (s.isInfoPopoverVisible) {
            return EscapeAction::CloseInfoPopover;
        }
    }
    if (s.isStateTrayVisible) {
        return EscapeAction::PassToStateTray;
    }
    if (s.isGridOpen) {
        return EscapeAction::CloseGrid;
    }
    return s.isFullScreen ? EscapeAction::LeaveFullScreen : EscapeAction::None;
}

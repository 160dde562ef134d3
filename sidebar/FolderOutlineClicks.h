#pragma once

#include <vector>

namespace sidebar {

class FolderTree;

// How the folder outline takes a press: a click on a row of the selection waits a double-click interval before it
// narrows the selection to that row, so that a double click still acts on the whole selection.
enum class OutlinePress {
    Ignore,   // nothing happens (a group title, empty space, a blocked application, the outline disabled)
    LateSelect,   // a selected row: it becomes the only selected row once the double-click interval is over
    Platform,   // the view's own press: selects the row and tracks a range while the button is held
};

struct OutlinePressFacts {
    bool enabled = true;
    bool blocked = false;   // the application is blocked: the selection must not change
    bool selectionModifier = false;   // Ctrl, Alt or Shift held
    int clickCount = 1;
    int flatRow = -1;   // the row under the press; -1 for none
    bool isGroupRow = false;
    bool isSelected = false;
};
[[nodiscard]] OutlinePress outlinePress(const OutlinePressFacts& facts);

// A drag from a press on a selected row turns into a range selection from that row once it has gone this far, in
// points, horizontally or vertically.
inline constexpr double kOutlineDragThreshold = 5.0;
[[nodiscard]] bool isOutlineDrag(double dx, double dy);

// A double click on a row that is not selected selects the folders after it up to the next group title: on a group
// title its folders, below the last row nothing at all.
[[nodiscard]] std::vector<int> rowsUpToNextGroup(const FolderTree& tree, int flatRow);

}   // namespace sidebar

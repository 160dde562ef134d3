#include "sidebar/FolderOutlineClicks.h"

#include "sidebar/FolderTree.h"

#include <cmath>

namespace sidebar {

OutlinePress outlinePress(const OutlinePressFacts& facts) {
    if (!facts.enabled) {
        return OutlinePress::Ignore;
    }
    if (facts.clickCount == 1 && facts.isGroupRow) {
        return OutlinePress::Ignore;
    }
    if (facts.selectionModifier) {
        return facts.blocked ? OutlinePress::Ignore : OutlinePress::Platform;
    }
    if (facts.blocked || facts.flatRow < 0 || facts.clickCount != 1) {
        return OutlinePress::Ignore;
    }
    return facts.isSelected ? OutlinePress::LateSelect : OutlinePress::Platform;
}

bool isOutlineDrag(double dx, double dy) {
    return std::abs(dx) >= kOutlineDragThreshold || std::abs(dy) >= kOutlineDragThreshold;
}

std::vector<int> rowsUpToNextGroup(const FolderTree& tree, int flatRow) {
    std::vector<int> rows;
    const auto& flat = tree.flatRows();
    // Below the last row there is no row: the rows after it begin with the first group title.
    const int first = flatRow < 0 ? static_cast<int>(flat.size()) : flatRow + 1;
    for (int row = first; row < static_cast<int>(flat.size()) && flat[static_cast<size_t>(row)].child >= 0; ++row) {
        rows.push_back(row);
    }
    return rows;
}

}   // namespace sidebar

#include "grid/GridLabelPlanner.h"

#include <algorithm>

std::vector<GridLabelPlanner::Label> GridLabelPlanner::plan(const Inputs& in) {
    std::vector<Label> labels;
    if (in.count <= 0 || in.columns <= 0 || !in.dayOf || !in.textOf) {
        return labels;
    }
    const int64_t lastRow = std::min(in.lastRow, (in.count - 1) / in.columns);
    for (int64_t row = std::max<int64_t>(0, in.firstRow); row <= lastRow; ++row) {
        const int64_t index = row * in.columns;
        const std::optional<int64_t> day = in.dayOf(index);
        if (!day) {
            continue;
        }
        const bool sticky = row == std::max<int64_t>(0, in.firstRow);
        const bool newDay = index == 0 || in.dayOf(index - 1) != day;
        if (sticky || newDay) {
            labels.push_back({row, index, in.textOf(index), sticky && !newDay});
        }
    }
    return labels;
}

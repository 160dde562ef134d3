#include "previews/PreviewsFill.h"

#include <algorithm>

namespace previews_fill {

Result fillTiles(const std::vector<Tile>& tiles, int64_t sourceCount, int64_t selectionIndex, bool onlyEmpty,
                 bool centreOnly) {
    Result result;
    result.tiles.resize(tiles.size());
    if (selectionIndex < 0 || selectionIndex >= sourceCount) {
        // A stale index would leave the tiles on items that may have left with their folder.
        result.clearAll = true;
        result.staleIndex = selectionIndex >= 0;
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (!tiles[i].isLocation && !tiles[i].hidden) {
                result.tiles[i].kind = Assignment::Kind::Clear;
            }
        }
        return result;
    }
    int j = 0;
    int64_t k = 1;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Tile& tile = tiles[i];
        Assignment& out = result.tiles[i];
        if (tile.isLocation || tile.hidden) {
            continue;
        }
        out.slot = j;
        if (onlyEmpty && tile.hasItem) {
            out.kind = Assignment::Kind::Keep;
            if (j != 0 && j % 2 == 0) {
                ++k;
            }
            ++j;
            continue;
        }
        int64_t index = -1;
        if (j == 0) {
            index = selectionIndex;
        } else if (centreOnly) {
            index = -1;
        } else if (j % 2 == 1) {
            index = selectionIndex - k;
        } else {
            index = selectionIndex + k;
            ++k;
        }
        if (index >= 0 && index < sourceCount) {
            out.kind = Assignment::Kind::Assign;
            out.index = index;
        } else {
            out.kind = Assignment::Kind::Clear;
        }
        ++j;
    }
    return result;
}

VisibleRange visibleRange(int64_t selectionIndex, int slotCount, int64_t sourceCount) {
    if (selectionIndex < 0) {
        return {};
    }
    const int64_t half = (slotCount - 1) / 2;
    VisibleRange range;
    range.canStepBack = selectionIndex >= 1;
    range.canStepForward = selectionIndex < sourceCount - 1;
    const int64_t start = std::max<int64_t>(selectionIndex - half, 0);
    const int64_t end = std::min(selectionIndex + half, sourceCount - 1);
    range.location = start;
    range.length = std::max<int64_t>(end - start + 1, 0);
    return range;
}

}   // namespace previews_fill

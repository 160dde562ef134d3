#pragma once

#include <cstdint>
#include <vector>

// Which item of the shown source each tile of the previews bar shows. Tile 0 (the centre) shows the item at the
// selection index; counting the visible tiles from 0, tile 2k - 1 shows the item k places before it and tile 2k the
// item k places after it. Indices outside the source leave a tile empty.
namespace previews_fill {

struct Tile {
    bool isLocation = false;   // the location tile: refreshed on its own, not counted
    bool hidden = false;   // beyond the slot count: skipped, not counted
    bool hasItem = false;
};

struct Assignment {
    enum class Kind { Untouched, Keep, Assign, Clear };
    Kind kind = Kind::Untouched;
    int64_t index = -1;   // the source index for Assign
    int slot = -1;   // the tile's count among the visible tiles, for Keep, Assign and Clear
};

struct Result {
    // Every visible tile is emptied: no selection, or a selection index past the source (a stale index, the
    // caller forgets it).
    bool clearAll = false;
    bool staleIndex = false;
    std::vector<Assignment> tiles;
};

// `onlyEmpty` keeps the tiles that have an item and fills the others at the distance their slot stands for;
// `centreOnly` fills the centre tile alone.
[[nodiscard]] Result fillTiles(const std::vector<Tile>& tiles, int64_t sourceCount, int64_t selectionIndex,
                               bool onlyEmpty, bool centreOnly);

// The range of the source the bar shows (what the thumbnail service builds first) and which arrows can step.
struct VisibleRange {
    int64_t location = 0;
    int64_t length = 0;
    bool canStepBack = false;
    bool canStepForward = false;
    bool operator==(const VisibleRange&) const = default;
};
[[nodiscard]] VisibleRange visibleRange(int64_t selectionIndex, int slotCount, int64_t sourceCount);

}   // namespace previews_fill

#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

class MySinglePic;

using PicSet = std::unordered_set<MySinglePic*>;

// One build of the shown source: every item of every open folder in date order (full), the part of it the
// filters let through and the shelf does not hold (filtered), and what the filters hide (hidden; none when no
// filter applies). Replaced as a whole by every rebuild.
struct ShownSource {
    std::vector<MySinglePic*> full;
    std::vector<MySinglePic*> filtered;
    std::optional<PicSet> hidden;
    // The number of full-source items the filters hide; 0 when no filter applies.
    int64_t filteredImagesCount = 0;
    // Items hidden by this build that the previous build showed: their thumbnail layers can go.
    std::vector<MySinglePic*> newlyHidden;
};

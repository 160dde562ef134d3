#pragma once

#include <cstdint>
#include <vector>

// Where the next keyboard move step of the selection lands among the fixed (not moving) items of a strip: beside
// the next fixed item at least 2 s away (1 s after a step that already stands one second beside an item), or in the
// next gap of at least 2 s, or after the last (before the first) fixed item; with Command in the next gap wider than
// the number of moving items. Dates are whole seconds. Positions are strip indexes; -1 for none.
namespace live_move {

struct Item {
    double date = 0.0;
    bool moving = false;
    bool ignored = false;   // of a folder imported without metadata: the leftward searches stop there
};

// The two items around the place a step lands in: A before it, B after it.
struct Pair {
    int64_t a = -1;
    int64_t b = -1;
    bool operator==(const Pair&) const = default;
};

// A step's place: the target item, the drop type (2 one second before, 3 one second after; the gap searches leave
// the type to the caller) and the pair to keep. Without a target the pair is what the searches leave behind.
struct Place {
    int64_t target = -1;
    int type = 0;
    Pair pair;
    [[nodiscard]] bool found() const { return target >= 0; }
    bool operator==(const Place&) const = default;
};

// f: the main item's position; k: extra items to pass; lastType and last: the previous step's type and pair.
Place nextThumb(const std::vector<Item>& items, int64_t f, int64_t k, int lastType, Pair last);
Place previousThumb(const std::vector<Item>& items, int64_t f, int64_t k, int lastType, Pair last);
// n: the number of moving items; a gap must be wider than n seconds.
Place nextGap(const std::vector<Item>& items, int64_t f, int64_t k, int64_t n, int lastType, Pair last);
Place previousGap(const std::vector<Item>& items, int64_t f, int64_t k, int64_t n, int lastType, Pair last);

}   // namespace live_move

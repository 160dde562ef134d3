#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Jump markers 1 to 5: each marks at most one medium, a medium carries at most one. The marker lives in the
// medium itself (`marker()`, 0 for none), so a closed folder or a medium moved to the Trash takes its marker with it
// and no list can point at a medium that is gone. Works on any item type with `marker()` and `setMarker()`.
namespace jump_markers {

constexpr int64_t kCount = 5;

[[nodiscard]] constexpr bool isMarker(int64_t n) { return n >= 1 && n <= kCount; }

// The side in points of the pictures in the marker menus, by "jumpMarkerSize": 75 (0), 100 (1), 126 (other values).
[[nodiscard]] constexpr int markerImageSide(int64_t jumpMarkerSize) {
    return jumpMarkerSize == 0 ? 75 : jumpMarkerSize == 1 ? 100 : 126;
}

// The item carrying marker n among `items`; null when none does or n is not a marker.
template <class Item>
[[nodiscard]] Item* markedPhotoWithTag(const std::vector<Item*>& items, int64_t n) {
    if (!isMarker(n)) {
        return nullptr;
    }
    for (Item* item : items) {
        if (item && item->marker() == n) {
            return item;
        }
    }
    return nullptr;
}

// Gives `pic` marker n, taking it from the item that had it, or clears it when `pic` carries n already. Answers the
// items whose marker changed (the former holder first); empty when nothing was done.
template <class Item>
std::vector<Item*> markPhoto(const std::vector<Item*>& items, Item* pic, int64_t n) {
    if (!pic || !isMarker(n)) {
        return {};
    }
    if (pic->marker() == n) {
        pic->setMarker(0);
        return {pic};
    }
    std::vector<Item*> changed;
    for (Item* item : items) {
        // Every other holder of n loses it (one, unless restored data marked two).
        if (item && item != pic && item->marker() == n) {
            item->setMarker(0);
            changed.push_back(item);
        }
    }
    pic->setMarker(n);
    changed.push_back(pic);
    return changed;
}

// Per marker 1 to 5 (index n - 1): 0 no item carries it, 1 `current` carries it, 2 another item does.
template <class Item>
[[nodiscard]] std::vector<int64_t> slotStates(const std::vector<Item*>& items, const Item* current) {
    std::vector<int64_t> states(kCount, 0);
    for (const Item* item : items) {
        if (item && isMarker(item->marker())) {
            int64_t& state = states[static_cast<size_t>(item->marker() - 1)];
            if (item == current) {
                state = 1;
            } else if (state == 0) {
                state = 2;
            }
        }
    }
    return states;
}

}   // namespace jump_markers

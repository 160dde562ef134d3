#pragma once

#include <atomic>
#include <cstdint>

// The process-wide side in pixels of the larger edge of cached thumbnails, shared by all media items and read at
// the moment of use. It holds 126 until the application applies the setting "cachedThumbSizeMode".
class CachedThumbSize {
public:
    static constexpr int32_t kBeforeSettings = 126;

    [[nodiscard]] static int32_t side() { return s_side.load(std::memory_order_relaxed); }
    static void setSide(int32_t side) { s_side.store(side, std::memory_order_relaxed); }
    // The side of a "cachedThumbSizeMode" value: 0 → 50, 1 → 126, 2 → 252, 3 → 500; 252 for others.
    [[nodiscard]] static constexpr int32_t sideForMode(int64_t mode) {
        constexpr int32_t kSides[] = {50, 126, 252, 500};
        return mode >= 0 && mode < 4 ? kSides[mode] : 252;
    }

private:
    static inline std::atomic<int32_t> s_side{kBeforeSettings};
};

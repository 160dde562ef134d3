#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

// A run over this many items updates its progress bar at every step-th item (and at its last one): 1 below 10, else a
// tenth of the count, at most 25, so that a bar moves at least every 25 items without flooding the main thread.
[[nodiscard]] constexpr int64_t progressStepForCount(int64_t count) {
    constexpr int64_t kDivisor = 10;
    constexpr int64_t kMaxStep = 25;
    return count < kDivisor ? 1 : std::min(count / kDivisor, kMaxStep);
}

}   // namespace platform

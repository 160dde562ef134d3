#pragma once

#include <cstdint>

namespace platform {

// A rational media time (value / timeScale seconds) with validity flags, as movie positions are stored.
struct MediaTime {
    static constexpr uint32_t kValid = 1;

    int64_t value = 0;
    int32_t timeScale = 0;
    uint32_t flags = 0;
    int64_t epoch = 0;

    static constexpr MediaTime zero() { return {0, 1, kValid, 0}; }
    static constexpr MediaTime invalid() { return {}; }
    static constexpr MediaTime fromSeconds(double seconds, int32_t timeScale = 600) {
        return {static_cast<int64_t>(seconds * timeScale), timeScale, kValid, 0};
    }
    [[nodiscard]] constexpr bool isValid() const { return (flags & kValid) != 0; }
    [[nodiscard]] constexpr double seconds() const {
        return isValid() && timeScale != 0 ? static_cast<double>(value) / timeScale : 0.0;
    }
    bool operator==(const MediaTime&) const = default;
};

}   // namespace platform

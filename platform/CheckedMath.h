#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// True when [offset, offset + length) lies inside [0, size). Written in subtraction form so that it
// cannot wrap, whatever numbers a damaged file supplies.
constexpr bool fitsIn(uint64_t offset, uint64_t length, uint64_t size) {
    return offset <= size && length <= size - offset;
}

constexpr std::optional<uint64_t> checkedAdd(uint64_t a, uint64_t b) {
    if (b > UINT64_MAX - a) {
        return std::nullopt;
    }
    return a + b;
}

constexpr std::optional<uint64_t> checkedMul(uint64_t a, uint64_t b) {
    if (a != 0 && b > UINT64_MAX / a) {
        return std::nullopt;
    }
    return a * b;
}

}   // namespace platform

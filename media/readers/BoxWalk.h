#pragma once

#include "platform/CheckedMath.h"
#include "platform/PositionedReader.h"

#include <cstdint>
#include <optional>

// The box structure of ISO base media files (HEIF, AVIF, CR3, MPEG-4, QuickTime): one box header at a time,
// bounded by its parent.
namespace box_walk {

// The four characters of a box type packed big-endian, as the type field reads.
constexpr uint32_t fourcc(const char (&code)[5]) {
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) {
        packed = packed << 8 | static_cast<uint8_t>(code[i]);
    }
    return packed;
}

struct Range {
    uint64_t begin = 0;
    uint64_t end = 0;
};

struct Box {
    uint32_t type = 0;
    uint64_t offset = 0;   // position of the size field
    uint64_t headerLength = 8;   // 16 with a 64-bit size
    uint64_t end = 0;   // position after the box

    [[nodiscard]] uint64_t contentBegin() const { return offset + headerLength; }
    [[nodiscard]] Range content() const { return {contentBegin(), end}; }
};

// The box at `at` of a parent that ends at `parentEnd` (never beyond the source). Size 1: a 64-bit size
// follows the type; size 0: the box runs to the parent's end. None when the header cannot be read, or the
// box is shorter than its header or ends past its parent.
inline std::optional<Box> boxAt(const platform::PositionedReader& file, uint64_t at, uint64_t parentEnd) {
    if (!platform::fitsIn(at, 8, parentEnd)) {
        return std::nullopt;
    }
    const auto size32 = file.u32At(at, platform::ByteOrder::Big);
    const auto type = file.u32At(at + 4, platform::ByteOrder::Big);
    if (!size32 || !type) {
        return std::nullopt;
    }
    Box box;
    box.type = *type;
    box.offset = at;
    uint64_t size = *size32;
    if (size == 1) {
        const auto large =
            platform::fitsIn(at, 16, parentEnd) ? file.u64At(at + 8, platform::ByteOrder::Big) : std::nullopt;
        if (!large) {
            return std::nullopt;
        }
        size = *large;
        box.headerLength = 16;
    } else if (size == 0) {
        size = parentEnd - at;
    }
    if (size < box.headerLength || size > parentEnd - at) {
        return std::nullopt;
    }
    box.end = at + size;
    return box;
}

// Visits the boxes of `range` in order until `visit` answers false, a box cannot be read or does not fit,
// or `maxBoxes` were visited. A box is at least as long as its header, so every step advances.
template <typename Visit>
void forEachBox(const platform::PositionedReader& file, Range range, uint32_t maxBoxes, Visit&& visit) {
    uint32_t visited = 0;
    for (uint64_t at = range.begin; at < range.end && visited < maxBoxes; ++visited) {
        const std::optional<Box> box = boxAt(file, at, range.end);
        if (!box || !visit(*box)) {
            return;
        }
        at = box->end;
    }
}

}   // namespace box_walk

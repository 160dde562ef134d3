#pragma once

#include <cstdint>

// Where an item stands in reading its pixel size again (recheckImageSizeType): not at all; due when its image source
// is next opened (items an older version archived); read from that source, its thumbnail standing in for the size
// until a full image confirms it. The number is the archive's only. A number above 2 reads as the last state, as it
// always has; a negative one, which no full image would ever end, reads as no recheck.
enum class ImageSizeRecheck : int64_t {
    None = 0,
    Due = 1,
    AwaitingFullImage = 2,
};

namespace imageSizeRecheck {

[[nodiscard]] constexpr int64_t number(ImageSizeRecheck r) { return static_cast<int64_t>(r); }
[[nodiscard]] constexpr ImageSizeRecheck fromNumber(int64_t n) {
    return n >= 2 ? ImageSizeRecheck::AwaitingFullImage : n == 1 ? ImageSizeRecheck::Due : ImageSizeRecheck::None;
}

// The next image source gives the pixel size.
[[nodiscard]] constexpr bool isDue(ImageSizeRecheck r) { return r == ImageSizeRecheck::Due; }
// A recheck is under way: the thumbnail's size stands in for the stored one.
[[nodiscard]] constexpr bool isUnderWay(ImageSizeRecheck r) { return r != ImageSizeRecheck::None; }
// The size was read again; a full image's verification ends the recheck.
[[nodiscard]] constexpr bool awaitsFullImage(ImageSizeRecheck r) { return r == ImageSizeRecheck::AwaitingFullImage; }

}   // namespace imageSizeRecheck

#pragma once

#include <cstdint>

// A folder's options for its RAW+JPEG pairs. Each number is archived with the folder, is the default a folder takes
// when it first has a pair, and is the tag of the folder menu's items; it is compared only through the functions
// below, and a number that names no option reads as the first, what a folder without the setting answers.

// How a pair's two dates are harmonised ("harmonizingRawJpgsType", its default "harmonizingRawJpgsTypeDefault"):
// not at all, when they lie more than 300 seconds apart, or when they lie more than one second apart.
enum class RawJpgHarmonizing : int64_t {
    Off = 0,
    BeyondLoose = 1,
    BeyondStrict = 2,
};

// Which file of a pair is shown ("rawJpgDisplayType", its default "groupDisplayRawJpgPreviewDefault").
enum class RawJpgDisplay : int64_t {
    Raw = 0,
    Jpeg = 1,
};

namespace rawJpgHarmonizing {

[[nodiscard]] constexpr int64_t number(RawJpgHarmonizing h) { return static_cast<int64_t>(h); }
[[nodiscard]] constexpr RawJpgHarmonizing fromNumber(int64_t n) {
    return n == 1 || n == 2 ? static_cast<RawJpgHarmonizing>(n) : RawJpgHarmonizing::Off;
}
[[nodiscard]] constexpr bool isOn(RawJpgHarmonizing h) { return h != RawJpgHarmonizing::Off; }

}   // namespace rawJpgHarmonizing

namespace rawJpgDisplay {

[[nodiscard]] constexpr int64_t number(RawJpgDisplay d) { return static_cast<int64_t>(d); }
[[nodiscard]] constexpr RawJpgDisplay fromNumber(int64_t n) {
    return n == 1 ? RawJpgDisplay::Jpeg : RawJpgDisplay::Raw;
}
[[nodiscard]] constexpr bool showsJpeg(RawJpgDisplay d) { return d == RawJpgDisplay::Jpeg; }

}   // namespace rawJpgDisplay

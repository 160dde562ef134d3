#pragma once

#include <cstdint>

// What an item's renders are forced to take (forcedPreviewMode), whatever preview type the settings choose: nothing,
// its embedded image, or its full image. The item keeps it for the session only; a render is asked with one. Its
// numbers are those of the preview types it stands for; a number that names nothing forces nothing.
enum class ForcedPreview : uint8_t {
    None = 0,
    EmbeddedImage = 1,   // preview type 1
    FullImage = 2,   // preview type 2
};

namespace forcedPreview {

[[nodiscard]] constexpr int64_t number(ForcedPreview f) { return static_cast<int64_t>(f); }
[[nodiscard]] constexpr ForcedPreview fromNumber(int64_t n) {
    return n == 1 || n == 2 ? static_cast<ForcedPreview>(n) : ForcedPreview::None;
}

// A render takes the forced image in place of the chosen preview type.
[[nodiscard]] constexpr bool isForced(ForcedPreview f) { return f != ForcedPreview::None; }
[[nodiscard]] constexpr bool isEmbeddedImage(ForcedPreview f) { return f == ForcedPreview::EmbeddedImage; }
[[nodiscard]] constexpr bool isFullImage(ForcedPreview f) { return f == ForcedPreview::FullImage; }
// The preview type a forced render takes (1 the embedded image, 2 the full image); 0 when nothing is forced.
[[nodiscard]] constexpr int64_t previewType(ForcedPreview f) { return number(f); }

}   // namespace forcedPreview

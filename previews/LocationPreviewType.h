#pragma once

#include <cstdint>

// What the previews bar's location tile stands over in the map's preview strip: a satellite map (a grey translucent
// ground under the usual tile) or a street map (a pale fill without tint or ring).
enum class LocationPreviewType : uint8_t {
    OverSatellite = 0,
    OverStreetMap = 1,
};

namespace locationPreviewType {

[[nodiscard]] constexpr bool isOverStreetMap(LocationPreviewType t) { return t == LocationPreviewType::OverStreetMap; }
[[nodiscard]] constexpr LocationPreviewType forMap(bool satellite) {
    return satellite ? LocationPreviewType::OverSatellite : LocationPreviewType::OverStreetMap;
}

}   // namespace locationPreviewType

#pragma once

#include <cstdint>

// Whether an item's image or movie metadata were read into it (metaDataIncludedState). The number is stored; a stored
// state may hold a number not named here: it is kept as it is and counts as read. The states are compared only
// through the predicates below.
enum class MetadataIncludedState : int64_t {
    NotRead = 0,
    Read = 1,   // set by the metadata reader
};

namespace metadataIncludedState {

[[nodiscard]] constexpr int64_t number(MetadataIncludedState s) { return static_cast<int64_t>(s); }
[[nodiscard]] constexpr MetadataIncludedState fromNumber(int64_t n) { return static_cast<MetadataIncludedState>(n); }

// The metadata were read, by this reader or as a stored state says (any number but 0).
[[nodiscard]] constexpr bool isIncluded(MetadataIncludedState s) { return s != MetadataIncludedState::NotRead; }
// The metadata were read by this system's metadata reader (exactly Read).
[[nodiscard]] constexpr bool isReadByReader(MetadataIncludedState s) { return s == MetadataIncludedState::Read; }

}   // namespace metadataIncludedState

#pragma once

#include <cstdint>

// Whether a span of time (a track, a folder's shift) carries its dates across a daylight-saving transition of a zone,
// once that was worked out. Compared through its names only; the order is the one a group takes the largest of.
enum class DstCrossing : int64_t {
    NotComputed = 0,
    None = 1,   // no date crosses a transition
    Crossed = 2,   // some date does
};

#pragma once

// What a second timeline shown beside the main one is: a mirror of the main timeline's list, or a shelf holding the
// items moved onto it. Only the commands and the restore choose it; it is never stored as a number.
enum class SecondTimeline {
    Mirror,
    Shelf,
};

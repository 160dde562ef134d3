#pragma once

#include <cstdint>
#include <optional>

// The preview's guard against trashing an item the user has not seen yet: keys are usually held or repeated while
// stepping quickly, and a Delete that was pressed (or repeated) before the shown item arrived must not move that item
// to the Trash. Times are seconds on one steady clock (the preview's); nothing here reads a clock.
namespace FspSafetyRule {

// A key's time from its own time stamp (the window system's milliseconds) and the moment it was received: the
// smallest difference between the two seen so far is the delivery's floor, so a key that waited in the queue while
// the preview stepped keeps the moment it was pressed. A key without a time stamp keeps its receipt.
class KeyClock {
public:
    double keyTime(uint64_t timestampMilliseconds, double receivedAt);

private:
    std::optional<double> m_offset;
};

struct Inputs {
    // The main item's index in the filtered source, and the index it had when the File menu opened (−1: the menu
    // was not opened since the last key).
    int64_t mainIndex = -1;
    int64_t indexWhenMenuOpened = -1;
    // When the preview finished moving to the shown item (0: it has not moved since it opened).
    double navEnd = 0.0;
    // When the key of the command was pressed.
    double keyTime = 0.0;
};

// Whether the Trash command must be ignored; `menuUsed` tells that the command came from the File menu opened over
// the shown item (the caller then forgets the menu's index).
[[nodiscard]] bool isTrashingBlocked(const Inputs& in, bool& menuUsed);

}   // namespace FspSafetyRule

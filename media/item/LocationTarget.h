#pragma once

class MySinglePic;

// The one rule of which member of a group a location change acts on, shared by moving a location on the map, removing
// a location change and their undo (ItemLocation::updateCoord, ItemLocation::removeLocationChange).
namespace location_target {

// The dependent's when only the dependent has a location, else the master's when the master has one, else the item's
// own.
[[nodiscard]] MySinglePic& of(MySinglePic& pic);
// Before the first unsaved change of a target: the position it had is kept as the old one; an item without a location
// of its own keeps the marker of none and counts as having an added location.
void noteLocationBeforeFirstChange(MySinglePic& target);

}   // namespace location_target

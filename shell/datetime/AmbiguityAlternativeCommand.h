#pragma once

#include "shell/menus/MenuItemValidation.h"

#include <cstdint>
#include <vector>

class MySinglePic;

namespace platform {
class UndoManager;
}

// The command that chooses, for media whose capture time falls into the hour repeated when daylight-saving time
// ends, which of the two instants applies. Tags: 1 every ambiguous item, 2 the main items of groups, 3 the
// partners of groups, 4 complete groups. The check state of the menu item is the present choice: an item that
// is off or mixed turns the alternative (earlier) instant on, an item that is on turns it off.
namespace AmbiguityAlternativeCommand {

// Applies the choice to the selected items (with `mainItem`, the selection's main item). Items the tag does not
// change are given their own choice again, so that one undo step of `undo` covers the whole selection.
void useAmbiguityAlternative(int64_t tag, MenuItemState senderState, const std::vector<MySinglePic*>& selected,
                             const MySinglePic* mainItem, platform::UndoManager& undo);

}   // namespace AmbiguityAlternativeCommand

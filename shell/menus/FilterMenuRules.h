#pragma once

#include "shell/menus/MenuItemValidation.h"

#include <optional>

// The filter menu's items (the quick selections' switch, the extended filter's switch, its editor and templates)
// belong to the filter controller: they follow its rules alone, not the application's stages for the views in front.
// Decided without a display.
namespace filter_menu {

struct Facts {
    bool isAppBlocked = false;   // a sheet or an alert is up
    // The keys go elsewhere than the application-wide selection: the main window is not the key window, or its
    // keyboard focus is not on the view that holds that selection.
    bool isWindowOrKeyBlocked = false;
    bool isFilterWindowKey = false;   // the filter window is the key window
    bool isAnyPrevOpening = false;   // a grid shows its previews (the list and the map are its guests)
    // A quick selection other than the no-filter row is selected, or none at all while rows exist.
    bool canDisableQuickSelections = false;
};

// Whether the command is one of the filter menu's.
[[nodiscard]] bool isFilterMenuCommand(std::optional<CommandId> command);

// The item's enabling; none for a command that is not the filter menu's. Blocked means the keys go elsewhere while
// the filter window is not the key window: the quick selections' switch is off then, the extended filter's switch
// only while no grid shows its previews; every item is off while the application is blocked.
[[nodiscard]] std::optional<MenuItemValidation> validate(const MenuItemInfo& item, const Facts& facts);

}   // namespace filter_menu

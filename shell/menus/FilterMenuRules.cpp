#include "shell/menus/FilterMenuRules.h"

namespace filter_menu {

bool isFilterMenuCommand(std::optional<CommandId> command) {
    if (!command) {
        return false;
    }
    switch (*command) {
    case CommandId::DeactivateExpressFilter:
    case CommandId::ToggleGeneralFilter:
    case CommandId::CustomizeFilter:
    case CommandId::GeneralFilterSelectTemplate:
    case CommandId::GeneralFilterNextTemplate:
    case CommandId::GeneralFilterPreviousTemplate:
        return true;
    default:
        return false;
    }
}

std::optional<MenuItemValidation> validate(const MenuItemInfo& item, const Facts& facts) {
    const std::optional<CommandId> command = item.command();
    if (!isFilterMenuCommand(command)) {
        return std::nullopt;
    }
    const bool blocked = !facts.isFilterWindowKey && facts.isWindowOrKeyBlocked;
    MenuItemValidation result;
    switch (*command) {
    case CommandId::DeactivateExpressFilter:
        result.enabled = !blocked && facts.canDisableQuickSelections && !facts.isAppBlocked;
        break;
    case CommandId::ToggleGeneralFilter:
        result.enabled = !(blocked && !facts.isAnyPrevOpening) && !facts.isAppBlocked;
        break;
    default:
        result.enabled = !facts.isAppBlocked;
        break;
    }
    return result;
}

}   // namespace filter_menu

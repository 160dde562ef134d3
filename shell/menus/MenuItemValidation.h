#pragma once

#include "commands/CommandId.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

// A menu item as validation sees it: the command it sends (by the name the item stores, "toggleMainNavi:"), its
// tag, whether it is the Alt-key alternate of another item, its current title and whether it sits in a
// context menu (a menu without a parent menu).
struct MenuItemInfo {
    // The command the item sends; none when its name is no command of this build.
    [[nodiscard]] std::optional<CommandId> command() const { return commandNamed(action); }

    QString action;
    int64_t tag = 0;
    bool isAlternate = false;
    QString title;
    bool isInContextMenu = false;
};

// Check-mark states of a menu item.
enum class MenuItemState : int8_t { Mixed = -1, Off = 0, On = 1 };

// The outcome of validating one item: whether it is enabled, and what validation changed on it. Titles are
// string-table keys (looked up when applied); a title given as `titleText` is already a display text.
struct MenuItemValidation {
    bool enabled = true;
    std::optional<MenuItemState> state;
    std::optional<QString> titleKey;
    std::optional<QString> titleText;
    std::optional<int> indentationLevel;
    // Shown or hidden (an item that stands for another only in some states).
    std::optional<bool> visible;
    // Why a disabled item is off, when a rule the user can change keeps it off (the folder's edit mode): a display
    // text shown as the item's tool tip. Empty: no tool tip.
    QString disabledReason;
};

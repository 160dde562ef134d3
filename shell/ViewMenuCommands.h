#pragma once

#include "shell/MenuItemValidation.h"

#include <QtCore/QString>

#include <functional>
#include <optional>

// The View menu's display settings carried by the item's tag (the jump marker and chapter thumbnail sizes, the grid's
// alternative selection in full screen, entering full screen for a slideshow, all GPS tracks): the item is checked
// when its tag is the stored value, and choosing it stores the tag. Decided without a display.
namespace view_menu {

struct Settings {
    std::function<qint64(const QString&)> integerForKey;
    std::function<void(const QString&, qint64)> store;
};

// The setting behind a tag-carrying command; none for any other command.
[[nodiscard]] std::optional<QString> settingOf(const QString& action);

// Checked when the tag is the stored value; enabled unless the application is blocked.
[[nodiscard]] std::optional<MenuItemValidation> validate(const MenuItemInfo& item, bool isAppBlocked,
                                                         const Settings& settings);

// Stores the tag; false when it was the stored value already (then nothing that depends on it needs refreshing).
bool perform(const QString& action, qint64 tag, const Settings& settings);

} // namespace view_menu

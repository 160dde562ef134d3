#include "shell/ViewMenuCommands.h"

namespace view_menu {

namespace {

struct Command {
    const char* action;
    const char* setting;
};

constexpr Command kCommands[] = {
    {"changeJumpMarkerSize:", "jumpMarkerSize"},
    {"changeMovieChapterSize:", "chapterThumbSize"},
    {"changeAlternativeSelection:", "vqsFspUsesAlternativeSelection"},
    {"toggleShouldEnterFullscreenForSlideshow:", "shouldEnterFullscreenForSlideshow"},
    {"changeShowAllSetting:", "lotShowAllTracks"},
};

} // namespace

std::optional<QString> settingOf(const QString& action) {
    for (const Command& command : kCommands) {
        if (action == QLatin1String(command.action)) {
            return QLatin1String(command.setting);
        }
    }
    return std::nullopt;
}

std::optional<MenuItemValidation> validate(const MenuItemInfo& item, bool isAppBlocked, const Settings& settings) {
    const std::optional<QString> setting = settingOf(item.action);
    if (!setting) {
        return std::nullopt;
    }
    MenuItemValidation result;
    result.enabled = !isAppBlocked;
    result.state = settings.integerForKey(*setting) == item.tag ? MenuItemState::On : MenuItemState::Off;
    return result;
}

bool perform(const QString& action, qint64 tag, const Settings& settings) {
    const std::optional<QString> setting = settingOf(action);
    if (!setting || settings.integerForKey(*setting) == tag) {
        return false;
    }
    settings.store(*setting, tag);
    return true;
}

} // namespace view_menu

#include "shell/menus/ViewMenuCommands.h"

#include "grid/GridRules.h"

namespace view_menu {

namespace {

struct Command {
    CommandId action;
    const char* setting;
};

constexpr Command kCommands[] = {
    {CommandId::ChangeJumpMarkerSize, "jumpMarkerSize"},
    {CommandId::ChangeMovieChapterSize, "chapterThumbSize"},
    {CommandId::ChangeAlternativeSelection, "vqsFspUsesAlternativeSelection"},
    {CommandId::ToggleShouldEnterFullscreenForSlideshow, "shouldEnterFullscreenForSlideshow"},
    {CommandId::ChangeShowAllSetting, "lotShowAllTracks"},
};

const QString kDimsNonKeepers = QStringLiteral("vqsFspDimsNonKeepers");
const QString kPreviewsVisible = QStringLiteral("vqsSelectionArePreviewsVisible");
const QString kPreviewBarPosition = QStringLiteral("vqsPreviewBarPosition");

MenuItemValidation checked(bool on, bool enabled) {
    MenuItemValidation result;
    result.enabled = enabled;
    result.state = on ? MenuItemState::On : MenuItemState::Off;
    return result;
}

}   // namespace

std::optional<QString> settingOf(std::optional<CommandId> action) {
    for (const Command& command : kCommands) {
        if (action == command.action) {
            return QLatin1String(command.setting);
        }
    }
    return std::nullopt;
}

QString popoverSizeKey(const Views& views) {
    if (views.isAnyPrevOpening) {
        return views.gridInfoSizeKey;
    }
    return views.isFullscreen ? QStringLiteral("usePopoverAltSizeFullscreen") : QStringLiteral("usePopoverAltSize");
}

QString infoSizeMenuTitleKey(const Views& views, bool arePreviewsVisible, qint64 previewBarPosition) {
    QString place = QStringLiteral("timeline");
    if (views.isAnyPrevOpening) {
        place = arePreviewsVisible && previewBarPosition != 0 ? QStringLiteral("prevs") : QStringLiteral("grid");
    }
    return QStringLiteral("infos_size_%1_%2")
        .arg(place, views.isFullscreen ? QStringLiteral("FUS") : QStringLiteral("STD"));
}

std::optional<MenuItemValidation> validate(const MenuItemInfo& item, const Views& views, const Settings& settings) {
    const bool free = !views.isAppBlocked;
    const std::optional<CommandId> action = item.command();
    if (action == CommandId::TogglePopoverSize) {
        const QString key = popoverSizeKey(views);
        const bool on = !key.isEmpty() && settings.integerForKey(key) == item.tag;
        return checked(on, free && !views.isFspOrVqsFspInFront && views.isBivVisible);
    }
    if (action == CommandId::TogglePreviewsBar) {
        MenuItemValidation result;
        result.enabled = free && views.isVqsSelectionModeFront;
        result.titleKey = settings.integerForKey(kPreviewsVisible) != 0 ? QStringLiteral("vqs_previewsBar_hide")
                                                                        : QStringLiteral("vqs_previewsBar_show");
        return result;
    }
    if (action == CommandId::TogglePreviewsBarPosition) {
        const qint64 position =
            views.isAnyPrevOpening ? GridRules::previewBarMode(settings.integerForKey(kPreviewBarPosition)) : 0;
        return checked(position == item.tag, free && views.isVqsSelectionModeFront);
    }
    if (action == CommandId::ToggleNonKeepersDimming) {
        return checked(settings.integerForKey(kDimsNonKeepers) != 0, free && views.isVqsFspModeFront);
    }
    const std::optional<QString> setting = settingOf(action);
    if (!setting) {
        return std::nullopt;
    }
    return checked(settings.integerForKey(*setting) == item.tag, free);
}

bool perform(CommandId action, qint64 tag, const Settings& settings) {
    const std::optional<QString> setting = settingOf(action);
    if (!setting || settings.integerForKey(*setting) == tag) {
        return false;
    }
    settings.store(*setting, tag);
    return true;
}

void togglePreviewsBar(const Settings& settings) {
    settings.storeBool(kPreviewsVisible, settings.integerForKey(kPreviewsVisible) == 0);
}

bool togglePreviewsBarPosition(qint64 tag, const Settings& settings) {
    if (settings.integerForKey(kPreviewBarPosition) == tag) {
        return false;
    }
    settings.store(kPreviewBarPosition, tag);
    return true;
}

void toggleNonKeepersDimming(const Settings& settings) {
    settings.storeBool(kDimsNonKeepers, settings.integerForKey(kDimsNonKeepers) == 0);
}

}   // namespace view_menu

#include "sidebar/SidebarSettings.h"

#include "sidebar/SidebarLayoutRules.h"

namespace sidebar {

OutlineRefresh folderDisplayTypeChange(int64_t stored, int64_t chosen) {
    if (stored == chosen) {
        return OutlineRefresh::None;
    }
    return stored != 0 && chosen != 0 ? OutlineRefresh::Reload : OutlineRefresh::Rebuild;
}

std::optional<double> SidebarScrollPositions::toRestore(List list) const {
    const double offset = m_offsets[list];
    if (offset == kNone) {
        return std::nullopt;
    }
    return offset;
}

const std::vector<SettingsMenuItem>& settingsMenuItems() {
    static const std::vector<SettingsMenuItem> items{
        {QStringLiteral("folders1"), QStringLiteral("sidebar_folderDisplay_name"), CommandId::ChangeFolderDisplayType,
         0, false},
        {QStringLiteral("folders2"), QStringLiteral("sidebar_folderDisplay_dates"), CommandId::ChangeFolderDisplayType,
         3, false},
        {QStringLiteral("folders3"), QStringLiteral("sidebar_folderDisplay_age"), CommandId::ChangeFolderDisplayType, 5,
         false},
        {QStringLiteral("folders4"), QStringLiteral("sidebar_changesStatusHide"), CommandId::ToggleFoldersStatusBar, 0,
         true},
        {QStringLiteral("gpx3"), QStringLiteral("sidebar_changesStatusHide_tracks"), CommandId::ToggleTracksStatusBar,
         0, false},
        {QStringLiteral("meta1"), QStringLiteral("sidebar_camLens_together"), CommandId::ChangeCamLensDisplayType, 1,
         true},
        {QStringLiteral("meta2"), QStringLiteral("sidebar_camLens_apart"), CommandId::ChangeCamLensDisplayType, 0,
         false},
        {QStringLiteral("tabs1"), QStringLiteral("sidebar_nextTab"), CommandId::NextSidebarTab, 0, true},
    };
    return items;
}

bool isSettingsItemHidden(const QString& identifier, bool tabBarOpen, int selectedTag) {
    const int active = tabBarOpen ? selectedTag : SidebarTabs::kQuickSelections;
    if (identifier.startsWith(QLatin1String("gpx"))) {
        return !(identifier == QLatin1String("gpx3") && active == SidebarTabs::kGpxTracks);
    }
    if (identifier.startsWith(QLatin1String("meta"))) {
        return active != SidebarTabs::kQuickSelections;
    }
    return false;
}

std::optional<SidebarItemValidation> validateSidebarItem(CommandId command, int64_t tag,
                                                         const SidebarMenuFacts& facts) {
    SidebarItemValidation result;
    const auto check = [](bool on) { return on ? 1 : 0; };
    if (command == CommandId::ChangeFolderDisplayType) {
        result.state = check(tag == facts.folderDisplayType);
    } else if (command == CommandId::ChangeCamLensDisplayType) {
        result.state = check(tag == facts.camLensDisplayType);
    } else if (command == CommandId::ChangeShowAllGpxTracks) {
        result.state = check(tag == facts.lotShowAllTracks);
    } else if (command == CommandId::ToggleFoldersStatusBar) {
        const QString base = facts.hideFoldersStatusBar ? QStringLiteral("sidebar_changesStatusShow")
                                                        : QStringLiteral("sidebar_changesStatusHide");
        result.titleKey = facts.gpxTabSelected ? base + QStringLiteral("_folders") : base;
        result.enabled =
            facts.folderSelected && !facts.folderIgnoresMetadata && !facts.importProgressOpen && !facts.appBlocked;
    } else if (command == CommandId::ToggleTracksStatusBar) {
        result.titleKey = facts.hideTracksStatusBar ? QStringLiteral("sidebar_changesStatusShow_tracks")
                                                    : QStringLiteral("sidebar_changesStatusHide_tracks");
        result.enabled = !facts.appBlocked;
    } else if (command == CommandId::NextSidebarTab) {
        result.enabled = facts.tabBarOpen && !facts.sidebarCollapsed;
    } else {
        return std::nullopt;
    }
    return result;
}

}   // namespace sidebar

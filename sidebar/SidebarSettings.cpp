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
        {QStringLiteral("folders1"), QStringLiteral("sidebar_folderDisplay_name"),
         QStringLiteral("changeFolderDisplayType:"), 0, false},
        {QStringLiteral("folders2"), QStringLiteral("sidebar_folderDisplay_dates"),
         QStringLiteral("changeFolderDisplayType:"), 3, false},
        {QStringLiteral("folders3"), QStringLiteral("sidebar_folderDisplay_age"),
         QStringLiteral("changeFolderDisplayType:"), 5, false},
        {QStringLiteral("folders4"), QStringLiteral("sidebar_changesStatusHide"),
         QStringLiteral("toggleFoldersStatusBar:"), 0, true},
        {QStringLiteral("gpx3"), QStringLiteral("sidebar_changesStatusHide_tracks"),
         QStringLiteral("toggleTracksStatusBar:"), 0, false},
        {QStringLiteral("meta1"), QStringLiteral("sidebar_camLens_together"),
         QStringLiteral("changeCamLensDisplayType:"), 1, true},
        {QStringLiteral("meta2"), QStringLiteral("sidebar_camLens_apart"), QStringLiteral("changeCamLensDisplayType:"),
         0, false},
        {QStringLiteral("tabs1"), QStringLiteral("sidebar_nextTab"), QStringLiteral("nextSidebarTab:"), 0, true},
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

std::optional<SidebarItemValidation> validateSidebarItem(const QString& action, int64_t tag,
                                                         const SidebarMenuFacts& facts) {
    SidebarItemValidation result;
    const auto check = [](bool on) { return on ? 1 : 0; };
    if (action == QLatin1String("changeFolderDisplayType:")) {
        result.state = check(tag == facts.folderDisplayType);
    } else if (action == QLatin1String("changeCamLensDisplayType:")) {
        result.state = check(tag == facts.camLensDisplayType);
    } else if (action == QLatin1String("changeShowAllGpxTracks:")) {
        result.state = check(tag == facts.lotShowAllTracks);
    } else if (action == QLatin1String("toggleFoldersStatusBar:")) {
        const QString base = facts.hideFoldersStatusBar ? QStringLiteral("sidebar_changesStatusShow")
                                                        : QStringLiteral("sidebar_changesStatusHide");
        result.titleKey = facts.gpxTabSelected ? base + QStringLiteral("_folders") : base;
        result.enabled =
            facts.folderSelected && !facts.folderIgnoresMetadata && !facts.importProgressOpen && !facts.appBlocked;
    } else if (action == QLatin1String("toggleTracksStatusBar:")) {
        result.titleKey = facts.hideTracksStatusBar ? QStringLiteral("sidebar_changesStatusShow_tracks")
                                                    : QStringLiteral("sidebar_changesStatusHide_tracks");
        result.enabled = !facts.appBlocked;
    } else if (action == QLatin1String("nextSidebarTab:")) {
        result.enabled = facts.tabBarOpen && !facts.sidebarCollapsed;
    } else {
        return std::nullopt;
    }
    return result;
}

}   // namespace sidebar

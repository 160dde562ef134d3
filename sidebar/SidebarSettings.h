#pragma once

#include "commands/CommandId.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace sidebar {

// What choosing a folder display type asks of the outline: nothing for the stored one, a reload of the rows'
// texts between two types with a second line, a rebuild when rows gain or lose their second line (type 0).
enum class OutlineRefresh { None, Reload, Rebuild };
[[nodiscard]] OutlineRefresh folderDisplayTypeChange(int64_t stored, int64_t chosen);

// The vertical scroll offsets of the sidebar's three lists, kept while the full-screen preview has the sidebar.
class SidebarScrollPositions {
public:
    enum List { Folders = 0, QuickSelections = 1, Tracks = 2 };
    // The largest finite double: no offset kept.
    static constexpr double kNone = std::numeric_limits<double>::max();

    void save(List list, double offset) { m_offsets[list] = offset; }
    // The offset to scroll back to; none when nothing was kept.
    [[nodiscard]] std::optional<double> toRestore(List list) const;
    void clear() { m_offsets = {kNone, kNone, kNone}; }

private:
    std::array<double, 3> m_offsets{kNone, kNone, kNone};
};

// The items of the sidebar's settings menu (the toolbar's sidebar gear): an identifier whose prefix says which
// tab the item belongs to ("gpx", "meta"), the title key, the command with its tag, and a separator before it.
struct SettingsMenuItem {
    QString identifier;
    QString titleKey;
    CommandId command;
    int64_t tag = 0;
    bool separatorBefore = false;
};
[[nodiscard]] const std::vector<SettingsMenuItem>& settingsMenuItems();

// Whether the settings menu hides the item while the given tab is the active one (the tab bar's selected tag
// while it is open, else the quick selections): "gpx" items except "gpx3" always, "gpx3" outside the GPS tracks,
// "meta" items outside the quick selections.
[[nodiscard]] bool isSettingsItemHidden(const QString& identifier, bool tabBarOpen, int selectedTag);

// What the validation of the sidebar's menu items reads.
struct SidebarMenuFacts {
    int64_t folderDisplayType = 3;
    int64_t camLensDisplayType = 1;
    int64_t lotShowAllTracks = 0;
    bool gpxTabSelected = false;
    bool hideFoldersStatusBar = false;
    bool hideTracksStatusBar = false;
    bool folderSelected = false;
    bool folderIgnoresMetadata = false;
    bool importProgressOpen = false;
    bool appBlocked = false;
    bool tabBarOpen = false;
    bool sidebarCollapsed = false;
};

// The outcome of validating one sidebar item: enabled, its check mark (1 on, 0 off) and its title key, each
// only when validation sets it. Items of other commands are not the sidebar's: none.
struct SidebarItemValidation {
    bool enabled = true;
    std::optional<int> state;
    std::optional<QString> titleKey;
};
[[nodiscard]] std::optional<SidebarItemValidation> validateSidebarItem(CommandId command, int64_t tag,
                                                                       const SidebarMenuFacts& facts);

}   // namespace sidebar

#pragma once

#include "shell/commands/CommandHost.h"

#include <vector>

class CommandTable;
class MyPicInfoController;
class MyTimelineView;
class QString;
class VQSController;
namespace HubModeQueries {
struct PreviewState;
}
namespace info_popover {
struct States;
}
namespace view_menu {
struct Settings;
}

// View: display settings, the information popover, the previews bar, Escape, the map, the setting toggles
// (SettingToggles.h) and the timeline displays.
class ViewCommands {
public:
    class Host : public CommandHost {
    public:
        [[nodiscard]] virtual std::vector<MyTimelineView*> timelineStrips() const = 0;
        [[nodiscard]] virtual view_menu::Settings viewMenuSettings() const = 0;
        [[nodiscard]] virtual HubModeQueries::PreviewState previewState() const = 0;
        // The grid of the previews opens or shows.
        [[nodiscard]] virtual bool isAnyPrevOpening() const = 0;
        [[nodiscard]] virtual VQSController* vqsController() const = 0;
        virtual void refreshPreviewsBarPlace() = 0;
        [[nodiscard]] virtual bool isFullscreen() const = 0;
        [[nodiscard]] virtual bool isSearchOpen() const = 0;
        virtual bool closeSearch() = 0;
        virtual void openMap() = 0;
        // The state tray's window is visible over the main window (Escape reaches it before full screen ends), and
        // its Escape.
        [[nodiscard]] virtual bool isTrayVisibleOverMainWindow() const = 0;
        virtual void cancelTrayOperation() = 0;
        // The information popover: the one made, or made now once the window exists.
        [[nodiscard]] virtual MyPicInfoController* existingPicInfoController() const = 0;
        [[nodiscard]] virtual MyPicInfoController* picInfoController() = 0;
        [[nodiscard]] virtual info_popover::States popoverStates() const = 0;
        virtual void showPicInfosInVqsSelection() = 0;
        // The map is open in the main window (not in its own window).
        [[nodiscard]] virtual bool isMapVisible() const = 0;
        // A stored on-off setting switched; the menus follow.
        virtual void invertSetting(const QString& key) = 0;
        virtual void toggleHighlightingWithKey(const QString& key) = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
};

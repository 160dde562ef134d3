#include "shell/window/toolbar/ToolbarRefreshing.h"

#include "shell/info/MyPicInfoController.h"
#include "shell/map/MapPlaceController.h"
#include "shell/menus/MainMenus.h"
#include "shell/window/toolbar/MainToolbarController.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/toolbar/ToolbarModel.h"

#include "commands/CommandId.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtGui/QAction>

void ToolbarRefreshing::revalidateMenus() {
    if (MainMenus* menus = m_host.menus()) {
        menus->validate();
    }
    refreshToolbarItems();
}

void ToolbarRefreshing::refreshToolbarItems() {
    MainWindowController* window = m_host.mainWindowController();
    MapPlaceController* map = m_host.mapPlace();
    if (MainToolbarController* toolbar = window ? window->toolbarController() : nullptr) {
        // The item buttons (trash, reveal, media menu, slideshow) act on the main item of the strip the previews follow.
        const MyTimelinesController* timelines = m_host.timelinesController();
        const bool mediaSelectionAvailable = timelines && timelines->timeline_previewOrigin().picSelection() != nullptr;
        toolbar->refreshEnabled(m_host.isAppBlocked(), mediaSelectionAvailable, m_host.openFolderCount() > 0);
        if (map) {
            const MapPlaceController::SelectionControlState control = map->selectionControlState();
            toolbar->refreshMapSelectionControl(control.radius, control.rectangle, control.wrongModeReason);
        }
        refreshInfoItem();
    }
    if (map) {
        map->refreshSubToolbar();
    }
}

void ToolbarRefreshing::refreshInfoItem() {
    MainWindowController* window = m_host.mainWindowController();
    MainToolbarController* toolbar = window ? window->toolbarController() : nullptr;
    if (QAction* info = toolbar ? toolbar->itemForIdentifier(ToolbarModel::kInfo) : nullptr) {
        MenuItemInfo item;
        item.action = commandName(CommandId::ShowPicInfos);
        info->setEnabled(m_host.validateMenuItem(item).enabled);
        const MyPicInfoController* picInfo = m_host.existingPicInfoController();
        info->setChecked(picInfo && (picInfo->isBivActivated() || picInfo->isGuest()));
    }
}

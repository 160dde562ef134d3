#include "sidebar/FolderMenuCatalog.h"

#include <algorithm>
#include <cmath>

namespace sidebar {

MenuSpec folderContextMenuMaster() {
    MenuSpec menu;
    menu.items = {
        MenuItemSpec::item(2, QStringLiteral("menu_revealFolder"), QStringLiteral("revealFolder:")),
        MenuItemSpec::item(7, QStringLiteral("menu_revealFiles_single"), QStringLiteral("revealFiles:")),
        MenuItemSpec::separatorItem(),
        MenuItemSpec::item(8, QStringLiteral("menu_folderTimeZone"), QStringLiteral("openFolderTimezonePicker:")),
        MenuItemSpec::separatorItem(),
    };
    MenuItemSpec move = MenuItemSpec::item(200, QStringLiteral("menu_moveTo"));
    menu.items.push_back(move);
    menu.items.push_back(MenuItemSpec::item(14, QStringLiteral("menu_movePicSelectionToTrash"),
                                            QStringLiteral("movePicSelectionToTrash:")));
    menu.items.push_back(MenuItemSpec::separatorItem());
    menu.items.push_back(MenuItemSpec::item(0, QStringLiteral("menu_removeCurrent"), QStringLiteral("removeCurrentFolder:")));
    return menu;
}

MenuSpec folderContextMenuInactiveMaster() {
    MenuSpec menu;
    menu.items = {
        MenuItemSpec::item(0, QStringLiteral("menu_selectFolder"), QStringLiteral("selectFolder:")),
        MenuItemSpec::separatorItem(),
        MenuItemSpec::item(2, QStringLiteral("menu_revealFolder"), QStringLiteral("revealFolder:")),
    };
    return menu;
}

MenuSpec editModeMenuMaster() {
    MenuSpec menu;
    menu.items = {MenuItemSpec::item(1, QStringLiteral("editMode_menu_1"), QStringLiteral("changeEditMode:")),
                  MenuItemSpec::item(2, QStringLiteral("editMode_menu_2"), QStringLiteral("changeEditMode:"))};
    return menu;
}

std::optional<FolderItemState> validateFolderItem(const MenuItemSpec& item, const FolderItemContext& c) {
    const QString& action = item.action;
    const bool fullScreen = c.isFullScreenFront;
    if (action == QLatin1String("changeEditMode:")) {
        FolderItemState state;
        state.titleKey = QStringLiteral("editMode_menu_%1").arg(item.tag);
        state.checked = false;
        if (!c.modeFolder || (!c.isForUnselectedFolder && !c.outlineHasSelection)) {
            return state;
        }
        const FolderItemContext::ModeFolder& folder = *c.modeFolder;
        if (item.tag == folder.editMode) {
            state.checked = true;
        } else if (folder.isUnsavedIgnoringErrorsAndFixedDates) {
            state.titleKey = QStringLiteral("editMode_impossibleChange");
            return state;
        } else if (folder.editMode == 2 && folder.isPartlyOnShelf) {
            state.titleKey = QStringLiteral("editMode_impossibleShelf");
            return state;
        }
        state.enabled = !fullScreen && !c.isAppBlocked;
        return state;
    }
    FolderItemState state;
    if (action == QLatin1String("moveFiles:")) {
        state.enabled = !c.isAppBlocked;
    } else if (action == QLatin1String("revealFiles:")) {
        state.enabled = c.hasMainSelectedItem && !c.areSelectionFilesFullyMissing;
        state.titleKey = c.hasMultiSelection && !c.areSelectionFilesFullyMissing ? QStringLiteral("menu_revealFiles_multi")
                                                                                  : QStringLiteral("menu_revealFiles_single");
    } else if (action == QLatin1String("openFolderTimezonePicker:")) {
        state.enabled = c.hasSelectedFolder && !c.isAppBlocked && !c.selectedFolderExifIgnored && !fullScreen;
    } else if (action == QLatin1String("revealFolder:")) {
        // An unselected folder's item acts on that folder; the selected one must be connected.
        state.enabled = c.isForUnselectedFolder ? !fullScreen
                                                : c.hasSelectedFolder && !fullScreen && !c.selectedFolderDisconnected;
    } else if (action == QLatin1String("reconnectSelectedFolder:")) {
        state.enabled = !c.isAppBlocked && c.openFolders > 0 && !fullScreen;
    } else if (action == QLatin1String("selectFolder:")) {
        state.enabled = true;
    } else {
        return std::nullopt;
    }
    return state;
}

bool doesUnsavedPreventMoving(int editMode, double folderShiftSeconds) {
    return editMode == 1 && (std::isnan(folderShiftSeconds) || folderShiftSeconds != 0.0);
}

MoveMenuContent moveMenuContent(const std::optional<MoveSource>& source, const std::vector<MoveCandidate>& folders) {
    MoveMenuContent content;
    if (source && !source->impossible) {
        for (const MoveCandidate& folder : folders) {
            if (folder.isExcluded || folder.isSource || !folder.isLoaded || folder.unsavedPreventsMoving ||
                !folder.isWritable || !sameDevice(source->path, folder.path)) {
                continue;
            }
            content.targets.push_back(folder.position);
        }
    }
    if (content.targets.empty()) {
        const bool allExcluded = std::all_of(folders.begin(), folders.end(),
                                             [](const MoveCandidate& f) { return f.isExcluded || f.isSource; });
        content.emptyTitleKey = folders.size() < 2 || allExcluded ? QStringLiteral("moveImagesMenuTitleImpossibleNoTarget")
                                                                  : QStringLiteral("moveImagesMenuTitleImpossibleOther");
    }
    return content;
}

} // namespace sidebar

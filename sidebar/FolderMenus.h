#pragma once

#include "media/EditMode.h"
#include "commands/CommandId.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace sidebar {

// A menu as plain data: the folder menus are trimmed and checked here and only turned into widgets
// when they are shown.
struct MenuItemModel {
    int tag = 0;
    QString title;
    std::optional<CommandId> command;   // what the item triggers; none for headers and separators
    bool separator = false;
    bool enabled = true;
    bool alternate = false;   // replaces the previous item while its modifiers are held
    std::optional<bool> checked;   // set: the item shows a check mark state (on or off)
    int modifierMask = 0;
    int indentation = 0;
    QVariant represented;   // the folder an item of an unselected folder's menu acts on
    std::vector<MenuItemModel> submenu;

    static MenuItemModel item(int tag, QString title, std::optional<CommandId> command = {}) {
        MenuItemModel item;
        item.tag = tag;
        item.title = std::move(title);
        item.command = command;
        return item;
    }
    static MenuItemModel separatorItem(int tag = 0) {
        MenuItemModel item;
        item.tag = tag;
        item.separator = true;
        item.enabled = false;
        return item;
    }
};

struct MenuModel {
    QString title;
    std::vector<MenuItemModel> items;

    [[nodiscard]] int indexOfTag(int tag) const;
    [[nodiscard]] bool containsTag(int tag) const { return indexOfTag(tag) >= 0; }
    [[nodiscard]] const MenuItemModel* itemWithTag(int tag) const;
    // Removes the items with these tags; tags the menu does not hold are ignored.
    void removeTags(std::initializer_list<int> tags);
};

// What the folder menu depends on for the folder it is made for.
struct FolderMenuFacts {
    bool exifIgnored = false;
    EditMode editMode = EditMode::Folder;
    bool hasQuickTimeOptionRelevancy = false;
    bool hasLivePhotos = false;
    bool hasRawJpgPairs = false;
};

// The folder menu of the selected folder (folder set) or of the empty area (folder unset), trimmed from
// a copy of the master. Nothing for the empty area while no folder is open. The disconnected-folder
// menu (it holds the reconnect item, tag 9876) is returned unchanged.
[[nodiscard]] std::optional<MenuModel> folderMenuFor(const MenuModel& master,
                                                     const std::optional<FolderMenuFacts>& folder, int openFolders);

// The menu of a folder that is not selected: every item with a command, in every submenu, carries the
// folder's identity (its path), so that the action finds the folder even when the list changed meanwhile.
[[nodiscard]] MenuModel folderMenuForUnselected(const MenuModel& inactiveMaster, const QString& folderIdentity);
void setRepresentedFolder(std::vector<MenuItemModel>& items, const QVariant& identity);

// The outline's select-all items. On the menu of the selected folders (or the empty area) the first `SelectAll`
// item selects all their media. On an unselected folder's menu, `SelectAllFolders` follows the `SelectFolder`
// item when that folder is of the selected folders' kind (or none is selected); it carries the folder's identity.
void addSelectAllToActive(MenuModel& menu);
void addSelectAllToInactive(MenuModel& menu, const std::optional<FolderMenuFacts>& firstSelected,
                            const FolderMenuFacts& clicked, const QVariant& clickedIdentity);

// The menu that stands in for the folder and edit-mode menus while the selected folder is disconnected.
[[nodiscard]] MenuModel disconnectedFoldersMenu(int count);

// Media of the selected folder changed outside the application, counted by kind, each noting whether
// it holds media with a partner file (pairs) and media without.
struct ExternalChangeCount {
    int count = 0;
    bool withPairs = false;
    bool withSingles = false;
};
struct ExternalChanges {
    ExternalChangeCount missing;
    ExternalChangeCount changed;
    ExternalChangeCount older;
};
// Puts the items for externally changed media above the remove-folder item
// (`RemoveCurrentFolder`): warning (edit mode not 2 and changed or older media), older, changed,
// missing, a separator tagged 8880. Items of an earlier call (8880 to 8884) are removed first, so
// reopening a menu never doubles them. countify adapts main-menu titles to the folder count.
void addExternalModifiedItems(MenuModel& menu, const std::optional<ExternalChanges>& changes, EditMode editMode,
                              bool isMainMenu, const std::function<QString(const QString&)>& countify = {});

// Problems of a menu description: duplicate tags on one level, separators with a command or title,
// an alternate item with nothing before it. Empty when the menu is sound.
[[nodiscard]] QStringList validateMenuModel(const MenuModel& menu);

// Whether a selection may be moved between these two folders: they lie on one device (file system).
// Folders that cannot be examined never qualify.
[[nodiscard]] bool sameDevice(const QString& pathA, const QString& pathB);

}   // namespace sidebar

#include "sidebar/FolderMenus.h"

#include "platform/FileNames.h"
#include "platform/Localized.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>

#include <algorithm>
#include <set>

#include <sys/stat.h>

namespace sidebar {

int MenuModel::indexOfTag(int tag) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].tag == tag)
            return static_cast<int>(i);
    return -1;
}

const MenuItemModel* MenuModel::itemWithTag(int tag) const {
    const int i = indexOfTag(tag);
    return i < 0 ? nullptr : &items[static_cast<size_t>(i)];
}

void MenuModel::removeTags(std::initializer_list<int> tags) {
    std::erase_if(items, [&](const MenuItemModel& item) {
        return item.tag != 0 && std::find(tags.begin(), tags.end(), item.tag) != tags.end();
    });
}

std::optional<MenuModel> folderMenuFor(const MenuModel& master, const std::optional<FolderMenuFacts>& folder,
                                       int openFolders) {
    MenuModel menu = master;
    if (folder) {
        if (menu.containsTag(9876))
            return menu;
        if (folder->exifIgnored)
            menu.removeTags({80, 81, 222, 3, 4, 5, 6});
        else if (!folder->hasQuickTimeOptionRelevancy && !folder->hasLivePhotos && !folder->hasRawJpgPairs)
            menu.removeTags({222});
        if (folder->editMode == EditMode::Folder)
            menu.removeTags({9, 99, 10, 13});
    } else {
        if (openFolders <= 0)
            return std::nullopt;
        menu.removeTags({80, 81, 222, 2, 3, 4, 5, 6, 7, 8, 9, 99, 10, 13, 14, 16, 653, 655, 666});
    }
    if (openFolders < 2)
        menu.removeTags({15, 17});
    return menu;
}

void setRepresentedFolder(std::vector<MenuItemModel>& items, const QVariant& identity) {
    for (MenuItemModel& item : items) {
        if (item.command)
            item.represented = identity;
        setRepresentedFolder(item.submenu, identity);
    }
}

MenuModel folderMenuForUnselected(const MenuModel& inactiveMaster, const QString& folderIdentity) {
    MenuModel menu = inactiveMaster;
    setRepresentedFolder(menu.items, folderIdentity);
    return menu;
}

void addSelectAllToActive(MenuModel& menu) {
    for (MenuItemModel& item : menu.items) {
        if (item.command == CommandId::SelectAll) {
            item.title = QStringLiteral("menu_selectAll_media");
            return;
        }
    }
}

void addSelectAllToInactive(MenuModel& menu, const std::optional<FolderMenuFacts>& firstSelected,
                            const FolderMenuFacts& clicked, const QVariant& clickedIdentity) {
    if (firstSelected &&
        (firstSelected->editMode != clicked.editMode || firstSelected->exifIgnored != clicked.exifIgnored)) {
        return;
    }
    const auto select = std::find_if(menu.items.begin(), menu.items.end(),
                                     [](const MenuItemModel& item) { return item.command == CommandId::SelectFolder; });
    if (select == menu.items.end()) {
        return;
    }
    MenuItemModel all = MenuItemModel::item(0, QStringLiteral("menu_selectAll_folders"), CommandId::SelectAllFolders);
    all.represented = clickedIdentity;
    menu.items.insert(select + 1, std::move(all));
}

MenuModel disconnectedFoldersMenu(int count) {
    MenuModel menu;
    MenuItemModel status = MenuItemModel::item(
        0, count == 1 ? platform::localized(QStringLiteral("disconnectedFolder_status_single"))
                      : platform::localized(QStringLiteral("disconnectedFolder_status_multi")).arg(count));
    status.enabled = false;
    menu.items.push_back(status);
    MenuItemModel reconnect =
        MenuItemModel::item(9876, platform::localized(QStringLiteral("disconnectedFolder_optionReconnect")),
                            CommandId::ReconnectSelectedFolder);
    reconnect.indentation = 1;
    menu.items.push_back(reconnect);
    menu.items.push_back(MenuItemModel::separatorItem());
    menu.items.push_back(MenuItemModel::item(0, QString(), CommandId::RemoveCurrentFolder));
    // Closing every folder goes through the questions of the File menu's remove-all item.
    MenuItemModel removeAll =
        MenuItemModel::item(22, platform::localized(QStringLiteral("menu_removeAll")), CommandId::RemoveCurrentFolder);
    removeAll.alternate = true;
    removeAll.modifierMask = 0x80000;
    menu.items.push_back(removeAll);
    return menu;
}

void addExternalModifiedItems(MenuModel& menu, const std::optional<ExternalChanges>& changes, EditMode editMode,
                              bool isMainMenu, const std::function<QString(const QString&)>& countify) {
    menu.removeTags({8880, 8881, 8882, 8883, 8884});
    if (!changes)
        return;
    if (changes->missing.count == 0 && changes->changed.count == 0 && changes->older.count == 0)
        return;

    auto pos = static_cast<size_t>(menu.items.size());
    for (size_t i = 0; i < menu.items.size(); ++i)
        if (menu.items[i].command == CommandId::RemoveCurrentFolder) {
            pos = i;
            break;
        }
    auto insertAt = [&](MenuItemModel item) {
        menu.items.insert(menu.items.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
    };
    insertAt(MenuItemModel::separatorItem(8880));

    auto add = [&](const ExternalChangeCount& c, const char* prefix, CommandId command, int tag) {
        if (c.count == 0)
            return;
        QString countText = QLocale().toString(c.count);
        if (isMainMenu)
            countText = QStringLiteral("*) (%1").arg(countText);
        const char* kind = c.withPairs && c.withSingles ? "mix_all" : (c.withPairs ? "bundle_all" : "file_all");
        QString title = platform::localized(QString::fromLatin1(prefix) + QLatin1String(kind)).arg(countText);
        if (isMainMenu && countify)
            title = countify(title);
        insertAt(MenuItemModel::item(tag, title, command));
    };
    add(changes->missing, "menuItem_error_changed_1_", CommandId::RemoveAllData, 8881);
    add(changes->changed, "menuItem_error_changed_3_", CommandId::ReimportAll, 8882);
    add(changes->older, "menuItem_error_changed_5_", CommandId::ReimportAll, 8883);
    if ((changes->changed.count != 0 || changes->older.count != 0) && editMode != EditMode::SingleItem) {
        MenuItemModel warning =
            MenuItemModel::item(8884, platform::localized(QStringLiteral("menuItem_error_changed_warning")));
        warning.enabled = false;
        insertAt(warning);
    }
}

namespace {

void validateLevel(const std::vector<MenuItemModel>& items, const QString& where, QStringList& problems) {
    std::set<int> seen;
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItemModel& item = items[i];
        if (item.tag != 0 && !seen.insert(item.tag).second)
            problems << QStringLiteral("%1: tag %2 used twice").arg(where).arg(item.tag);
        if (item.separator && (item.command || !item.title.isEmpty()))
            problems << QStringLiteral("%1: separator %2 has a title or command").arg(where).arg(i);
        if (item.alternate && i == 0)
            problems << QStringLiteral("%1: alternate item %2 has no item to stand in for").arg(where).arg(i);
        if (!item.submenu.empty())
            validateLevel(item.submenu,
                          where + QLatin1Char('/') + (item.title.isEmpty() ? QString::number(item.tag) : item.title),
                          problems);
    }
}

}   // namespace

QStringList validateMenuModel(const MenuModel& menu) {
    QStringList problems;
    validateLevel(menu.items, menu.title.isEmpty() ? QStringLiteral("menu") : menu.title, problems);
    return problems;
}

bool sameDevice(const QString& pathA, const QString& pathB) {
    struct stat a {};
    struct stat b {};
    if (::stat(platform::encodeFileName(pathA).constData(), &a) != 0 ||
        ::stat(platform::encodeFileName(pathB).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev;
}

}   // namespace sidebar

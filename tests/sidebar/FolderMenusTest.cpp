#include "sidebar/FolderMenus.h"
#include "sidebar/FolderTooltips.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>

#include <optional>
#include <set>

using sidebar::MenuItemModel;
using sidebar::MenuModel;

namespace {

MenuModel masterFolderMenu() {
    MenuModel menu;
    for (int tag : {2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19, 80, 81, 99, 200, 222, 653, 655, 666})
        menu.items.push_back(MenuItemModel::item(tag, QStringLiteral("item %1").arg(tag), CommandId::RevealFolder));
    menu.items.push_back(MenuItemModel::separatorItem());
    menu.items.push_back(MenuItemModel::item(0, QStringLiteral("Close"), CommandId::RemoveCurrentFolder));
    return menu;
}

std::set<int> tagsOf(const MenuModel& menu) {
    std::set<int> tags;
    for (const auto& item : menu.items)
        if (item.tag != 0)
            tags.insert(item.tag);
    return tags;
}

std::set<int> removedTags(const MenuModel& master, const MenuModel& menu) {
    std::set<int> removed;
    const auto kept = tagsOf(menu);
    for (int tag : tagsOf(master))
        if (!kept.count(tag))
            removed.insert(tag);
    return removed;
}

}   // namespace

TEST(FolderMenus, TrimmingByFolderFacts) {
    const MenuModel master = masterFolderMenu();
    ASSERT_TRUE(sidebar::validateMenuModel(master).isEmpty());
    using Facts = sidebar::FolderMenuFacts;
    struct Case {
        const char* name;
        std::optional<Facts> folder;
        int openFolders;
        std::set<int> removed;
    };
    const std::vector<Case> cases = {
        {"metadata ignored, mode 2", Facts{true, EditMode::SingleItem, true, true, true}, 2, {3, 4, 5, 6, 80, 81, 222}},
        {"mode 1 with pairs", Facts{false, EditMode::Folder, false, false, true}, 2, {9, 10, 13, 99}},
        {"no type-specific options", Facts{false, EditMode::SingleItem, false, false, false}, 2, {222}},
        {"one folder open", Facts{false, EditMode::SingleItem, true, false, false}, 1, {15, 17}},
        {"empty area", std::nullopt, 1, {2,  3,  4,  5,  6,  7,  8,   9,   10,  13, 14,
                                         15, 16, 17, 80, 81, 99, 222, 653, 655, 666}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto menu = sidebar::folderMenuFor(master, c.folder, c.openFolders);
        ASSERT_TRUE(menu.has_value());
        EXPECT_EQ(removedTags(master, *menu), c.removed);
        EXPECT_TRUE(sidebar::validateMenuModel(*menu).isEmpty());
    }
    EXPECT_FALSE(sidebar::folderMenuFor(master, std::nullopt, 0).has_value());
}

TEST(FolderMenus, DisconnectedMenuIsHandedOutUntrimmed) {
    const MenuModel one = sidebar::disconnectedFoldersMenu(1);
    EXPECT_TRUE(sidebar::validateMenuModel(one).isEmpty());
    const auto menu = sidebar::folderMenuFor(one, sidebar::FolderMenuFacts{true, EditMode::Folder}, 1);
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(menu->items.size(), one.items.size());
    EXPECT_EQ(sidebar::disconnectedFoldersMenu(3).items.front().title, QStringLiteral("3 folders are not connected"));
    EXPECT_FALSE(one.items.front().enabled);
    EXPECT_TRUE(one.items.back().alternate);
}

TEST(FolderMenus, ExternalChangeItemsSitAboveCloseAndAreNeverDoubled) {
    MenuModel menu = masterFolderMenu();
    sidebar::ExternalChanges changes;
    changes.missing = {2, true, false};
    changes.changed = {1, false, true};
    for (int opening = 0; opening < 3; ++opening)
        sidebar::addExternalModifiedItems(menu, changes, EditMode::Folder, true);
    EXPECT_TRUE(sidebar::validateMenuModel(menu).isEmpty());
    const int close = static_cast<int>(menu.items.size()) - 1;
    ASSERT_EQ(menu.items[static_cast<size_t>(close)].command, CommandId::RemoveCurrentFolder);
    std::vector<int> aboveClose;
    for (int i = close - 4; i < close; ++i)
        aboveClose.push_back(menu.items[static_cast<size_t>(i)].tag);
    EXPECT_EQ(aboveClose, (std::vector<int>{8884, 8882, 8881, 8880}));
    EXPECT_EQ(menu.itemWithTag(8881)->title, QStringLiteral("Forget *) (2 missing pairs"));
    EXPECT_EQ(menu.itemWithTag(8882)->title, QStringLiteral("Re-import *) (1 changed files"));

    // Mode 2 has no warning; nothing changed removes what an earlier opening added.
    sidebar::addExternalModifiedItems(menu, changes, EditMode::SingleItem, false);
    EXPECT_FALSE(menu.containsTag(8884));
    EXPECT_EQ(menu.itemWithTag(8881)->title, QStringLiteral("Forget 2 missing pairs"));
    sidebar::addExternalModifiedItems(menu, sidebar::ExternalChanges{}, EditMode::SingleItem, false);
    EXPECT_EQ(tagsOf(menu), tagsOf(masterFolderMenu()));
}

TEST(FolderMenus, UnselectedFolderMenuCarriesTheFolderIdentityIntoSubmenus) {
    MenuModel inactive;
    inactive.items.push_back(MenuItemModel::item(1, QStringLiteral("Select"), CommandId::SelectFolder));
    inactive.items.push_back(MenuItemModel::item(2, QStringLiteral("Header")));
    MenuItemModel parent = MenuItemModel::item(3, QStringLiteral("Mode"));
    parent.submenu.push_back(MenuItemModel::item(1, QStringLiteral("Mode 1"), CommandId::ChangeEditMode));
    inactive.items.push_back(parent);
    const MenuModel menu = sidebar::folderMenuForUnselected(inactive, QStringLiteral("/photos/a"));
    EXPECT_EQ(menu.items[0].represented.toString(), QStringLiteral("/photos/a"));
    EXPECT_FALSE(menu.items[1].represented.isValid());
    EXPECT_EQ(menu.items[2].submenu[0].represented.toString(), QStringLiteral("/photos/a"));
    EXPECT_FALSE(inactive.items[0].represented.isValid());   // the master stays untouched
}

// The select-all item of an unselected folder comes only for a folder that could join the selection, right after
// "select folder", and names the folder by its identity.
TEST(FolderMenus, SelectAllItemsFollowTheSelectionsKind) {
    MenuModel inactive;
    inactive.items.push_back(MenuItemModel::item(0, QStringLiteral("menu_selectFolder"), CommandId::SelectFolder));
    inactive.items.push_back(MenuItemModel::item(2, QStringLiteral("menu_revealFolder"), CommandId::RevealFolder));
    sidebar::FolderMenuFacts mode1;
    sidebar::FolderMenuFacts mode2;
    mode2.editMode = EditMode::SingleItem;
    sidebar::FolderMenuFacts ignored;
    ignored.exifIgnored = true;
    struct Case {
        const char* name;
        std::optional<sidebar::FolderMenuFacts> selected;
        sidebar::FolderMenuFacts clicked;
        bool added;
    };
    const Case cases[] = {{"SameKind", mode1, mode1, true},
                          {"NoneSelected", std::nullopt, mode2, true},
                          {"OtherMode", mode1, mode2, false},
                          {"MetadataIgnored", mode1, ignored, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuModel menu = inactive;
        sidebar::addSelectAllToInactive(menu, c.selected, c.clicked, QStringLiteral("/photos/b"));
        ASSERT_EQ(menu.items.size(), c.added ? 3U : 2U);
        if (c.added) {
            EXPECT_EQ(menu.items[1].command, CommandId::SelectAllFolders);
            EXPECT_EQ(menu.items[1].title, QStringLiteral("menu_selectAll_folders"));
            EXPECT_EQ(menu.items[1].represented.toString(), QStringLiteral("/photos/b"));
        }
    }
    MenuModel noSelectItem;
    noSelectItem.items.push_back(MenuItemModel::item(2, QStringLiteral("menu_revealFolder"), CommandId::RevealFolder));
    sidebar::addSelectAllToInactive(noSelectItem, mode1, mode1, QStringLiteral("/photos/b"));
    EXPECT_EQ(noSelectItem.items.size(), 1U);

    MenuModel active;
    active.items.push_back(MenuItemModel::item(0, QStringLiteral("default_selectAll"), CommandId::SelectAll));
    sidebar::addSelectAllToActive(active);
    EXPECT_EQ(active.items[0].title, QStringLiteral("menu_selectAll_media"));
}

TEST(FolderMenus, ValidationFindsBrokenDescriptions) {
    MenuModel menu;
    menu.items.push_back(MenuItemModel::item(5, QStringLiteral("a"), CommandId::Undo));
    menu.items.push_back(MenuItemModel::item(5, QStringLiteral("b"), CommandId::Redo));
    MenuItemModel separator = MenuItemModel::separatorItem();
    separator.command = CommandId::SelectAll;
    menu.items.push_back(separator);
    MenuItemModel sub = MenuItemModel::item(6, QStringLiteral("sub"));
    MenuItemModel alternate = MenuItemModel::item(0, QStringLiteral("alt"), CommandId::SelectAllFolders);
    alternate.alternate = true;
    sub.submenu.push_back(alternate);
    menu.items.push_back(sub);
    EXPECT_EQ(sidebar::validateMenuModel(menu).size(), qsizetype(3));
}

TEST(FolderMenus, MoveTargetsMustShareTheDevice) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
    EXPECT_TRUE(sidebar::sameDevice(dir.path(), dir.path() + QStringLiteral("/a/b")));
    EXPECT_FALSE(sidebar::sameDevice(dir.path(), dir.path() + QStringLiteral("/missing")));
    // /proc is a file system of its own on every Linux system.
    EXPECT_FALSE(sidebar::sameDevice(dir.path(), QStringLiteral("/proc")));
}

TEST(FolderTooltips, TextsByCountAndCorrections) {
    sidebar::FolderTooltipFacts facts;
    facts.mediaWord = QStringLiteral("photos");
    facts.first = QStringLiteral("1 May");
    facts.last = QStringLiteral("3 May");

    facts.pics = -1;
    EXPECT_EQ(sidebar::dateTooltip(facts), QString());
    EXPECT_EQ(sidebar::folderSelectionTooltip(facts), QString());
    facts.pics = 0;
    EXPECT_EQ(sidebar::folderSelectionTooltip(facts), QStringLiteral("This folder holds no media."));
    facts.pics = 1;
    EXPECT_EQ(sidebar::dateTooltip(facts), QStringLiteral("1 photos\n1 May"));
    facts.pics = 1200;
    const QString count = QLocale().toString(1200);
    EXPECT_EQ(sidebar::dateTooltip(facts), count + QStringLiteral(" photos\nFrom:  1 May\nTill:  3 May"));
    facts.exifIgnored = true;
    EXPECT_EQ(sidebar::dateTooltip(facts), count + QStringLiteral(" photos\n1 May  -  3 May"));

    facts.affectedByZoneCorrection = facts.movieHeaderCorrection = facts.affectedByLivePhotoSort = true;
    EXPECT_EQ(sidebar::nameTooltip(facts),
              QStringLiteral("time zone correction, movie header time zone correction, Live Photo sort correction"));
    facts.pics = -1;
    EXPECT_EQ(sidebar::folderSelectionTooltip(facts), QStringLiteral("\n") + sidebar::nameTooltip(facts));
}

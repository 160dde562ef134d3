#include "shell/AppController.h"
#include "commands/CommandId.h"
#include "shell/commands/CommandTable.h"
#include "shell/window/MainWindow.h"

#include "map/pane/MapMenus.h"
#include "sidebar/FolderMenuCatalog.h"
#include "sidebar/FolderMenus.h"
#include "timeline/view/StripMenus.h"
#include "tracks/TracksMenus.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace shell_testing;

namespace {

// Where the walk found a command: "menu bar", "toolbar", "strip menu" ...
using Found = std::map<QString, std::set<QString>>;

// The names every menu, toolbar and menu model of the application carries, with where each was found.
Found walkEveryItem(MainWindow& window) {
    Found found;
    const auto note = [&found](const QString& action, const char* where) {
        if (!action.isEmpty()) {
            found[action].insert(QLatin1String(where));
        }
    };
    const std::function<void(QMenu*)> walkMenu = [&](QMenu* menu) {
        for (QAction* item : menu->actions()) {
            if (item->menu()) {
                walkMenu(item->menu());
            }
            note(item->property("hvAction").toString(), "menu bar");
        }
    };
    for (QAction* top : window.menuBar()->actions()) {
        if (top->menu()) {
            walkMenu(top->menu());
        }
    }
    for (QToolBar* toolbar : window.findChildren<QToolBar*>()) {
        for (QAction* item : toolbar->actions()) {
            note(item->property("hvAction").toString(), "toolbar");
        }
    }

    const std::function<void(const std::vector<strip_menus::Item>&)> walkStrip =
        [&](const std::vector<strip_menus::Item>& items) {
            for (const strip_menus::Item& item : items) {
                walkStrip(item.submenu);
                note(item.command ? QString(commandName(*item.command)) : QString(), "strip menu");
            }
        };
    for (const strip_menus::Menu& menu :
         {strip_menus::activeTemplate(), strip_menus::inactiveTemplate(), strip_menus::viewOptions()}) {
        walkStrip(menu.items);
    }
    walkStrip(strip_menus::highlightingSubmenu());

    const std::function<void(const std::vector<sidebar::MenuItemModel>&, const char*)> walkModel =
        [&](const std::vector<sidebar::MenuItemModel>& items, const char* where) {
            for (const sidebar::MenuItemModel& item : items) {
                walkModel(item.submenu, where);
                note(item.command ? QString(commandName(*item.command)) : QString(), where);
            }
        };
    for (const sidebar::MenuModel& menu :
         {sidebar::folderContextMenuMaster(), sidebar::folderContextMenuInactiveMaster(), sidebar::editModeMenuMaster(),
          sidebar::disconnectedFoldersMenu(1)}) {
        walkModel(menu.items, "folder menu");
    }
    walkModel(sidebar::typeSpecificOptions(), "folder menu");

    // Every item of the map's context menu: pins that can move, a visible track, a located main item.
    mapmenus::ContextInput map;
    map.movingPossible = true;
    map.trackVisible = true;
    map.main = mapmenus::LocationFacts{};
    const std::function<void(const std::vector<mapmenus::Item>&)> walkMap =
        [&](const std::vector<mapmenus::Item>& items) {
            for (const mapmenus::Item& item : items) {
                walkMap(item.submenu);
                note(item.command ? QString(commandName(*item.command)) : QString(), "map menu");
            }
        };
    walkMap(mapmenus::contextMenu(map).items);

    // Every item of the tracks list's menu: tracks, one of them in focus and visible.
    tracks_menu::Facts tracks;
    tracks.hasTracks = true;
    tracks.focusKey = QStringLiteral("track");
    tracks.focusIsVisible = true;
    tracks.affected = {QStringLiteral("track")};
    tracks.activeCount = 1;
    walkModel(tracks_menu::contextMenu(tracks).items, "tracks menu");
    return found;
}

QString reachName(CommandReach reach) {
    switch (reach) {
    case CommandReach::Menu:
        return QStringLiteral("Menu");
    case CommandReach::Control:
        return QStringLiteral("Control");
    case CommandReach::Own:
        return QStringLiteral("Own");
    case CommandReach::Awaited:
        return QStringLiteral("Awaited");
    }
    return {};
}

class CommandReachTest : public testing::Test {
protected:
    void SetUp() override {
        controller = std::make_unique<AppController>();
        controller->applicationDidFinishLaunching();
        window = controller->mainWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitUntil([this] { return window->isVisible(); }));
    }

    ShellEnvironment environment;
    std::unique_ptr<AppController> controller;
    MainWindow* window = nullptr;
};

}   // namespace

// The list's names are unique and each finds its own command again.
TEST(CommandList, NamesAreUniqueAndFindTheirCommand) {
    std::set<QString> names;
    for (CommandId id : allCommands()) {
        const QString name = commandName(id);
        EXPECT_TRUE(names.insert(name).second) << name.toStdString() << " is listed twice";
        EXPECT_EQ(commandNamed(name), id) << name.toStdString();
    }
    EXPECT_EQ(commandNamed(u"openFolders"), std::nullopt);   // the name is stored with its colon
    EXPECT_EQ(commandNamed(u"noSuchCommand:"), std::nullopt);
    EXPECT_EQ(commandNamed(u""), std::nullopt);
}

// Every item of the menu bar, the toolbar and the application's menus sends a listed command that has its handler
// (or that the menu carrying it runs itself); no item sends a command still waiting for its feature, which only the
// validation may name. Every command the application handles can be reached: a menu or toolbar item sends it, or
// the list says a control does. The validation can only name listed commands (it compares typed ids), so its rows
// are covered by the same rules.
TEST_F(CommandReachTest, EveryItemHasItsHandlerAndEveryHandlerIsReached) {
    const Found found = walkEveryItem(*window);
    ASSERT_GT(found.size(), 120u);
    const CommandTable& table = controller->commands();

    for (const auto& [name, where] : found) {
        const std::optional<CommandId> id = commandNamed(name);
        if (!id) {
            ADD_FAILURE() << name.toStdString() << " (" << where.begin()->toStdString() << ") is no listed command";
            continue;
        }
        const CommandReach reach = commandReach(*id);
        // No item waits for its feature: what a menu or toolbar sends runs.
        EXPECT_NE(reach, CommandReach::Awaited)
            << name.toStdString() << " is sent by the " << where.begin()->toStdString() << " but has no handler";
        if (reach == CommandReach::Menu || reach == CommandReach::Control) {
            EXPECT_TRUE(table.contains(*id))
                << name.toStdString() << " (" << where.begin()->toStdString() << ") has no handler";
        }
        EXPECT_NE(reach, CommandReach::Control)
            << name.toStdString() << " is sent by the " << where.begin()->toStdString() << ": mark it Menu";
    }

    for (CommandId id : allCommands()) {
        const std::string name = QString(commandName(id)).toStdString();
        const CommandReach reach = commandReach(id);
        const bool handled = table.contains(id);
        switch (reach) {
        case CommandReach::Menu:
            EXPECT_TRUE(handled) << name << " is marked Menu but has no handler";
            EXPECT_TRUE(found.count(QString(commandName(id)))) << name << " is marked Menu but no item sends it";
            break;
        case CommandReach::Control:
            EXPECT_TRUE(handled) << name << " is marked Control but has no handler";
            break;
        case CommandReach::Own:
        case CommandReach::Awaited:
            EXPECT_FALSE(handled) << name << " has a handler now: mark it Menu or Control, not "
                                  << reachName(reach).toStdString();
            break;
        }
    }
}

// A name comes in from a menu item or a setting: a listed command runs, an unknown one is refused without running
// anything.
TEST_F(CommandReachTest, NamesComeInThroughTheList) {
    EXPECT_TRUE(controller->canPerform(QStringLiteral("openFolders:")));
    EXPECT_TRUE(controller->canPerform(CommandId::OpenFolders));
    EXPECT_FALSE(controller->canPerform(QStringLiteral("openFolders")));
    EXPECT_FALSE(controller->canPerform(QStringLiteral("noSuchCommand:")));
}

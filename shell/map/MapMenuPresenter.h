#pragma once

#include "map/pane/MapMenus.h"

#include <QtCore/QString>
#include <QtGui/QIcon>

#include <functional>
#include <optional>

class MenuCommandHost;
class QAction;
class QMenu;
class QWidget;

// Turns the map's menus into QMenus as they open: titles from the string tables ("*" replaced by the word for the
// pointer's place), every command validated by the application (check marks, titles, enabling), items the moment
// hides kept hidden. The items carry their command and tag; whoever opened the menu acts on the item `QMenu::exec`
// answers, once, after the menu has closed.
namespace map_menu_presenter {

struct Chosen {
    std::optional<CommandId> command;
    int tag = 0;
    bool carriesPoint = false;
    QString title;
};

// `hasPoint`: the menu acts at a place of the map (a click on it, a drop); without one the location items are off.
void fill(MenuCommandHost& commands, QMenu& menu, const std::vector<mapmenus::Item>& items, const QString& placeWord,
          bool hasPoint);
[[nodiscard]] QMenu* build(MenuCommandHost& commands, const std::vector<mapmenus::Item>& items,
                           const QString& placeWord, bool hasPoint, QWidget* parent);
// The command of an item a menu of this presenter answered; none for no item or another menu's item.
[[nodiscard]] std::optional<Chosen> chosenOf(const QAction* action);

// The overlapping pins' menu: one entry per pin, titled by its item, with the pin's head as icon, the highlighted one
// in bold. Each entry carries its pin's id (`pinIdOf`).
[[nodiscard]] QMenu* overlapMenu(const mapmenus::OverlapEntry& entry, const std::function<QIcon(uint64_t)>& icon,
                                 QWidget* parent);
// Appends the entry's menu as a submenu titled `title`, indented, carrying whether a choice adds to the selection.
QMenu* addOverlapSubmenu(QMenu& menu, const QString& title, const mapmenus::OverlapEntry& entry,
                         const std::function<QIcon(uint64_t)>& icon, bool adds);
[[nodiscard]] std::optional<uint64_t> pinIdOf(const QAction* action);
// Whether the entry belongs to a submenu whose choice adds to the selection (as a Ctrl-click would).
[[nodiscard]] bool addsToSelection(const QAction* action);

}   // namespace map_menu_presenter

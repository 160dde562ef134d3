#pragma once

#include "sidebar/FolderMenuCatalog.h"

#include <QtGui/QIcon>

#include <functional>

class QAction;
class QMenu;

// The move-to-folder submenu as the folder menus, the File menu and the item menus show it. Each target is a plain
// menu item (hover, keys and choosing work as for any other) whose title is drawn in two parts at 14 pt: the folder's
// name in the text colour, then its parent directory in grey. Without a target the menu holds one disabled line in
// light grey that says why.
namespace move_submenu {

// The item's title parts, kept on the action for the drawing.
inline constexpr const char* kNameProperty = "moveMenuName";
inline constexpr const char* kLocationProperty = "moveMenuLocation";

// Empties the menu and fills it with the lines; `chosen` runs with a target's position in the open-folders list.
// The targets are enabled as the application's validation of the move answers (`targetsEnabled`).
void fill(QMenu& menu, const std::vector<sidebar::MoveMenuLine>& lines, const std::function<QIcon(int position)>& icon,
          const std::function<void(int position)>& chosen, bool targetsEnabled = true);

// The font the lines are drawn in.
[[nodiscard]] QFont lineFont(const QFont& menuFont);

}   // namespace move_submenu

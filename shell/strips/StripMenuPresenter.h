#pragma once

#include "timeline/view/StripMenus.h"

class AppController;
class MyTimeline;
class MySinglePic;
class QMenu;
class QWidget;

// Turns the strip's menus into QMenus: the item menu for a thumbnail (making a multi-selected item main first) and
// the view-options menu for empty strip. Titles come from the string tables (counts, " (1)" and the media word
// filled in), the application validates and performs its commands, the strip's own two selection commands act on
// the clicked item. The Alt alternate shows in place of its item while Alt is held.
namespace strip_menu_presenter {

// None when no menu is offered (empty strip while the live preview runs or the application is blocked).
[[nodiscard]] QMenu* menuFor(AppController& hub, MyTimeline& timeline, MySinglePic* pic, bool livePreviewOn,
                             QWidget* parent);

// The QMenu of a menu description (the caller owns it).
[[nodiscard]] QMenu* build(AppController& hub, MyTimeline& timeline, const strip_menus::Menu& menu, MySinglePic* pic,
                           QWidget* parent);

// Adds the item's jump markers (set, replace or remove, with the marked items' pictures) and, for a movie, its
// positions as submenus; nothing while the application is blocked. The strip's, the list's and the grid's item menus
// carry them.
void addMarkersAndPositions(AppController& hub, QMenu& menu, MySinglePic& pic);

} // namespace strip_menu_presenter

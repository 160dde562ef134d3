#pragma once

#include "shell/menus/MenuCommandHost.h"
#include "timeline/view/StripMenus.h"

class MapPlaceController;
class MoviePositionMenus;
class MyTimeline;
class MySinglePic;
class QMenu;
class QWidget;
class SingleDateChanges;
class TracksListController;
namespace platform {
class UndoManager;
}

// Turns the strip's menus into QMenus: the item menu for a thumbnail (making a multi-selected item main first) and
// the view-options menu for empty strip. Titles come from the string tables (counts, " (1)" and the media word
// filled in), the application validates and performs its commands, the strip's own two selection commands act on
// the clicked item. The Alt alternate shows in place of its item while Alt is held.
namespace strip_menu_presenter {

// What the menus ask of the application beyond its commands.
class Host : public MenuCommandHost {
public:
    [[nodiscard]] virtual bool isAppBlocked() const = 0;
    [[nodiscard]] virtual bool isFspOrVqsFspInFront() const = 0;
    // The thumb date view is open over the strip: no menu then.
    [[nodiscard]] virtual bool isThumbDateViewShown() const = 0;
    [[nodiscard]] virtual bool isMapShown() const = 0;
    // Any track is open (the item menu offers linking to tracks).
    [[nodiscard]] virtual bool hasTracks() const = 0;
    // None before the window is made.
    [[nodiscard]] virtual MapPlaceController* mapPlace() const = 0;
    [[nodiscard]] virtual TracksListController* tracksList() const = 0;
    [[nodiscard]] virtual platform::UndoManager& undoManager() const = 0;
    [[nodiscard]] virtual SingleDateChanges& singleChanges() const = 0;
    [[nodiscard]] virtual MoviePositionMenus& moviePositionMenus() = 0;
    // The jump markers' submenu gets the marked items' pictures.
    virtual void updateMarkerMenuImages(QMenu& menu) const = 0;
    // The title the selection's summary line takes as the menu opens; none: it stays.
    [[nodiscard]] virtual std::optional<QString> selectionItemTitle(int tag) const = 0;
    // The move-to-folder submenu, filled (and its parent enabled) as it opens.
    virtual void fillMoveMenu(QMenu& menu) = 0;

protected:
    ~Host() = default;
};

// None when no menu is offered (empty strip while the live preview runs or the application is blocked).
[[nodiscard]] QMenu* menuFor(Host& hub, MyTimeline& timeline, MySinglePic* pic, bool livePreviewOn, QWidget* parent);

// The QMenu of a menu description (the caller owns it).
[[nodiscard]] QMenu* build(Host& hub, MyTimeline& timeline, const strip_menus::Menu& menu, MySinglePic* pic,
                           QWidget* parent);

// Adds the item's jump markers (set, replace or remove, with the marked items' pictures) and, for a movie, its
// positions as submenus; nothing while the application is blocked. The strip's, the list's and the grid's item menus
// carry them.
void addMarkersAndPositions(Host& hub, QMenu& menu, MySinglePic& pic);

}   // namespace strip_menu_presenter

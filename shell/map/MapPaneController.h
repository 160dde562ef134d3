#pragma once

#include "map/MapGeometry.h"
#include "map/pane/MapMenus.h"
#include "map/pane/MapPanelColumn.h"
#include "map/pane/MapPreviewStripGeometry.h"
#include "shell/commands/CommandHost.h"
#include "commands/CommandId.h"
#include "shell/menus/MenuItemValidation.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CommandTable;

class AppPreviewsBar;
class DroppedPathRouting;
class LOTController;
class MapDropHighlight;
class MediaFolder;
class MenuCommandHost;
class MoviePositionMenus;
class MyPicInfoController;
class TracksListController;
namespace strip_menu_presenter {
class Host;
}
class MapLoadErrorPanel;
class MapPreviewStrip;
class MapSelectionController;
class MapView;
class PreviewsBarController;
class MyLocationController;
class MySinglePic;
class QMenu;

namespace platform {
class ObserverToken;
class UserDefaults;
}   // namespace platform

// What the map pane adds around the map view in the window: its context menus (on the map, on the preview strip,
// from the toolbar's map button, and on pins with the overlapping pins' submenus), the overlapping pins' menu of a
// click with the live preview of the pin under the pointer, the menu of a selection let go over the map, files
// dropped on the map going to the import, the load-error panel, the column of panels in an upper corner with the
// edge paddings it takes from the map, and the preview strip of the main item.
class MapPaneController : public QObject {
    Q_OBJECT
public:
    // The views beside the map, its menus' commands and where dropped files go.
    class Host : public CommandHost {
    public:
        [[nodiscard]] virtual bool isFspOrVqsFspInFront() const = 0;
        [[nodiscard]] virtual bool isMapVisible() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        // None before the window's parts are made (the information popover: until first shown).
        [[nodiscard]] virtual AppPreviewsBar* previewsBar() const = 0;
        [[nodiscard]] virtual const LOTController* tracks() const = 0;
        [[nodiscard]] virtual TracksListController* tracksList() const = 0;
        [[nodiscard]] virtual MyPicInfoController* existingPicInfoController() const = 0;
        // The menus: the map's own items, a pin's item menu as the strips show it, a movie's positions.
        [[nodiscard]] virtual MenuCommandHost& menuCommands() const = 0;
        [[nodiscard]] virtual strip_menu_presenter::Host& stripMenus() const = 0;
        [[nodiscard]] virtual MoviePositionMenus& moviePositionMenus() = 0;
        // Files dropped on the map open as a drop on the sidebar would; the focus is kept while they hover.
        [[nodiscard]] virtual DroppedPathRouting& dropRouting() const = 0;
        virtual void rememberFirstRespWhenStartingExternalDrag() = 0;
        virtual void clearFirstRespWhenStartingExternalDrag() = 0;
        virtual void restoreFirstRespWhenStartingExternalDrag() = 0;
        // The previews bar under the map comes or goes.
        virtual void refreshPreviewsBarPlace() = 0;
        virtual void perform(CommandId command, qint64 tag) = 0;

    protected:
        ~Host() = default;
    };

    MapPaneController(Host& host, MapView& view, MyLocationController& location, MapSelectionController& selection,
                      QObject* parent = nullptr);
    ~MapPaneController() override;

    // --- Menus
    // The map's context menu for a click (view point) on empty map or the strip; none while it may not open.
    // On the search result's pin its items speak of that pin and place at it.
    void openContextMenu(QPointF viewPoint, bool onStrip, bool onSearchPin = false);
    // The same menu for the toolbar's map button (no location items), at a screen point.
    void showFolderFilterContextMenu(QPoint global);
    // A right click on pins: the menu of the first pin's item with the overlapping pins' submenus.
    void openPinContextMenu(QPointF viewPoint, const std::vector<uint64_t>& pins);
    // The overlapping pins of a click (the chosen one first) in a menu of their items that previews the item under
    // the pointer; choosing one selects it as the click would. False when there are fewer than two.
    bool showSelectionMenu(QPointF viewPoint, const std::vector<uint64_t>& pins, Qt::KeyboardModifiers modifiers);
    // A selection let go over the map at a view point: the menu of the location items when it offers two or more,
    // else the selection takes the location directly. Decided once, after the menu has closed: false when the menu
    // closed without a choice (the drop is abandoned).
    bool dropSelection(QPointF viewPoint, const std::function<void(QPointF)>& placeDirectly);

    // --- Commands and validation (registered with the application before the pane exists; `pane` answers it
    // once the map has its view)
    static void registerCommands(CommandTable& commands, Host& hub, std::function<MapPaneController*()> pane);
    [[nodiscard]] static std::optional<MenuItemValidation> validateMenuItem(const MenuItemInfo& item, const Host& hub,
                                                                            bool radiusSelectionOn);
    [[nodiscard]] static MapPreviewState mapPreviewState(const platform::UserDefaults& defaults);
    [[nodiscard]] MapPreviewState mapPreviewState() const;

    // --- Load errors (the view's signals; `now` in seconds)
    void mapDidFailLoading(bool hasError);
    void mapDidFinishLoading();
    void showMapLoadErrorAfterPause();
    void closeErrorView();
    [[nodiscard]] MapLoadErrorPanel* errorPanel() const { return m_errorPanel; }
    [[nodiscard]] const mapstrip::LoadErrorState& loadErrorState() const { return m_loadError; }
    // The clock of the error's pause (seconds); tests set their own.
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }

    // --- The panel column
    void refreshSidebar();
    [[nodiscard]] const MapEdgeInsets& sidebarAdditionInsets() const { return m_column.insets; }
    [[nodiscard]] QRectF sidebarFrame() const { return m_column.sidebarFrame; }
    // The bar the tracks panel stands under (view coordinates).
    [[nodiscard]] QRectF toolbarViewFrame() const;
    // The radius panel's height while it shows over the map.
    [[nodiscard]] std::optional<double> radiusPanelHeight() const;
    // The preview strip's least side while the map has the strip (its preview state shows it).
    [[nodiscard]] std::optional<double> previewStripMinWidth() const;

    // --- The preview strip
    [[nodiscard]] MapPreviewStrip* strip() const { return m_strip; }
    // The strip follows the preview state: shown with the previews bar's location tile, or faded out.
    void refreshPreviewToolbarAndMore(bool animated = false);
    void enablePreview(bool animated);
    void disablePreview(bool animated);
    // The location tile's picture and its whole square, in the map view's coordinates; empty while no strip shows
    // an item.
    [[nodiscard]] QRectF activePreviewRect() const;
    [[nodiscard]] QRectF activePreviewSquare() const;
    // The positions menu of the movie the strip shows (owned by `parent`); none for an item without positions.
    [[nodiscard]] QMenu* menuForLocationPreview(QWidget* parent) const;

    // --- Files dragged over the map
    [[nodiscard]] bool isPotentialFileDropTarget() const { return m_fileDropTarget; }
    // One of the map's context menus is open.
    [[nodiscard]] bool isMenuOpen() const { return m_openMenus > 0; }
    [[nodiscard]] MapDropHighlight* dropHighlight() const { return m_dropHighlight; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] mapmenus::ContextInput contextInput(bool forStripOrButton) const;
    [[nodiscard]] std::optional<mapmenus::LocationFacts> factsOf(const MySinglePic* pic) const;
    [[nodiscard]] QAction* runMenu(QMenu& menu, QPoint global, QAction* at = nullptr);
    // The location items act at the screen point, or at `at` when given.
    void performChosen(QAction* chosen, QPoint global, const std::optional<GeoCoordinate>& at = std::nullopt);
    void placeAt(CommandId command, QPoint global, const QString& title,
                 const std::optional<GeoCoordinate>& at = std::nullopt);
    [[nodiscard]] bool isOnSearchPin(QPointF viewPoint) const;
    [[nodiscard]] mapmenus::OverlapPin overlapPinOf(uint64_t id) const;
    // A pin's head with room for its badge (the submenu's image type).
    [[nodiscard]] QIcon pinIcon(uint64_t id, int64_t imageType) const;
    void previewPinOf(const QAction* action);
    void endMenuPreview();
    [[nodiscard]] QString placeWord() const;
    bool dragEntered(class QDropEvent& event);
    void showDropFeedback(bool shown);
    [[nodiscard]] mappane::ColumnInput columnInput() const;
    void applyColumn();
    // The radius panel, while it shows, stays in front of the tracks panel, which raises itself whenever its
    // controller places it (a selection change, a new map size) and may overlap it where the column has no room.
    void keepRadiusPanelInFront();
    [[nodiscard]] mapstrip::Input stripInput() const;
    [[nodiscard]] bool isSatelliteMap() const;
    // A rectangle of the location tile (strip coordinates) in the view's coordinates; empty while no strip shows.
    [[nodiscard]] QRectF inStrip(QRectF (PreviewsBarController::*rect)() const) const;
    // The information popover stands beside the strip's location tile while the map is active: once the strip has
    // settled after a change, it follows (one refresh for the changes of one pass).
    void infoPopoverFollowsStrip();

    Host& m_hub;
    QPointer<MapView> m_view;
    MyLocationController& m_location;
    MapSelectionController& m_selection;
    bool m_menuPreviewRunning = false;
    int m_openMenus = 0;
    bool m_searchPinMenu = false;   // the open context menu is the search pin's
    bool m_fileDropTarget = false;
    MapDropHighlight* m_dropHighlight = nullptr;
    MapLoadErrorPanel* m_errorPanel = nullptr;
    MapPreviewStrip* m_strip = nullptr;
    bool m_infoFollowQueued = false;
    mapstrip::LoadErrorState m_loadError;
    QTimer m_errorTimer;
    std::function<double()> m_clock;
    mappane::ColumnLayout m_column;
    double m_toolbarMinWidth = 0.0;
    double m_radiusMinWidth = 0.0;
    std::vector<platform::ObserverToken> m_tokens;
};

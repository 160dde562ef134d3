#pragma once

#include "map/MapFraming.h"
#include "map/MapDisplaySettings.h"
#include "map/pane/MapSubToolbar.h"
#include "media/SplitType.h"
#include "shell/map/MyLocationWindow.h"
#include "shell/map/widget/MapView.h"
#include "commands/CommandId.h"
#include "shell/map/LocationSearchPanel.h"
#include "shell/map/MapPaneController.h"
#include "shell/map/MapSelectionController.h"
#include "shell/map/MyLocationController.h"
#include "shell/menus/MenuItemValidation.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CommandTable;

class AppLateLoading;
class AppPreviewsBar;
class LOTController;
class MainWindow;
class MainWindowController;
class MapPaneController;
class MediaFolder;
class MyDroppedFolders;
class PlaceholderNavigationViews;
class MySingleFolder;
class MyTimelinesController;
class QLabel;
class SelectionListPlace;
class SingleDateChanges;
class StatusTexts;
class ThumbDateView;
class TracksListController;
class VQSController;

class MyGpxTrack;
class MyGpxTrackPoint;
class MySinglePic;

namespace platform {
class ObserverToken;
class UndoManager;
class UserDefaults;
}   // namespace platform

// The map in the main window's map place: made when it first shows (with the tile fetcher and so the network
// libraries), showing the selected folders' located items with the main item marked, the visible track and the
// lines and circle around the main item; framing them on the first showing and at the zoom command, following the
// timeline's steps with the automatic camera, keeping its camera while another view covers it; its display settings
// from the Map menu and the settings.
class MapPlaceController : public QObject,
                           private LocationControllerHub,
                           private MapPinSurface,
                           private MapSelectionHub {
    Q_OBJECT
public:
    // The window, the timelines, the folders, the tracks and the views the map works with.
    class Host {
    public:
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
        [[nodiscard]] virtual MyDroppedFolders& theDataSource() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        [[nodiscard]] virtual std::vector<MySingleFolder*> selectedFolders() const = 0;
        [[nodiscard]] virtual platform::UndoManager* undoManager() const = 0;
        [[nodiscard]] virtual SingleDateChanges& singleChanges() const = 0;
        [[nodiscard]] virtual StatusTexts& statusTexts() const = 0;
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        [[nodiscard]] virtual bool isFspOrVqsFspInFront() const = 0;
        [[nodiscard]] virtual bool usesMetricSystem() const = 0;
        // Each none until made.
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        [[nodiscard]] virtual MainWindowController* mainWindowController() const = 0;
        [[nodiscard]] virtual LOTController* tracks() const = 0;
        [[nodiscard]] virtual TracksListController* tracksList() const = 0;
        [[nodiscard]] virtual AppPreviewsBar* previewsBar() const = 0;
        [[nodiscard]] virtual VQSController* vqsController() const = 0;
        [[nodiscard]] virtual SelectionListPlace* selectionListPlace() const = 0;
        [[nodiscard]] virtual ThumbDateView* thumbDateView() const = 0;
        // Made on first use.
        [[nodiscard]] virtual ThumbDateView& madeThumbDateView() = 0;
        [[nodiscard]] virtual AppLateLoading& lateLoading() = 0;
        // What the map's pane asks of the application.
        [[nodiscard]] virtual MapPaneController::Host& mapPaneHost() const = 0;
        // The navigation shows the map.
        virtual void openMap() = 0;
        // The location search showed a place: closing the search bar gives the focus to the map.
        virtual void placeShownBySearch() = 0;
        virtual void refreshPreviewsBarPlace() = 0;
        virtual void revalidateMenus() = 0;
        virtual void perform(CommandId command, qint64 tag) = 0;

    protected:
        ~Host() = default;
    };

    // The application tells it when its blocking changes and when the thumb date view shows (the two below).
    explicit MapPlaceController(Host& host, QObject* parent = nullptr);

    // A sheet, a run or an import started or stopped blocking the application.
    void appBlockedChanged(bool blocked);
    // The thumb date view opened or closed: its edit holds the map's controls as a block does.
    void thumbDateViewShownChanged(bool shown);
    // A state save ended: a radius selection that its block ended comes back.
    void stateSaveEnded();
    ~MapPlaceController() override;

    // The map's place in the main window started or stopped showing. While the map is in its own window the place
    // only says so.
    void placeShown(bool shown);
    // The map shows, in the main window or in its own.
    [[nodiscard]] bool isMapActive() const override { return m_active; }
    // The map's own window: the map moves there (the main window's place says where it went) and stays while the
    // window is open; closing it, or showing the map in the main window again, takes it back.
    void openWindow();
    void showInMainWindow();
    [[nodiscard]] bool isInOwnWindow() const { return m_inWindow; }
    [[nodiscard]] MyLocationWindow* locationWindow() const { return m_window; }
    // The map's toolbar (its own window's, and the main toolbar's map controls) for the moment.
    [[nodiscard]] mapsub::State subToolbarState() const;
    void refreshSubToolbar();
    [[nodiscard]] bool areControlsBlocked() const { return m_controlsBlocked; }
    [[nodiscard]] MapView* mapView() const { return m_view; }
    // The place of the previews bar at the bottom, under the map (none before the map is first shown).
    [[nodiscard]] QWidget* previewsPlace() const { return m_previewsPlace; }
    [[nodiscard]] MapFramer* framer() const { return m_framer.get(); }
    [[nodiscard]] MyLocationController& locationController() const { return *m_location; }
    [[nodiscard]] MapSelectionController& selectionController() const { return *m_selection; }
    // The tracks list edits a track's time (Escape gives the edit up first).
    [[nodiscard]] bool isEditingTrackTime() const;
    void abortTrackTimeEdit();
    // The pane around the view (menus, drops, panels, the preview strip); none before the view is made.
    [[nodiscard]] MapPaneController* pane() const { return m_pane; }
    // "Select all" while the map is in front: the items the map offers, made the selection.
    [[nodiscard]] std::vector<MySinglePic*> selectAllSet() const { return m_selection->selectAllSet(); }
    // The size commands with the map in front: one zoom step in or out.
    void zoomByStep(bool in);
    void setSelectionFromItems(const std::vector<MySinglePic*>& pics);
    // The radius selection's radius a saved state keeps ("selectionRadius").
    [[nodiscard]] double selectionRadius() const { return m_selection->selectionRadius(); }
    void restoreSelectionRadius(double meters) { m_selection->setSelectionRadius(meters); }
    // The radius selection starts with this radius around the main item: now when the map shows with its size,
    // else once its first showing has framed it.
    void startMultiSelectionWithRadius(double meters);
    // The folder the map follows while it shows; none otherwise.
    [[nodiscard]] MediaFolder* locationActiveFolder() const;

    // Kept while another view covers the map, put back when it shows again.
    void keepCamera();
    void restoreCamera();
    void setAutoCamBlocked(bool blocked) override;

    // The camera a saved state keeps ("locationCamera"): the map's own while it shows, else the kept one; none
    // without either. Restoring sets it (on the map, or kept for its next showing).
    [[nodiscard]] QVariant stateCamera() const;
    void restoreStateCamera(const QVariant& camera);
    // Closing all folders ended: the next project's map frames its own media instead of the last camera.
    void forgetProjectCamera();

    // Pins and overlays again (items, locations or the selection changed).
    void refresh();
    // The zoom command: the first press of a working state frames every pin and the tracks; later presses climb the
    // ladder of what is shown (the main pin, the selection, the shown folder's pins, every pin, the accuracy circle,
    // the tracks) from the view the map shows, and start again at its foot after the top.
    void zoomOut();
    // The paddings framing keeps free: what the panels, bars and controls over the map cover.
    [[nodiscard]] MapEdgeInsets framingPadding() const { return padding(); }
    // The track shows on the map and the map zooms to it.
    void showGpxOverlaysForTrack(const MyGpxTrack& track);
    // The drawn track is redrawn from scratch: the main item's track, or none; the tracks list's visible track
    // follows, so that a track that left the list is not drawn again when it comes back.
    void updateGpxOverlay();
    // The key of the track the map draws (the main item's, else the tracks list's visible one); empty for none.
    [[nodiscard]] const QString& shownTrackKey() const { return m_shownTrackKey; }

    // A pasted location: placed by the paste's rule, or given to every selected item; the step is named `name`. The
    // main item is brought into view.
    void pasteLocation(const GeoCoordinate& c, const QString& name);
    void pasteLocationToSelection(const GeoCoordinate& c, const QString& name);
    // Spreading the selection on the map: tags 20 (runs, by time), 21 (runs, evenly), 22 (whole selection, by
    // time), 23 (whole selection, evenly).
    bool realignSelection(int64_t tag);
    // The items dropped at a point of the map view take its location (the visible track's point when they snap to
    // it, and with the time snap its time).
    bool dropSelection(QPointF viewPoint);
    // For items dragged in over the map (a screen point): the offset to the point the track snap puts them on;
    // none away from the map, without a visible track or with snapping off. Off the map a running time snap of such
    // a drag is dropped.
    [[nodiscard]] QPointF snapCorrectionForMouseLocation(QPointF global);

    // Menu commands and their validation.
    void registerCommands(CommandTable& commands);
    // The main navigation's views reach the map's place through these; `alsoShown` follows the place's showing
    // for what stands beside the map.
    void wireNavigation(PlaceholderNavigationViews& views, std::function<void(bool)> alsoShown);
    [[nodiscard]] std::optional<MenuItemValidation> validateMenuItem(const MenuItemInfo& item) const;

    // The selection control's segments (the radius around the main item, the rectangle): whether each works now,
    // and, when the selected folder is shifted as a whole, the words that say so (added to each segment's tool tip
    // and given as the menu items' reason).
    struct SelectionControlState {
        bool radius = false;
        bool rectangle = false;
        QString wrongModeReason;
    };
    [[nodiscard]] SelectionControlState selectionControlState() const;

    [[nodiscard]] static QByteArray userAgent();

    // The location search over the map (made with the view).
    [[nodiscard]] LocationSearchPanel* searchPanel() const { return m_searchPanel; }
    // Escape's first step: the search's list closes; true when it was open.
    bool hideLocationSearchResults();
    [[nodiscard]] bool isLocationSearchShowingResults() const;
    // The sidebar's search bar searching places: its text goes to the location search (its field shows it), which
    // lists the places; `confirmed` (Return) shows the first on the map.
    void searchPlaces(const QString& text, bool confirmed);
    // The bar's next and previous: the list's next or previous place (wrapping) is shown on the map; false without
    // places.
    bool showNextPlace(bool forward);
    // The bar's arrow keys move through the open list; false when it is not open.
    bool movePlaceSelection(bool down);
    // The bar closed or left the places: the list and the search pin go.
    void endPlaceSearch();

    // Folders imported without their metadata: the locations they lack are loaded (under the progress sheet) once the
    // map's selection takes in all open folders and not media without locations. A nil folder: every open one.
    void doMetaDataCompleteCheckIfNec(MediaFolder* folder);
    void doMetaDataCompleteCheck(MediaFolder* folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // With the last folder closed the tracks go too.
    void forgetTracks();
    // The block of the map's controls follows the application's block and the thumb date view.
    void controlsBlockChanged();
    // The appearance or the screen scale the pins were drawn for changed: they are drawn again.
    void checkLook();
    void importedWithoutMetadata(MediaFolder& folder);
    [[nodiscard]] bool isOpenFolder(const MediaFolder* folder) const;

    // What the pins' controller asks of the application and of the view.
    [[nodiscard]] MySinglePic* mainSelection() const override;
    [[nodiscard]] PicSet multiSelection() const override;
    [[nodiscard]] MediaFolder* selectedFolder() const override;
    [[nodiscard]] std::vector<MySinglePic*> visibleItemsOf(const MediaFolder* folder) const override;
    [[nodiscard]] std::vector<MySinglePic*> filteredSource() const override;
    [[nodiscard]] platform::UserDefaults& defaults() const override;
    [[nodiscard]] platform::UndoManager* undoManager() const override;
    [[nodiscard]] QColor folderColorFor(const MySinglePic& pic, bool dark) const override;
    [[nodiscard]] QColor dragFocusColor() const override;
    [[nodiscard]] bool isDark() const override;
    void showStatusText(const QString& text, const QString& toolTip) override;
    void refreshAfterLocationChange() override;
    void pinsBuilt(bool firstShowing, bool otherPins) override;
    void pinsMoved() override;
    void pinStatesUpdated(bool centring) override;
    void selectItem(MySinglePic& pic) override;
    void showPins(std::vector<MapPinDrawing> pins) override;
    bool updatePins(std::vector<MapPinDrawing> pins) override;
    [[nodiscard]] double backingScale() const override;
    void setPinDraggingEnabled(bool enabled) override;
    void setVeiled(bool veiled) override;
    [[nodiscard]] bool isThumbDateViewVisible() const override;
    [[nodiscard]] SplitType gridSplitType() const override;
    [[nodiscard]] bool isFullScreenInFront() const override;
    [[nodiscard]] bool isMapMenuOpen() const override;
    [[nodiscard]] QSet<QString> previewTrackKeys() const override;
    void mapControlsChanged() override { refreshSubToolbar(); }
    void endSelectionModeForOtherFolder() override;
    [[nodiscard]] QString currentlyFilteredString() const override;
    void toggleSelectionStateFor(MySinglePic& pic, int modifier) override;
    void removeCurrentFromMultiSelectionAndSelect(MySinglePic* next) override;
    [[nodiscard]] std::vector<MySinglePic*> sortedAllSelectedThumbs() const override;
    void setSelectionFromSet(const PicSet& pics, MySinglePic* newMain) override;
    void deselectAll() override;
    bool isGridSplit() const override;
    bool isMapInOwnWindow() const override { return m_inWindow; }
    [[nodiscard]] bool splitShowsList() const;
    void replaceMultiSelectionLive(const PicSet& pics) override;
    void setMainSelectionSilently(MySinglePic* pic) override;
    void mainMarkChangedLive(MySinglePic* pic) override;
    void refreshWithoutSelectionChange() override;
    void locationAccuracyChanged() override;
    void selectOnly(MySinglePic& pic) override;
    void selectFolderWithCurrentImage() override;
    [[nodiscard]] PicSet unselectedMediaWithoutLocationBetween(const PicSet& members) const override;
    [[nodiscard]] bool isAppBlocked() const override;
    [[nodiscard]] std::optional<mapplacing::SnapCandidate> nearestVisibleTrackPoint(
        const GeoCoordinate& c) const override;
    [[nodiscard]] double maxSnapDistanceInKilometers() const override;
    bool trackSnapDatesWillStart() override;
    void trackSnapDateUpdated() override;
    void trackSnapDateAccepted() override;
    void trackSnapDateAborted() override;
    void trackSnapEnded() override;
    [[nodiscard]] std::optional<mapfilter::TrackFacts> mapFilterTrackFor(const MySinglePic& main) const override;
    [[nodiscard]] bool hasActiveTracks() const override;
    [[nodiscard]] bool filterUsesMetricSystem() const override { return usesMetricSystem(); }
    [[nodiscard]] bool isRectangleSelectionArmed() const override;
    [[nodiscard]] bool isRadiusZoomingInProgress() const override;
    [[nodiscard]] std::optional<PicSet> selectionDuringDrag() const override;
    void mapFilterChanged() override;
    void mapFilterValuesChanged() override;

    void createView();
    void setActive(bool active);
    // The view goes into the main window's slot, or the own window's.
    void moveViewTo(bool ownWindow);
    void subToolbarClicked(int control, QPoint global);
    void createSearchPanel();
    void applySearchEndpoint();
    void showFirstCamera();
    // The camera on a place the search shows: its area, else the place in the middle at the present zoom.
    void showSearchPlace(const GeoCoordinate& c, const std::optional<GeoRegion>& region);
    // The camera a state or the kept camera put back stands in the current state.
    [[nodiscard]] bool isStateCameraShown() const;
    // The view has been given its size by the window's layout.
    [[nodiscard]] bool hasRoom() const;
    void applyTileSource();
    void updateAutoCam();
    void updateOverlays();
    // The display type of the shown track: 1 placed the main item, 2 covers its time (or the time snap moved the
    // dragged items' dates), 3 linked to the selected folder, 4 not linked.
    [[nodiscard]] int64_t trackDisplayType(const MyGpxTrack& track) const;
    // The shown track drawn again when its display type changed.
    void revalidateShownTrackDisplayType();
    // The path through the filtered pins in their order, in the second colour up to the main item's pin.
    void addPinPath(const MySinglePic& main, bool dark);
    void frameAll(bool animated);
    void frameFirstPins();
    [[nodiscard]] std::vector<MySinglePic*> shownItems() const;
    [[nodiscard]] MySinglePic* mainItem() const;
    [[nodiscard]] MapEdgeInsets padding() const;
    [[nodiscard]] MapFramer::ZoomInputs zoomInputs() const;
    // The shown folder's pins the map shows, or every pin on the map when it shows none of them.
    [[nodiscard]] static std::vector<MapPoint> shownFolderPins(const MapFramer::ZoomInputs& in);
    // A main pin outside the free part of the map comes to its middle; the zoom stays.
    void revealMainPin(const MapFramer::ZoomInputs& in);
    // After pins moved: the same, unless the automatic camera is off or blocked.
    void keepMainPinInView();
    [[nodiscard]] bool isSatellite() const;
    [[nodiscard]] bool usesMetricSystem() const override;
    [[nodiscard]] MapEdgeInsets optimizedEdgePadding() const override { return padding(); }

    Host& m_hub;
    QPointer<MapView> m_view;
    QPointer<QWidget> m_previewsPlace;
    MapPaneController* m_pane = nullptr;
    std::unique_ptr<TileLoader> m_loader;
    std::unique_ptr<MapFramer> m_framer;
    std::unique_ptr<MyLocationController> m_location;
    std::unique_ptr<MapSelectionController> m_selection;
    std::vector<platform::ObserverToken> m_tokens;
    std::vector<int> m_overlayIds;
    QString m_shownTrackKey;
    int64_t m_shownTrackType = 0;
    std::optional<QVariantMap> m_backupCamera;
    std::optional<double> m_pendingRadius;   // a radius selection waiting for the first framing
    QTimer m_settleTimer;   // the camera once the view's size settled
    QTimer m_snapStatusTimer;   // ends the snap type's text in the status line
    bool m_active = false;
    bool m_mainShown = false;   // the main window's place shows
    bool m_inWindow = false;   // the map is in its own window
    bool m_movingView = false;   // the view changes windows: the window's hiding is not a close
    bool m_wasRadiusOnBeforeDisabling = false;
    // The map's controls are held: the application is blocked, or the thumb date view edits dates.
    bool m_controlsBlocked = false;
    bool m_thumbDateViewShown = false;
    bool m_drawnDark = false;
    double m_drawnScale = 0.0;
    QPointer<QWidget> m_mainSlot;
    QPointer<QWidget> m_inWindowNote;
    QPointer<MyLocationWindow> m_window;
    bool m_filesAddedAfterLastMetaDataCheck = false;
    // A check found values to load while the loading could not start (an import still blocking the application): the
    // import's own completion may take them in before the check is retried, and the pins then follow.
    bool m_metaDataLoadRefused = false;
    bool m_autoCamBlocked = false;
    bool m_framedOnce = false;
    bool m_framePending = false;
    // Pins built while the map could not frame them (hidden, or its size not settled) and still to be framed.
    bool m_firstPinsToFrame = false;
    // A place the search showed while the map was opening: the map's first camera, in place of framing its pins.
    struct SearchPlaceCamera {
        GeoCoordinate coordinate;
        std::optional<GeoRegion> region;
    };
    std::optional<SearchPlaceCamera> m_searchPlaceCamera;
    bool m_networkTried = false;
    QPointer<LocationSearchPanel> m_searchPanel;
    // The visible track's points by latitude, made again when another track shows or its points change.
    struct SnapTrackCache {
        const MyGpxTrack* track = nullptr;
        size_t pointCount = 0;
        std::vector<const MyGpxTrackPoint*> points;
        std::unique_ptr<mapplacing::TrackPointIndex> index;
    };
    mutable SnapTrackCache m_snapCache;
};

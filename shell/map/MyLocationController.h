#pragma once

#include "map/filter/MapFilter.h"
#include "map/pins/MapPinArt.h"
#include "map/placing/LocationPlacing.h"
#include "map/MapRenderer.h"
#include "media/SplitType.h"
#include "media/item/PicLocation.h"
#include "platform/Date.h"
#include "shell/map/MapPin.h"
#include "timeline/source/ShownSource.h"

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class MediaFolder;
class MySinglePic;

namespace platform {
class ObserverToken;
class UndoManager;
class UserDefaults;
}   // namespace platform

// What the map controller needs of the map widget: the pins to draw and the screen's scale.
class MapPinSurface {
public:
    virtual ~MapPinSurface() = default;
    virtual void showPins(std::vector<MapPinDrawing> pins) = 0;
    [[nodiscard]] virtual double backingScale() const = 0;
    virtual void setPinDraggingEnabled(bool enabled) = 0;
    // The inactive map is veiled (the view dims it): nothing can be placed or selected on it.
    virtual void setVeiled(bool veiled) = 0;
    // Some pins drawn anew; false when the surface can only take all of them.
    virtual bool updatePins(std::vector<MapPinDrawing> pins) = 0;
};

// What the map controller needs of the application: the preview-origin timeline's selection and items, the
// folders, settings and undo, the colours, and where its status text and its changes go.
class LocationControllerHub {
public:
    virtual ~LocationControllerHub() = default;
    [[nodiscard]] virtual MySinglePic* mainSelection() const = 0;
    [[nodiscard]] virtual PicSet multiSelection() const = 0;
    [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
    // The timeline's shown items of one folder, and its whole filtered list.
    [[nodiscard]] virtual std::vector<MySinglePic*> visibleItemsOf(const MediaFolder* folder) const = 0;
    [[nodiscard]] virtual std::vector<MySinglePic*> filteredSource() const = 0;
    [[nodiscard]] virtual platform::UserDefaults& defaults() const = 0;
    [[nodiscard]] virtual platform::UndoManager* undoManager() const = 0;
    // The item's folder colour (its light form in the dark appearance) and the timelines' drag-focus colour.
    [[nodiscard]] virtual QColor folderColorFor(const MySinglePic& pic, bool dark) const = 0;
    [[nodiscard]] virtual QColor dragFocusColor() const = 0;
    [[nodiscard]] virtual bool isDark() const = 0;
    [[nodiscard]] virtual bool isMapActive() const = 0;
    // The gates of enabling: a blocked application, the thumb date view open (and activated: its preview runs), a
    // full-screen view in front.
    [[nodiscard]] virtual bool isAppBlocked() const = 0;
    [[nodiscard]] virtual bool isThumbDateViewVisible() const = 0;
    [[nodiscard]] virtual bool isFullScreenInFront() const = 0;
    // A context menu of the map is open: moving switched on by keys stays on while it is.
    [[nodiscard]] virtual bool isMapMenuOpen() const = 0;
    // How the grid shares its place with the map (3: the grid split beside it, where thumbnails' pins cast a shadow).
    [[nodiscard]] virtual SplitType gridSplitType() const = 0;
    // A track's time is being edited in the tracks list: the tracks the edit previews (the pins then show no move
    // handle, and those of the selected folder that the edit leaves out are greyed); none otherwise.
    [[nodiscard]] virtual QSet<QString> previewTrackKeys() const = 0;
    // The map's enabled state or moving changed, or another folder was selected (whose edit mode decides whether
    // media can be picked one by one): its toolbar follows.
    virtual void mapControlsChanged() = 0;
    // Another folder was selected while the map follows the main item's own folder: the selection by radius, else the
    // one by rectangle, ends.
    virtual void endSelectionModeForOtherFolder() = 0;
    // The media filter in force, as the status line names it (empty: none).
    [[nodiscard]] virtual QString currentlyFilteredString() const = 0;
    // The status line's text and its tool tip.
    virtual void showStatusText(const QString& text, const QString& toolTip) = 0;
    // The views show the items' changed locations (changes counted, lists and the sidebar refreshed).
    virtual void refreshAfterLocationChange() = 0;
    // The pins were built anew (the camera frames them on the first showing) or their states changed (the overlays
    // follow; with `centring`, the automatic camera too).
    // `otherPins`: another folder's pins, or other items than before (not the same items moved). While a state is
    // put back (`isStateLoad`) the camera stays.
    virtual void pinsBuilt(bool firstShowing, bool otherPins) = 0;
    // The pins of the same items took new places (a track placed the items anew).
    virtual void pinsMoved() = 0;
    virtual void pinStatesUpdated(bool centring) = 0;
    // The item becomes the main selection (a click on its pin).
    virtual void selectItem(MySinglePic& pic) = 0;
    // All selected items in source order.
    [[nodiscard]] virtual std::vector<MySinglePic*> sortedAllSelectedThumbs() const = 0;
    // The tracks list's visible track: its recorded point nearest to a coordinate; none without a track.
    [[nodiscard]] virtual std::optional<mapplacing::SnapCandidate> nearestVisibleTrackPoint(
        const GeoCoordinate& c) const = 0;
    // The ground distance (km) 40 points of the visible map span at its centre: the snap radius.
    [[nodiscard]] virtual double maxSnapDistanceInKilometers() const = 0;
    // The live date display driven by the time snap (the controller's `trackSnapCurrentDate` is the proposed date,
    // its `cachedTimeSnapBlockedMultiSelection` the items that follow): it starts (the views' list as it is
    // announced, the moved items without previewed dates; false when it cannot start, for instance while the thumb
    // date view is open), shows the proposed date, accepts it (the difference to the main item's date applied as the
    // date view's OK applies it) or ends without a change.
    virtual bool trackSnapDatesWillStart() = 0;
    virtual void trackSnapDateUpdated() = 0;
    virtual void trackSnapDateAccepted() = 0;
    virtual void trackSnapDateAborted() = 0;
    // The time snap is over (accepted or given up): what was drawn for its proposed date goes back.
    virtual void trackSnapEnded() = 0;
    // The map filter's view of the tracks: the main item's track (the tracks list's visible track when the item has
    // one of its own), whether the tracks list holds any track.
    [[nodiscard]] virtual std::optional<mapfilter::TrackFacts> mapFilterTrackFor(const MySinglePic& main) const = 0;
    [[nodiscard]] virtual bool hasActiveTracks() const = 0;
    [[nodiscard]] virtual bool filterUsesMetricSystem() const = 0;
    // The map's rectangle selection is armed; a rectangle or radius drag changes the selection (the filter waits).
    [[nodiscard]] virtual bool isRectangleSelectionArmed() const = 0;
    [[nodiscard]] virtual bool isRadiusZoomingInProgress() const = 0;
    // The selection a rectangle drag started from (kept by the filter in place of the multi-selection).
    [[nodiscard]] virtual std::optional<PicSet> selectionDuringDrag() const = 0;
    // The map filter's result changed (the sidebar's title row counts and the menus follow).
    virtual void mapFilterChanged() = 0;
    // A filter setting changed and the pins followed it: the automatic camera frames them (the radius, while it
    // shows, selects among them again instead).
    virtual void mapFilterValuesChanged() = 0;
};

// The map controller: the pins of the shown folders' located items, kept in step with the folders and the
// timeline's selection (the main item's pin marked, the multi-selection's pins ringed, the main item's group partner
// shown by its own pin when it stands apart); their images shared by state and folder colour; the recording of
// locations moved on the map as undoable steps; enabling and disabling the map; its observers and its status text.
class MyLocationController : public QObject {
    Q_OBJECT
public:
    explicit MyLocationController(LocationControllerHub& hub, QObject* parent = nullptr);
    ~MyLocationController() override;

    // The widget the pins are drawn on; none while the map has no view.
    void setSurface(MapPinSurface* surface);

    // --- Folders
    // The folder the map follows: the selected folder without a main item or when it is compound, else the main
    // item's folder.
    [[nodiscard]] MediaFolder* activeFolder() const;
    // "locationFoldersFilter": 0 the active folder, 1 also the one shown before it, other values all shown items;
    // always 0 for a compound selected folder.
    [[nodiscard]] int64_t locationFoldersFilter() const;
    [[nodiscard]] const std::vector<MediaFolder*>& previousActiveFolders() const { return m_previousActiveFolders; }
    // A saved state's folders shown before (most recent first).
    void setPreviousActiveFolders(std::vector<MediaFolder*> folders) { m_previousActiveFolders = std::move(folders); }
    // A saved working state is being put back: a build of the pins meanwhile follows it and is no change of the
    // user's, so the camera stays where the state left it. The build ends it.
    [[nodiscard]] bool isStateLoad() const { return m_isStateLoad; }
    void setIsStateLoad(bool stateLoad) { m_isStateLoad = stateLoad; }

    // --- The pins
    // Builds the shown set: a pin per located candidate, reused across builds while asked to, the map enabled when
    // there is any.
    void showAnnotationsForSelectedFolder();
    // The pins' marks from the timeline's selection; with `centring` the automatic camera runs afterwards.
    void updateStateForAnnotationsNeedsCentering(bool centring);
    void setShouldReuseAnnos(bool reuse) { m_shouldReuseAnnos = reuse; }
    void setForceReuseAnnos(bool reuse) { m_forceReuseAnnos = reuse; }
    [[nodiscard]] std::vector<const MapPin*> managedPins() const;
    [[nodiscard]] const MapPin* pinFor(const MySinglePic& pic) const;
    [[nodiscard]] const MapPin* pinWithId(uint64_t id) const;
    // The pins the map's selections mark (those of the active folder), and one pin by its item, to change their marks.
    [[nodiscard]] std::vector<MapPin*> activeFolderPinList() const;
    [[nodiscard]] MapPin* mutablePinFor(const MySinglePic& pic);
    [[nodiscard]] bool isActiveFolderPin(const MapPin* pin) const { return m_activeFolderPins.contains(pin); }
    // The active folder's pins the radius takes: while the filter hides pins, only those of its result.
    [[nodiscard]] std::vector<MapPin*> filteredActiveFolderPins() const;
    // Those, and the selected items' pins while the filter keeps the selection on the map (every type but the
    // accuracy filter) or the pin limit forces it: what "select all" takes while the filter is on.
    [[nodiscard]] std::vector<MapPin*> filteredActiveFolderPinsWithSelection() const;
    // The filter keeps the selected items' pins on the map: every type but the accuracy filter.
    [[nodiscard]] bool filterKeepsSelectionShown() const;
    [[nodiscard]] size_t activeFolderPinCount() const { return m_activeFolderPins.size(); }
    [[nodiscard]] bool hasImagesWithGPSData() const { return !m_located.empty(); }
    // The group partner's pin while it is shown.
    [[nodiscard]] const MapPin* shownMainGroupPin() const { return m_mainGroupShown ? m_mainGroupPin.get() : nullptr; }
    [[nodiscard]] bool shouldShowMainGroupAnnoFor(const MySinglePic& pic) const;
    // The timeline's main item when it has a location (its own or its partner's) and is not in the Trash.
    [[nodiscard]] MySinglePic* validMainSelection() const;
    [[nodiscard]] const GeoCoordinate& mainSelectionCoordinate() const { return m_mainSelectionCoordinate; }
    // The main item's location before its unsaved change, taken at the last state update; (0, 0) when it has none
    // or its pin is left out of the active folder's.
    [[nodiscard]] const GeoCoordinate& mainSelectionCoordinateOld() const { return m_mainSelectionCoordinateOld; }
    [[nodiscard]] int64_t selectedLocations() const { return m_selectedLocations; }
    // Pins of these items take their items' current positions.
    void refreshAnnoCoordsFor(const std::vector<MySinglePic*>& pics);

    // --- Reactions
    void picSelectionChanged();
    void folderSelectionUpdated();
    void folderEditModeChanged();
    void refreshFolderWithoutExceptions();
    // The other timeline leads now: its items give the pins, built anew also for the same folder.
    void activePaneChanged();
    // The pins are built again keeping the existing ones, which take their items' current positions (a track placed
    // or moved items).
    void refreshFolderWithoutExceptionsCached();
    // Closed folders are no longer remembered as shown before; the pins follow the folders left.
    void foldersWereDeleted(const std::vector<MediaFolder*>& folders);
    // After undo or redo of location steps: the pins are rebuilt, keeping them when asked.
    void refreshAfterUndoRedo(const std::vector<MySinglePic*>& pics, bool reusePins);

    // --- Enabling
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool isMapDisabledBecauseNoDataIsAvailable() const { return m_disabledForNoData; }
    void enableMap();
    void disableMap();
    void enableMapIfPossible();
    // The veil's state: 0 the map is inactive and veiled; 10 active (enabled, or disabled while locations can still
    // be placed: moving is on and the timeline shows media, or the search pin stands on it).
    [[nodiscard]] int64_t mapState() const { return m_mapState; }
    [[nodiscard]] bool isVeiled() const { return m_veiled; }

    // --- Observers (on while the map shows) and the status text
    void enableObservers();
    // `full`: the remembered folders and main item are forgotten too.
    void disableObservers(bool full);
    [[nodiscard]] bool areObserversOn() const { return m_observersOn; }
    void updateSelectionStatusWithCount(int64_t count);
    // `adding`: items without location a rectangle adds (negative: takes away); `setting` (0 or more): the number of
    // them a radius selects, in place of the counted one.
    void updateSelectionStatusWithCount(int64_t count, int64_t adding, int64_t setting);
    void updateSelectionStatus() { updateSelectionStatusWithCount(m_selectedLocations); }
    // The status line's text and tool tip as the last update composed them.
    [[nodiscard]] const QString& statusToolTip() const { return m_statusToolTip; }

    // --- Previews of new times (a thumbnail drag with the thumb date view, a track time edit): -1 the item takes part
    // and its pin stays active, 1 a preview runs in its folder without it and its pin is greyed, 0 no preview
    // concerns it.
    [[nodiscard]] int64_t deactivationStateDuringPreview(const MySinglePic& pic) const;
    // The item's pin counts as deactivated although its folder is the active one.
    [[nodiscard]] bool isPicExcludedFromActive(const MySinglePic& pic) const;
    // A preview started, changed or ended: the selected folder's pins take their states anew.
    void thumbDragWillStart();
    void thumbDragWillEnd();
    void didChangeTrackTimeEdit();
    void refreshDeactivationStatesDuringPreview();

    // --- Images
    [[nodiscard]] QImage pinImageFor(const MapPin& pin);
    // A head without needle for an item (and its pin, when it has one: a greyed pin gives a grey head). Selection
    // type: 0 plain, 1 main, 2 multi-selected, 10 main with the move handle. Shadowed heads are drawn at every call;
    // `forcedCompound` changes nothing in the picture.
    [[nodiscard]] QImage pinHeadImageForPicWithoutAdditions(const MySinglePic* pic, const MapPin* pin,
                                                            int64_t selectionType, bool isActive, bool forcedCompound,
                                                            bool needsShadow);
    // The head that stands for an item's pin on thumbnails (the grid, the previews bar and their pin drags): in the
    // folder's colour, the main item's always with the move handle; with the grid split beside the map it casts a
    // shadow (30 by 28 points instead of 20 by 18).
    [[nodiscard]] QImage pinHeadImageForPic(const MySinglePic& pic);
    // The same head never shadowed: the one a thumbnail drag carries over the map on its needle.
    [[nodiscard]] QImage dragPinHeadImageForPic(const MySinglePic& pic);
    // The needle hung below a dragged head (pin drags, thumbnails over the map); its tip at mappins::kPinFootTip.
    [[nodiscard]] QImage pinFootImage();
    // A pin's plain head, as its state on the map gives it.
    [[nodiscard]] QImage pinHeadImageForAnotationWithoutAdditions(const MapPin& pin);
    // A pin's head for the menu of overlapping pins, with room for its badge by image type (0 to 3).
    [[nodiscard]] QImage pinHeadImageForAnotation(const MapPin& pin, int64_t imageType);
    // The screen scale or the appearance changed: every image is drawn again.
    void backingPropsChanged();
    // Standard and satellite maps differ only in the group partner's pin: its images alone are drawn again.
    void mapTypeChanged();
    void clearPinImages();
    void colorsChanged();
    [[nodiscard]] size_t cachedImageCount() const { return m_images.size(); }

    // --- Moving locations
    [[nodiscard]] bool isMoveControlEnabled() const;
    [[nodiscard]] bool isMovingPossible() const { return m_movingPossible; }
    void setMovingOn(bool on);
    // The control (or its shortcut, typed while the keys already hold moving on) keeps moving on until used again.
    void toggleMoveControl();
    void refreshMoveButton();
    // Moving while Ctrl and Alt (the platform's Command and Option) alone are held: on with the keys, off within half
    // a second of their release unless moving was switched on otherwise or a pin drag runs.
    void checkKeyboardMoveState(Qt::KeyboardModifiers modifiers);
    [[nodiscard]] bool isMovingByKeys() const { return m_movingByKeys; }
    [[nodiscard]] uint64_t locRoundingMode() const { return m_locRoundingMode; }
    void prepareMoveOnlyTrackLocked(bool trackLocked);
    void cleanupMoveOnlyTrackLocked(bool trackLocked);
    // One step of a move: the item's group takes the position (nothing for an item whose location cannot be moved).
    void setNewCoordinate(const GeoCoordinate& c, MySinglePic& pic);
    // The positions since the last undo point become one undo step, named by the text of a key when one is given.
    void addMoveUndoPoint(const QString& actionNameKey = {});
    // A pin dragged on the map: the main pin takes the pointer's place and the other selected items follow by the
    // same offset; the release is one undo step.
    void pinDragStarted(uint64_t pinId);
    void pinDragMoved(uint64_t pinId, const GeoCoordinate& c);
    void pinDragEnded(uint64_t pinId);
    // A press on a pin that a drag does not move panned the map: for an item whose location cannot be moved the
    // status line says why for a few seconds.
    void pinDragRefused(uint64_t pinId);
    // Why the item's location cannot be moved on the map, for the status line or, longer, for its pin's tool tip
    // while moving is on; empty when it can be moved.
    [[nodiscard]] static QString moveRefusalText(const MySinglePic& pic, bool toolTip);
    [[nodiscard]] bool isDraggingPin() const { return m_draggingPin; }
    // The wall clock of the drag's pace (seconds since 1970); tests set their own.
    void setDragClock(std::function<double()> clock) { m_dragClock = std::move(clock); }
    // A drag step arriving while the last one is less than 50 ms old waits for the next step or the release.
    [[nodiscard]] bool hasPendingDragStep() const { return m_pendingDrag.has_value(); }

    // --- Snapping to the visible track ("snapToTrackType": off, the pin snaps, or it snaps and the item takes the
    // track point's time)
    [[nodiscard]] SnapToTrack snapToTrackType() const;
    [[nodiscard]] bool shouldSnapToTrack() const;
    // The coordinate a dragged pin takes: the nearest track point within the snap radius, else c.
    [[nodiscard]] mapplacing::SnapOutcome snapped(const GeoCoordinate& c) const;
    // The snap step of a drag (`kind` 1 pins moved on the map, 2 a pin dragged in from the strips or the grid): the
    // coordinate the pin takes, and when snapping takes times, near a track point with a time, the time snap: it starts on the
    // first such point, proposes each new point's time to the dragged items live and goes back to the start date
    // when the pointer leaves the snap radius. Only a recorded move ends it (`endTrackSnap`); a drag that ends
    // without one and a change of "snapToTrackType" abort it.
    mapplacing::SnapOutcome trackSnapStep(const GeoCoordinate& c, int64_t kind);
    // 0 no time snap runs, else the kind of the drag that started it.
    [[nodiscard]] int64_t didTrackSnapStart() const { return m_didTrackSnapStart; }
    [[nodiscard]] const platform::OptionalDate& trackSnapStartDate() const { return m_trackSnapStartDate; }
    [[nodiscard]] const platform::OptionalDate& trackSnapCurrentDate() const { return m_trackSnapCurrentDate; }
    // The selected items whose dates follow the running time snap; none when no time snap runs or nothing was
    // selected when it started.
    [[nodiscard]] const std::optional<PicSet>& cachedTimeSnapBlockedMultiSelection() const {
        return m_cachedTimeSnapBlockedMultiSelection;
    }
    // Items that neither follow the running time snap nor change their date: those placed from a track, and in a
    // drag on the map those without a location.
    [[nodiscard]] bool isTimeSnapBlocked(const MySinglePic& pic) const;
    // The selection without the blocked items becomes the set that follows; in a drag from the strips or the grid
    // their track linking is off until the time snap ends.
    void cacheTimeSnapBlockedMultiSelection();
    // The proposed date is accepted (a step of its own after the move's), or dropped; both leave no time snap
    // running and switch the track linking they switched off on again. Nothing while none runs.
    void endTrackSnap();
    void abortTrackSnap();

    // --- Placing the selection at a location (a paste, a drop, a menu)
    // Every item not already there and whose location may change takes the location; true when any did (or when
    // `force`). No undo step.
    bool move(const std::vector<MySinglePic*>& pics, const GeoCoordinate& target, bool force = false);
    // The main pin goes to c and the other selected pins follow by the same offset (without a main pin only the
    // main item takes c).
    void moveSelectionAnnosTo(const GeoCoordinate& c);
    // The main item goes to the location and the selected items without one take it; one undo step named `name`
    // (a menu item's title) or "moveLocationToPointer".
    void moveToLocation(const GeoCoordinate& target, const QString& name = {});
    // Every selected item goes to the location (with `justAddNoMove` only those without any).
    void moveAllToLocation(const GeoCoordinate& target, const QString& name = {}, bool justAddNoMove = false);
    void addToLocation(const GeoCoordinate& target, const QString& name = {}) { moveAllToLocation(target, name, true); }
    // A pasted location: who takes it depends on the main item and the other selected items.
    void pasteLocation(const GeoCoordinate& target, const QString& name);

    // --- Spreading the selection between located items (type 1 evenly, 2 by capture time)
    [[nodiscard]] bool isRealignSelectionPossible() const;
    [[nodiscard]] bool isRepositionSelectionBatchesPossible() const;
    bool realignSelection(int type, bool justValidate = false);
    bool repositionSelectionBatches(int type, bool justValidate = false);

    // --- The map filter and the pin limit
    // The filter pass: which managed pins stand on the map (all of them while no filter applies).
    void updateFilteredAnnotations();
    // A filter setting changed: the pass runs again and the camera follows.
    void filterValuesWereChanged();
    // The pin limit from "locationPinLimit", and whether the shown media reach it.
    [[nodiscard]] int64_t forceFilterMax() const;
    [[nodiscard]] bool shouldForceFilter() const;
    // The status line's tool tip while the limit forces filtering.
    [[nodiscard]] QString forceFilterStatusText() const;
    // The pin limit menu: a new limit runs the filter and the pin state update.
    void changePinLimit(int64_t tag);
    // All managed pins in pin order (the shown source's order).
    [[nodiscard]] std::vector<const MapPin*> sortedAnnos() const;
    [[nodiscard]] bool areAnnotationsHidden() const { return m_areAnnotationsHidden; }
    [[nodiscard]] bool isMainPinHidden() const { return m_isMainPinHidden; }
    // The filter's last result in pin order; none while no filter result applies.
    [[nodiscard]] std::optional<std::vector<const MapPin*>> filteredAnnotations() const;
    [[nodiscard]] bool isPinOnMap(const MapPin& pin) const {
        return !m_shownPinIds || m_shownPinIds->contains(pin.id());
    }
    [[nodiscard]] size_t pinsOnMapCount() const { return m_shownPinIds ? m_shownPinIds->size() : m_pins.size(); }
    // The located media of the shown folders (the pins' items).
    [[nodiscard]] size_t locatedCount() const { return m_located.size(); }
    // The pins within n places of the main pin, for the camera.
    [[nodiscard]] std::vector<const MapPin*> tempFilteredAnnosForAutoCamWithCount(int64_t n) const;

    // --- The search pin: at most one, no item's location.
    void showSearchResultAnno(const GeoCoordinate& c, const QString& title);
    void setSearchResultTitle(const QString& title);
    void hideSearchResultAnno();
    [[nodiscard]] const std::optional<GeoCoordinate>& searchResultCoordinate() const { return m_searchPin; }
    [[nodiscard]] const QString& searchResultTitle() const { return m_searchPinTitle; }
    [[nodiscard]] bool hasImagesWithGPSOrSearchResult() const { return !m_located.empty() || m_searchPin.has_value(); }
    static constexpr uint64_t kSearchPinId = UINT64_MAX - 1;

    // A click on the map's pins: the topmost pin's item becomes the main selection.
    void pinsClicked(const std::vector<uint64_t>& pinIds);

    // The pins as drawn (for the widget and the tests).
    [[nodiscard]] std::vector<MapPinDrawing> pinDrawings();
    void pushPins();
    // Only these pins' marks changed.
    void pushPins(const std::vector<MapPin*>& changed);

private:
    void addMoveUndoPointNamed(const QString& name);
    void startTrackSnap(int64_t kind);
    void cleanupTrackSnap();
    void stopKeyboardMoveTimer();
    void applyDragStep(const GeoCoordinate& c);
    void scheduleFilterRerun();
    [[nodiscard]] bool filterHidesPins() const;
    void finishPlacement(const std::vector<MySinglePic*>& pics, const QString& name);
    void repositionBatch(const std::vector<MySinglePic*>& batch, MySinglePic& a, MySinglePic& b,
                         const std::vector<double>& fractions);
    void addAnnotations(const std::vector<MapPin*>& pins);
    void preRemoveAnnotations(const std::vector<uint64_t>& keys);
    void placeMainGroupPin(MySinglePic& main);
    void clearMainGroupAnno();
    void setMapState(int64_t state);
    void refreshMove();
    [[nodiscard]] bool moveHandleShown() const;
    [[nodiscard]] std::vector<MySinglePic*> candidates(MediaFolder* active, int64_t scope) const;
    [[nodiscard]] mappins::PinState stateOf(const MapPin& pin) const;
    [[nodiscard]] int64_t thumbnailPinType(const MySinglePic& pic) const;
    [[nodiscard]] static int64_t mediaTypesStateOf(const MediaFolder* folder);
    [[nodiscard]] std::optional<QImage> badgeFor(const MapPin& pin);
    [[nodiscard]] static uint32_t keyOf(const MySinglePic& pic);
    [[nodiscard]] std::vector<MapPinDrawing> pinDrawings(const std::vector<MapPin*>* only);

    LocationControllerHub& m_hub;
    MapPinSurface* m_surface = nullptr;
    std::unordered_map<uint32_t, std::unique_ptr<MapPin>> m_pins;   // managed, by the item's session id
    std::unordered_set<const MapPin*> m_activeFolderPins;
    std::unordered_set<MySinglePic*> m_located;
    std::unique_ptr<MapPin> m_mainGroupPin;
    bool m_mainGroupShown = false;
    std::vector<MediaFolder*> m_previousActiveFolders;   // most recent first
    MediaFolder* m_cachedActiveFolder = nullptr;
    bool m_isStateLoad = false;
    bool m_shouldReuseAnnos = false;
    bool m_forceReuseAnnos = false;
    bool m_enabled = false;
    int64_t m_mapState = 0;   // disabled at creation: veiled
    bool m_veiled = true;
    bool m_disabledForNoData = false;
    bool m_observersOn = false;
    bool m_movingPossible = false;
    bool m_draggingPin = false;
    QString m_moveRefusal;   // told in the status line in place of the selection's text for a while
    QString m_statusToolTip;
    bool m_refreshScheduled = false;
    uint64_t m_locRoundingMode = 0;
    uint64_t m_nextPinId = 1;
    int64_t m_selectedLocations = 0;
    GeoCoordinate m_mainSelectionCoordinate{0.0, 0.0};
    GeoCoordinate m_mainSelectionCoordinateOld{0.0, 0.0};
    MySinglePic* m_lastSelectedMain = nullptr;
    mappins::PinImageCache m_images{100};
    // The positions before the running move (the group's location holder) and the groups it changes first.
    std::unordered_map<MySinglePic*, picLocation::Parts> m_positionsBeforeMove;
    std::unordered_set<MySinglePic*> m_firstMoveChanges;
    std::vector<platform::ObserverToken> m_observers;
    bool m_movingByKeys = false;
    QTimer* m_keyboardMoveTimer = nullptr;
    std::function<double()> m_dragClock;
    double m_dragTi = 0.0;
    std::optional<GeoCoordinate> m_pendingDrag;
    uint64_t m_draggedPinId = 0;
    // The time snap.
    int64_t m_didTrackSnapStart = 0;
    platform::OptionalDate m_trackSnapStartDate;
    platform::OptionalDate m_trackSnapCurrentDate;
    std::optional<PicSet> m_cachedTimeSnapBlockedMultiSelection;
    std::optional<PicSet> m_picsWithTempChangedTrackLinkPrevention;
    bool m_endingTrackSnap = false;
    // The map filter: the pins on the map (none: every managed pin), the filter's result, its coalesced rerun.
    std::optional<std::unordered_set<uint64_t>> m_shownPinIds;
    std::optional<std::vector<uint64_t>> m_filteredPinIds;
    bool m_areAnnotationsHidden = false;
    bool m_isMainPinHidden = false;
    bool m_filterRerunScheduled = false;
    std::optional<GeoCoordinate> m_searchPin;
    QString m_searchPinTitle;
    QImage m_searchPinImage;
};

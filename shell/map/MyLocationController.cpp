#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "shell/map/MyLocationController.h"
#include "media/item/MySinglePic.h"
#include "platform/ExpertChange.h"

#include "map/MapGeometry.h"
#include "map/MapOverlays.h"
#include "map/selection/MapSelection.h"
#include "map/pane/MapMenus.h"
#include "folders/MediaTypeTexts.h"
#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "media/MediaFolder.h"
#include "media/item/LocationTarget.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "tracks/MyGpxTrack.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

const QString kLocationFoldersFilterKey = QStringLiteral("locationFoldersFilter");
const QString kLocationMonoColorsKey = QStringLiteral("useMonoFolderColors");
// Rounding mode bits: 1 only items not linked to folder tracks show rounded positions; 2 none do.
constexpr uint64_t kRoundingTrackLockedBit = 1;
constexpr uint64_t kRoundingOffBit = 2;
// How long the status line says why a pin could not be moved.
constexpr int kMoveRefusalStatusMs = 5000;

std::optional<GeoCoordinate> locatedCoordinateOf(const MySinglePic& pic) {
    const std::optional<MySinglePic::Coordinate> c = pic.location().coordinate();
    if (!c) {
        return std::nullopt;
    }
    const GeoCoordinate g{c->latitude, c->longitude};
    return g.isValid() ? std::optional<GeoCoordinate>(g) : std::nullopt;
}

MySinglePic& locationMasterOrSelf(MySinglePic& pic) {
    MySinglePic* master = pic.bundleMasterImage();
    return master ? *master : pic;
}

}   // namespace

MyLocationController::MyLocationController(LocationControllerHub& hub, QObject* parent) : QObject(parent), m_hub(hub) {
    m_hub.defaults().setValue(QLatin1String(mapfilter::kHideOthersKey), true);
    m_hub.defaults().setValue(QStringLiteral("mapFilter_alwaysShowAllSelected"), true);
}

MyLocationController::~MyLocationController() = default;

void MyLocationController::setSurface(MapPinSurface* surface) {
    m_surface = surface;
    if (m_surface) {
        m_surface->setPinDraggingEnabled(m_movingPossible);
        m_surface->setVeiled(m_veiled);
        pushPins();
    }
}

uint32_t MyLocationController::keyOf(const MySinglePic& pic) { return pic.sessionUniqueId(); }

// --- Folders ----------------------------------------------------------------------------------------------------

MediaFolder* MyLocationController::activeFolder() const {
    MediaFolder* selected = m_hub.selectedFolder();
    MySinglePic* main = m_hub.mainSelection();
    if (!main || (selected && selected->isCompound())) {
        return selected;
    }
    return main->spSingleFolder();
}

int64_t MyLocationController::locationFoldersFilter() const {
    if (MediaFolder* selected = m_hub.selectedFolder(); selected && selected->isCompound()) {
        return 0;
    }
    return m_hub.defaults().integerForKey(kLocationFoldersFilterKey);
}

std::vector<MySinglePic*> MyLocationController::candidates(MediaFolder* active, int64_t scope) const {
    if (scope != 0 && scope != 1) {
        return m_hub.filteredSource();
    }
    std::vector<MySinglePic*> items;
    if (!active) {
        return items;
    }
    items = m_hub.visibleItemsOf(active);
    if (scope == 1) {
        const auto previous = std::find_if(m_previousActiveFolders.begin(), m_previousActiveFolders.end(),
                                           [active](MediaFolder* f) { return f != active; });
        if (previous != m_previousActiveFolders.end()) {
            const std::vector<MySinglePic*> more = m_hub.visibleItemsOf(*previous);
            items.insert(items.end(), more.begin(), more.end());
        }
    }
    return items;
}

// --- The pins ---------------------------------------------------------------------------------------------------

void MyLocationController::showAnnotationsForSelectedFolder() {
    MediaFolder* active = activeFolder();
    const bool sameFolder = active && active == m_cachedActiveFolder;
    m_cachedActiveFolder = active;
    refreshMoveButton();

    std::unordered_set<MySinglePic*> located;
    for (MySinglePic* pic : candidates(active, locationFoldersFilter())) {
        if (pic && !pic->isMovedToTrash() && locatedCoordinateOf(*pic)) {
            located.insert(pic);
        }
    }
    if (sameFolder && located == m_located) {
        // The same items: their pins take their present places (a track may have placed them anew).
        bool moved = false;
        for (auto& [key, pin] : m_pins) {
            if (const std::optional<GeoCoordinate> c = locatedCoordinateOf(*pin->relatedPic())) {
                const GeoCoordinate before = pin->coordinate();
                pin->setCoordinate(*c, m_locRoundingMode);
                moved = moved || pin->coordinate().latitude != before.latitude ||
                        pin->coordinate().longitude != before.longitude;
            }
        }
        updateStateForAnnotationsNeedsCentering(true);
        if (moved) {
            m_hub.pinsMoved();
        }
        if (m_located.empty()) {
            disableMap();
        }
        return;
    }
    const bool sameItems = located == m_located;
    m_located = std::move(located);
    platform::NotificationCenter::main().post(notifications::kPinCountDidChange);
    if (m_located.empty()) {
        disableMap();
    } else {
        // Located items are there: a block that keeps the map disabled is no lack of data, and the pins follow the
        // selection meanwhile (else a change of the main item would pass them by for good).
        m_disabledForNoData = false;
        enableMap();
    }

    if (m_forceReuseAnnos) {
        m_shouldReuseAnnos = true;
    }
    std::unordered_map<uint32_t, std::unique_ptr<MapPin>> kept;
    if (m_shouldReuseAnnos) {
        kept = std::move(m_pins);
    }
    m_pins.clear();
    m_activeFolderPins.clear();
    std::vector<MapPin*> added;
    for (MySinglePic* pic : m_located) {
        const GeoCoordinate c = *locatedCoordinateOf(*pic);
        std::unique_ptr<MapPin> pin;
        if (const auto it = kept.find(keyOf(*pic)); it != kept.end() && it->second->relatedPic() == pic) {
            pin = std::move(it->second);
            kept.erase(it);
            pin->setCoordinate(c, m_locRoundingMode);
        } else {
            pin = std::make_unique<MapPin>(m_nextPinId++);
            pin->setRelatedPic(pic);   // first: the pin learns its rounding
            pin->setCoordinate(c, m_locRoundingMode);
            added.push_back(pin.get());
        }
        if (pic->spSingleFolder() == active) {
            m_activeFolderPins.insert(pin.get());
        }
        m_pins.emplace(keyOf(*pic), std::move(pin));
    }
    if (!m_mainGroupPin) {
        m_mainGroupPin = std::make_unique<MapPin>(m_nextPinId++);
    }
    m_shouldReuseAnnos = false;
    addAnnotations(added);

    // The first pins shown since no folder's pins were: a folder without located items has none to show first.
    const bool noneShownBefore = m_previousActiveFolders.empty();
    const bool firstShowing = noneShownBefore && !m_pins.empty();
    const bool otherPins = noneShownBefore || m_previousActiveFolders.front() != active || !sameItems;
    std::erase(m_previousActiveFolders, active);
    if (active && !m_activeFolderPins.empty() && !active->isCompound()) {
        m_previousActiveFolders.insert(m_previousActiveFolders.begin(), active);
    }
    m_hub.pinsBuilt(firstShowing, otherPins);
    m_isStateLoad = false;
}

void MyLocationController::addAnnotations(const std::vector<MapPin*>& pins) {
    (void)pins;   // the managed set holds them already; the state update marks and draws them
    updateStateForAnnotationsNeedsCentering(false);
}

void MyLocationController::preRemoveAnnotations(const std::vector<uint64_t>& keys) {
    for (const uint64_t key : keys) {
        if (const auto it = m_pins.find(static_cast<uint32_t>(key)); it != m_pins.end()) {
            m_activeFolderPins.erase(it->second.get());
            m_pins.erase(it);
        }
    }
}

void MyLocationController::updateStateForAnnotationsNeedsCentering(bool centring) {
    MySinglePic* main = m_hub.mainSelection();
    const PicSet multi = m_hub.multiSelection();
    MediaFolder* active = activeFolder();
    int64_t count = 0;
    bool mainFound = false;
    bool mainGroupNeeded = false;
    for (auto& [key, owned] : m_pins) {
        MapPin& pin = *owned;
        MySinglePic* pic = pin.relatedPic();
        const bool inActive = pic->spSingleFolder() == active;
        pin.isDeactivatedByFolder = !inActive;
        pin.deactivationStateDuringPreview = deactivationStateDuringPreview(*pic);
        if (pic == main) {
            if (pin.isMainSelection) {
                centring = false;   // already the main pin: the camera stays
            }
            pin.isMultiSelected = false;
            pin.isMainSelection = true;
            m_lastSelectedMain = pic;
            m_mainSelectionCoordinate = pin.coordinate();
            // An item left out of the active folder's pins (a preview it takes no part in, a locked location while
            // moving is on) is main without a location before a change, a partner's pin or a place in the count.
            if (inActive && !isPicExcludedFromActive(*pic)) {
                MySinglePic* holder = pic->location().gpsLat() ? pic : pic->bundleDependentImage();
                // Both parts from one read of the position before the change.
                const MySinglePic::LocationParts old =
                    holder ? holder->location().locationBeforeChange() : MySinglePic::LocationParts{};
                m_mainSelectionCoordinateOld =
                    old.latitude && old.longitude && *old.latitude != MySinglePic::kNoLocationBeforeChange
                        ? GeoCoordinate{*old.latitude, *old.longitude}
                        : GeoCoordinate{0.0, 0.0};
                mainGroupNeeded = shouldShowMainGroupAnnoFor(*pic);
                ++count;
            } else {
                m_mainSelectionCoordinateOld = {0.0, 0.0};
            }
            mainFound = true;
            continue;
        }
        pin.isMainSelection = false;
        pin.isMultiSelected = inActive && multi.count(pic) != 0;
        count += pin.isMultiSelected ? 1 : 0;
    }
    if (mainGroupNeeded) {
        placeMainGroupPin(*main);
    } else {
        clearMainGroupAnno();
    }
    if (!mainFound) {
        m_mainSelectionCoordinateOld = {0.0, 0.0};
    }
    if (!m_draggingPin) {
        updateSelectionStatusWithCount(count);
    }
    m_selectedLocations = count;
    const mapfilter::Settings settings = mapfilter::readSettings(m_hub.defaults(), true);
    if ((settings.enabled || shouldForceFilter()) && !m_draggingPin) {
        updateFilteredAnnotations();
    } else if (!filterHidesPins()) {
        m_shownPinIds.reset();
        m_areAnnotationsHidden = false;
    }
    pushPins();
    // While a state is put back the camera stays where the state leaves it.
    m_hub.pinStatesUpdated(centring && mainFound && !m_isStateLoad);
}

void MyLocationController::placeMainGroupPin(MySinglePic& main) {
    MySinglePic* partner = main.bundleDependentImage();
    if (!partner) {
        clearMainGroupAnno();
        return;
    }
    m_mainGroupPin->setRelatedPic(partner);
    const std::optional<MySinglePic::Coordinate> c = partner->location().position();
    m_mainGroupPin->setCoordinate({c->latitude, c->longitude}, m_locRoundingMode);
    m_mainGroupShown = true;
}

void MyLocationController::clearMainGroupAnno() {
    if (!m_mainGroupPin || !m_mainGroupShown) {
        return;
    }
    m_mainGroupShown = false;
    m_mainGroupPin->setRelatedPic(nullptr);
    m_mainGroupPin->setCoordinate({0.0, 0.0}, m_locRoundingMode);
}

bool MyLocationController::shouldShowMainGroupAnnoFor(const MySinglePic& pic) const {
    if (addedLocation::isAdded(pic.location().hasAddedLocation()) || !pic.locAddedByTrackKey().isEmpty()) {
        return false;
    }
    const MySinglePic* partner = pic.bundleDependentImage();
    const std::optional<MySinglePic::Coordinate> own = pic.location().position();
    const std::optional<MySinglePic::Coordinate> other = partner ? partner->location().position() : std::nullopt;
    if (!own || !other) {
        return false;
    }
    GeoCoordinate before{own->latitude, own->longitude};
    if (const MySinglePic::LocationParts old = pic.location().locationBeforeChange(); old.latitude && old.longitude) {
        before = {*old.latitude, *old.longitude};
    }
    const double metres = mapgeo::metersBetweenMapPoints(
        mapgeo::mapPointForCoordinate(before), mapgeo::mapPointForCoordinate({other->latitude, other->longitude}));
    return metres > mapoverlays::kShowMainGroupAnnoThreshold;
}

MySinglePic* MyLocationController::validMainSelection() const {
    MySinglePic* main = m_hub.mainSelection();
    return main && main->location().hasBundleLocation() && !main->isMovedToTrash() ? main : nullptr;
}

std::vector<const MapPin*> MyLocationController::managedPins() const {
    std::vector<const MapPin*> pins;
    pins.reserve(m_pins.size());
    for (const auto& [key, pin] : m_pins) {
        pins.push_back(pin.get());
    }
    return pins;
}

const MapPin* MyLocationController::pinFor(const MySinglePic& pic) const {
    const auto it = m_pins.find(keyOf(pic));
    return it != m_pins.end() && it->second->relatedPic() == &pic ? it->second.get() : nullptr;
}

const MapPin* MyLocationController::pinWithId(uint64_t id) const {
    for (const auto& [key, pin] : m_pins) {
        if (pin->id() == id) {
            return pin.get();
        }
    }
    return m_mainGroupPin && m_mainGroupShown && m_mainGroupPin->id() == id ? m_mainGroupPin.get() : nullptr;
}

void MyLocationController::refreshAnnoCoordsFor(const std::vector<MySinglePic*>& pics) {
    for (MySinglePic* pic : pics) {
        const auto it = m_pins.find(keyOf(*pic));
        if (it == m_pins.end() || it->second->relatedPic() != pic) {
            continue;
        }
        if (const std::optional<GeoCoordinate> c = locatedCoordinateOf(*pic)) {
            it->second->setCoordinate(*c, m_locRoundingMode);
        }
    }
    pushPins();
}

// --- Reactions --------------------------------------------------------------------------------------------------

void MyLocationController::picSelectionChanged() {
    if (m_cachedActiveFolder && m_cachedActiveFolder == activeFolder()) {
        if (!m_disabledForNoData) {
            updateStateForAnnotationsNeedsCentering(true);
        } else {
            updateSelectionStatusWithCount(0);
        }
        return;
    }
    // Another folder: built once the current event is over.
    if (!m_refreshScheduled) {
        m_refreshScheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_refreshScheduled = false;
            refreshFolderWithoutExceptions();
        });
    }
}

void MyLocationController::folderSelectionUpdated() {
    refreshMoveButton();
    m_hub.mapControlsChanged();
    if (activeFolder() != m_hub.selectedFolder()) {
        m_hub.endSelectionModeForOtherFolder();
    }
    // Without a main item no selection change tells of the new folder: its pins are built now. With one, a change of
    // the folder the map follows (a compound folder taking in the main item's, say) builds them after this event.
    if (!m_hub.mainSelection()) {
        refreshFolderWithoutExceptions();
    } else if (m_cachedActiveFolder != activeFolder()) {
        picSelectionChanged();
    }
}

void MyLocationController::folderEditModeChanged() {
    m_cachedActiveFolder = nullptr;
    refreshFolderWithoutExceptions();
}

void MyLocationController::activePaneChanged() {
    m_cachedActiveFolder = nullptr;
    refreshFolderWithoutExceptions();
}

void MyLocationController::refreshFolderWithoutExceptions() {
    if (m_observersOn) {
        showAnnotationsForSelectedFolder();
    }
}

void MyLocationController::foldersWereDeleted(const std::vector<MediaFolder*>& folders) {
    for (MediaFolder* folder : folders) {
        std::erase(m_previousActiveFolders, folder);
        if (m_cachedActiveFolder == folder) {
            m_cachedActiveFolder = nullptr;
        }
    }
    refreshFolderWithoutExceptions();
}

void MyLocationController::refreshAfterUndoRedo(const std::vector<MySinglePic*>& pics, bool reusePins) {
    m_shouldReuseAnnos = reusePins;
    m_cachedActiveFolder = nullptr;
    if (m_observersOn) {
        showAnnotationsForSelectedFolder();
        refreshAnnoCoordsFor(pics);
    }
    m_shouldReuseAnnos = false;
}

// --- Enabling ---------------------------------------------------------------------------------------------------

void MyLocationController::enableMap() {
    // A blocked application keeps the map off, unless the thumb date view is what blocks it.
    if (m_hub.isAppBlocked() && !m_hub.isThumbDateViewVisible()) {
        return;
    }
    if (m_enabled || m_hub.isFullScreenInFront()) {
        return;
    }
    // The date view's preview looks at the map without a veil; the map itself stays disabled.
    if (m_hub.isThumbDateViewVisible()) {
        setMapState(10);
        return;
    }
    m_disabledForNoData = false;
    m_enabled = true;
    setMapState(10);
    refreshMoveButton();
    m_hub.mapControlsChanged();
}

void MyLocationController::disableMap() {
    clearMainGroupAnno();
    if (m_located.empty()) {
        m_disabledForNoData = true;
    }
    // Locations can still be placed on a disabled map while moving is on and the timeline shows media, or onto the
    // search pin.
    const bool placing = (m_movingPossible && !m_hub.filteredSource().empty()) || m_searchPin.has_value();
    m_enabled = false;
    setMapState(placing ? 10 : 0);
    refreshMoveButton();
    m_hub.mapControlsChanged();
}

void MyLocationController::setMapState(int64_t state) {
    m_mapState = state;
    const bool veiled = state == 0;
    if (veiled != m_veiled) {
        m_veiled = veiled;
        if (m_surface) {
            m_surface->setVeiled(veiled);
        }
    }
}

void MyLocationController::enableMapIfPossible() {
    if (!m_located.empty()) {
        enableMap();
    }
}

// --- Observers and status ---------------------------------------------------------------------------------------

void MyLocationController::enableObservers() {
    if (m_observersOn) {
        return;
    }
    m_observersOn = true;
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    const auto on = [this, &center](QLatin1StringView name, std::function<void()> handler) {
        m_observers.push_back(
            center.observe(name, [handler = std::move(handler)](const platform::Notification&) { handler(); }));
    };
    on(notifications::kChangedPicSelectionCurrentIndex, [this] { picSelectionChanged(); });
    on(notifications::kChangedFolderEditMode, [this] { folderEditModeChanged(); });
    on(notifications::kUpdatedFolderSelection, [this] { folderSelectionUpdated(); });
    on(notifications::kChangedImageCountOfLocationActiveFolder, [this] { folderEditModeChanged(); });
    on(notifications::kUpdatedThumbMarker, [this] { pushPins(); });
    on(notifications::kPrefsChangedColors, [this] { colorsChanged(); });
    on(notifications::kThumbDragWillStart, [this] { thumbDragWillStart(); });
    on(notifications::kThumbDragWillEnd, [this] { thumbDragWillEnd(); });
    m_observers.push_back(m_hub.defaults().observe(kLocationFoldersFilterKey,
                                                   [this](const QVariant&) { refreshFolderWithoutExceptions(); }));
    m_observers.push_back(
        m_hub.defaults().observe(kLocationMonoColorsKey, [this](const QVariant&) { colorsChanged(); }));
    m_observers.push_back(
        m_hub.defaults().observe(QStringLiteral("snapToTrackType"), [this](const QVariant&) { abortTrackSnap(); }));
    QStringList filterKeys = {
        QLatin1String(mapfilter::kEnabledKey),    QLatin1String(mapfilter::kTypeKey),
        QLatin1String(mapfilter::kModifierKey),   QLatin1String(mapfilter::kUseTrackIntervalKey),
        QLatin1String(mapfilter::kHideOthersKey), QStringLiteral("mapFilter_alwaysShowAllSelected"),
        QStringLiteral("useMeasurementOverride")};
    for (const mapfilter::FilterType type : mapfilter::kValuedTypes) {
        filterKeys.append(mapfilter::valueKey(type));
    }
    for (const QString& key : filterKeys) {
        m_observers.push_back(m_hub.defaults().observe(key, [this](const QVariant&) { scheduleFilterRerun(); }));
    }
}

void MyLocationController::disableObservers(bool full) {
    if (!m_observersOn) {
        return;
    }
    m_observersOn = false;
    m_observers.clear();
    m_moveRefusal.clear();
    abortTrackSnap();   // the map's drags end with it
    m_shownPinIds.reset();
    m_filteredPinIds.reset();
    m_areAnnotationsHidden = false;
    m_isMainPinHidden = false;
    m_pins.clear();
    m_activeFolderPins.clear();
    m_located.clear();
    m_cachedActiveFolder = nullptr;
    m_mainGroupShown = false;
    if (full) {
        m_lastSelectedMain = nullptr;
        m_previousActiveFolders.clear();
    }
    m_hub.showStatusText(QString(), QString());
    clearPinImages();
    pushPins();
}

void MyLocationController::updateSelectionStatusWithCount(int64_t count) {
    updateSelectionStatusWithCount(count, 0, -1);
}

void MyLocationController::updateSelectionStatusWithCount(int64_t count, int64_t adding, int64_t setting) {
    if (!m_hub.isMapActive()) {
        return;
    }
    if (!m_moveRefusal.isEmpty()) {
        m_hub.showStatusText(m_moveRefusal, QString());
        return;
    }
    MySinglePic* main = m_hub.mainSelection();
    const PicSet multi = m_hub.multiSelection();
    MediaFolder* selected = m_hub.selectedFolder();
    mapselection::StatusInputs in;
    in.count = count;
    in.adding = adding;
    in.setting = setting;
    in.multiWithoutLocation =
        std::count_if(multi.begin(), multi.end(), [](MySinglePic* p) { return !p->location().hasBundleLocation(); });
    in.multiEmpty = multi.empty();
    in.hasMain = main != nullptr;
    in.mainHasLocation = main && main->location().hasBundleLocation();
    in.mainOutsideCompound =
        main && selected && selected->isCompound() && main->spSingleFolder() && !main->spSingleFolder()->isCompound();
    in.activeFolderPins = static_cast<int64_t>(m_activeFolderPins.size());
    in.filterText = m_hub.currentlyFilteredString();
    in.filterForcedByPinLimit = shouldForceFilter();
    if (in.filterForcedByPinLimit) {
        in.forcedFilterToolTip = forceFilterStatusText();
    }
    // The words for one item name the main item's kind, those for several the kinds of the main item's folder (or of
    // the selected folder without a main item).
    in.withMainMediaType = [main](const QString& text) {
        return MediaTypeTexts::stringByAddingMediaTypeTo(text, main, true, true);
    };
    const MediaFolder* folder = main && main->spSingleFolder() ? main->spSingleFolder() : selected;
    const int64_t folderState = mediaTypesStateOf(folder);
    in.withFolderMediaTypes = [folderState](const QString& text) {
        return MediaTypeTexts::stringByAddingMediaTypeTo(text, folderState, false, true);
    };
    const mapselection::StatusText status = mapselection::selectionStatusText(in);
    m_statusToolTip = status.toolTip;
    m_hub.showStatusText(status.text, status.toolTip);
}

int64_t MyLocationController::mediaTypesStateOf(const MediaFolder* folder) {
    if (const auto* single = singleFolderOf(folder)) {
        return single->mediaTypesState();
    }
    if (const auto* compound = compoundFolderOf(folder)) {
        return compound->mediaTypesState();
    }
    return -1;
}

// --- Previews of new times ----------------------------------------------------------------------------------------

int64_t MyLocationController::deactivationStateDuringPreview(const MySinglePic& pic) const {
    const MediaFolder* selected = m_hub.selectedFolder();
    const MediaFolder* folder = pic.spSingleFolder();
    if (!folder || folder != selected) {
        return 0;
    }
    const QSet<QString> keys = m_hub.previewTrackKeys();
    if (!keys.isEmpty()) {
        const QString byTrack = pic.locAddedByTrackKey();
        return !byTrack.isEmpty() && keys.contains(byTrack) ? -1 : 1;
    }
    if (!m_hub.isThumbDateViewVisible()) {
        return 0;
    }
    // A thumbnail drag previews new times: a folder that shifts all its media together takes part whole.
    if (folder->sfEditMode() == EditMode::Folder) {
        return -1;
    }
    MySinglePic* item = const_cast<MySinglePic*>(&pic);
    return item == m_hub.mainSelection() || m_hub.multiSelection().contains(item) ? -1 : 1;
}

bool MyLocationController::isPicExcludedFromActive(const MySinglePic& pic) const {
    switch (deactivationStateDuringPreview(pic)) {
    case -1:
        return false;
    case 1:
        return true;
    default:
        return m_movingPossible && !pic.location().isBundleLocationEditable();
    }
}

void MyLocationController::refreshDeactivationStatesDuringPreview() {
    const MediaFolder* selected = m_hub.selectedFolder();
    std::vector<MapPin*> changed;
    for (const auto& [key, owned] : m_pins) {
        MapPin& pin = *owned;
        const MySinglePic* pic = pin.relatedPic();
        if (!pic || !m_activeFolderPins.contains(&pin) || pic->spSingleFolder() != selected) {
            continue;
        }
        const int64_t state = deactivationStateDuringPreview(*pic);
        if (state != pin.deactivationStateDuringPreview) {
            pin.deactivationStateDuringPreview = state;
            changed.push_back(&pin);
        }
    }
    if (!changed.empty()) {
        pushPins(changed);
    }
}

void MyLocationController::thumbDragWillStart() { refreshDeactivationStatesDuringPreview(); }

void MyLocationController::thumbDragWillEnd() {
    // The drag's preview ends after its last notice: the states are taken once it is over.
    QTimer::singleShot(0, this, [this] {
        if (m_observersOn) {
            refreshDeactivationStatesDuringPreview();
        }
    });
}

void MyLocationController::didChangeTrackTimeEdit() {
    if (!m_observersOn) {
        return;
    }
    refreshDeactivationStatesDuringPreview();
    // The main pin's handle follows the edit.
    pushPins();
}

std::vector<MapPin*> MyLocationController::activeFolderPinList() const {
    std::vector<MapPin*> pins;
    pins.reserve(m_activeFolderPins.size());
    for (const auto& [key, pin] : m_pins) {
        if (m_activeFolderPins.contains(pin.get())) {
            pins.push_back(pin.get());
        }
    }
    return pins;
}

std::vector<MapPin*> MyLocationController::filteredActiveFolderPins() const {
    std::vector<MapPin*> pins = activeFolderPinList();
    if (m_areAnnotationsHidden && m_filteredPinIds && !m_filteredPinIds->empty()) {
        const std::unordered_set<uint64_t> passing(m_filteredPinIds->begin(), m_filteredPinIds->end());
        std::erase_if(pins, [&passing](const MapPin* pin) { return !passing.contains(pin->id()); });
    }
    return pins;
}

bool MyLocationController::filterKeepsSelectionShown() const {
    return !mapfilter::isAccuracy(
        mapfilter::typeFromNumber(m_hub.defaults().integerForKey(QLatin1String(mapfilter::kTypeKey))));
}

std::vector<MapPin*> MyLocationController::filteredActiveFolderPinsWithSelection() const {
    std::vector<MapPin*> pins = filteredActiveFolderPins();
    const PicSet multi = m_hub.multiSelection();
    if (multi.empty() || !(filterKeepsSelectionShown() || shouldForceFilter())) {
        return pins;
    }
    const std::unordered_set<const MapPin*> taken(pins.begin(), pins.end());
    for (MapPin* pin : activeFolderPinList()) {
        if (!taken.contains(pin) && multi.count(pin->relatedPic()) != 0) {
            pins.push_back(pin);
        }
    }
    return pins;
}

MapPin* MyLocationController::mutablePinFor(const MySinglePic& pic) {
    const auto it = m_pins.find(keyOf(pic));
    return it != m_pins.end() && it->second->relatedPic() == &pic ? it->second.get() : nullptr;
}

// --- Images -----------------------------------------------------------------------------------------------------

// The handle says the main pin can be dragged: not while the thumb date view or a track's time edit previews dates.
bool MyLocationController::moveHandleShown() const {
    return m_movingPossible && !m_hub.isThumbDateViewVisible() && m_hub.previewTrackKeys().isEmpty();
}

mappins::PinState MyLocationController::stateOf(const MapPin& pin) const {
    const bool isMainGroup = &pin == m_mainGroupPin.get();
    const MySinglePic* valid = isMainGroup ? validMainSelection() : nullptr;
    const MediaFolder* real = pin.relatedPic() ? pin.relatedPic()->spSingleRealFolder() : nullptr;
    return mappins::pinStateFor(isMainGroup, pin.looksDeactivated(m_movingPossible), pin.isMainSelection,
                                pin.isMultiSelected, moveHandleShown(),
                                valid && valid->changeStates().hasGroupLocationChange(),
                                real ? real->cacheableColorIndex() : mappins::kNoColorIndex);
}

QImage MyLocationController::pinImageFor(const MapPin& pin) {
    const mappins::PinState state = stateOf(pin);
    const QString key = mappins::pinImageKey(state);
    if (std::optional<QImage> cached = m_images.find(key)) {
        return *cached;
    }
    const bool dark = m_hub.isDark();
    const bool mono = m_hub.defaults().boolForKey(kLocationMonoColorsKey);
    mappins::PinColors colors = mappins::pinColorsFor(
        pin.relatedPic() ? m_hub.folderColorFor(*pin.relatedPic(), dark) : QColor(Qt::gray), mono, dark);
    colors.satellite = m_hub.defaults().integerForKey(QStringLiteral("locationMapType")) != 0;
    colors.focus = m_hub.dragFocusColor();
    const QImage image = mappins::drawPinImage(state, colors, m_surface ? m_surface->backingScale() : 1.0);
    m_images.insert(key, image);
    return image;
}

QImage MyLocationController::pinHeadImageForPicWithoutAdditions(const MySinglePic* pic, const MapPin* pin,
                                                                int64_t selectionType, bool isActive,
                                                                bool /*forcedCompound*/, bool needsShadow) {
    if (pin && pin->looksDeactivated(m_movingPossible)) {
        isActive = false;
    }
    const MediaFolder* real = pic ? pic->spSingleRealFolder() : nullptr;
    const QString key =
        mappins::pinHeadImageKey(isActive, selectionType, real ? real->cacheableColorIndex() : mappins::kNoColorIndex);
    if (!needsShadow) {
        if (std::optional<QImage> cached = m_images.find(key)) {
            return *cached;
        }
    }
    const bool dark = m_hub.isDark();
    const mappins::PinColors colors = mappins::pinColorsFor(pic ? m_hub.folderColorFor(*pic, dark) : QColor(Qt::gray),
                                                            m_hub.defaults().boolForKey(kLocationMonoColorsKey), dark);
    const QImage image = mappins::drawPinHeadImage(isActive, selectionType, colors, needsShadow,
                                                   m_surface ? m_surface->backingScale() : 1.0);
    if (!needsShadow) {
        m_images.insert(key, image);
    }
    return image;
}

int64_t MyLocationController::thumbnailPinType(const MySinglePic& pic) const {
    // The main item's head always carries the move handle on thumbnails.
    return &pic == m_hub.mainSelection() ? 10 : m_hub.multiSelection().contains(const_cast<MySinglePic*>(&pic)) ? 2 : 0;
}

QImage MyLocationController::pinHeadImageForPic(const MySinglePic& pic) {
    return pinHeadImageForPicWithoutAdditions(&pic, nullptr, thumbnailPinType(pic), true, true,
                                              m_hub.gridSplitType() == SplitType::GridAndMap);
}

QImage MyLocationController::dragPinHeadImageForPic(const MySinglePic& pic) {
    return pinHeadImageForPicWithoutAdditions(&pic, nullptr, thumbnailPinType(pic), true, true, false);
}

QImage MyLocationController::pinFootImage() {
    const QString key = QStringLiteral("pinFootImage");
    if (std::optional<QImage> cached = m_images.find(key)) {
        return *cached;
    }
    const QImage image = mappins::drawPinFootImage(m_surface ? m_surface->backingScale() : 1.0);
    m_images.insert(key, image);
    return image;
}

QImage MyLocationController::pinHeadImageForAnotationWithoutAdditions(const MapPin& pin) {
    const int64_t type = pin.isMainSelection ? (m_movingPossible ? 10 : 1) : pin.isMultiSelected ? 2 : 0;
    return pinHeadImageForPicWithoutAdditions(pin.relatedPic(), &pin, type, !pin.isDeactivatedByFolder, false, false);
}

QImage MyLocationController::pinHeadImageForAnotation(const MapPin& pin, int64_t imageType) {
    const QImage head = pinHeadImageForAnotationWithoutAdditions(pin);
    const MySinglePic* pic = pin.relatedPic();
    if (imageType == 0 || !pic) {
        return head;
    }
    const bool dark = m_hub.isDark();
    const bool rejected = pic->isRejected();
    const mappins::PinRating rating = !(pic->isKeeper() || rejected) ? mappins::PinRating::None
                                      : rejected                     ? mappins::PinRating::Rejected
                                                                     : mappins::PinRating::Keeper;
    const mappins::PinBadgeColors badge =
        mappins::pinBadgeColorsFor(pin.isDeactivatedByFolder, m_hub.defaults().boolForKey(kLocationMonoColorsKey),
                                   rejected, m_hub.folderColorFor(*pic, dark), dark);
    return mappins::drawMenuPinHead(head, imageType, rating, pic->marker(), badge, dark,
                                    m_surface ? m_surface->backingScale() : 1.0);
}

void MyLocationController::backingPropsChanged() {
    clearPinImages();
    pushPins();
}

std::optional<QImage> MyLocationController::badgeFor(const MapPin& pin) {
    const MySinglePic* pic = pin.relatedPic();
    if (!pic || (!pin.hasRating && pin.marker == 0)) {
        return std::nullopt;
    }
    const bool rejected = pic->isRejected();
    const mappins::PinRating rating = !pin.hasRating ? mappins::PinRating::None
                                      : rejected     ? mappins::PinRating::Rejected
                                                     : mappins::PinRating::Keeper;
    const MediaFolder* real = pic->spSingleRealFolder();
    const QString key = QStringLiteral("badge_%1_%2_%3_%4")
                            .arg(static_cast<int>(rating))
                            .arg(pin.marker)
                            .arg(pin.isDeactivatedByFolder ? 1 : 0)
                            .arg(real ? real->cacheableColorIndex() : mappins::kNoColorIndex);
    if (std::optional<QImage> cached = m_images.find(key)) {
        return cached;
    }
    const bool dark = m_hub.isDark();
    const mappins::PinBadgeColors colors =
        mappins::pinBadgeColorsFor(pin.isDeactivatedByFolder, m_hub.defaults().boolForKey(kLocationMonoColorsKey),
                                   rejected, m_hub.folderColorFor(*pic, dark), dark);
    std::optional<QImage> badge =
        mappins::drawPinBadge(rating, pin.marker, colors, dark, m_surface ? m_surface->backingScale() : 1.0);
    if (badge) {
        m_images.insert(key, *badge);
    }
    return badge;
}

void MyLocationController::mapTypeChanged() {
    for (const mappins::PinState& group : {mappins::PinState{mappins::PinStyle::MainGroup, false, false, false},
                                           mappins::PinState{mappins::PinStyle::MainGroup, false, false, true}}) {
        m_images.remove(mappins::pinImageKey(group));
    }
    if (m_mainGroupShown) {
        pushPins();
    }
}

void MyLocationController::clearPinImages() {
    m_images.clear();
    m_searchPinImage = QImage();
}

void MyLocationController::colorsChanged() {
    clearPinImages();
    pushPins();
}

std::vector<MapPinDrawing> MyLocationController::pinDrawings() { return pinDrawings(nullptr); }

std::vector<MapPinDrawing> MyLocationController::pinDrawings(const std::vector<MapPin*>* only) {
    std::vector<MapPinDrawing> drawings;
    drawings.reserve(only ? only->size() : m_pins.size() + 1);
    // The images of this pass by state, so that thousands of pins of a few states ask the cache a few times.
    std::unordered_map<uint64_t, QImage> images;
    const auto imageFor = [this, &images](const MapPin& pin) {
        const mappins::PinState state = stateOf(pin);
        const uint64_t index =
            state.colorIndex >= 0 && state.colorIndex < 0xFFFFFF ? static_cast<uint64_t>(state.colorIndex) : 0xFFFFFF;
        const uint64_t packed = static_cast<uint64_t>(state.style) | (state.moveHandle ? 8U : 0U) |
                                (state.deactivatedMain ? 16U : 0U) | (state.groupInactive ? 32U : 0U) | (index << 8);
        const auto it = images.find(packed);
        return it != images.end() ? it->second : images.emplace(packed, pinImageFor(pin)).first->second;
    };
    const auto drawing = [this, &imageFor](MapPin& pin, bool hittable) {
        if (MySinglePic* pic = pin.relatedPic()) {
            pin.marker = pic->marker();
            pin.hasRating = pic->isKeeper() || pic->isRejected();
        }
        MapPinDrawing d;
        d.id = pin.id();
        d.coordinate = pin.coordinate();
        d.image = imageFor(pin);
        d.badge = badgeFor(pin);
        d.centerOffset = mappins::kPinCenterOffset;
        d.badgeOrigin = mappins::kBadgeFrame.topLeft();
        const bool deactivated = pin.looksDeactivated(m_movingPossible);
        d.zPriority = mappins::pinZPriority(pin.isMainSelection, pin.isMultiSelected, deactivated);
        d.hittable = hittable;
        // A drag moves the main pin; a press on any other pin, or on a pin whose location cannot move, pans the map.
        const MySinglePic* pic = pin.relatedPic();
        d.draggable = pin.isMainSelection && pic && pic->location().isBundleLocationEditable();
        if (m_movingPossible && pic) {
            d.toolTip = moveRefusalText(*pic, true);
        }
        pin.reallyLooksDeactivated = deactivated;
        return d;
    };
    if (only) {
        for (MapPin* pin : *only) {
            if (isPinOnMap(*pin)) {
                drawings.push_back(drawing(*pin, true));
            }
        }
        return drawings;
    }
    for (auto& [key, pin] : m_pins) {
        if (isPinOnMap(*pin)) {
            drawings.push_back(drawing(*pin, true));
        }
    }
    if (m_searchPin) {
        const double scale = m_surface ? m_surface->backingScale() : 1.0;
        if (m_searchPinImage.isNull() || !qFuzzyCompare(m_searchPinImage.devicePixelRatio(), scale)) {
            m_searchPinImage = mappins::drawSearchMarkerImage(m_hub.isDark(), scale);
        }
        MapPinDrawing search;
        search.id = kSearchPinId;
        search.coordinate = *m_searchPin;
        search.image = m_searchPinImage;
        search.centerOffset = mappins::kSearchMarkerCenterOffset;
        search.zPriority = 2000.0;   // always on top, above the group partner's pin
        search.hittable = false;
        drawings.push_back(std::move(search));
    }
    if (m_mainGroupShown) {
        MapPinDrawing group = drawing(*m_mainGroupPin, false);
        group.zPriority = 999.0;
        drawings.push_back(std::move(group));
    }
    return drawings;
}

void MyLocationController::pushPins() {
    if (m_surface) {
        m_surface->showPins(pinDrawings());
    }
}

void MyLocationController::pushPins(const std::vector<MapPin*>& changed) {
    if (m_surface && !changed.empty() && !m_surface->updatePins(pinDrawings(&changed))) {
        m_surface->showPins(pinDrawings());
    }
}

// --- Moving locations -------------------------------------------------------------------------------------------

bool MyLocationController::isMoveControlEnabled() const {
    MediaFolder* selected = m_hub.selectedFolder();
    return selected && selected->sfEditMode() != EditMode::Folder && !selected->isEXIFIgnored();
}

void MyLocationController::checkKeyboardMoveState(Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers relevant =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (relevant == (Qt::ControlModifier | Qt::AltModifier)) {
        // A map disabled for want of located media still takes locations while the timeline shows media.
        const bool placeable = m_enabled || (m_disabledForNoData && !m_hub.filteredSource().empty());
        if (!m_movingPossible && isMoveControlEnabled() && placeable) {
            setMovingOn(true);
            m_movingByKeys = m_movingPossible;
        }
        if (m_movingByKeys && !m_keyboardMoveTimer) {
            // The release can happen while another window has the keys: checked every half second.
            m_keyboardMoveTimer = new QTimer(this);
            m_keyboardMoveTimer->setInterval(500);
            connect(m_keyboardMoveTimer, &QTimer::timeout, this,
                    [this] { checkKeyboardMoveState(QGuiApplication::queryKeyboardModifiers()); });
            m_keyboardMoveTimer->start();
        }
        return;
    }
    // Neither a pin drag nor a context menu of the map loses moving under it: the check runs again after them.
    if (!m_movingByKeys || m_draggingPin || m_hub.isMapMenuOpen()) {
        return;
    }
    m_movingByKeys = false;
    stopKeyboardMoveTimer();
    setMovingOn(false);
}

void MyLocationController::stopKeyboardMoveTimer() {
    if (m_keyboardMoveTimer) {
        m_keyboardMoveTimer->deleteLater();
        m_keyboardMoveTimer = nullptr;
    }
}

void MyLocationController::toggleMoveControl() {
    if (m_movingByKeys) {
        m_movingByKeys = false;   // now on by the command
        stopKeyboardMoveTimer();
        return;
    }
    setMovingOn(!m_movingPossible);
}

void MyLocationController::refreshMoveButton() {
    if (!isMoveControlEnabled() && m_movingPossible) {
        setMovingOn(false);
    }
}

void MyLocationController::setMovingOn(bool on) {
    if (on && !isMoveControlEnabled()) {
        return;
    }
    if (on == m_movingPossible) {
        return;
    }
    m_movingPossible = on;
    // A disabled map takes placed locations while moving is on: no veil then.
    if (!m_enabled) {
        setMapState(on || m_searchPin ? 10 : 0);
    }
    m_hub.mapControlsChanged();
    // Every pin shows its exact position while moving is on.
    on ? prepareMoveOnlyTrackLocked(false) : cleanupMoveOnlyTrackLocked(false);
    if (m_surface) {
        m_surface->setPinDraggingEnabled(on);
    }
    pushPins();
}

void MyLocationController::prepareMoveOnlyTrackLocked(bool trackLocked) {
    m_locRoundingMode |= trackLocked ? kRoundingTrackLockedBit : kRoundingOffBit;
    refreshMove();
}

void MyLocationController::cleanupMoveOnlyTrackLocked(bool trackLocked) {
    m_locRoundingMode &= ~(trackLocked ? kRoundingTrackLockedBit : kRoundingOffBit);
    refreshMove();
}

void MyLocationController::refreshMove() {
    bool moved = false;
    for (auto& [key, pin] : m_pins) {
        moved = pin->refreshRound(m_locRoundingMode) || moved;
    }
    const MySinglePic* main = validMainSelection();
    const MapPin* mainPin = main ? pinFor(*main) : nullptr;
    if (mainPin && mainPin->isRoundingRelevant()) {
        updateStateForAnnotationsNeedsCentering(false);
    } else if (moved) {
        pushPins();
    }
}

void MyLocationController::setNewCoordinate(const GeoCoordinate& c, MySinglePic& pic) {
    // Whether the group may change is asked before anything is written.
    if (!pic.location().isBundleLocationEditable() || !c.isValid()) {
        return;
    }
    MySinglePic& target = location_target::of(pic);
    const bool first = !target.location().gpsLatOld().has_value();
    if (!m_positionsBeforeMove.contains(&target)) {
        m_positionsBeforeMove.emplace(&target, target.location().locationParts());
    }
    if (first) {
        location_target::noteLocationBeforeFirstChange(target);
        m_firstMoveChanges.insert(&locationMasterOrSelf(target));
    }
    target.location().setPosition(MySinglePic::Coordinate{c.latitude, c.longitude});
}

void MyLocationController::addMoveUndoPoint(const QString& actionNameKey) {
    addMoveUndoPointNamed(actionNameKey.isEmpty() ? QString() : platform::localized(actionNameKey));
}

void MyLocationController::addMoveUndoPointNamed(const QString& name) {
    MySinglePic* main = m_hub.mainSelection();
    PicSet selected = m_hub.multiSelection();
    if (main) {
        selected.insert(main);
    }
    const auto moved = [this](MySinglePic& pic) {
        return pic.locAddedByTrackKey().isEmpty() && m_positionsBeforeMove.contains(&location_target::of(pic));
    };
    // A drag's time snap ends before its move is recorded: the new date is a step of its own below the move, so the
    // first undo takes the move back. Without a moved item the proposed date is dropped, so no item keeps its track
    // linking off and the views their previewed order.
    const bool snapped = m_didTrackSnapStart != 0;
    std::any_of(selected.begin(), selected.end(), [&moved](MySinglePic* pic) { return moved(*pic); })
        ? endTrackSnap()
        : abortTrackSnap();
    platform::UndoManager* undo = m_hub.undoManager();
    if (undo) {
        undo->beginUndoGrouping();
    }
    // The selected items that did not move come back selected after undo and redo with those that did.
    std::optional<QSet<MySinglePic*>> unmoved;
    if (selected.size() >= 2) {
        unmoved.emplace();
        for (MySinglePic* pic : selected) {
            if (!moved(*pic)) {
                unmoved->insert(pic);
            }
        }
    }
    std::vector<MySinglePic*> changed;
    for (MySinglePic* pic : selected) {
        if (!moved(*pic)) {
            continue;
        }
        MySinglePic& target = location_target::of(*pic);
        const bool isMain = pic == main;
        const bool isFirst = m_firstMoveChanges.erase(&locationMasterOrSelf(target)) != 0;
        const std::optional<MySinglePic::Coordinate> end = target.location().position();
        // Back to where the item was before the move; the step sets the end position again and can be undone.
        target.location().setLocationParts(m_positionsBeforeMove[&target]);
        m_positionsBeforeMove.erase(&target);
        pic->location().updateCoord(end, isMain, isFirst, unmoved);
        changed.push_back(pic);
    }
    m_positionsBeforeMove.clear();
    m_firstMoveChanges.clear();
    if (undo) {
        if (!name.isEmpty()) {
            undo->setActionName(name);
        }
        undo->endUndoGrouping();
    }
    expertChange::post(ExpertChange::Locations);
    // The pins of a snapped drag stay the pins the date change left.
    const bool wasForced = m_forceReuseAnnos;
    m_forceReuseAnnos = wasForced || snapped;
    m_hub.refreshAfterLocationChange();
    m_forceReuseAnnos = wasForced;
    refreshAnnoCoordsFor(changed);
}

void MyLocationController::pinDragStarted(uint64_t pinId) {
    const MapPin* pin = pinWithId(pinId);
    m_draggingPin = m_movingPossible && pin && pin->isMainSelection;
    m_draggedPinId = pinId;
    m_dragTi = 0.0;
    m_pendingDrag.reset();
}

void MyLocationController::pinDragMoved(uint64_t pinId, const GeoCoordinate& c) {
    if (!m_draggingPin || pinId != m_draggedPinId) {
        return;
    }
    // At most one step every 50 ms: every step rewrites the locations of all selected items.
    const double now = m_dragClock ? m_dragClock() : static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    if (!mapplacing::isDragStepDue(m_dragTi, now)) {
        m_pendingDrag = c;
        return;
    }
    m_dragTi = now;
    m_pendingDrag.reset();
    applyDragStep(c);
}

void MyLocationController::applyDragStep(const GeoCoordinate& c) {
    const MapPin* pin = pinWithId(m_draggedPinId);
    if (!pin || !pin->relatedPic() || !pin->relatedPic()->location().isBundleLocationEditable()) {
        return;
    }
    moveSelectionAnnosTo(trackSnapStep(c, 1).coordinate);
    m_hub.pinStatesUpdated(false);
}

QString MyLocationController::moveRefusalText(const MySinglePic& pic, bool toolTip) {
    if (pic.location().isBundleLocationEditable()) {
        return {};
    }
    const MySinglePic* dependent = pic.bundleDependentImage();
    if (pic.location().hasAddedLocation() == AddedLocation::ByTrack ||
        (dependent && dependent->location().hasAddedLocation() == AddedLocation::ByTrack)) {
        return platform::localized(toolTip ? QStringLiteral("locationMoveRefusedTip_track")
                                           : QStringLiteral("locationMoveRefused_track"));
    }
    return platform::localized(QStringLiteral("locationMoveRefused_locked"));
}

void MyLocationController::pinDragRefused(uint64_t pinId) {
    const MapPin* pin = pinWithId(pinId);
    const QString text = pin && pin->relatedPic() ? moveRefusalText(*pin->relatedPic(), false) : QString();
    if (text.isEmpty() || !m_hub.isMapActive()) {
        return;
    }
    // The text stays while the map moves and the selection's text is refreshed meanwhile; then that text again.
    m_moveRefusal = text;
    m_hub.showStatusText(text, QString());
    QTimer::singleShot(kMoveRefusalStatusMs, this, [this, text] {
        if (m_moveRefusal == text) {
            m_moveRefusal.clear();
            updateSelectionStatus();
        }
    });
}

void MyLocationController::pinDragEnded(uint64_t pinId) {
    (void)pinId;
    if (!m_draggingPin) {
        return;
    }
    const bool checkKeys = m_movingByKeys;
    if (m_pendingDrag) {
        applyDragStep(*m_pendingDrag);   // the release is the last step
        m_pendingDrag.reset();
    }
    m_draggingPin = false;
    MySinglePic* main = m_hub.mainSelection();
    PicSet selected = m_hub.multiSelection();
    if (main) {
        selected.insert(main);
    }
    const auto located = std::count_if(selected.begin(), selected.end(),
                                       [](MySinglePic* p) { return p->location().gpsLat().has_value(); });
    addMoveUndoPoint(located == 1 ? QStringLiteral("moveLocation_s") : QStringLiteral("moveLocation_m"));
    updateStateForAnnotationsNeedsCentering(false);
    if (checkKeys) {
        checkKeyboardMoveState(QGuiApplication::queryKeyboardModifiers());
    }
}

// --- Snapping ---------------------------------------------------------------------------------------------------

SnapToTrack MyLocationController::snapToTrackType() const {
    return snapToTrack::fromNumber(m_hub.defaults().integerForKey(QStringLiteral("snapToTrackType")));
}

bool MyLocationController::shouldSnapToTrack() const {
    return snapToTrack::snaps(snapToTrackType()) && m_hub.nearestVisibleTrackPoint(GeoCoordinate{0.0, 0.0}).has_value();
}

mapplacing::SnapOutcome MyLocationController::snapped(const GeoCoordinate& c) const {
    const SnapToTrack type = snapToTrackType();
    if (!snapToTrack::snaps(type)) {
        return {c, false, std::nullopt};
    }
    return mapplacing::snapStep(c, m_hub.nearestVisibleTrackPoint(c), m_hub.maxSnapDistanceInKilometers(), type);
}

mapplacing::SnapOutcome MyLocationController::trackSnapStep(const GeoCoordinate& c, int64_t kind) {
    const mapplacing::SnapOutcome out = snapped(c);
    if (out.snapped) {
        if (!out.time || m_endingTrackSnap) {
            return out;
        }
        const platform::Date date = platform::Date::fromSecondsSince1970(*out.time);
        if (m_didTrackSnapStart == 0) {
            startTrackSnap(kind);
        }
        if (m_didTrackSnapStart != 0 && m_trackSnapCurrentDate != date) {
            m_trackSnapCurrentDate = date;
            m_hub.trackSnapDateUpdated();
        }
    } else if (m_didTrackSnapStart != 0 && !m_endingTrackSnap && m_trackSnapCurrentDate != m_trackSnapStartDate) {
        // Too far from the track: the dates go back to where they started.
        m_trackSnapCurrentDate = m_trackSnapStartDate;
        m_hub.trackSnapDateUpdated();
    }
    return out;
}

void MyLocationController::startTrackSnap(int64_t kind) {
    MySinglePic* main = m_hub.mainSelection();
    const platform::OptionalDate start = main ? main->dates().spDateTimeModified() : std::nullopt;
    if (!start) {
        return;
    }
    m_didTrackSnapStart = kind;
    // A main item that may not follow starts none: the others' dates would move by a distance its own date never
    // takes.
    if (isTimeSnapBlocked(*main)) {
        m_didTrackSnapStart = 0;
        return;
    }
    cacheTimeSnapBlockedMultiSelection();
    m_trackSnapStartDate = start;
    if (!m_hub.trackSnapDatesWillStart()) {
        cleanupTrackSnap();
    }
}

bool MyLocationController::isTimeSnapBlocked(const MySinglePic& pic) const {
    switch (m_didTrackSnapStart) {
    case 1:
        return !pic.locAddedByTrackKey().isEmpty() || !pic.location().hasLocation();
    case 2:
        return !pic.locAddedByTrackKey().isEmpty();
    default:
        return false;
    }
}

void MyLocationController::cacheTimeSnapBlockedMultiSelection() {
    PicSet selected = m_hub.multiSelection();
    if (MySinglePic* main = m_hub.mainSelection()) {
        selected.insert(main);
    }
    if (selected.empty()) {
        return;
    }
    PicSet following;
    for (MySinglePic* pic : selected) {
        if (isTimeSnapBlocked(*pic)) {
            continue;
        }
        following.insert(pic);
        // Track positioning must not pull a dragged-in item back while its date changes.
        if (m_didTrackSnapStart == 2 && !pic->isTrackLinkingPrevented()) {
            pic->setIsTrackLinkingPrevented(true);
            if (!m_picsWithTempChangedTrackLinkPrevention) {
                m_picsWithTempChangedTrackLinkPrevention.emplace();
            }
            m_picsWithTempChangedTrackLinkPrevention->insert(pic);
        }
    }
    m_cachedTimeSnapBlockedMultiSelection = std::move(following);
}

void MyLocationController::endTrackSnap() {
    if (m_didTrackSnapStart == 0 || m_endingTrackSnap) {
        return;
    }
    m_endingTrackSnap = true;
    const bool wasForced = m_forceReuseAnnos;
    m_forceReuseAnnos = true;
    m_hub.trackSnapDateAccepted();
    m_forceReuseAnnos = wasForced;
    m_shouldReuseAnnos = false;
    cleanupTrackSnap();
}

void MyLocationController::abortTrackSnap() {
    if (m_didTrackSnapStart == 0 || m_endingTrackSnap) {
        return;
    }
    m_endingTrackSnap = true;
    m_hub.trackSnapDateAborted();
    cleanupTrackSnap();
}

void MyLocationController::cleanupTrackSnap() {
    m_didTrackSnapStart = 0;
    m_trackSnapStartDate.reset();
    m_trackSnapCurrentDate.reset();
    m_cachedTimeSnapBlockedMultiSelection.reset();
    if (m_picsWithTempChangedTrackLinkPrevention) {
        for (MySinglePic* pic : *m_picsWithTempChangedTrackLinkPrevention) {
            pic->setIsTrackLinkingPrevented(false);
        }
        m_picsWithTempChangedTrackLinkPrevention.reset();
    }
    m_endingTrackSnap = false;
    m_hub.trackSnapEnded();
}

// --- Placing at a location --------------------------------------------------------------------------------------

void MyLocationController::moveSelectionAnnosTo(const GeoCoordinate& c) {
    MySinglePic* main = m_hub.mainSelection();
    MapPin* mainPin = main ? mutablePinFor(*main) : nullptr;
    if (!main) {
        return;
    }
    const std::optional<GeoCoordinate> old = locatedCoordinateOf(*main);
    setNewCoordinate(c, *main);
    std::vector<MySinglePic*> moved{main};
    // Without a main pin there is no offset to follow.
    if (mainPin && old) {
        for (MapPin* pin : activeFolderPinList()) {
            MySinglePic* pic = pin->relatedPic();
            if (!pin->isMultiSelected || pin == mainPin || !pic || !pic->location().isBundleLocationEditable()) {
                continue;
            }
            const std::optional<GeoCoordinate> at = locatedCoordinateOf(*pic);
            if (!at || !pic->locAddedByTrackKey().isEmpty()) {
                continue;
            }
            setNewCoordinate(mapplacing::followerCoordinate(*at, *old, c), *pic);
            moved.push_back(pic);
        }
    }
    refreshAnnoCoordsFor(moved);
    if (mainPin) {
        m_mainSelectionCoordinate = mainPin->coordinate();
    }
}

bool MyLocationController::move(const std::vector<MySinglePic*>& pics, const GeoCoordinate& target, bool force) {
    bool changed = force;
    for (MySinglePic* pic : pics) {
        const MySinglePic::LocationParts now = pic->location().locationParts();
        if (now.latitude && now.longitude && *now.latitude == target.latitude && *now.longitude == target.longitude) {
            continue;
        }
        if (pic->location().isBundleLocationEditable()) {
            setNewCoordinate(target, *pic);
            changed = true;
        }
    }
    return changed;
}

void MyLocationController::refreshFolderWithoutExceptionsCached() {
    m_shouldReuseAnnos = true;
    m_cachedActiveFolder = nullptr;
    if (m_observersOn) {
        showAnnotationsForSelectedFolder();
    }
    m_shouldReuseAnnos = false;
}

void MyLocationController::moveToLocation(const GeoCoordinate& target, const QString& name) {
    MySinglePic* main = m_hub.mainSelection();
    if (!main || !target.isValid() || !main->location().isBundleLocationEditable()) {
        return;
    }
    if (const MySinglePic::LocationParts now = main->location().locationParts();
        now.latitude == target.latitude && now.longitude == target.longitude) {
        return;
    }
    moveSelectionAnnosTo(target);
    std::vector<MySinglePic*> missing;
    for (MySinglePic* pic : m_hub.multiSelection()) {
        if (pic != main && !pic->location().gpsLat() && pic->location().isBundleLocationEditable()) {
            missing.push_back(pic);
        }
    }
    const bool added = !missing.empty() && move(missing, target);
    addMoveUndoPointNamed(name.isEmpty() ? mapmenus::titleWithPlace(
                                               platform::localized(QStringLiteral("moveLocationToPointer")),
                                               platform::localized(QStringLiteral("addMoveLocationTo_clickPosition")))
                                         : name);
    if (added) {
        refreshAnnoCoordsFor(missing);
    }
    refreshFolderWithoutExceptionsCached();
}

void MyLocationController::moveAllToLocation(const GeoCoordinate& target, const QString& name, bool justAddNoMove) {
    if (!target.isValid()) {
        return;
    }
    PicSet selected = m_hub.multiSelection();
    if (MySinglePic* main = m_hub.mainSelection()) {
        selected.insert(main);
    }
    std::vector<MySinglePic*> items;
    for (MySinglePic* pic : selected) {
        if (!justAddNoMove || !pic->location().hasBundleLocation()) {
            items.push_back(pic);
        }
    }
    const auto countLocated = [&items] {
        return std::count_if(items.begin(), items.end(),
                             [](MySinglePic* p) { return p->location().hasBundleLocation(); });
    };
    const int64_t before = countLocated();
    if (!move(items, target)) {
        abortTrackSnap();   // nothing changed: no undo step, and a drag's time snap ends with it
        return;
    }
    const int64_t after = countLocated();
    addMoveUndoPointNamed(name.isEmpty() ? platform::localized(mapplacing::moveAllActionKey(before, after)) : name);
    refreshAnnoCoordsFor(items);
    refreshFolderWithoutExceptionsCached();
}

void MyLocationController::pasteLocation(const GeoCoordinate& target, const QString& name) {
    MySinglePic* main = m_hub.mainSelection();
    mapplacing::PasteInputs in;
    in.mainEditable = main && main->location().isBundleLocationEditable();
    in.mainHasLocation = main && main->location().hasBundleLocation();
    for (MySinglePic* pic : m_hub.multiSelection()) {
        if (pic == main || !pic->location().isBundleLocationEditable()) {
            continue;
        }
        ++(pic->location().hasBundleLocation() ? in.othersWithLocation : in.othersWithoutLocation);
    }
    switch (mapplacing::pasteOperation(in)) {
    case mapplacing::PasteOperation::MoveAll:
        moveAllToLocation(target, name);
        break;
    case mapplacing::PasteOperation::MoveMain:
        moveToLocation(target, name);
        break;
    case mapplacing::PasteOperation::AddMissing:
        addToLocation(target, name);
        break;
    }
}

// --- Spreading between located items ----------------------------------------------------------------------------

namespace {

mapplacing::LineItem locLineItemOf(const MySinglePic& pic, bool selected) {
    const platform::OptionalDate date = pic.dates().spDateTimeModified();
    return {pic.location().hasBundleLocation(), pic.location().isBundleLocationEditable(), selected,
            date ? date->secondsSince1970() : 0.0};
}

}   // namespace

bool MyLocationController::isRealignSelectionPossible() const {
    return m_movingPossible && const_cast<MyLocationController*>(this)->realignSelection(1, true);
}

bool MyLocationController::isRepositionSelectionBatchesPossible() const {
    return m_movingPossible && const_cast<MyLocationController*>(this)->repositionSelectionBatches(1, true);
}

void MyLocationController::repositionBatch(const std::vector<MySinglePic*>& batch, MySinglePic& a, MySinglePic& b,
                                           const std::vector<double>& fractions) {
    const std::optional<MySinglePic::Coordinate> ca = a.location().coordinate();
    const std::optional<MySinglePic::Coordinate> cb = b.location().coordinate();
    if (!ca || !cb || batch.empty()) {
        return;
    }
    for (size_t i = 0; i < batch.size() && i < fractions.size(); ++i) {
        const GeoCoordinate c = MyGpxTrack::coordinateBetweenCoordinate({ca->latitude, ca->longitude},
                                                                        {cb->latitude, cb->longitude}, fractions[i]);
        setNewCoordinate(c, *batch[i]);
    }
}

void MyLocationController::finishPlacement(const std::vector<MySinglePic*>& pics, const QString& name) {
    refreshAnnoCoordsFor(pics);
    updateStateForAnnotationsNeedsCentering(false);
    addMoveUndoPointNamed(name);
    refreshFolderWithoutExceptionsCached();
}

bool MyLocationController::realignSelection(int type, bool justValidate) {
    const std::vector<MySinglePic*> sorted = m_hub.sortedAllSelectedThumbs();
    std::vector<mapplacing::LineItem> items;
    items.reserve(sorted.size());
    for (MySinglePic* pic : sorted) {
        items.push_back(locLineItemOf(*pic, true));
    }
    const std::optional<mapplacing::Batch> batch = mapplacing::realignBatch(items);
    if (!batch) {
        return false;
    }
    if (justValidate) {
        return true;
    }
    if (const std::optional<std::vector<double>> fractions = mapplacing::batchFractions(items, *batch, type)) {
        std::vector<MySinglePic*> members;
        for (const size_t i : batch->members) {
            members.push_back(sorted[i]);
        }
        repositionBatch(members, *sorted[batch->first], *sorted[batch->last], *fractions);
    }
    finishPlacement(sorted, platform::localized(type == 2 ? QStringLiteral("alignLocationsProp_actionName")
                                                          : QStringLiteral("alignLocationsEven_actionName")));
    return true;
}

bool MyLocationController::repositionSelectionBatches(int type, bool justValidate) {
    const std::vector<MySinglePic*> visible = m_hub.visibleItemsOf(m_hub.selectedFolder());
    PicSet selected = m_hub.multiSelection();
    if (MySinglePic* main = m_hub.mainSelection()) {
        selected.insert(main);
    }
    std::vector<mapplacing::LineItem> items;
    items.reserve(visible.size());
    for (MySinglePic* pic : visible) {
        items.push_back(locLineItemOf(*pic, selected.contains(pic)));
    }
    const std::vector<mapplacing::Batch> batches = mapplacing::repositionBatches(items);
    if (batches.empty()) {
        return false;
    }
    if (justValidate) {
        return true;
    }
    for (const mapplacing::Batch& batch : batches) {
        if (const std::optional<std::vector<double>> fractions = mapplacing::batchFractions(items, batch, type)) {
            std::vector<MySinglePic*> members;
            for (const size_t i : batch.members) {
                members.push_back(visible[i]);
            }
            repositionBatch(members, *visible[batch.first], *visible[batch.last], *fractions);
        }
    }
    finishPlacement(std::vector<MySinglePic*>(selected.begin(), selected.end()),
                    platform::localized(type == 2 ? QStringLiteral("alignLocationsProp_actionName")
                                                  : QStringLiteral("alignLocationsEven_actionName")));
    return true;
}

void MyLocationController::pinsClicked(const std::vector<uint64_t>& pinIds) {
    for (const uint64_t id : pinIds) {
        const MapPin* pin = pinWithId(id);
        if (pin && pin->relatedPic() && pin != m_mainGroupPin.get()) {
            m_hub.selectItem(*pin->relatedPic());
            return;
        }
    }
}

// --- The map filter and the pin limit ------------------------------------------------------------------------------

int64_t MyLocationController::forceFilterMax() const {
    return mapfilter::pinLimitFor(m_hub.defaults().integerForKey(QLatin1String(mapfilter::kPinLimitKey)));
}

bool MyLocationController::shouldForceFilter() const {
    return mapfilter::shouldForceFilter(m_located.size(), forceFilterMax());
}

QString MyLocationController::forceFilterStatusText() const {
    return platform::localized(QStringLiteral("location_selectionCount_limited_status"))
        .arg(QLocale().toString(static_cast<qlonglong>(forceFilterMax())));
}

bool MyLocationController::filterHidesPins() const {
    const platform::UserDefaults& d = m_hub.defaults();
    return shouldForceFilter() || (d.boolForKey(QLatin1String(mapfilter::kEnabledKey)) &&
                                   d.boolForKey(QLatin1String(mapfilter::kHideOthersKey)));
}

std::vector<const MapPin*> MyLocationController::sortedAnnos() const {
    std::unordered_map<const MySinglePic*, size_t> order;
    const std::vector<MySinglePic*> source = m_hub.filteredSource();
    order.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        order.emplace(source[i], i);
    }
    std::vector<std::pair<size_t, const MapPin*>> keyed;
    keyed.reserve(m_pins.size());
    for (const auto& [key, pin] : m_pins) {
        const auto it = order.find(pin->relatedPic());
        keyed.emplace_back(it != order.end() ? it->second : SIZE_MAX, pin.get());
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->id() < b.second->id();
    });
    std::vector<const MapPin*> pins;
    pins.reserve(keyed.size());
    for (const auto& [index, pin] : keyed) {
        pins.push_back(pin);
    }
    return pins;
}

std::optional<std::vector<const MapPin*>> MyLocationController::filteredAnnotations() const {
    if (!m_filteredPinIds) {
        return std::nullopt;
    }
    std::vector<const MapPin*> pins;
    for (const uint64_t id : *m_filteredPinIds) {
        if (const MapPin* pin = pinWithId(id)) {
            pins.push_back(pin);
        }
    }
    return pins;
}

void MyLocationController::updateFilteredAnnotations() {
    m_isMainPinHidden = false;
    const std::vector<const MapPin*> pins = sortedAnnos();
    std::unordered_map<uint64_t, size_t> indexOf;
    indexOf.reserve(pins.size());
    for (size_t i = 0; i < pins.size(); ++i) {
        indexOf.emplace(pins[i]->id(), i);
    }
    mapfilter::PassInputs in;
    in.settings = mapfilter::readSettings(m_hub.defaults(), m_hub.filterUsesMetricSystem());
    in.settings.pinLimit = forceFilterMax();
    MySinglePic* main = validMainSelection();
    in.hasMain = main != nullptr;
    const MySinglePic* anchorItem = main;
    const bool forced = shouldForceFilter();
    if (!main && forced && !pins.empty()) {
        anchorItem = pins.front()->relatedPic();
        if (m_lastSelectedMain) {
            const std::vector<MySinglePic*> source = m_hub.filteredSource();
            if (std::find(source.begin(), source.end(), m_lastSelectedMain) != source.end()) {
                anchorItem = m_lastSelectedMain;
            }
        }
        in.rectangleMode = m_hub.isRectangleSelectionArmed();
    }
    if (anchorItem) {
        if (const MapPin* pin = pinFor(*anchorItem)) {
            if (const auto it = indexOf.find(pin->id()); it != indexOf.end()) {
                in.anchor = it->second;
                in.anchorCoordinate = pin->coordinate();
            }
        }
    }
    in.radiusZooming = m_hub.isRadiusZoomingInProgress();
    if (main) {
        in.mainTrack = m_hub.mapFilterTrackFor(*main);
    }
    in.hasActiveTracks = m_hub.hasActiveTracks();
    if (m_filteredPinIds) {
        std::vector<size_t> previous;
        for (const uint64_t id : *m_filteredPinIds) {
            if (const auto it = indexOf.find(id); it != indexOf.end()) {
                previous.push_back(it->second);
            }
        }
        std::sort(previous.begin(), previous.end());
        in.previousFiltered = std::move(previous);
    }
    const std::optional<PicSet> dragSelection = m_hub.selectionDuringDrag();
    const PicSet selected = dragSelection ? *dragSelection : m_hub.multiSelection();
    std::vector<mapfilter::PinFacts> facts(pins.size());
    for (size_t i = 0; i < pins.size(); ++i) {
        const MapPin& pin = *pins[i];
        const MySinglePic* pic = pin.relatedPic();
        mapfilter::PinFacts& f = facts[i];
        const platform::OptionalDate time = pic->dates().tempTimeDuringLiveModCompleted();
        f.time = time ? time->secondsSince1970() : 0.0;
        f.accuracy = pic->location().locationHAccuracy();
        f.placedByTrack = pic->locAddedByTrackKey();
        f.coordinate = pin.coordinate();
        f.multiSelected = pin.isMultiSelected;
        f.keptSelected = m_activeFolderPins.contains(&pin) && selected.count(const_cast<MySinglePic*>(pic)) != 0;
    }
    in.pins = facts;
    const mapfilter::PassResult r = mapfilter::filterPass(in);
    if (r.unchanged) {
        return;
    }
    m_isMainPinHidden = r.mainPinHidden;
    if (r.filtered) {
        std::vector<uint64_t> ids;
        ids.reserve(r.filtered->size());
        for (const size_t i : *r.filtered) {
            ids.push_back(pins[i]->id());
        }
        m_filteredPinIds = std::move(ids);
    } else {
        m_filteredPinIds.reset();
    }
    if (r.showAll) {
        m_shownPinIds.reset();
        m_areAnnotationsHidden = false;
    } else {
        std::unordered_set<uint64_t> shown;
        shown.reserve(r.shown.size());
        for (const size_t i : r.shown) {
            shown.insert(pins[i]->id());
        }
        m_shownPinIds = std::move(shown);
        m_areAnnotationsHidden = true;
    }
    m_hub.mapFilterChanged();
}

void MyLocationController::scheduleFilterRerun() {
    if (m_filterRerunScheduled) {
        return;
    }
    m_filterRerunScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_filterRerunScheduled = false;
        if (m_observersOn) {
            filterValuesWereChanged();
        }
    });
}

void MyLocationController::filterValuesWereChanged() {
    m_isMainPinHidden = false;
    if (!m_hub.defaults().boolForKey(QLatin1String(mapfilter::kEnabledKey)) && !shouldForceFilter()) {
        m_filteredPinIds.reset();
    }
    updateStateForAnnotationsNeedsCentering(false);
    m_hub.mapFilterChanged();
    m_hub.mapFilterValuesChanged();
}

void MyLocationController::changePinLimit(int64_t tag) {
    if (!m_enabled || m_hub.defaults().integerForKey(QLatin1String(mapfilter::kPinLimitKey)) == tag) {
        return;
    }
    m_hub.defaults().setValue(QLatin1String(mapfilter::kPinLimitKey), QVariant::fromValue<qint64>(tag));
    if (!shouldForceFilter()) {
        updateFilteredAnnotations();
    }
    updateStateForAnnotationsNeedsCentering(false);
}

std::vector<const MapPin*> MyLocationController::tempFilteredAnnosForAutoCamWithCount(int64_t n) const {
    MySinglePic* main = validMainSelection();
    if (!main) {
        return {};
    }
    const std::vector<const MapPin*> pins = sortedAnnos();
    const MapPin* mainPin = pinFor(*main);
    const auto it = std::find(pins.begin(), pins.end(), mainPin);
    const std::optional<size_t> index =
        it != pins.end() ? std::optional<size_t>(static_cast<size_t>(it - pins.begin())) : std::nullopt;
    std::vector<const MapPin*> out;
    for (const size_t i : mapfilter::neighbourWindow(pins.size(), index, n)) {
        out.push_back(pins[i]);
    }
    return out;
}

// --- The search pin ---------------------------------------------------------------------------------------------

void MyLocationController::showSearchResultAnno(const GeoCoordinate& c, const QString& title) {
    m_searchPin = c;
    m_searchPinTitle = title;
    // A map without located media takes the search pin: the veil goes and the pin can be zoomed onto.
    if (!m_enabled) {
        setMapState(10);
        m_hub.mapControlsChanged();
    }
    pushPins();
}

void MyLocationController::setSearchResultTitle(const QString& title) { m_searchPinTitle = title; }

void MyLocationController::hideSearchResultAnno() {
    if (!m_searchPin) {
        return;
    }
    m_searchPin.reset();
    m_searchPinTitle.clear();
    if (!m_enabled && !(m_movingPossible && !m_hub.filteredSource().empty())) {
        setMapState(0);
        m_hub.mapControlsChanged();
    }
    pushPins();
}

// The location part of a media item: its current and old position with the accuracy that goes with them, the
// undoable move and removal of a location, the backup of the own location while a GPS track places the item, and the
// late loading of the location field records.

#include "media/item/ItemLocation.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/LocationTarget.h"

#include "media/AppHub.h"
#include "media/readers/LocationCodecs.h"
#include "media/MediaFolder.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::Bytes;
using Coordinate = MySinglePic::Coordinate;
using Key = MySinglePic::AttributeKey;

const QString kLat = QStringLiteral("lat");
const QString kLon = QStringLiteral("lon");
const QString kAdded = QStringLiteral("added");
const QString kType = QStringLiteral("type");
const QString kHAcc = QStringLiteral("hAcc");
const QString kNeedsConv = QStringLiteral("needsConv");
const QString kAccuracyData = QStringLiteral("hPositioningError_Data");

std::optional<double> numberIn(const QVariantMap& map, const QString& key) {
    const QVariant value = map.value(key);
    return value.isValid() && !value.isNull() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

std::optional<QVariantMap> mapAttribute(const MySinglePic& pic, const QString& key) {
    const QVariant value = pic.record().picAttributeForKey(key);
    return value.isValid() && !value.isNull() ? std::optional<QVariantMap>(value.toMap()) : std::nullopt;
}

QVariantMap positionRecord(std::optional<double> latitude, std::optional<double> longitude) {
    QVariantMap record;
    if (latitude) {
        record.insert(kLat, *latitude);
    }
    if (longitude) {
        record.insert(kLon, *longitude);
    }
    return record;
}

// A backed-up position as a coordinate the map can show; none outside the valid ranges (the marker of no earlier
// location among them).
std::optional<Coordinate> validCoordinateIn(const QVariantMap& record) {
    const std::optional<double> latitude = numberIn(record, kLat);
    const std::optional<double> longitude = numberIn(record, kLon);
    if (!latitude || !longitude || !(std::fabs(*latitude) <= 90.0) || !(std::fabs(*longitude) <= 180.0)) {
        return std::nullopt;
    }
    return Coordinate{*latitude, *longitude};
}

// The item's own position; a latitude without longitude stands on the prime meridian.
std::optional<Coordinate> ownCoordinateOf(const MySinglePic& pic) {
    const MySinglePic::LocationParts parts = pic.location().locationParts();
    if (!parts.latitude) {
        return std::nullopt;
    }
    return Coordinate{*parts.latitude, parts.longitude.value_or(0.0)};
}

// The location a move or removal acts on: the dependent's when only the dependent has one, else the master's when
// the master has one, else the item's own.
MySinglePic& locationTargetOf(MySinglePic& pic) {
    MySinglePic* dependent = pic.bundleDependentImage();
    if (!pic.location().hasLocation() && dependent && dependent->location().hasLocation()) {
        return *dependent;
    }
    MySinglePic* master = pic.bundleMasterImage();
    return master && master->location().hasLocation() ? *master : pic;
}

MySinglePic& masterOrSelf(MySinglePic& pic) {
    MySinglePic* master = pic.bundleMasterImage();
    return master ? *master : pic;
}

// Before the first change: the position it had, or, for an item without one of its own (none, or a track's), the
// marker of no earlier location; the group then counts as having an added location, no longer placed by the tracks.
void recordLocationBeforeFirstChange(MySinglePic& target) {
    if (!target.location().hasLocation() || target.location().isLocationFromTrack()) {
        target.location().setLocationBeforeChange(
            {MySinglePic::kNoLocationBeforeChange, MySinglePic::kNoLocationBeforeChange});
        target.location().setHasAddedLocation(AddedLocation::ByUser);
        if (MySinglePic* dependent = target.bundleDependentImage()) {
            dependent->location().setHasAddedLocation(AddedLocation::ByUser);
        }
        target.setLinkedToFolderTracksType(trackLink::lowered(target.linkedToFolderTracksType()));
        return;
    }
    target.location().setLocationBeforeChange(target.location().locationParts());
}

// Back to the position before the first change. An added location of an item that had none goes again, and the
// item is handed back to its folder's tracks.
void restoreLocationBeforeFirstChange(MySinglePic& target) {
    const MySinglePic::LocationParts old = target.location().locationBeforeChange();
    const bool hadNoLocation = addedLocation::isAdded(target.location().hasAddedLocation()) &&
                               old.latitude == MySinglePic::kNoLocationBeforeChange;
    target.location().setLocationParts(hadNoLocation ? MySinglePic::LocationParts{} : old);
    target.location().setLocationBeforeChange({});
    if (!hadNoLocation) {
        return;
    }
    // The placement marked the dependent too: left at 1 it would count the master's next change as its own.
    target.location().setHasAddedLocation(AddedLocation::Own);
    if (MySinglePic* dependent = target.bundleDependentImage()) {
        dependent->location().setHasAddedLocation(AddedLocation::Own);
    }
    TrackLink linked = trackLink::raised(target.linkedToFolderTracksType());
    const MediaFolder* folder = target.spSingleRealFolder();
    if (linked == TrackLink::Unlinked && folder && folder->hasLinkedTracks() && !target.isTrackLinkingPrevented()) {
        linked = TrackLink::Linked;
    }
    target.setLinkedToFolderTracksType(linked);
    if (trackLink::isHeld(linked)) {
        target.appHub().refreshPositionForPic(target);
    }
}

MySinglePic::LocationParts& positionOf(MySinglePic::LocationParts& parts) { return parts; }
MySinglePic::LocationParts& positionOf(MySinglePic::Location& location) { return location.position; }

// Stores the whole value, or changes one part of it, in one step; true when the latitude changed between none and a
// value (what tells whether there is a location at all).
// With `presence`, the latitude's presence is kept there too, in the same step.
template <typename Value, typename Change>
bool changeChangingPresence(platform::AtomicValue<Value>& slot, Change change, std::atomic<bool>* presence = nullptr) {
    return slot.update([&change, presence](Value& stored) {
        const bool had = positionOf(stored).latitude.has_value();
        change(stored);
        const bool has = positionOf(stored).latitude.has_value();
        if (presence) {
            presence->store(has, std::memory_order_release);
        }
        return had != has;
    });
}

bool isUndoing(const platform::UndoManager* undo) { return undo && undo->isUndoing(); }
bool isRedoing(const platform::UndoManager* undo) { return undo && undo->isRedoing(); }

// What undo and redo restore after a location step: the item that changed (the group master), the selection and
// the multi-selection, and that a map action ran.
void noteLocationStep(MySinglePic& undoTarget, bool isMain, const std::optional<QSet<MySinglePic*>>& multi) {
    AppHub& hub = undoTarget.appHub();
    hub.setUndoRedoLastAffectedObject(&undoTarget);
    if (isMain) {
        hub.setUndoRedoSelection(&undoTarget);
    }
    hub.undoRedoAddImageToMultiSelection(&undoTarget);
    hub.undoRedoAddMultiFromHashTable(multi);
    hub.setDidUndoRedoMapAction(true);
}

// One step of removeLocationChange: restoreOld puts the position before the first change back (a do or an undo);
// otherwise the change is made again with the position given, none for no location (a redo).
void removeLocationChangeStep(MySinglePic& pic, bool restoreOld, const std::optional<Coordinate>& position,
                              bool isMain) {
    MySinglePic& target = locationTargetOf(pic);
    MySinglePic& undoTarget = masterOrSelf(target);
    std::optional<Coordinate> changed;
    if (restoreOld) {
        // Without an earlier position there is nothing to go back to: restoring none would lose the location.
        if (!target.location().gpsLatOld()) {
            return;
        }
        changed = ownCoordinateOf(target);
        restoreLocationBeforeFirstChange(target);
    } else {
        recordLocationBeforeFirstChange(target);
        target.location().setPosition(position);
    }
    noteLocationStep(undoTarget, isMain, std::nullopt);
    if (platform::UndoManager* undo = pic.appHub().uManager()) {
        undo->registerUndo(&pic, [pic = &pic, restoreOld, changed, isMain] {
            removeLocationChangeStep(*pic, !restoreOld, changed, isMain);
        });
    }
}

}   // namespace

MySinglePic& location_target::of(MySinglePic& pic) { return locationTargetOf(pic); }

void location_target::noteLocationBeforeFirstChange(MySinglePic& target) { recordLocationBeforeFirstChange(target); }

// --- Positions --------------------------------------------------------------------------------------------

void ItemLocation::refreshTrackLocationIfNeeded() const {
    // A plain read first: the exchange writes the item's cache line, and readers run over every item of a folder.
    if (m_needsTrackLocationRefresh.load(std::memory_order_relaxed) &&
        m_needsTrackLocationRefresh.exchange(false, std::memory_order_relaxed)) {
        // The tracks list places the item anew; reading never makes an item a const object.
        m_pic.appHub().refreshPositionForPic(m_pic);
    }
}

ItemLocation::Location ItemLocation::current() const {
    refreshTrackLocationIfNeeded();
    return m_location.load();
}

std::optional<ItemLocation::Coordinate> ItemLocation::position() const { return locationParts().coordinate(); }

void ItemLocation::setLocation(const Location& location) {
    if (changeChangingPresence(
            m_location, [&location](Location& stored) { stored = location; }, &m_hasLatitude)) {
        clearTypeIconCaches();
    }
}

void ItemLocation::setPosition(const std::optional<Coordinate>& position, std::optional<double> newHAccuracy) {
    const LocationParts parts = position ? LocationParts{position->latitude, position->longitude} : LocationParts{};
    if (changeChangingPresence(
            m_location,
            [&parts, newHAccuracy](Location& stored) {
                stored.position = parts;
                stored.newHAccuracy = newHAccuracy.value_or(stored.newHAccuracy);
            },
            &m_hasLatitude)) {
        clearTypeIconCaches();
    }
}

void ItemLocation::setLocationParts(const LocationParts& parts) {
    if (changeChangingPresence(
            m_location, [&parts](Location& stored) { stored.position = parts; }, &m_hasLatitude)) {
        clearTypeIconCaches();
    }
}

void ItemLocation::setNewLocationHAccuracy(double metres) {
    m_location.update([metres](Location& stored) { stored.newHAccuracy = metres; });
}

void ItemLocation::setGpsLat(std::optional<double> latitude) {
    if (changeChangingPresence(
            m_location, [latitude](Location& stored) { stored.position.latitude = latitude; }, &m_hasLatitude)) {
        clearTypeIconCaches();
    }
}

void ItemLocation::setGpsLong(std::optional<double> longitude) {
    m_location.update([longitude](Location& stored) { stored.position.longitude = longitude; });
}

void ItemLocation::setLocationBeforeChange(const LocationParts& parts) {
    if (changeChangingPresence(m_locationBeforeChange, [&parts](LocationParts& stored) { stored = parts; })) {
        m_pic.appHub().setHadLocationChange(true);
    }
}

void ItemLocation::setGpsLatOld(std::optional<double> latitude) {
    if (changeChangingPresence(m_locationBeforeChange,
                               [latitude](LocationParts& stored) { stored.latitude = latitude; })) {
        m_pic.appHub().setHadLocationChange(true);
    }
}

void ItemLocation::setGpsLongOld(std::optional<double> longitude) {
    m_locationBeforeChange.update([longitude](LocationParts& stored) { stored.longitude = longitude; });
}

void ItemLocation::setHasAddedLocation(AddedLocation added) {
    const AddedLocation old = m_hasAddedLocation.exchange(added, std::memory_order_relaxed);
    if (addedLocation::isAdded(old) != addedLocation::isAdded(added)) {
        m_pic.appHub().setHadLocationChange(true);
    }
}

void ItemLocation::clearTypeIconCaches() {
    AppHub& hub = m_pic.appHub();
    if (hub.shouldShowLocationIcons()) {
        hub.setMarkersNeedUpdate(true);
    }
}

bool ItemLocation::isLocationFromTrack() const {
    return !m_pic.locAddedByTrackKey().isEmpty() || hasAddedLocation() == AddedLocation::ByTrack;
}

// --- Questions of the views, the map and the save ---------------------------------------------------------

bool ItemLocation::hasLocation() const {
    refreshTrackLocationIfNeeded();
    return m_hasLatitude.load(std::memory_order_acquire);
}

bool ItemLocation::hasBundleLocation() const {
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    return hasLocation() || (dependent && dependent->location().hasLocation());
}

bool ItemLocation::hasBundleLocationXtra() const {
    const MySinglePic* master = m_pic.bundleMasterImage();
    return hasBundleLocation() || (master && master->location().hasLocation());
}

std::optional<ItemLocation::Coordinate> ItemLocation::coordinate() const {
    if (const std::optional<Coordinate> own = ownCoordinateOf(m_pic)) {
        return own;
    }
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    return dependent ? ownCoordinateOf(*dependent) : std::nullopt;
}

bool ItemLocation::willAddNewLocation() const {
    if (hasAddedLocation() == AddedLocation::Own) {
        return false;
    }
    std::optional<QVariantMap> backup = GPSTrackLocation();
    if (const MySinglePic* master = m_pic.bundleMasterImage(); !backup && master) {
        backup = master->location().GPSTrackLocation();
    }
    return !backup || backup->value(kAdded).toLongLong() != 0;
}

bool ItemLocation::hasLocationEditableData() const {
    if (!m_pic.relevantSidecarInfos().isEmpty() || !m_pic.isMovie()) {
        return true;
    }
    const QVariant locations = m_pic.record().picAttributeForKey(Key::kQtLocations);
    if (!locations.isValid()) {
        return false;
    }
    const QVariantList records = locations.toList();
    return std::all_of(records.cbegin(), records.cend(),
                       [](const QVariant& record) { return record.toMap().value(QStringLiteral("edit")).toBool(); });
}

bool ItemLocation::isBundleLocationAddable() const {
    if (m_pic.bundleDependentImage() || m_pic.bundleMasterImage()) {
        return true;
    }
    switch (m_pic.fileFormatType()) {
    case FileFormat::kJpeg:
    case FileFormat::kHeif:
    case FileFormat::kRaw:
    case FileFormat::kTiff:
    case FileFormat::kWebP:
    case FileFormat::kPng:
    case FileFormat::kAvif:
        return true;
    default:
        return false;   // formats without GPS fields, and movies
    }
}

bool ItemLocation::isBundleLocationEditable() const {
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    const bool dependentHasLocation = dependent && dependent->location().hasLocation();
    if (hasLocation()) {
        return hasLocationEditableData() &&
               (!dependentHasLocation || dependent->location().hasLocationEditableData()) &&
               hasAddedLocation() != AddedLocation::ByTrack;
    }
    if (dependentHasLocation) {
        return dependent->location().hasLocationEditableData() && hasAddedLocation() != AddedLocation::ByTrack;
    }
    return isBundleLocationAddable();
}

double ItemLocation::locationHAccuracy() const {
    const auto notNegative = [](double metres) { return metres < 0.0 ? 0.0 : metres; };
    if (const MySinglePic* master = m_pic.bundleMasterImage()) {
        if (const double accuracy = master->location().newLocationHAccuracy(); accuracy != kNoAccuracy) {
            return notNegative(accuracy);
        }
    }
    // The own accuracy and whether there is a position come from one value.
    const Location own = current();
    if (own.newHAccuracy != kNoAccuracy) {
        return notNegative(own.newHAccuracy);
    }
    if (!own.position.latitude) {
        const MySinglePic* dependent = m_pic.bundleDependentImage();
        return dependent ? dependent->location().locationHAccuracy() : 0.0;
    }
    return m_pic.intake().fileLocationHAccuracy();
}

bool ItemLocation::shouldChangeLocationHAccuracy() const {
    return m_pic.appHub().userDefaults().boolForKey(QStringLiteral("setPositioningErrorsToZeroOnChange")) ||
           newLocationHAccuracy() != kNoAccuracy;
}

std::optional<QVariantMap> ItemLocation::GPSTrackLocation() const {
    return mapAttribute(m_pic, Key::kGPSTrackLocation);
}

std::optional<double> ItemLocation::GPSTrackLocationLat() const {
    const std::optional<QVariantMap> backup = GPSTrackLocation();
    return backup ? numberIn(*backup, kLat) : std::nullopt;
}

std::optional<double> ItemLocation::GPSTrackLocationLon() const {
    const std::optional<QVariantMap> backup = GPSTrackLocation();
    return backup ? numberIn(*backup, kLon) : std::nullopt;
}

QList<Bytes> ItemLocation::locationDataFromCoordinateFromLat(double latitude, double longitude) const {
    const QVariantMap location = m_pic.record().picAttributeForKey(Key::kGPSLocation).toMap();
    const bool needsConv = location.value(kNeedsConv).toBool();
    // A reference is one letter and its zero byte.
    QList<Bytes> values{latitude < 0.0 ? Bytes("S", 2) : Bytes("N", 2),
                        LocationCodecs::coordDataFrom(std::fabs(latitude), needsConv),
                        longitude < 0.0 ? Bytes("W", 2) : Bytes("E", 2),
                        LocationCodecs::coordDataFrom(std::fabs(longitude), needsConv)};
    if (!location.contains(kAccuracyData)) {
        return values;   // a file without an accuracy field gets none
    }
    const double accuracy = locationHAccuracy();
    if (newLocationHAccuracy() != kNoAccuracy) {
        values.append(LocationCodecs::accuracyDataFrom(accuracy, needsConv));
    } else if (accuracy > kDefaultMinLocationHAccuracy) {
        values.append(LocationCodecs::accuracyDataFrom(kDefaultMinLocationHAccuracy, needsConv));
    }
    return values;
}

// --- Undoable changes -------------------------------------------------------------------------------------

void ItemLocation::updateCoord(const std::optional<Coordinate>& coordinate, bool isMain, bool isFirst,
                               const std::optional<QSet<MySinglePic*>>& multi) {
    MySinglePic& target = locationTargetOf(m_pic);
    MySinglePic& undoTarget = masterOrSelf(target);
    const std::optional<Coordinate> previous = ownCoordinateOf(target);
    AppHub& hub = m_pic.appHub();
    platform::UndoManager* undo = hub.uManager();
    if (isFirst && isUndoing(undo)) {
        restoreLocationBeforeFirstChange(target);   // the first change is undone as a whole
    } else {
        if (isFirst && isRedoing(undo)) {
            recordLocationBeforeFirstChange(target);
        }
        target.location().setPosition(coordinate);
    }
    noteLocationStep(undoTarget, isMain, multi);
    if (undo) {
        undo->registerUndo(&m_pic, [pic = &m_pic, previous, isMain, isFirst, multi] {
            pic->location().updateCoord(previous, isMain, isFirst, multi);
        });
    }
}

void ItemLocation::removeLocationChange(const std::optional<Coordinate>& position, bool isMain) {
    removeLocationChangeStep(m_pic, !position, position, isMain);
}

// --- Track linking ----------------------------------------------------------------------------------------

void ItemLocation::backupLocationBeforeTrackLinking() {
    if (isLocationFromTrack()) {
        return;   // the own location was backed up before the first track position
    }
    if (const Location own = current(); own.position.latitude) {
        QVariantMap location = positionRecord(own.position.latitude, own.position.longitude);
        location.insert(kAdded, qint64(addedLocation::number(hasAddedLocation())));
        m_pic.record().setPicAttribute(location, Key::kGPSTrackLocation);
        if (const LocationParts old = locationBeforeChange(); old.latitude) {
            m_pic.record().setPicAttribute(positionRecord(old.latitude, old.longitude), Key::kGPSTrackLocationOLD);
        }
        const qint64 accuracyType = own.newHAccuracy != kNoAccuracy ? 1 : 0;
        m_pic.record().setPicAttribute(QVariantMap{{kType, accuracyType}, {kHAcc, locationHAccuracy()}},
                                       Key::kGPSTrackHAcc);
    }
    if (MySinglePic* dependent = m_pic.bundleDependentImage()) {
        dependent->location().backupLocationBeforeTrackLinking();
    }
}

void ItemLocation::restoreLocationAfterTrackLinking() {
    if (!isLocationFromTrack()) {
        return;   // only a location a track placed has a backup to go back to
    }
    // The backed-up position comes back with the accuracy backed up with it, as one value.
    const QVariantMap accuracy = m_pic.record().picAttributeForKey(Key::kGPSTrackHAcc).toMap();
    const double backedUpAccuracy =
        accuracy.value(kType).toLongLong() == 1 ? accuracy.value(kHAcc).toDouble() : kNoAccuracy;
    if (const std::optional<QVariantMap> location = mapAttribute(m_pic, Key::kGPSTrackLocation)) {
        setLocation({{numberIn(*location, kLat), numberIn(*location, kLon)}, backedUpAccuracy});
        setHasAddedLocation(location->value(kAdded).toLongLong() != 0 ? AddedLocation::ByUser : AddedLocation::Own);
    } else {
        setLocation({{}, backedUpAccuracy});
        setHasAddedLocation(AddedLocation::Own);
    }

    if (const std::optional<QVariantMap> location = mapAttribute(m_pic, Key::kGPSTrackLocationOLD)) {
        setLocationBeforeChange({numberIn(*location, kLat), numberIn(*location, kLon)});
    } else {
        setLocationBeforeChange({});
    }
    m_pic.record().setPicAttributes({}, {Key::kGPSTrackLocation, Key::kGPSTrackLocationOLD, Key::kGPSTrackHAcc});

    if (MySinglePic* dependent = m_pic.bundleDependentImage()) {
        dependent->location().restoreLocationAfterTrackLinking();
    }
}

std::optional<ItemLocation::Coordinate> ItemLocation::backupedLocationDuringLinking() const {
    const double accuracy = newLocationHAccuracy();
    if (accuracy != kNoAccuracy && accuracy > m_pic.appHub().showAccuracyThreshold()) {
        return std::nullopt;
    }
    if (const std::optional<QVariantMap> old = mapAttribute(m_pic, Key::kGPSTrackLocationOLD)) {
        return validCoordinateIn(*old);
    }
    if (const std::optional<QVariantMap> location = GPSTrackLocation()) {
        return validCoordinateIn(*location);
    }
    return std::nullopt;
}

double ItemLocation::backedLocationHAccuracyDuringLinking() const {
    const double accuracy = newLocationHAccuracy();
    if (accuracy != kNoAccuracy && accuracy > m_pic.appHub().showAccuracyThreshold()) {
        return accuracy;
    }
    if (const std::optional<QVariantMap> backup = mapAttribute(m_pic, Key::kGPSTrackHAcc)) {
        if (const std::optional<double> backedUp = numberIn(*backup, kHAcc)) {
            return *backedUp;
        }
    }
    return locationHAccuracy();
}

// --- Late loading -----------------------------------------------------------------------------------------

void ItemLocation::lateLoadEditableLocationData() {
    MediaFolder* folder = m_pic.spSingleRealFolder();
    if (!folder) {
        return;
    }
    if (m_pic.isMovie()) {
        m_pic.intake().setMovieLocationAttributesFromMVHDData(
            folder->movieDictForMov(m_pic));   // no location keys: nothing
        return;
    }
    const QVariantMap datesData = folder->datesDataForPic(m_pic);
    if (const auto location = datesData.constFind(Key::kGPSLocation); location != datesData.cend()) {
        m_pic.record().setPicAttribute(*location, Key::kGPSLocation);
        m_pic.record().removePicAttributeForKey(Key::kGPSLocationXmp);
    }
}

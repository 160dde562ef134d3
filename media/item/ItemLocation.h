#pragma once

#include "media/item/AddedLocation.h"
#include "media/item/PicLocation.h"
#include "platform/AtomicValue.h"
#include "platform/Bytes.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QVariantMap>

#include <atomic>
#include <optional>

class MySinglePic;

// The location model of a media item: one GPS position with the position before the first unsaved change and the
// accuracy that goes with it. It comes from the file, from a GPS track linked to the folder, or from the user on the
// map. Main thread, except that the save thread reads it and the intake sets it. Part of a media item, which owns it
// and which it reads (its group partners, its record, its folder).
//
// The position and the new accuracy that came with it are one value (Location): a reader gets them as one writer set
// them, never one part of an old position with one of a new one, nor a position with the accuracy of another. Code
// that sets a position sets it whole, with its accuracy where it has one (setLocation, setPosition,
// setLocationBeforeChange); the one-part setters are for readers of stored parts (the archive) and tests. The file's
// own altitude and accuracy stay in the recorded GPS record ("GPSLocation", "qtLocations"), one value with the file's
// position; a track's altitude is the track's at the time the item was placed by.
class ItemLocation {
public:
    using Coordinate = picLocation::Coordinate;
    using LocationParts = picLocation::Parts;
    using Location = picLocation::Location;
    // newLocationHAccuracy when no accuracy was given.
    static constexpr double kNoAccuracy = picLocation::kNoAccuracy;
    // The accuracy written when a file's accuracy gives way to none (metres).
    static constexpr double kDefaultMinLocationHAccuracy = 0.0;

    explicit ItemLocation(MySinglePic& pic) : m_pic(pic) {}
    ItemLocation(const ItemLocation&) = delete;
    ItemLocation& operator=(const ItemLocation&) = delete;

    // The current position: both parts, or none (no location, or only one part of one; hasLocation() and
    // coordinate() still take a latitude alone as a location on the prime meridian, as before). While
    // needsTrackLocationRefresh is set, a read clears it and has the tracks list place the item first.
    [[nodiscard]] std::optional<Coordinate> position() const;
    [[nodiscard]] LocationParts locationParts() const { return current().position; }
    // The position with its new accuracy, as one value.
    [[nodiscard]] Location current() const;
    // The value as it stands, without the refresh by the tracks list (what the archive writes).
    [[nodiscard]] Location storedValue() const { return m_location.load(); }
    [[nodiscard]] std::optional<double> gpsLat() const { return locationParts().latitude; }
    [[nodiscard]] std::optional<double> gpsLong() const { return locationParts().longitude; }
    // A change between no location and a location redraws the location icons.
    void setLocation(const Location& location);
    // Moves the position; with an accuracy the accuracy changes with it, else the item keeps its accuracy.
    void setPosition(const std::optional<Coordinate>& position, std::optional<double> newHAccuracy = std::nullopt);
    void setLocationParts(const LocationParts& parts);
    // The new accuracy alone (no refresh by the tracks list).
    [[nodiscard]] double newLocationHAccuracy() const { return m_location.load().newHAccuracy; }
    void setNewLocationHAccuracy(double metres);
    void setGpsLat(std::optional<double> latitude);
    void setGpsLong(std::optional<double> longitude);
    // Before the first unsaved change; none = no unsaved change, kNoLocationBeforeChange in both parts = had none.
    // A change between none and a value tells the application that a location changed (from whatever thread sets
    // it).
    [[nodiscard]] LocationParts locationBeforeChange() const { return m_locationBeforeChange.load(); }
    [[nodiscard]] std::optional<double> gpsLatOld() const { return locationBeforeChange().latitude; }
    [[nodiscard]] std::optional<double> gpsLongOld() const { return locationBeforeChange().longitude; }
    void setLocationBeforeChange(const LocationParts& parts);
    void setGpsLatOld(std::optional<double> latitude);
    void setGpsLongOld(std::optional<double> longitude);
    // A change between the file's own location and an added one tells the application that a location changed.
    [[nodiscard]] AddedLocation hasAddedLocation() const { return m_hasAddedLocation.load(std::memory_order_relaxed); }
    void setHasAddedLocation(AddedLocation added);
    [[nodiscard]] bool needsTrackLocationRefresh() const {
        return m_needsTrackLocationRefresh.load(std::memory_order_relaxed);
    }
    void setNeedsTrackLocationRefresh(bool on) { m_needsTrackLocationRefresh.store(on, std::memory_order_relaxed); }
    // The views redraw the location icons (when they show them).
    void clearTypeIconCaches();
    // The position is a track's: a track key is set, or hasAddedLocation is ByTrack (a group partner of a placed item).
    [[nodiscard]] bool isLocationFromTrack() const;

    [[nodiscard]] bool hasLocation() const;
    // The item or its dependent; the item, its dependent or its master.
    [[nodiscard]] bool hasBundleLocation() const;
    [[nodiscard]] bool hasBundleLocationXtra() const;
    // The item's position, else its dependent's; none without either.
    [[nodiscard]] std::optional<Coordinate> coordinate() const;
    // An added location for a file that has none yet: its tags are to be created rather than updated.
    [[nodiscard]] bool willAddNewLocation() const;
    // Sidecar values, any still image, or a movie whose location texts can all be rewritten in place.
    [[nodiscard]] bool hasLocationEditableData() const;
    // A group member, or a format with GPS fields (JPEG, HEIF, RAW, TIFF, WebP, PNG, AVIF).
    [[nodiscard]] bool isBundleLocationAddable() const;
    // The group's location may be moved: editable data on each member with a location and no track position;
    // without any location, whether one may be added.
    [[nodiscard]] bool isBundleLocationEditable() const;
    // The accuracy in metres, first that applies: the master's new accuracy, the own new accuracy (negative as
    // 0), the dependent's for an item without location, the file's (fileLocationHAccuracy); 0 when none is known.
    [[nodiscard]] double locationHAccuracy() const;
    // "setPositioningErrorsToZeroOnChange" is on or a new accuracy is set.
    [[nodiscard]] bool shouldChangeLocationHAccuracy() const;
    // The location backed up before a track placed the item ("GPSTrackLocation"), and its "lat" and "lon".
    [[nodiscard]] std::optional<QVariantMap> GPSTrackLocation() const;
    [[nodiscard]] std::optional<double> GPSTrackLocationLat() const;
    [[nodiscard]] std::optional<double> GPSTrackLocationLon() const;
    // The EXIF byte forms of a position in the byte order of the recorded GPS fields: latitude reference ("N" or
    // "S" and a zero byte), latitude, longitude reference, longitude; for a file with an accuracy field a fifth,
    // the accuracy: locationHAccuracy() while a new one is set, else 0 when the file's is above 0.
    [[nodiscard]] QList<platform::Bytes> locationDataFromCoordinateFromLat(double latitude, double longitude) const;

    // Undoable move of the group's location (the dependent's when only it has one, else the master's when it has
    // one, else the item's own) to the coordinate; none removes it. isFirst marks the item's first change: its
    // undo goes back to the position before it (an added location goes again and the item returns to its
    // folder's tracks), its redo records that position again. multi: the items restored as the multi-selection.
    void updateCoord(const std::optional<Coordinate>& coordinate, bool isMain, bool isFirst,
                     const std::optional<QSet<MySinglePic*>>& multi);
    // Undoable removal of the group's unsaved location change: none goes back to the position before the first
    // change (nothing happens without one); a position makes the change again (the redo).
    void removeLocationChange(const std::optional<Coordinate>& position, bool isMain);

    // Around a track link: the own location, its old position and accuracy are backed up ("GPSTrackLocation",
    // "GPSTrackLocationOLD", "GPSTrackHAcc") once, before the first track position, and come back when the
    // track position goes; on the item and its dependent.
    void backupLocationBeforeTrackLinking();
    void restoreLocationAfterTrackLinking();
    // The backed-up position and accuracy, for the map's overlays; no position while a new accuracy above the
    // map's threshold is set.
    [[nodiscard]] std::optional<Coordinate> backupedLocationDuringLinking() const;
    [[nodiscard]] double backedLocationHAccuracyDuringLinking() const;
    // The location field records a late-loaded item lacks, read again from its file through its folder.
    void lateLoadEditableLocationData();

private:
    friend class ItemChangeStates;   // fetches the fields its queries read ahead of a walk over many items
    void refreshTrackLocationIfNeeded() const;

    MySinglePic& m_pic;
    platform::AtomicValue<Location> m_location;
    // Whether m_location holds a latitude, set with it under its lock: hasLocation() reads it without the lock (the
    // filters ask it of every item, on several threads at once).
    std::atomic<bool> m_hasLatitude{false};
    platform::AtomicValue<LocationParts> m_locationBeforeChange;
    std::atomic<AddedLocation> m_hasAddedLocation{AddedLocation::Own};
    // Cleared by the first position read after it was set, which is a const query.
    mutable std::atomic<bool> m_needsTrackLocationRefresh{false};
};

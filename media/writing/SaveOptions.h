#pragma once

#include "platform/Date.h"

#include <QtCore/QString>

#include <cstdint>

namespace platform {
class UserDefaults;
}

// The date-change options of a save: which NEW value each of an item's five field dates takes when its main date
// changes (ItemNewDates::calculateNewDatesWithCachedPrefSettings), and the other settings the save reads. A save run
// freezes the options once, with the moment it started; the displays that preview a save read them live.
//
// Each option is an integer user default under the member's name; a value outside the option's range leaves the
// NEW value it decides as it was.
struct SaveOptions {
    // EXIF digitized date: 0 new main date; 1 keep; 2 not recomputed; 3 shift.
    int64_t dateChangeEXIFEXIFDigiDate = 1;
    int64_t dateChangeEXIFEXIFDigiDateUnchangedOption = 1;
    // TIFF date of an EXIF image: 0 the new EXIF date; 1 keep; 2 save time; 3 shift.
    int64_t dateChangeEXIFEXIFModDate = 1;
    int64_t dateChangeEXIFEXIFModDateUnchangedOption = 1;
    // File-system dates of an EXIF image: 0 left as they are; otherwise by the next options.
    int64_t dateChangeEXIFChangeFinderWhenChangingEXIF = 1;
    // File-system creation date: 0 new main date; 1 new digitized date; 2 new TIFF date.
    int64_t dateChangeEXIFFinderCreaDate2 = 0;
    // File-system modification date: 0 new TIFF date (without one: the next option); 1 unchanged rule; 2 save time.
    int64_t dateChangeEXIFFinderModDate = 0;
    // The same without TIFF date: 0 new digitized (or original) date; 1 unchanged rule; 2 save time.
    int64_t dateChangeEXIFFinderModDateEXIFModDateOptions = 1;
    int64_t dateChangeEXIFFinderModDateEXIFModDateUnchangedOption = 1;
    int64_t dateChangeEXIFFinderModDateUnchangedOption = 1;
    // Modification date of an item without EXIF: 0 new main date; 1 save time; 2 keep; 3 shift.
    int64_t dateChangeNoEXIFFinderModDate = 2;
    int64_t dateChangeNoEXIFFinderModDateUnchangedOption = 1;
    // TIFF date of an item with TIFF but without EXIF: 0 new main date in whole seconds; 1 save time; 2 keep; 3 shift.
    int64_t dateChangeNoEXIFButTIFFMetaModDate = 2;
    // Modification date of such an item: 0 new TIFF date; 1 save time; 2 keep.
    int64_t dateChangeNoEXIFButTIFFFinderModDate = 2;
    int64_t dateChangeNoEXIFButTIFFFinderModDateUnchangedOption = 1;

    // The save time of the save-time rule: the run's start without its fraction of a second. None in a live reading,
    // where the moment of the save is not known yet.
    platform::OptionalDate nowDate;
    // The run writes every item with its current values, changed or not.
    bool isSavingPhotosWithoutDateChangesEnabled = false;

    // Keys of the settings read outside the fifteen options.
    static inline const QString kDateComparisonThreshold = QStringLiteral("dateComparisonThresold");   // sic
    static inline const QString kSyncXMPDataOnSave = QStringLiteral("syncXMPDataOnSave");
    static inline const QString kSyncGPSDataOnSave = QStringLiteral("syncGPSDataOnSave");
    static inline const QString kSyncGPSDataOnSaveType = QStringLiteral("syncGPSDataOnSaveType");
    // The threshold when the setting is missing, in seconds.
    static constexpr int64_t kDefaultDateComparisonThreshold = 3;

    // Registers the defaults of the options and of the settings above; start-up calls it before anything reads them.
    static void registerDefaults(platform::UserDefaults& defaults);
    // The options as the user defaults hold them now, without a save time.
    [[nodiscard]] static SaveOptions fromDefaults(const platform::UserDefaults& defaults);
    // The options a save run freezes: the user defaults, its start time and its save-even-without-changes flag.
    [[nodiscard]] static SaveOptions cachedSaveOptions(const platform::UserDefaults& defaults, platform::Date nowDate,
                                                       bool isSavingPhotosWithoutDateChangesEnabled);
    // The current time with its fraction of a second cut off.
    [[nodiscard]] static platform::Date nowDateWithoutSubSeconds();

    // Settings read live, never frozen. Two dates "match" when at most this many seconds apart.
    [[nodiscard]] static int64_t dateComparisonThreshold(const platform::UserDefaults& defaults);
    // The embedded XMP copies of a date are written along with the date's own XMP field.
    [[nodiscard]] static bool syncXMPDataOnSave(const platform::UserDefaults& defaults);
    // The GPS date stamps follow a date change; by the shift (type on) or to the new main date (type off).
    [[nodiscard]] static bool syncGPSDataOnSave(const platform::UserDefaults& defaults);
    [[nodiscard]] static bool syncGPSDataOnSaveType(const platform::UserDefaults& defaults);

    bool operator==(const SaveOptions&) const = default;
};

#pragma once

#include "platform/Date.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <cstdint>

class MySinglePic;
struct SaveOptions;

// The user changes only an item's main date; the NEW values of its five field dates (EXIF DateTimeOriginal and
// DateTimeDigitized, TIFF DateTime, file-system creation and modification dates) follow from the new main date
// under the date-change options (options in media/writing/SaveOptions.h). A save run
// calculates them with the options frozen at its start and then asks the pre-save check what the values would
// do wrong; displays that show what a save would write calculate them live. Runs on the save run's pre-save
// thread or on the main thread; a live calculation never runs while a save is in progress.
// Part of a media item, which owns it and which it reads and writes.
class ItemNewDates {
public:
    explicit ItemNewDates(MySinglePic& pic) : m_pic(pic) {}
    ItemNewDates(const ItemNewDates&) = delete;
    ItemNewDates& operator=(const ItemNewDates&) = delete;

    // Problems of the calculated values that the pre-save check reports.
    struct PreSaveErrorKey {
        static inline const QString kAmbiguousStamp = QStringLiteral("error_01_ambiguousStamp");
        static inline const QString kPre1904 = QStringLiteral("error_02_pre1904");
        static inline const QString kPre1970 = QStringLiteral("error_03_pre1970");
        static inline const QString kLivePhotoDriftingApart = QStringLiteral("error_04_livePhotoDriftingApart");
        // A field the save would write cannot hold its NEW value (unwritableNewDateFields()).
        static inline const QString kOutOfRange = QStringLiteral("error_12_outOfRange");
    };
    // Bits of unwritableNewDateFields(): the date fields a save writes.
    struct NewDateField {
        static constexpr uint64_t kExifDateTimeOriginal = 1;   // in place, or added through ExifTool
        static constexpr uint64_t kExifDateTimeDigitized = 2;
        static constexpr uint64_t kTiffDateTime = 4;
        static constexpr uint64_t kGpsStamps = 8;   // the EXIF GPS time and date stamps
        static constexpr uint64_t kRiffCreaDate = 16;
        static constexpr uint64_t kQtMetaDate = 32;
        static constexpr uint64_t kMvhdCreaDate = 64;
        static constexpr uint64_t kMvhdModDate = 128;
        static constexpr uint64_t kXmpCreaDate = 256;   // records of the XMP packet embedded in the file
        static constexpr uint64_t kXmpDigiDate = 512;
        static constexpr uint64_t kXmpModDate = 1024;
        static constexpr uint64_t kXmpGpsDate = 2048;
    };

    // Sets the NEW values, spDateTimeNewMain and, with options, isAffectedBySave (set for an item the save
    // will write, cleared for an unchanged one); with options it calculates the dependent as well. Null options: a
    // live calculation with the options read from the user defaults, which does nothing while a save is in progress.
    void calculateNewDatesWithCachedPrefSettings(const SaveOptions* options);
    // The PreSaveErrorKey values of the calculated NEW values; empty when there is none.
    [[nodiscard]] QSet<QString> checkCalculatedValuesForSaveErrors() const;
    // Each NEW value takes its OLD value; with options isAffectedBySave is cleared.
    void afterCalculationSetNewToOldWith(const SaveOptions* options);
    // NewDateField bits of the fields the save would write whose NEW value the field's form cannot hold: a year
    // outside 1000-9999, an mvhd time after 2040-02-06 06:28:15 UTC, a text that would not have the field's length.
    // The save leaves such a field as it is, so it must count it as a date error and keep the field's OLD value.
    [[nodiscard]] uint64_t unwritableNewDateFields() const;

    // Tag additions: an item marked with shouldAddExifDateTimeTags gets its missing EXIF date-time tags from the
    // ExifTool driver. Fills tagAddType once (when 0) and the missing OLD values as a base for the calculation;
    // false for an unmarked item.
    bool prepareExifDateTimeAddition();
    // After a calculation of a marked item: the OLD value of each tag to add is the distant past again, so the item
    // keeps showing the tag as missing until it is added.
    void cleanupExifDateTimeAddition();
    // The tags were added or the addition was abandoned: the mark, the tags' OLD and NEW values and tagAddType go.
    void removeExifDateTimeAddition();
    // The date with its fraction of a second cut off (toward the past).
    [[nodiscard]] static platform::OptionalDate cleanDate(platform::OptionalDate date);

private:
    MySinglePic& m_pic;
};

#pragma once

#include "platform/Bytes.h"
#include "platform/Date.h"
#include "platform/FileTimes.h"
#include "platform/TimeZone.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <optional>

class MySinglePic;

// The readers' result maps taken into a media item: the bytes and absolute offsets of every date, offset-time and
// GPS field go into singlePicAttributes under the AttributeKey keys, the dates as found become the OLD dates, the GPS
// fields give the GPS instant and the location, the file's size and file-system dates are recorded, and spType is
// corrected where the file's own dates contradict each other. singlePicAttributes is the one record of what the file
// looked like when it was read: the verification compares against it, the save writes at its offsets, and the
// archive stores it whole, so its keys and value forms never change. Runs on the import, save or restoring thread,
// one thread per item. Part of a media item, which owns it and which it reads.
class ItemIntake {
public:
    explicit ItemIntake(MySinglePic& pic) : m_pic(pic) {}
    ItemIntake(const ItemIntake&) = delete;
    ItemIntake& operator=(const ItemIntake&) = delete;

    // How much later than the file creation date a metadata modify date may be before it is no longer taken
    // as the capture date: the setting "dateComparisonThresold" (seconds), this when it is not registered.
    static constexpr int64_t kDefaultDateComparisonThreshold = 3;

    // Still reader results (MySingleFolderDataReader::savereadDates; with "xmpDateInfos" when the import read
    // the XMP dates): XMP, EXIF and TIFF dates, the XMP packet start, then the GPS fields.
    void setImageAttributesFromTheDatesData(const QVariantMap& datesData);
    // The offset time a recorded EXIF or TIFF stamp is read with: its own (recorded under `offsetTimeDataKey`;
    // OffsetTime belongs to the TIFF modify date), else the camera clock's (`cameraClockOffsetTime`): a camera writes
    // all its stamps on one clock, so a stamp without an offset time of its own, in a file that states one for
    // another stamp, stands on that clock. Null only in a file that states no offset time at all: its stamps are
    // local and read in the source zone.
    [[nodiscard]] platform::Bytes offsetTimeDataForStamp(const QString& offsetTimeDataKey) const;
    // The offset time of the camera's clock: the capture date's (OffsetTimeOriginal), else the digitized date's,
    // else the modify date's; null when the file states none.
    [[nodiscard]] platform::Bytes cameraClockOffsetTime() const;
    // The zone the save writes the item's EXIF stamps and embedded XMP stamps in: the target zone when the folder's
    // zones convert the item, else the camera clock of a file that states an offset time (so the same file and shift
    // give the same bytes on every computer), else the target zone.
    [[nodiscard]] platform::TimeZone stampWritingZone() const;
    // The OLD dates and the GPS instant from the XMP date records, local stamps read in the source zone.
    void setImageAttributesFromXmpDatesData(const QVariantMap& xmpDateInfos);
    // GPS time, date and location fields of a still reader result.
    void setGPXAttributesFromTheDatesData(const QVariantMap& datesData);
    // Movie reader results: header and metadata dates by spType (16, 17, 21), then the locations. A type-21
    // movie whose metadata date is already recorded is left alone.
    void setMovieAttributesFromMVHDData(const QVariantMap& movieData);
    // "qtLocations" anew from the three location sources of a movie result; nothing without any.
    void setMovieLocationAttributesFromMVHDData(const QVariantMap& movieData);
    // The AVI date (spType 15).
    void setMovieAttributesFromRIFFData(const QVariantMap& riffData);
    // The file's size and file-system dates (as statx reports them at spPath()); a metadata modify date later
    // than the file creation date by more than the threshold gives way to that date (spType 3 to 4, 17 to 18).
    void setImageAttributesFromFileAttributes();
    // The same with attributes already read; none leaves the recorded ones as they are.
    void setImageAttributesFromFileAttributes(const std::optional<platform::FileTimes>& attributes);
    // spType 5 and 6 with a TIFF date field, and 19 with a movie modification field: the field's OLD date is
    // the file modification date (the empty field will be written with the item's dates).
    void lateSetEmptyMetaModDateFromFileModDate();
    // Forgets the still-image fields and XMP flags before they are read again after ExifTool changed the file.
    void cleanupBeforeRefreshInternalData();
    // The single movie location of an archive before state version 82 becomes one "qtLocations" record.
    void convertPre82MovLoc();

    // GPS instant: spGpsUTCDate from the recorded GPS time and date stamps; a time stamp alone takes its day
    // from the creation date (the day within 12 hours of it), a date stamp alone its time.
    void updateGpsDateWithCreationDate(platform::OptionalDate creationDate);
    [[nodiscard]] platform::OptionalDate updatedGpsDateWithCreationDate(platform::OptionalDate creationDate) const;
    // The 24 bytes of the time of a "yyyy:MM:dd HH:mm:ss" stamp in the byte order of the recorded GPS time.
    [[nodiscard]] platform::Bytes gpsTimeDataFromTimeStamp(const QString& stamp) const;
    // Exactly the GPS time record, or exactly the GPS date record, is recorded.
    [[nodiscard]] bool hasOnlyGpsTimeStamp() const;
    [[nodiscard]] bool hasOnlyGpsDateStamp() const;

    // gpsLat and gpsLong from the recorded GPS fields; nothing for no fields, 0/0, a value out of range, or a
    // rational with a zero denominator.
    void setLocationFromData();
    // Fills a "qtLocations" record's digit counts and "edit", and takes its position when the item has none.
    void setQTLocationFromLocDic(QVariantMap& record);
    // The accuracy the file records, in metres: a movie's first location's accuracy text, a still's GPS
    // positioning error, else the XMP one; 0 when none is known.
    [[nodiscard]] double fileLocationHAccuracy() const;

    // The item date was taken as the later instant of a repeated local time.
    [[nodiscard]] bool hasImportAmbiguityForMainDate() const;
    // spType 3, 4, 17 or 18, and the date later than the file creation date by more than the threshold.
    [[nodiscard]] bool isSourceMetaModAndYoungerThanFileCrea(platform::OptionalDate date) const;

private:
    MySinglePic& m_pic;
};

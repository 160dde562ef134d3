#pragma once

#include <QtCore/QLatin1String>
#include <QtCore/QString>

namespace RecordedFields {

// Keys of a media item's record of its file as it was read (ItemRecord::singlePicAttributes), which the archive
// stores whole: they never change. Offsets are absolute positions in the file: unsigned 32-bit numbers for stills and
// XMP, unsigned 64-bit for movies and RIFF; 0 means the field is absent. Data are the bytes as read (dates with their
// zero byte).
struct AttributeKey {
    static inline const QString kFileSize = QStringLiteral("NSFileSize");   // unsigned 64-bit
    static inline const QString kFileCreationDate = QStringLiteral("NSFileCreationDate");   // a Date
    static inline const QString kFileModificationDate = QStringLiteral("NSFileModificationDate");
    static inline const QString kExifDateTimeOriginalOffset = QStringLiteral("ExifDateTimeOriginalOffset");
    static inline const QString kExifDateTimeOriginalData = QStringLiteral("ExifDateTimeOriginalData");
    static inline const QString kExifOffsetTimeOriginalOffset = QStringLiteral("ExifOffsetTimeOriginalOffset");
    static inline const QString kExifOffsetTimeOriginalData = QStringLiteral("ExifOffsetTimeOriginalData");
    static inline const QString kExifDateTimeDigitizedOffset = QStringLiteral("ExifDateTimeDigitizedOffset");
    static inline const QString kExifDateTimeDigitizedData = QStringLiteral("ExifDateTimeDigitizedData");
    static inline const QString kExifOffsetTimeDigitizedOffset = QStringLiteral("ExifOffsetTimeDigitizedOffset");
    static inline const QString kExifOffsetTimeDigitizedData = QStringLiteral("ExifOffsetTimeDigitizedData");
    static inline const QString kTIFFDateTimeOffset = QStringLiteral("TIFFDateTimeOffset");
    static inline const QString kTIFFDateTimeData = QStringLiteral("TIFFDateTimeData");
    static inline const QString kTIFFOffsetTimeOffset = QStringLiteral("TIFFOffsetTimeOffset");
    static inline const QString kTIFFOffsetTimeData = QStringLiteral("TIFFOffsetTimeData");
    // The TIFF type and value count of each date and offset-time field above, recorded beside its offset as
    // "<field>FieldType" and "<field>FieldCount" ("ExifDateTimeOriginalFieldCount" for the offset key
    // "ExifDateTimeOriginalOffset"): the save writes in place only into fields long enough for its bytes.
    // Absent in records of older versions.
    static QString fieldTypeKey(const QString& offsetKey) { return offsetKey.chopped(6) + QLatin1String("FieldType"); }
    static QString fieldCountKey(const QString& offsetKey) {
        return offsetKey.chopped(6) + QLatin1String("FieldCount");
    }
    // The reader's XMP date records by XMP property name (media/XmpDateRecords.h).
    static inline const QString kXmpDateInfos = QStringLiteral("xmpDateInfos");
    static inline const QString kXmpHeaderStartOffset = QStringLiteral("xmpHeaderStartOffset");
    static inline const QString kCr3XmpOffset = QStringLiteral("cr3XmpOffset");
    // {"dateData": 24 bytes, "dateOffset", "needsConv": big-endian TIFF}; {"dateData": 11 bytes, "dateOffset"}.
    static inline const QString kGPSTimeStamp = QStringLiteral("GPSTimeStamp");
    static inline const QString kGPSDateStamp = QStringLiteral("GPSDateStamp");
    // Per field (latitudeRef ... hPositioningError) "<field>_Data" and "<field>_Offset", and "needsConv".
    static inline const QString kGPSLocation = QStringLiteral("GPSLocation");
    static inline const QString kGPSLocationXmp = QStringLiteral("GPSLocationXmp");   // {"hPositioningError"}
    static inline const QString kQTMvhdCreaDateOffset = QStringLiteral("QTMvhdCreaDateOffset");
    static inline const QString kQTMvhdCreaDateData = QStringLiteral("QTMvhdCreaDateData");
    static inline const QString kQTMvhdModDateOffset = QStringLiteral("QTMvhdModDateOffset");
    static inline const QString kQTMvhdModDateData = QStringLiteral("QTMvhdModDateData");
    static inline const QString kQTMetaDateOffset = QStringLiteral("QTMetaDateOffset");
    static inline const QString kQTMetaDateData = QStringLiteral("QTMetaDateData");   // 20, 24 or 25 bytes
    static inline const QString kRiffCreaDateOffset = QStringLiteral("riffCreaDateOffset");
    static inline const QString kRiffCreaDateData = QStringLiteral("riffCreaDateData");   // 26 bytes
    static inline const QString kRiffCreaDateString = QStringLiteral("riffCreaDateString");
    // A list of records {"type": 1 metadata, 2 user-data atom, 3 user-data item; "offset", "data" of the
    // ISO 6709 text; for type 1 "HAccuracyOffset", "HAccuracyData"; "int1", "int2", "frac1", "frac2": digit
    // counts; "edit": rewritable in place; "needsRefresh": converted from an old archive}.
    static inline const QString kQtLocations = QStringLiteral("qtLocations");
    static inline const QString kGPSTrackLocation = QStringLiteral("GPSTrackLocation");
    static inline const QString kGPSTrackLocationOLD = QStringLiteral("GPSTrackLocationOLD");
    static inline const QString kGPSTrackHAcc = QStringLiteral("GPSTrackHAcc");
    // The single movie location of archives before state version 82, converted by convertPre82MovLoc().
    static inline const QString kLocationISO6709Data = QStringLiteral("locationISO6709Data");
    static inline const QString kLocationISO6709Offset = QStringLiteral("locationISO6709Offset");
    static inline const QString kLocationHAccuracyData = QStringLiteral("locationHAccuracyData");
    static inline const QString kLocationHAccuracyOffset = QStringLiteral("locationHAccuracyOffset");
};

}   // namespace RecordedFields

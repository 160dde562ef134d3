#pragma once

#include "platform/Date.h"
#include "platform/TimeZone.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <optional>

// The XMP date records that the XMP reader answers (MySingleFolderDataReader::savereadXMPDates): a map of
// XMP property name to a record {"data": stamp bytes as stored, "offset", "type": 1 UTC, 2 with its own
// zone designator, 3 local, "subtype": bit 1 designator without colon, bit 2 no seconds}. These helpers
// pick the record of each date kind and turn a record into an instant. Pure and thread-safe.
//
// Kinds, the preferred property first:
//   creation   "PhotoshopDateCreated", "ExifDateTimeOriginal"
//   digitized  "XmpCreateDate", "ExifDateTimeDigitized"
//   modify     "XmpModifyDate", "TiffDateTime"
//   GPS        "GPSTimeStamp"

// The record keys of the XMP date properties, and the forms of a record's "type".
namespace XmpRecordKey {
inline const QString kPhotoshopDateCreated = QStringLiteral("PhotoshopDateCreated");
inline const QString kExifDateTimeOriginal = QStringLiteral("ExifDateTimeOriginal");
inline const QString kXmpCreateDate = QStringLiteral("XmpCreateDate");
inline const QString kExifDateTimeDigitized = QStringLiteral("ExifDateTimeDigitized");
inline const QString kXmpModifyDate = QStringLiteral("XmpModifyDate");
inline const QString kTiffDateTime = QStringLiteral("TiffDateTime");
inline const QString kGpsTimeStamp = QStringLiteral("GPSTimeStamp");
inline const QString kXmpMetadataDate = QStringLiteral("XmpMetadataDate");

constexpr int64_t kUtcForm = 1;   // "Z"
constexpr int64_t kOffsetForm = 2;   // its own offset
}   // namespace XmpRecordKey

class XmpDateRecords {
public:
    using OptionalDate = platform::OptionalDate;
    using TimeZone = platform::TimeZone;

    static bool hasXmpCrea(const QVariantMap& records);
    static bool hasXmpDigi(const QVariantMap& records);
    static bool hasXmpMod(const QVariantMap& records);
    static bool hasXmpGps(const QVariantMap& records);

    // The record of the kind; none without one.
    static std::optional<QVariantMap> xmpCreaDictFrom(const QVariantMap& records);
    static std::optional<QVariantMap> xmpDigiDictFrom(const QVariantMap& records);
    static std::optional<QVariantMap> xmpModDictFrom(const QVariantMap& records);
    static std::optional<QVariantMap> xmpGpsDictFrom(const QVariantMap& records);

    // The date of the record of the kind (xmpDateFromStampInfos); none without a record.
    static OptionalDate xmpCreaDateFrom(const QVariantMap& records, const TimeZone& zone);
    static OptionalDate xmpDigiDateFrom(const QVariantMap& records, const TimeZone& zone);
    static OptionalDate xmpModDateFrom(const QVariantMap& records, const TimeZone& zone);
    static OptionalDate xmpGpsDateFrom(const QVariantMap& records, const TimeZone& zone);

    // The instant of a record: a UTC stamp (type 1) read in UTC, a stamp with its own designator (type 2)
    // as the instant it names, a local stamp (type 3) read in the zone. None for no record or a stamp that
    // does not read. The overload without a zone reads local stamps in the system zone.
    static OptionalDate xmpDateFromStampInfos(const std::optional<QVariantMap>& record, const TimeZone& zone);
    static OptionalDate xmpDateFromStampInfos(const std::optional<QVariantMap>& record);
    // The record's stamp without any zone designator: its first 16 characters when it has no seconds, else
    // its first 19; null without a record.
    static QString xmpLocalStampFromStampInfos(const std::optional<QVariantMap>& record);
    // That local stamp read in the zone.
    static OptionalDate xmpLocalDateFromStampInfos(const std::optional<QVariantMap>& record, const TimeZone& zone);
};

#include "media/readers/XmpDateRecords.h"

#include "media/readers/TimestampCodecs.h"
#include "platform/Bytes.h"

namespace {

using platform::Bytes;

using namespace XmpRecordKey;

std::optional<QVariantMap> firstRecord(const QVariantMap& records, const QString& preferred, const QString& other) {
    if (const auto it = records.constFind(preferred); it != records.cend()) {
        return it->toMap();
    }
    if (!other.isNull()) {
        if (const auto it = records.constFind(other); it != records.cend()) {
            return it->toMap();
        }
    }
    return std::nullopt;
}

int subtypeOf(const QVariantMap& record) {
    return static_cast<int>(record.value(QStringLiteral("subtype")).toLongLong());
}

// The stamp's date and time part: 16 bytes without seconds, else 19.
Bytes localPart(const QVariantMap& record) {
    const Bytes data = record.value(QStringLiteral("data")).toByteArray();
    const bool noSeconds = (subtypeOf(record) & TimestampCodecs::kXmpSubtypeNoSeconds) != 0;
    return data.left(noSeconds ? 16 : 19);
}

}   // namespace

bool XmpDateRecords::hasXmpCrea(const QVariantMap& records) {
    return records.contains(kExifDateTimeOriginal) || records.contains(kPhotoshopDateCreated);
}

bool XmpDateRecords::hasXmpDigi(const QVariantMap& records) {
    return records.contains(kExifDateTimeDigitized) || records.contains(kXmpCreateDate);
}

bool XmpDateRecords::hasXmpMod(const QVariantMap& records) {
    return records.contains(kTiffDateTime) || records.contains(kXmpModifyDate);
}

bool XmpDateRecords::hasXmpGps(const QVariantMap& records) { return records.contains(kGpsTimeStamp); }

std::optional<QVariantMap> XmpDateRecords::xmpCreaDictFrom(const QVariantMap& records) {
    return firstRecord(records, kPhotoshopDateCreated, kExifDateTimeOriginal);
}

std::optional<QVariantMap> XmpDateRecords::xmpDigiDictFrom(const QVariantMap& records) {
    return firstRecord(records, kXmpCreateDate, kExifDateTimeDigitized);
}

std::optional<QVariantMap> XmpDateRecords::xmpModDictFrom(const QVariantMap& records) {
    return firstRecord(records, kXmpModifyDate, kTiffDateTime);
}

std::optional<QVariantMap> XmpDateRecords::xmpGpsDictFrom(const QVariantMap& records) {
    return firstRecord(records, kGpsTimeStamp, QString());
}

XmpDateRecords::OptionalDate XmpDateRecords::xmpCreaDateFrom(const QVariantMap& records, const TimeZone& zone) {
    return xmpDateFromStampInfos(xmpCreaDictFrom(records), zone);
}

XmpDateRecords::OptionalDate XmpDateRecords::xmpDigiDateFrom(const QVariantMap& records, const TimeZone& zone) {
    return xmpDateFromStampInfos(xmpDigiDictFrom(records), zone);
}

XmpDateRecords::OptionalDate XmpDateRecords::xmpModDateFrom(const QVariantMap& records, const TimeZone& zone) {
    return xmpDateFromStampInfos(xmpModDictFrom(records), zone);
}

XmpDateRecords::OptionalDate XmpDateRecords::xmpGpsDateFrom(const QVariantMap& records, const TimeZone& zone) {
    return xmpDateFromStampInfos(xmpGpsDictFrom(records), zone);
}

XmpDateRecords::OptionalDate XmpDateRecords::xmpDateFromStampInfos(const std::optional<QVariantMap>& record) {
    return xmpDateFromStampInfos(record, TimeZone::system());
}

XmpDateRecords::OptionalDate XmpDateRecords::xmpDateFromStampInfos(const std::optional<QVariantMap>& record,
                                                                   const TimeZone& zone) {
    if (!record) {
        return std::nullopt;
    }
    const int64_t type = record->value(QStringLiteral("type")).toLongLong();
    const int subtype = subtypeOf(*record);
    Bytes stamp = localPart(*record);
    if (type == kOffsetForm) {
        const Bytes data = record->value(QStringLiteral("data")).toByteArray();
        const bool compact = (subtype & TimestampCodecs::kXmpSubtypeCompactOffset) != 0;
        stamp += data.right(compact ? 5 : 6);
    }
    return TimestampCodecs::dateFromXmpTimeStamp(TimestampCodecs::stringFromUnterminatedStringData(stamp),
                                                 type == kUtcForm ? TimeZone::gmt() : zone, type != kOffsetForm,
                                                 subtype);
}

QString XmpDateRecords::xmpLocalStampFromStampInfos(const std::optional<QVariantMap>& record) {
    return record ? TimestampCodecs::stringFromUnterminatedStringData(localPart(*record)) : QString();
}

XmpDateRecords::OptionalDate XmpDateRecords::xmpLocalDateFromStampInfos(const std::optional<QVariantMap>& record,
                                                                        const TimeZone& zone) {
    if (!record) {
        return std::nullopt;
    }
    return TimestampCodecs::dateFromXmpTimeStamp(xmpLocalStampFromStampInfos(record), zone, true, subtypeOf(*record));
}

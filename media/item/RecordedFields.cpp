#include "media/item/RecordedFields.h"

namespace RecordedFields {

namespace {

using Key = MySinglePic::AttributeKey;
using TagAdd = MySinglePic::TagAdd;
using Field = MySinglePic::NewDateField;

using platform::OptionalDate;

ExifDate exifDate(uint64_t tagAdd, uint64_t newDateField, QLatin1StringView readerKey,
                  QLatin1StringView offsetTimeReaderKey, const QString& dateOffsetKey, const QString& dateDataKey,
                  const QString& offsetTimeOffsetKey, const QString& offsetTimeDataKey,
                  OptionalDate (MySinglePic::*oldDate)() const, OptionalDate (MySinglePic::*newDate)() const,
                  void (MySinglePic::*setOldDate)(OptionalDate), bool (MySinglePic::*isFromXmp)() const) {
    return ExifDate{tagAdd,
                    newDateField,
                    readerKey,
                    offsetTimeReaderKey,
                    dateOffsetKey,
                    dateDataKey,
                    offsetTimeOffsetKey,
                    offsetTimeDataKey,
                    Key::fieldTypeKey(dateOffsetKey),
                    Key::fieldCountKey(dateOffsetKey),
                    Key::fieldTypeKey(offsetTimeOffsetKey),
                    Key::fieldCountKey(offsetTimeOffsetKey),
                    oldDate,
                    newDate,
                    setOldDate,
                    isFromXmp};
}

} // namespace

const std::array<ExifDate, 3>& exifDates() {
    static const std::array<ExifDate, 3> kDates = {
        exifDate(TagAdd::kDateTimeOriginal, Field::kExifDateTimeOriginal, QLatin1StringView("ExifDateTimeOriginal"),
                 QLatin1StringView("ExifOffsetTimeOriginal"), Key::kExifDateTimeOriginalOffset,
                 Key::kExifDateTimeOriginalData, Key::kExifOffsetTimeOriginalOffset, Key::kExifOffsetTimeOriginalData,
                 &MySinglePic::exifDateTimeOriginalOLD, &MySinglePic::exifDateTimeOriginalNEW,
                 &MySinglePic::setExifDateTimeOriginalOLD, &MySinglePic::isCreaXmp),
        exifDate(TagAdd::kCreateDate, Field::kExifDateTimeDigitized, QLatin1StringView("ExifDateTimeDigitized"),
                 QLatin1StringView("ExifOffsetTimeDigitized"), Key::kExifDateTimeDigitizedOffset,
                 Key::kExifDateTimeDigitizedData, Key::kExifOffsetTimeDigitizedOffset,
                 Key::kExifOffsetTimeDigitizedData, &MySinglePic::exifDateTimeDigitizedOLD,
                 &MySinglePic::exifDateTimeDigitizedNEW, &MySinglePic::setExifDateTimeDigitizedOLD,
                 &MySinglePic::isDigiXmp),
        exifDate(TagAdd::kModifyDate, Field::kTiffDateTime, QLatin1StringView("TIFFDateTime"),
                 QLatin1StringView("ExifOffsetTIFFTime"), Key::kTIFFDateTimeOffset, Key::kTIFFDateTimeData,
                 Key::kTIFFOffsetTimeOffset, Key::kTIFFOffsetTimeData, &MySinglePic::tiffDateTimeOLD,
                 &MySinglePic::tiffDateTimeNEW, &MySinglePic::setTiffDateTimeOLD, &MySinglePic::isModiXmp),
    };
    return kDates;
}

const std::array<MovieStamp, 4>& movieStamps() {
    static const std::array<MovieStamp, 4> kStamps = {{
        {Key::kQTMetaDateOffset, 0, Key::kQTMetaDateData},
        {Key::kQTMvhdCreaDateOffset, kMvhdTimeLength, Key::kQTMvhdCreaDateData},
        {Key::kQTMvhdModDateOffset, kMvhdTimeLength, Key::kQTMvhdModDateData},
        {Key::kRiffCreaDateOffset, kRiffDateLength, Key::kRiffCreaDateData},
    }};
    return kStamps;
}

const std::array<GpsPart, 7>& gpsParts() {
    static const std::array<GpsPart, 7> kParts = {{
        {QLatin1StringView("latitudeRef"), 2},
        {QLatin1StringView("latitude"), 24},
        {QLatin1StringView("longitudeRef"), 2},
        {QLatin1StringView("longitude"), 24},
        {QLatin1StringView("altitudeRef"), 1},
        {QLatin1StringView("altitude"), 8},
        {QLatin1StringView("hPositioningError"), 8},
    }};
    return kParts;
}

} // namespace RecordedFields

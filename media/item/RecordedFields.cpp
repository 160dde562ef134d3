#include "media/item/RecordedFields.h"

#include <algorithm>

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

bool anySource(DateSource) { return true; }
bool notMetadataDated(DateSource type) { return !dateSource::hasMdtaDate(type); }
bool isAvi(DateSource type) { return type == DateSource::AviDate; }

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
        {MovieStampForm::Metadata, Key::kQTMetaDateOffset, Key::kQTMetaDateData, 0,
         QLatin1StringView("QtCreationdateOffset"), QLatin1StringView("QtCreationdateData"), nullptr, {},
         Field::kQtMetaDate, &MySinglePic::exifDateTimeOriginalOLD, &MySinglePic::exifDateTimeOriginalNEW,
         &MySinglePic::setExifDateTimeOriginalOLD, dateSource::isQtMovie, dateSource::hasMdtaDate},
        {MovieStampForm::HeaderTime, Key::kQTMvhdCreaDateOffset, Key::kQTMvhdCreaDateData, kMvhdTimeLength,
         QLatin1StringView("creaDateDataOffset"), QLatin1StringView("creaDateData"), nullptr, {},
         Field::kMvhdCreaDate, &MySinglePic::exifDateTimeOriginalOLD, &MySinglePic::exifDateTimeOriginalNEW,
         &MySinglePic::setExifDateTimeOriginalOLD, dateSource::isQtMovie, notMetadataDated},
        {MovieStampForm::HeaderTime, Key::kQTMvhdModDateOffset, Key::kQTMvhdModDateData, kMvhdTimeLength,
         QLatin1StringView("modDateDataOffset"), QLatin1StringView("modDateData"), nullptr, {},
         Field::kMvhdModDate, &MySinglePic::tiffDateTimeOLD, &MySinglePic::tiffDateTimeNEW,
         &MySinglePic::setTiffDateTimeOLD, dateSource::isQtMovie, anySource},
        {MovieStampForm::Riff, Key::kRiffCreaDateOffset, Key::kRiffCreaDateData, kRiffDateLength,
         QLatin1StringView("creaDateDataOffset"), QLatin1StringView("creaDateData"), &Key::kRiffCreaDateString,
         QLatin1StringView("creaDateDataString"), Field::kRiffCreaDate, &MySinglePic::exifDateTimeOriginalOLD,
         &MySinglePic::exifDateTimeOriginalNEW, &MySinglePic::setExifDateTimeOriginalOLD,
         isAvi, anySource},
    }};
    return kStamps;
}

const MovieStamp& movieStamp(uint64_t newDateField) {
    const auto& stamps = movieStamps();
    const auto found = std::find_if(stamps.cbegin(), stamps.cend(), [newDateField](const MovieStamp& stamp) {
        return stamp.newDateField == newDateField;
    });
    Q_ASSERT(found != stamps.cend());
    return *found;
}

qsizetype lengthOf(const MovieStamp& stamp, const QVariantMap& attributes) {
    return stamp.length != 0 ? stamp.length : mdtaLength(attributes.value(stamp.dataKey).toByteArray().size());
}

TimestampCodecs::Encoded<MovieStampValue> movieStampValue(const MovieStamp& stamp, OptionalDate date,
                                                          qsizetype length, DateSource type, bool headerCorrection,
                                                          const platform::TimeZone& zone) {
    const auto bytes = [](const TimestampCodecs::Encoded<platform::Bytes>& data)
        -> TimestampCodecs::Encoded<MovieStampValue> {
        if (!data) {
            return data.error();
        }
        return MovieStampValue{*data, {}};
    };
    switch (stamp.form) {
    case MovieStampForm::Metadata:
        return bytes(TimestampCodecs::mdtaDataOfLength(static_cast<int>(length), date, zone));
    case MovieStampForm::HeaderTime:
        // A date taken from the metadata stamp names its own zone: the header holds it as UTC.
        return bytes(dateSource::hasMdtaDate(type) ? TimestampCodecs::mvhdDataFromDate(date)
                                                   : TimestampCodecs::mvhdDataFromDate(date, headerCorrection, zone));
    case MovieStampForm::Riff:
        break;
    }
    const auto text = TimestampCodecs::riffTimeStampFromDate(date, zone);
    if (!text) {
        return text.error();
    }
    return MovieStampValue{TimestampCodecs::riffDataFromTimeStamp(*text), *text};
}

const std::array<GpsStamp, 2>& gpsStamps() {
    static const std::array<GpsStamp, 2> kStamps = {{
        {Key::kGPSTimeStamp, kGpsTimeLength,
         [](const MySinglePic& pic, const QString& stamp) { return pic.gpsTimeDataFromTimeStamp(stamp); }, true, true},
        {Key::kGPSDateStamp, kGpsDateLength,
         [](const MySinglePic&, const QString& stamp) { return TimestampCodecs::gpsDateDataFromTimeStamp(stamp); },
         false, false},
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

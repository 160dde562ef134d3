#include "media/item/ItemNewDates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemIntake.h"
#include "media/item/MySinglePic.h"
#include "media/item/RecordedFields.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace RecordedFields {

namespace {

using Key = MySinglePic::AttributeKey;
using Field = ItemNewDates::NewDateField;

using platform::OptionalDate;

ExifDate exifDate(TagAdd tagAdd, uint64_t newDateField, QLatin1StringView readerKey,
                  QLatin1StringView offsetTimeReaderKey, const QString& dateOffsetKey, const QString& dateDataKey,
                  const QString& offsetTimeOffsetKey, const QString& offsetTimeDataKey,
                  OptionalDate (ItemDates::*oldDate)() const, OptionalDate (ItemDates::*newDate)() const,
                  void (ItemDates::*setOldDate)(OptionalDate), bool (ItemDates::*isFromXmp)() const) {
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

}   // namespace

const std::array<ExifDate, 3>& exifDates() {
    static const std::array<ExifDate, 3> kDates = {
        exifDate(TagAdd::DateTimeOriginal, Field::kExifDateTimeOriginal, QLatin1StringView("ExifDateTimeOriginal"),
                 QLatin1StringView("ExifOffsetTimeOriginal"), Key::kExifDateTimeOriginalOffset,
                 Key::kExifDateTimeOriginalData, Key::kExifOffsetTimeOriginalOffset, Key::kExifOffsetTimeOriginalData,
                 &ItemDates::exifDateTimeOriginalOLD, &ItemDates::exifDateTimeOriginalNEW,
                 &ItemDates::setExifDateTimeOriginalOLD, &ItemDates::isCreaXmp),
        exifDate(TagAdd::CreateDate, Field::kExifDateTimeDigitized, QLatin1StringView("ExifDateTimeDigitized"),
                 QLatin1StringView("ExifOffsetTimeDigitized"), Key::kExifDateTimeDigitizedOffset,
                 Key::kExifDateTimeDigitizedData, Key::kExifOffsetTimeDigitizedOffset,
                 Key::kExifOffsetTimeDigitizedData, &ItemDates::exifDateTimeDigitizedOLD,
                 &ItemDates::exifDateTimeDigitizedNEW, &ItemDates::setExifDateTimeDigitizedOLD, &ItemDates::isDigiXmp),
        exifDate(TagAdd::ModifyDate, Field::kTiffDateTime, QLatin1StringView("TIFFDateTime"),
                 QLatin1StringView("ExifOffsetTIFFTime"), Key::kTIFFDateTimeOffset, Key::kTIFFDateTimeData,
                 Key::kTIFFOffsetTimeOffset, Key::kTIFFOffsetTimeData, &ItemDates::tiffDateTimeOLD,
                 &ItemDates::tiffDateTimeNEW, &ItemDates::setTiffDateTimeOLD, &ItemDates::isModiXmp),
    };
    return kDates;
}

const std::array<MovieStamp, 4>& movieStamps() {
    static const std::array<MovieStamp, 4> kStamps = {{
        {MovieStampForm::Metadata,
         Key::kQTMetaDateOffset,
         Key::kQTMetaDateData,
         0,
         QLatin1StringView("QtCreationdateOffset"),
         QLatin1StringView("QtCreationdateData"),
         nullptr,
         {},
         Field::kQtMetaDate,
         &ItemDates::exifDateTimeOriginalOLD,
         &ItemDates::exifDateTimeOriginalNEW,
         &ItemDates::setExifDateTimeOriginalOLD,
         dateSource::isQtMovie,
         dateSource::hasMdtaDate},
        {MovieStampForm::HeaderTime,
         Key::kQTMvhdCreaDateOffset,
         Key::kQTMvhdCreaDateData,
         kMvhdTimeLength,
         QLatin1StringView("creaDateDataOffset"),
         QLatin1StringView("creaDateData"),
         nullptr,
         {},
         Field::kMvhdCreaDate,
         &ItemDates::exifDateTimeOriginalOLD,
         &ItemDates::exifDateTimeOriginalNEW,
         &ItemDates::setExifDateTimeOriginalOLD,
         dateSource::isQtMovie,
         notMetadataDated},
        {MovieStampForm::HeaderTime,
         Key::kQTMvhdModDateOffset,
         Key::kQTMvhdModDateData,
         kMvhdTimeLength,
         QLatin1StringView("modDateDataOffset"),
         QLatin1StringView("modDateData"),
         nullptr,
         {},
         Field::kMvhdModDate,
         &ItemDates::tiffDateTimeOLD,
         &ItemDates::tiffDateTimeNEW,
         &ItemDates::setTiffDateTimeOLD,
         dateSource::isQtMovie,
         anySource},
        {MovieStampForm::Riff, Key::kRiffCreaDateOffset, Key::kRiffCreaDateData, kRiffDateLength,
         QLatin1StringView("creaDateDataOffset"), QLatin1StringView("creaDateData"), &Key::kRiffCreaDateString,
         QLatin1StringView("creaDateDataString"), Field::kRiffCreaDate, &ItemDates::exifDateTimeOriginalOLD,
         &ItemDates::exifDateTimeOriginalNEW, &ItemDates::setExifDateTimeOriginalOLD, isAvi, anySource},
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

qsizetype lengthOf(const MovieStamp& stamp, const RecordedAttributes& attributes) {
    return stamp.length != 0 ? stamp.length : mdtaLength(attributes.value(stamp.dataKey).toByteArray().size());
}

TimestampCodecs::Encoded<MovieStampValue> movieStampValue(const MovieStamp& stamp, OptionalDate date, qsizetype length,
                                                          DateSource type, bool headerCorrection,
                                                          const platform::TimeZone& zone) {
    const auto bytes =
        [](const TimestampCodecs::Encoded<platform::Bytes>& data) -> TimestampCodecs::Encoded<MovieStampValue> {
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
         [](const MySinglePic& pic, const QString& stamp) { return pic.intake().gpsTimeDataFromTimeStamp(stamp); },
         true, true},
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

namespace {

// The bytes key beside an offset key, as the records pair them: "…Offset"/"…Data", "…_Offset"/"…_Data",
// "dateOffset"/"dateData", "offset"/"data"; null for any other key. The key is spelled in `spelling` and refers to it
// (no allocation for the keys the records use): it is valid while `spelling` is.
QString placedDataKeyFor(const QString& offsetKey, std::array<char16_t, 64>& spelling) {
    static const QString kData = QStringLiteral("data");
    if (offsetKey == QLatin1String("offset")) {
        return kData;
    }
    if (!offsetKey.endsWith(QLatin1String("Offset"))) {
        return {};
    }
    constexpr std::u16string_view kDataSuffix = u"Data";
    const auto stem = static_cast<size_t>(offsetKey.size() - 6);
    if (stem + kDataSuffix.size() > spelling.size()) {
        return offsetKey.chopped(6) + QStringLiteral("Data");
    }
    std::copy_n(offsetKey.utf16(), stem, spelling.begin());
    std::copy(kDataSuffix.begin(), kDataSuffix.end(), spelling.begin() + static_cast<std::ptrdiff_t>(stem));
    return QString::fromRawData(reinterpret_cast<const QChar*>(spelling.data()),
                                static_cast<qsizetype>(stem + kDataSuffix.size()));
}

// Gives `take(offset, bytes)` every placed field of the map, at any depth, in the order of its keys.
template <typename Take>
void forEachPlacedInMap(const QVariantMap& map, const Take& take);

template <typename Take>
void forEachPlaced(const QVariant& value, const Take& take) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        forEachPlacedInMap(*static_cast<const QVariantMap*>(value.constData()), take);
        break;
    case QMetaType::QVariantList:
        for (const QVariant& element : *static_cast<const QVariantList*>(value.constData())) {
            forEachPlaced(element, take);
        }
        break;
    default:
        break;
    }
}

template <typename Take>
void forEachPlacedInMap(const QVariantMap& map, const Take& take) {
    std::array<char16_t, 64> spelling{};
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString dataKey = placedDataKeyFor(it.key(), spelling);
        if (dataKey.isNull()) {
            forEachPlaced(it.value(), take);
            continue;
        }
        const uint64_t offset = it.value().toULongLong();
        if (offset == 0) {
            continue;
        }
        const auto data = map.constFind(dataKey);
        if (data != map.cend() && data->typeId() == QMetaType::QByteArray) {
            const auto& bytes = *static_cast<const QByteArray*>(data->constData());
            if (!bytes.isEmpty()) {
                take(offset, bytes);
            }
        }
    }
}

// The same for the record itself, whose known offset keys find the bytes beside them by number.
template <typename Take>
void forEachPlacedInRecord(const RecordedAttributes& attributes, const Take& take) {
    attributes.forEach([&attributes, &take](const QString& key, const QVariant& value) {
        if (key != QLatin1String("offset") && !key.endsWith(QLatin1String("Offset"))) {
            forEachPlaced(value, take);
            return;
        }
        const uint64_t offset = value.toULongLong();
        if (offset == 0) {
            return;
        }
        const QVariant* data = attributes.bytesBeside(key);
        if (data != nullptr && data->typeId() == QMetaType::QByteArray) {
            const auto& bytes = *static_cast<const QByteArray*>(data->constData());
            if (!bytes.isEmpty()) {
                take(offset, bytes);
            }
        }
    });
}

}   // namespace

std::vector<Placed> placedIn(const RecordedAttributes& attributes) {
    std::vector<Placed> fields;
    forEachPlacedInRecord(attributes, [&fields](uint64_t offset, const QByteArray& bytes) {
        fields.push_back({offset, bytes});
    });
    return fields;
}

platform::PositionedReader::Span spanIn(const RecordedAttributes& attributes) {
    uint64_t first = UINT64_MAX;
    uint64_t end = 0;
    forEachPlacedInRecord(attributes, [&first, &end](uint64_t offset, const QByteArray& bytes) {
        first = std::min(first, offset);
        end = std::max(end, offset + static_cast<uint64_t>(bytes.size()));
    });
    return end == 0 ? platform::PositionedReader::Span{0, 0} : platform::PositionedReader::Span{first, end - first};
}

platform::PositionedReader::Span spanOf(const std::vector<Placed>& fields) {
    if (fields.empty()) {
        return {0, 0};
    }
    uint64_t first = UINT64_MAX;
    uint64_t end = 0;
    for (const Placed& field : fields) {
        first = std::min(first, field.offset);
        end = std::max(end, field.offset + static_cast<uint64_t>(field.bytes.size()));
    }
    return {first, end - first};
}

}   // namespace RecordedFields

#pragma once

#include "media/item/DateSource.h"
#include "media/item/RecordedAttributes.h"
#include "media/item/TagAdd.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/Bytes.h"
#include "platform/Date.h"
#include "platform/PositionedReader.h"

#include <QtCore/QLatin1StringView>
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <vector>

class ItemDates;
class MySinglePic;

// The fields of a media file whose place and bytes the item records when it is taken in, and which a save may
// overwrite in place. The intake records them, the verification compares them with the file, the new dates check
// what they can hold, the save writes them and the re-check reads them again, all from these tables: what is
// written is exactly what was recorded and verified.
namespace RecordedFields {

// Lengths of the recorded bytes.
inline constexpr qsizetype kExifStampLength = 19;   // "yyyy:MM:dd HH:mm:ss": what is compared and written
inline constexpr qsizetype kExifDataLength = 20;   // the stamp as recorded, with its zero byte
inline constexpr qsizetype kOffsetTimeLength = 7;   // "+hh:mm" and a zero byte
inline constexpr qsizetype kGpsTimeLength = 24;   // three RATIONALs
inline constexpr qsizetype kGpsDateLength = 11;   // "yyyy:MM:dd" and a zero byte
inline constexpr qsizetype kGpsStampTextLength = 19;   // "yyyy:MM:dd HH:mm:ss", the text both GPS fields are made from
inline constexpr qsizetype kRiffDateLength = 26;   // "EEE MMM dd HH:mm:ss yyyy\n" and a zero byte
inline constexpr qsizetype kMvhdTimeLength = 4;   // seconds since 1904, big-endian
inline constexpr qsizetype kMdtaUtcLength = 20;   // "yyyy-MM-ddTHH:mm:ssZ"
inline constexpr qsizetype kMdtaZonedLength = 25;   // "yyyy-MM-ddTHH:mm:ss+hh:mm"
inline constexpr qsizetype kMdtaDefaultLength = 24;   // "yyyy-MM-ddTHH:mm:ss+hhmm"

// A metadata creation stamp keeps the length it was recorded with when that is the UTC or the zoned form; any other
// recorded length is read and written as the usual 24.
[[nodiscard]] constexpr qsizetype mdtaLength(qsizetype recorded) {
    return recorded == kMdtaUtcLength || recorded == kMdtaZonedLength ? recorded : kMdtaDefaultLength;
}

// One EXIF or TIFF date field with its offset time.
struct ExifDate {
    TagAdd tagAdd;   // the tag ExifTool adds for the field
    uint64_t newDateField;   // ItemNewDates::NewDateField bit
    QLatin1StringView readerKey;   // the still reader's record of the date
    QLatin1StringView offsetTimeReaderKey;
    const QString& dateOffsetKey;   // recorded attributes
    const QString& dateDataKey;
    const QString& offsetTimeOffsetKey;
    const QString& offsetTimeDataKey;
    QString dateTypeKey;   // the TIFF type and count the reader found, recorded beside the offsets
    QString dateCountKey;
    QString offsetTimeTypeKey;
    QString offsetTimeCountKey;
    platform::OptionalDate (ItemDates::*oldDate)() const;
    platform::OptionalDate (ItemDates::*newDate)() const;
    void (ItemDates::*setOldDate)(platform::OptionalDate);
    bool (ItemDates::*isFromXmp)() const;
};

// DateTimeOriginal, DateTimeDigitized (CreateDate) and the TIFF DateTime (ModifyDate), in the order the save writes
// them.
[[nodiscard]] const std::array<ExifDate, 3>& exifDates();

// How a movie stamp holds its date.
enum class MovieStampForm : uint8_t {
    Metadata,   // the QuickTime metadata creation text, of the length it was recorded with (see mdtaLength)
    HeaderTime,   // QuickTime movie header seconds since 1904
    Riff,   // the AVI creation text
};

// One movie stamp: where the movie reader reports it, what the item records, the date it holds and when the save
// writes it.
struct MovieStamp {
    MovieStampForm form;
    const QString& offsetKey;   // recorded attributes
    const QString& dataKey;
    qsizetype length;   // 0: a metadata stamp, see mdtaLength
    QLatin1StringView readerOffsetKey;   // the reader's result
    QLatin1StringView readerDataKey;
    const QString* textKey;   // the date as text, recorded beside the bytes; null for none
    QLatin1StringView readerTextKey;
    uint64_t newDateField;   // ItemNewDates::NewDateField bit
    platform::OptionalDate (ItemDates::*oldDate)() const;
    platform::OptionalDate (ItemDates::*newDate)() const;
    void (ItemDates::*setOldDate)(platform::OptionalDate);
    bool (*isWrittenFor)(DateSource);   // the date sources whose files have this stamp to write
    bool (*givesOldDateFor)(DateSource);   // the date sources whose OLD date this stamp holds once written
};

// The metadata creation stamp, the two movie header times and the AVI creation date.
[[nodiscard]] const std::array<MovieStamp, 4>& movieStamps();
// The stamp of an ItemNewDates::NewDateField bit of a movie stamp.
[[nodiscard]] const MovieStamp& movieStamp(uint64_t newDateField);

// The stamp is read from a QuickTime movie's header, not from an AVI file's.
[[nodiscard]] constexpr bool isQuickTime(const MovieStamp& stamp) { return stamp.form != MovieStampForm::Riff; }

// The length the stamp is read and written with: its own, or the one the metadata stamp was recorded with.
[[nodiscard]] qsizetype lengthOf(const MovieStamp& stamp, const RecordedAttributes& attributes);

// A movie stamp's new value: the bytes written and the text recorded beside them (for a stamp with a text key).
struct MovieStampValue {
    platform::Bytes data;
    QString text;
};

// The stamp's value for the date, `length` bytes long as lengthOf gives it. Header times follow the folder's zone
// correction (headerCorrection) unless the item took its date from the metadata stamp.
[[nodiscard]] TimestampCodecs::Encoded<MovieStampValue> movieStampValue(const MovieStamp& stamp,
                                                                        platform::OptionalDate date, qsizetype length,
                                                                        DateSource type, bool headerCorrection,
                                                                        const platform::TimeZone& zone);

// Keys of a GPS stamp's record.
inline const QString kGpsStampDataKey = QStringLiteral("dateData");
inline const QString kGpsStampOffsetKey = QStringLiteral("dateOffset");
inline const QString kGpsStampByteOrderKey = QStringLiteral("needsConv");

// One EXIF GPS stamp field, recorded as a map of kGpsStampDataKey and kGpsStampOffsetKey under its attribute key. Both
// fields take their bytes from one "yyyy:MM:dd HH:mm:ss" text (kGpsStampTextLength) made from the GPS instant.
struct GpsStamp {
    const QString& key;
    qsizetype length;
    platform::Bytes (*dataFromStamp)(const MySinglePic& pic, const QString& stamp);
    bool keepsByteOrder;   // the record keeps kGpsStampByteOrderKey (false when the reader gave none)
    bool alwaysWritten;   // false: the save writes it only when its bytes change
};

// The GPS time stamp (three RATIONALs) and the GPS date stamp, in the order the save writes them.
[[nodiscard]] const std::array<GpsStamp, 2>& gpsStamps();

// One part of a still's GPS position as recorded under the location attribute ("<name>_Offset", "<name>_Data").
struct GpsPart {
    QLatin1StringView name;
    qsizetype length;
};

[[nodiscard]] const std::array<GpsPart, 7>& gpsParts();

// One recorded field as the attributes hold it: its offset in the file and the bytes the file held there.
struct Placed {
    uint64_t offset = 0;
    platform::Bytes bytes;
};

// Every field whose place and bytes the attributes record, at any depth of their maps and lists: an offset key
// ("…Offset", "…_Offset", "dateOffset", "offset") with the bytes beside it ("…Data", "…_Data", "dateData",
// "data"); fields without an offset or without bytes are left out.
[[nodiscard]] std::vector<Placed> placedIn(const RecordedAttributes& attributes);

// The bytes from the first of the fields to the end of the last: what a verification of them, and a save that
// writes them, read of the file. Empty (offset 0, length 0) when there is none.
[[nodiscard]] platform::PositionedReader::Span spanOf(const std::vector<Placed>& fields);

// The span of the fields placedIn(attributes) finds, without a list of them.
[[nodiscard]] platform::PositionedReader::Span spanIn(const RecordedAttributes& attributes);

}   // namespace RecordedFields

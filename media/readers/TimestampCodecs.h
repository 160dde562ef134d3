#pragma once

#include "platform/Bytes.h"
#include "platform/Date.h"
#include "platform/Result.h"
#include "platform/TimeZone.h"

#include <QtCore/QString>

#include <optional>
#include <utility>

// The codecs of every date a media file holds: EXIF date-time stamps and offset times, QuickTime mdta
// and XMP stamps (told apart by their length), QuickTime movie header (mvhd) seconds, the RIFF (AVI)
// date text and the GPS date. Each turns field bytes or stamp text into an absolute instant and back in
// an explicitly named zone, so that a date is always written back with exactly the length it was read.
//
// Decoders answer no date (nullopt) for text they cannot read, and Date::distantPast() for an EXIF
// stamp that is present but empty (zeros, spaces). Encoders answer the bytes or why they cannot write
// them: no date, or a date the field's form cannot hold (a year outside 1000-9999, an mvhd instant after
// 2040-02-06 06:28:15 UTC, a text that would not have the field's length).
//
// Local wall-clock times follow platform::TimeZone's rule: a repeated time is the later instant.
// All operations are thread-safe. Overloads without a zone use the system zone.
class TimestampCodecs {
public:
    enum class EncodeError { NoDate, OutOfRange, FormMismatch };
    template <typename T>
    using Encoded = platform::Result<T, EncodeError>;
    using Bytes = platform::Bytes;
    using ByteView = platform::ByteView;
    using Date = platform::Date;
    using OptionalDate = platform::OptionalDate;
    using TimeZone = platform::TimeZone;

    // Builds the shared pattern tables before background work starts (launch).
    static void preheatFormatterCaches();

    // "yyyy-MM-dd HH:mm:ss +hhmm", for fixed epochs and stored texts.
    static OptionalDate myDateWithString(const QString& text);

    // EXIF date-time: 20 bytes "yyyy:MM:dd HH:mm:ss" and a zero byte; offset time: 7 bytes "+hh:mm" and a zero.
    static Encoded<Bytes> exifDataFromDate(OptionalDate date);
    static Encoded<Bytes> exifDataFromDate(OptionalDate date, const TimeZone& zone);
    static Encoded<QString> exifWithOffsetTimeStampFromDate(OptionalDate date, const TimeZone& zone);
    // The 20-byte stamp and the 7-byte offset time of the date in the zone.
    static Encoded<std::pair<Bytes, Bytes>> exifWithOffsetDatasFromDate(OptionalDate date, const TimeZone& zone);
    // The 19-character stamp of 20 bytes of field data (a stamp missing its last one or two digits is
    // completed with zeros); null for any other data.
    static QString exifTimeStampFromData(ByteView data);
    // The text of exactly 7 bytes of offset-time data up to the first zero byte; null otherwise.
    static QString exifOffsetFromData(ByteView data);
    // Seconds east of UTC that 7 bytes of offset-time data "+hh:mm" (or "-hh:mm") and a zero byte name; none for any
    // other data (blanks, another length, hours beyond 18 or minutes beyond 59).
    static std::optional<int> secondsFromOffsetData(ByteView data);
    // True for a stamp that holds no date: null, empty, zeros, spaces. A stamp of 20 characters or more
    // is judged by its first 18 (a stamp with an offset is not a zero stamp).
    static bool isValidZeroStamp(const QString& stamp);
    static OptionalDate dateFromEXIFTimeStamp(const QString& stamp);
    static OptionalDate dateFromEXIFTimeStamp(const QString& stamp, const TimeZone& zone);
    static OptionalDate utcDateFromEXIFTimeStamp(const QString& stamp);
    // "yyyy:MM:dd HH:mm:ss +hh:mm": the offset in the text decides the instant.
    static OptionalDate utcOffsetDateFromEXIFTimeStamp(const QString& stampWithOffset);
    // An empty or null offset reads the stamp in the system zone.
    static OptionalDate dateFromEXIFTimeStamp(const QString& stamp, const QString& offset);
    static OptionalDate dateFromExifData(ByteView data);
    static OptionalDate dateFromExifData(ByteView data, const TimeZone& zone);
    static OptionalDate utcDateFromExifData(ByteView data);
    // Offset data of length 0 reads the stamp in the system zone; offset data of another length than 7
    // also falls back to the system zone; stamp data that is not 20 bytes gives distantPast.
    static OptionalDate dateFromExifData(ByteView data, ByteView offsetData);

    // QuickTime mdta and XMP stamps, by length: 16 yyyy-MM-ddTHH:mm, 17 ...HH:mmZ, 19 ...HH:mm:ss,
    // 20 ...ssZ, 21 ...HH:mm+hhmm, 22 ...HH:mm+hh:mm, 24 ...ss+hhmm, 25 ...ss+hh:mm. The zone matters
    // only for the local forms (16, 19); other lengths give no date.
    static OptionalDate dateFromMDTATimeStamp(const QString& stamp);
    static OptionalDate dateFromMDTATimeStamp(const QString& stamp, const TimeZone& zone);
    // The first 19 characters read as local time in the zone; any offset after them is ignored.
    static OptionalDate dateIgnoringFromMDTATimeStamp(const QString& stamp);
    static OptionalDate dateIgnoringFromMDTATimeStamp(const QString& stamp, const TimeZone& zone);
    // The length-24 text yyyy-MM-ddTHH:mm:ss+hhmm.
    static Encoded<QString> mdtaDateStringFromDate(OptionalDate date);
    static Encoded<QString> mdtaDateStringFromDate(OptionalDate date, const TimeZone& zone);
    static Encoded<Bytes> mdtaDataFromDate(OptionalDate date, const TimeZone& zone);
    // The stamp of that length, without a terminator. Length 20 is always written in UTC ("Z").
    static Encoded<Bytes> mdtaDataOfLength(int length, OptionalDate date);
    static Encoded<Bytes> mdtaDataOfLength(int length, OptionalDate date, const TimeZone& zone);

    // XMP stamp forms. Subtype bits: 1 the offset is written +hhmm, 2 no seconds.
    static constexpr int kXmpSubtypeCompactOffset = 1;
    static constexpr int kXmpSubtypeNoSeconds = 2;
    // The stamp length the (local, subtype) pair selects: 25, 24, 22, 21 zoned; 16 or 19 local.
    static int xmpStampLength(bool isLocalStamp, int subtype);
    static Encoded<QString> xmpTimeStampFromDate(OptionalDate date, const TimeZone& zone, bool isLocalStamp,
                                                 int subtype = 0);
    static OptionalDate dateFromXmpTimeStamp(const QString& stamp, const TimeZone& zone, bool isLocalStamp,
                                             int subtype);

    // QuickTime movie header: 4 bytes big-endian, seconds since 1904-01-01 00:00:00 UTC.
    static OptionalDate dateFromMVHDData(ByteView data);
    // Files whose header holds local time: the UTC wall-clock time read again in the zone, and back.
    static OptionalDate correctedDateFromMVHDDate(OptionalDate date, const TimeZone& zone);
    static OptionalDate correctedDateFromMVHDData(ByteView data, const TimeZone& zone);
    static OptionalDate finalDateFromMVHDData(ByteView data, bool correction, const TimeZone& zone);
    static OptionalDate mvhdDateFromCorrectedDate(OptionalDate date, const TimeZone& zone);
    // A date before 1904-01-01 00:00:01 UTC is written as 1 second; after 2040-02-06 06:28:15 UTC: OutOfRange.
    static Encoded<Bytes> mvhdDataFromDate(OptionalDate date);
    static Encoded<Bytes> mvhdDataFromDate(OptionalDate date, bool correction, const TimeZone& zone);

    // RIFF (AVI) IDIT: "EEE MMM dd HH:mm:ss yyyy\n" (25 characters) and a zero byte.
    static OptionalDate dateFromRIFFTimeStamp(const QString& stamp);
    static OptionalDate dateFromRIFFTimeStamp(const QString& stamp, const TimeZone& zone);
    static Encoded<QString> riffTimeStampFromDate(OptionalDate date, const TimeZone& zone);
    static Bytes riffDataFromTimeStamp(const QString& stamp);

    // GPS: the date in UTC; the date stamp field is 11 bytes "yyyy:MM:dd" and a zero byte.
    static Encoded<QString> gpsTimeStampFromDate(OptionalDate date);
    static OptionalDate dateFromGpsTimeStamp(const QString& stamp);
    static Bytes gpsDateDataFromTimeStamp(const QString& stamp);

    // A copy with one zero byte appended / with the last byte dropped; null stays null.
    static Bytes terminatedStringDataFromData(const Bytes& data);
    static Bytes unterminatedStringDataFromData(const Bytes& data);
    // The text of a fixed-length field, which need not end with a zero byte: the bytes before the first zero
    // byte, as Latin-1 (a stamp that reads holds ASCII only, so no other decoding could make one read).
    static QString stringFromUnterminatedStringData(ByteView data);

    // The latest instant the mvhd field can hold: 2040-02-06 06:28:15 UTC.
    static Date mvhdLatestDate();
    static Date mvhdEpoch();
};

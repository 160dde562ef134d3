#include "media/readers/TimestampCodecs.h"

#include "media/readers/StampPattern.h"

#include <algorithm>
#include <array>
#include <cmath>

using platform::CivilDateTime;
namespace civil = platform::civil;

namespace {

using Date = platform::Date;
using OptionalDate = platform::OptionalDate;
using TimeZone = platform::TimeZone;
using EncodeError = TimestampCodecs::EncodeError;

// The stamp forms, as Unicode date patterns.
const StampPattern& exifPattern() {
    static const StampPattern p("yyyy:MM:dd' 'HH:mm:ss");
    return p;
}
const StampPattern& exifWithOffsetPattern() {
    static const StampPattern p("yyyy:MM:dd' 'HH:mm:ss' 'xxx");
    return p;
}
const StampPattern& dateWithStringPattern() {
    static const StampPattern p("yyyy-MM-dd' 'HH:mm:ss' 'ZZZ");
    return p;
}
const StampPattern& riffPattern() {
    static const StampPattern p("EEE MMM dd HH:mm:ss yyyy\n");
    return p;
}

struct MdtaForm {
    int length;
    const char* pattern;
};
constexpr std::array<MdtaForm, 8> kMdtaForms = {{
    // length  pattern
    {16, "yyyy-MM-dd'T'HH:mm"},
    {17, "yyyy-MM-dd'T'HH:mmXXX"},
    {19, "yyyy-MM-dd'T'HH:mm:ss"},
    {20, "yyyy-MM-dd'T'HH:mm:ssXXX"},
    {21, "yyyy-MM-dd'T'HH:mmZZZ"},
    {22, "yyyy-MM-dd'T'HH:mmxxx"},
    {24, "yyyy-MM-dd'T'HH:mm:ssZZZ"},
    {25, "yyyy-MM-dd'T'HH:mm:ssxxx"},
}};

// The pattern of an mdta/XMP stamp length; null for a length without a form.
const StampPattern* mdtaPattern(qsizetype length) {
    static const std::array<StampPattern, kMdtaForms.size()> patterns = [] {
        return std::array<StampPattern, kMdtaForms.size()>{
            StampPattern(kMdtaForms[0].pattern), StampPattern(kMdtaForms[1].pattern),
            StampPattern(kMdtaForms[2].pattern), StampPattern(kMdtaForms[3].pattern),
            StampPattern(kMdtaForms[4].pattern), StampPattern(kMdtaForms[5].pattern),
            StampPattern(kMdtaForms[6].pattern), StampPattern(kMdtaForms[7].pattern)};
    }();
    for (size_t i = 0; i < kMdtaForms.size(); ++i) {
        if (kMdtaForms[i].length == length) {
            return &patterns[i];
        }
    }
    return nullptr;
}

// Text stamps are ASCII; anything else cannot match a pattern.
std::string ascii(const QString& text) { return text.toLatin1().toStdString(); }

// The instant of a parsed stamp: its written offset decides, else the zone's rule for local times.
OptionalDate parseStamp(const StampPattern& pattern, std::string_view text, const TimeZone& zone) {
    const auto fields = pattern.parse(text);
    if (!fields) {
        return std::nullopt;
    }
    if (fields->offsetSeconds) {
        return Date::fromSecondsSince1970(
            static_cast<double>(civil::secondsFromCivil(fields->local) - *fields->offsetSeconds));
    }
    return zone.dateFromLocal(fields->local);
}

// Stamp years have four digits; a date outside them cannot be written in any stamp form.
constexpr int kFirstStampYear = 1000;
constexpr int kLastStampYear = 9999;

TimestampCodecs::Encoded<std::string> formatStamp(const StampPattern& pattern, OptionalDate date,
                                                  const TimeZone& zone) {
    if (!date) {
        return EncodeError::NoDate;
    }
    const double whole = std::floor(date->secondsSince1970());
    if (!std::isfinite(whole)) {
        return EncodeError::OutOfRange;
    }
    const int offset = zone.secondsFromGMT(Date::fromSecondsSince1970(whole));
    const CivilDateTime local = civil::civilFromSeconds(static_cast<int64_t>(whole) + offset);
    if (local.year < kFirstStampYear || local.year > kLastStampYear) {
        return EncodeError::OutOfRange;
    }
    return pattern.format(local, offset);
}

template <typename T>
TimestampCodecs::Encoded<T> mapEncoded(const TimestampCodecs::Encoded<std::string>& e,
                                       T (*convert)(const std::string&)) {
    if (!e) {
        return e.error();
    }
    return convert(*e);
}

QString toQString(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
QByteArray toBytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
QByteArray toTerminatedBytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size() + 1));
}

// The 19-character EXIF stamp of 20 bytes of field data, or empty.
std::string exifStampOfData(platform::ByteView data) {
    if (data.size() != 20) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const char*>(data.data());
    size_t length = 0;
    while (length < 20 && bytes[length] != '\0') {
        ++length;
    }
    std::string stamp(bytes, length);
    // "Up to the first zero byte" makes the bytes after the text zero where the padding cases need them,
    // except the very last ones, which are checked here.
    if (length == 19) {
        return stamp;
    }
    if (length == 18 && bytes[19] == '\0') {
        return stamp + "0";
    }
    if (length == 17 && bytes[18] == '\0' && bytes[19] == '\0') {
        return stamp + "00";
    }
    return {};
}

bool isZeroStamp(std::string_view stamp) {
    if (stamp.size() >= 20) {
        stamp = stamp.substr(0, 18);
    }
    return stamp.empty() || !exifPattern().parse(stamp);
}

OptionalDate dateFromExifStamp(std::string_view stamp, const TimeZone& zone) {
    if (isZeroStamp(stamp)) {
        return Date::distantPast();
    }
    return parseStamp(exifPattern(), stamp, zone);
}

constexpr double kMvhdEpoch = -2082844800.0;   // 1904-01-01 00:00:00 UTC
constexpr double kMvhdLastSecond = 4294967295.0;

}   // namespace

void TimestampCodecs::preheatFormatterCaches() {
    (void)exifPattern();
    (void)exifWithOffsetPattern();
    (void)dateWithStringPattern();
    (void)riffPattern();
    (void)mdtaPattern(19);
    (void)TimeZone::system();
}

platform::OptionalDate TimestampCodecs::myDateWithString(const QString& text) {
    return parseStamp(dateWithStringPattern(), ascii(text), TimeZone::gmt());
}

// EXIF

TimestampCodecs::Encoded<platform::Bytes> TimestampCodecs::exifDataFromDate(OptionalDate date) {
    return exifDataFromDate(date, TimeZone::system());
}

TimestampCodecs::Encoded<platform::Bytes> TimestampCodecs::exifDataFromDate(OptionalDate date, const TimeZone& zone) {
    return mapEncoded(formatStamp(exifPattern(), date, zone), &toTerminatedBytes);
}

TimestampCodecs::Encoded<QString> TimestampCodecs::exifWithOffsetTimeStampFromDate(OptionalDate date,
                                                                                   const TimeZone& zone) {
    return mapEncoded(formatStamp(exifWithOffsetPattern(), date, zone), &toQString);
}

TimestampCodecs::Encoded<std::pair<platform::Bytes, platform::Bytes>> TimestampCodecs::exifWithOffsetDatasFromDate(
    OptionalDate date, const TimeZone& zone) {
    const auto text = formatStamp(exifWithOffsetPattern(), date, zone);
    if (!text) {
        return text.error();
    }
    if (text->size() != 26) {
        return EncodeError::FormMismatch;
    }
    return std::pair{toTerminatedBytes(text->substr(0, 19)), toTerminatedBytes(text->substr(20, 6))};
}

QString TimestampCodecs::exifTimeStampFromData(ByteView data) {
    const std::string stamp = exifStampOfData(data);
    return stamp.empty() ? QString() : toQString(stamp);
}

QString TimestampCodecs::exifOffsetFromData(ByteView data) {
    if (data.size() != 7) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const char*>(data.data());
    return QString::fromLatin1(bytes, static_cast<qsizetype>(qstrnlen(bytes, 7)));
}

std::optional<int> TimestampCodecs::secondsFromOffsetData(ByteView data) {
    constexpr int kLargestOffsetHours = 18;
    if (data.size() != 7 || data[6] != 0 || (data[0] != '+' && data[0] != '-') || data[3] != ':') {
        return std::nullopt;
    }
    const auto digit = [&data](size_t at) { return data[at] >= '0' && data[at] <= '9' ? data[at] - '0' : -1; };
    const int digits[] = {digit(1), digit(2), digit(4), digit(5)};
    if (std::any_of(std::begin(digits), std::end(digits), [](int d) { return d < 0; })) {
        return std::nullopt;
    }
    const int hours = digits[0] * 10 + digits[1];
    const int minutes = digits[2] * 10 + digits[3];
    if (hours > kLargestOffsetHours || minutes > 59) {
        return std::nullopt;
    }
    const int seconds = (hours * 60 + minutes) * 60;
    return data[0] == '-' ? -seconds : seconds;
}

bool TimestampCodecs::isValidZeroStamp(const QString& stamp) { return isZeroStamp(ascii(stamp)); }

platform::OptionalDate TimestampCodecs::dateFromEXIFTimeStamp(const QString& stamp) {
    return dateFromExifStamp(ascii(stamp), TimeZone::system());
}

platform::OptionalDate TimestampCodecs::dateFromEXIFTimeStamp(const QString& stamp, const TimeZone& zone) {
    return dateFromExifStamp(ascii(stamp), zone);
}

platform::OptionalDate TimestampCodecs::utcDateFromEXIFTimeStamp(const QString& stamp) {
    return dateFromExifStamp(ascii(stamp), TimeZone::gmt());
}

platform::OptionalDate TimestampCodecs::utcOffsetDateFromEXIFTimeStamp(const QString& stampWithOffset) {
    const std::string text = ascii(stampWithOffset);
    if (isZeroStamp(text)) {
        return Date::distantPast();
    }
    return parseStamp(exifWithOffsetPattern(), text, TimeZone::gmt());
}

platform::OptionalDate TimestampCodecs::dateFromEXIFTimeStamp(const QString& stamp, const QString& offset) {
    if (offset.isEmpty()) {
        return dateFromEXIFTimeStamp(stamp);
    }
    if (isValidZeroStamp(stamp)) {
        return Date::distantPast();
    }
    return utcOffsetDateFromEXIFTimeStamp(stamp + QLatin1Char(' ') + offset);
}

platform::OptionalDate TimestampCodecs::dateFromExifData(ByteView data) {
    return dateFromExifStamp(exifStampOfData(data), TimeZone::system());
}

platform::OptionalDate TimestampCodecs::dateFromExifData(ByteView data, const TimeZone& zone) {
    return dateFromExifStamp(exifStampOfData(data), zone);
}

platform::OptionalDate TimestampCodecs::utcDateFromExifData(ByteView data) {
    return dateFromExifStamp(exifStampOfData(data), TimeZone::gmt());
}

platform::OptionalDate TimestampCodecs::dateFromExifData(ByteView data, ByteView offsetData) {
    if (offsetData.isEmpty()) {
        return dateFromExifData(data);
    }
    return dateFromEXIFTimeStamp(exifTimeStampFromData(data), exifOffsetFromData(offsetData));
}

// QuickTime mdta and XMP

platform::OptionalDate TimestampCodecs::dateFromMDTATimeStamp(const QString& stamp) {
    return dateFromMDTATimeStamp(stamp, TimeZone::system());
}

platform::OptionalDate TimestampCodecs::dateFromMDTATimeStamp(const QString& stamp, const TimeZone& zone) {
    const StampPattern* pattern = mdtaPattern(stamp.size());
    return pattern ? parseStamp(*pattern, ascii(stamp), zone) : std::nullopt;
}

platform::OptionalDate TimestampCodecs::dateIgnoringFromMDTATimeStamp(const QString& stamp) {
    return dateIgnoringFromMDTATimeStamp(stamp, TimeZone::system());
}

platform::OptionalDate TimestampCodecs::dateIgnoringFromMDTATimeStamp(const QString& stamp, const TimeZone& zone) {
    if (stamp.size() < 19) {
        return std::nullopt;
    }
    return parseStamp(*mdtaPattern(19), ascii(stamp.left(19)), zone);
}

TimestampCodecs::Encoded<QString> TimestampCodecs::mdtaDateStringFromDate(OptionalDate date) {
    return mdtaDateStringFromDate(date, TimeZone::system());
}

TimestampCodecs::Encoded<QString> TimestampCodecs::mdtaDateStringFromDate(OptionalDate date, const TimeZone& zone) {
    return mapEncoded(formatStamp(*mdtaPattern(24), date, zone), &toQString);
}

TimestampCodecs::Encoded<platform::Bytes> TimestampCodecs::mdtaDataFromDate(OptionalDate date, const TimeZone& zone) {
    return mdtaDataOfLength(24, date, zone);
}

TimestampCodecs::Encoded<platform::Bytes> TimestampCodecs::mdtaDataOfLength(int length, OptionalDate date) {
    return mdtaDataOfLength(length, date, TimeZone::system());
}

TimestampCodecs::Encoded<platform::Bytes> TimestampCodecs::mdtaDataOfLength(int length, OptionalDate date,
                                                                            const TimeZone& zone) {
    const StampPattern* pattern = mdtaPattern(length);
    if (!pattern) {
        return date ? EncodeError::FormMismatch : EncodeError::NoDate;
    }
    const auto text = formatStamp(*pattern, date, length == 20 ? TimeZone::gmt() : zone);
    if (!text) {
        return text.error();
    }
    // "...HH:mmXXX" (17) has its length only in UTC; elsewhere the offset would make it longer.
    if (static_cast<int>(text->size()) != length) {
        return EncodeError::FormMismatch;
    }
    return toBytes(*text);
}

int TimestampCodecs::xmpStampLength(bool isLocalStamp, int subtype) {
    const bool noSeconds = (subtype & kXmpSubtypeNoSeconds) != 0;
    if (isLocalStamp) {
        return noSeconds ? 16 : 19;
    }
    const bool compact = (subtype & kXmpSubtypeCompactOffset) != 0;
    if (noSeconds) {
        return compact ? 21 : 22;
    }
    return compact ? 24 : 25;
}

TimestampCodecs::Encoded<QString> TimestampCodecs::xmpTimeStampFromDate(OptionalDate date, const TimeZone& zone,
                                                                        bool isLocalStamp, int subtype) {
    return mapEncoded(formatStamp(*mdtaPattern(xmpStampLength(isLocalStamp, subtype)), date, zone), &toQString);
}

platform::OptionalDate TimestampCodecs::dateFromXmpTimeStamp(const QString& stamp, const TimeZone& zone,
                                                             bool isLocalStamp, int subtype) {
    if (stamp.isEmpty()) {
        return std::nullopt;
    }
    return parseStamp(*mdtaPattern(xmpStampLength(isLocalStamp, subtype)), ascii(stamp), zone);
}

// Movie header

platform::Date TimestampCodecs::mvhdEpoch() { return Date::fromSecondsSince1970(kMvhdEpoch); }
platform::Date TimestampCodecs::mvhdLatestDate() { return Date::fromSecondsSince1970(kMvhdEpoch + kMvhdLastSecond); }

platform::OptionalDate TimestampCodecs::dateFromMVHDData(ByteView data) {
    if (data.size() != 4) {
        return std::nullopt;
    }
    const uint32_t seconds = (uint32_t(platform::byteAt(data, 0)) << 24) | (uint32_t(platform::byteAt(data, 1)) << 16) |
                             (uint32_t(platform::byteAt(data, 2)) << 8) | uint32_t(platform::byteAt(data, 3));
    return Date::fromSecondsSince1970(kMvhdEpoch + seconds);
}

platform::OptionalDate TimestampCodecs::correctedDateFromMVHDDate(OptionalDate date, const TimeZone& zone) {
    if (!date || !std::isfinite(date->secondsSince1970())) {
        return std::nullopt;
    }
    const CivilDateTime wall = civil::civilFromSeconds(static_cast<int64_t>(std::floor(date->secondsSince1970())));
    if (wall.year < 1 || wall.year > kLastStampYear) {
        return std::nullopt;
    }
    return zone.dateFromLocal(wall);
}

platform::OptionalDate TimestampCodecs::correctedDateFromMVHDData(ByteView data, const TimeZone& zone) {
    return correctedDateFromMVHDDate(dateFromMVHDData(data), zone);
}

platform::OptionalDate TimestampCodecs::finalDateFromMVHDData(ByteView data, bool correction, const TimeZone& zone) {
    return correction ? correctedDateFromMVHDData(data, zone) : dateFromMVHDData(data);
}

platform::OptionalDate TimestampCodecs::mvhdDateFromCorrectedDate(OptionalDate date, const TimeZone& zone) {
    if (!date || !std::isfinite(date->secondsSince1970())) {
        return std::nullopt;
    }
    const CivilDateTime wall = zone.localFromDate(*date);
    if (wall.year < 1 || wall.year > kLastStampYear) {
        return std::nullopt;
    }
    return Date::fromSecondsSince1970(static_cast<double>(civil::secondsFromCivil(wall)));
}

TimestampCodecs::Encoded<platform::Bytes> TimestampCodecs::mvhdDataFromDate(OptionalDate date) {
    if (!date) {
        return EncodeError::NoDate;
    }
    // Before the epoch the field holds its first second; past its last second it would wrap to 1904.
    const double seconds = std::trunc(std::max(1.0, date->secondsSince1970() - kMvhdEpoch));
    if (!(seconds <= kMvhdLastSecond)) {
        return EncodeError::OutOfRange;
    }
    const auto n = static_cast<uint32_t>(seconds);
    return platform::bytesOf({uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
}

TimestampCodecs::Encoded<platform::Bytes> TimestampCodecs::mvhdDataFromDate(OptionalDate date, bool correction,
                                                                            const TimeZone& zone) {
    if (!correction) {
        return mvhdDataFromDate(date);
    }
    if (!date) {
        return EncodeError::NoDate;
    }
    const OptionalDate corrected = mvhdDateFromCorrectedDate(date, zone);
    return corrected ? mvhdDataFromDate(corrected) : Encoded<Bytes>(EncodeError::OutOfRange);
}

// RIFF

platform::OptionalDate TimestampCodecs::dateFromRIFFTimeStamp(const QString& stamp) {
    return dateFromRIFFTimeStamp(stamp, TimeZone::system());
}

platform::OptionalDate TimestampCodecs::dateFromRIFFTimeStamp(const QString& stamp, const TimeZone& zone) {
    static constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (stamp.size() < 24) {
        return std::nullopt;
    }
    const QString month = stamp.mid(4, 3).toUpper();
    int monthNumber = 0;
    for (size_t i = 0; i < kMonths.size(); ++i) {
        if (month == QLatin1String(kMonths[i])) {
            monthNumber = static_cast<int>(i) + 1;
        }
    }
    if (monthNumber == 0) {
        return std::nullopt;
    }
    // Fixed character positions; the day of the week plays no part.
    const QString iso = QStringLiteral("%1-%2-%3T%4:%5:%6")
                            .arg(stamp.mid(20, 4))
                            .arg(monthNumber, 2, 10, QLatin1Char('0'))
                            .arg(stamp.mid(8, 2), stamp.mid(11, 2), stamp.mid(14, 2), stamp.mid(17, 2));
    return parseStamp(*mdtaPattern(19), ascii(iso), zone);
}

TimestampCodecs::Encoded<QString> TimestampCodecs::riffTimeStampFromDate(OptionalDate date, const TimeZone& zone) {
    return mapEncoded(formatStamp(riffPattern(), date, zone), &toQString);
}

platform::Bytes TimestampCodecs::riffDataFromTimeStamp(const QString& stamp) {
    Bytes out = stamp.toUtf8();
    out.append('\0');
    return out;
}

// GPS

TimestampCodecs::Encoded<QString> TimestampCodecs::gpsTimeStampFromDate(OptionalDate date) {
    return mapEncoded(formatStamp(exifPattern(), date, TimeZone::gmt()), &toQString);
}

platform::OptionalDate TimestampCodecs::dateFromGpsTimeStamp(const QString& stamp) {
    return parseStamp(exifPattern(), ascii(stamp), TimeZone::gmt());
}

platform::Bytes TimestampCodecs::gpsDateDataFromTimeStamp(const QString& stamp) {
    if (stamp.size() < 10) {
        return {};
    }
    Bytes out = stamp.left(10).toUtf8();
    out.append('\0');
    return out;
}

// Byte helpers

platform::Bytes TimestampCodecs::terminatedStringDataFromData(const Bytes& data) {
    if (data.isNull()) {
        return {};
    }
    Bytes out = data;
    out.append('\0');
    return out;
}

platform::Bytes TimestampCodecs::unterminatedStringDataFromData(const Bytes& data) {
    if (data.isNull()) {
        return {};
    }
    return data.isEmpty() ? Bytes("") : data.left(data.size() - 1);
}

QString TimestampCodecs::stringFromUnterminatedStringData(ByteView data) {
    const qsizetype zero = data.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? data : data.first(zero));
}

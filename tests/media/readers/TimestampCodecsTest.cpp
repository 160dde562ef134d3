#include "media/readers/TimestampCodecs.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using platform::Bytes;
using platform::Date;
using platform::OptionalDate;
using platform::TimeZone;
using testing_support::utcDate;
using Codecs = TimestampCodecs;
using EncodeError = TimestampCodecs::EncodeError;

namespace {

Bytes raw(const char* text, int length) { return Bytes(text, length); }

TimeZone plus2() { return TimeZone::forSecondsFromGMT(7200); }
TimeZone berlin() { return *TimeZone::named(QStringLiteral("Europe/Berlin")); }

// Runs the test body with the host zone set to `name`, restoring it after.
class SystemZoneScope {
public:
    explicit SystemZoneScope(const char* name) : m_saved(qgetenv("TZ")) {
        qputenv("TZ", name);
        TimeZone::resetSystem();
    }
    ~SystemZoneScope() {
        m_saved.isNull() ? qunsetenv("TZ") : qputenv("TZ", m_saved);
        TimeZone::resetSystem();
    }

private:
    QByteArray m_saved;
};

struct ExifDataCase {
    const char* name;
    Bytes data;
    OptionalDate expected;   // read in +02:00
};

}   // namespace

TEST(TimestampCodecs, ExifStampBytesDecode) {
    const Date tenThirty = utcDate(2021, 7, 4, 8, 30);
    const ExifDataCase cases[] = {
        {"Full20Bytes", raw("2021:07:04 10:30:00\0", 20), tenThirty},
        {"Missing last digit", raw("2021:07:04 10:30:0\0\0", 20), tenThirty},
        {"Missing both seconds digits", raw("2021:07:04 10:30:\0\0\0", 20), tenThirty},
        {"Nineteen bytes", raw("2021:07:04 10:30:00", 19), Date::distantPast()},
        {"TwentyOne bytes", raw("2021:07:04 10:30:00\0\0", 21), Date::distantPast()},
        {"Zeros", raw("0000:00:00 00:00:00\0", 20), Date::distantPast()},
        {"Spaces", raw("                   \0", 20), Date::distantPast()},
        {"No terminator", raw("2021:07:04 10:30:001", 20), Date::distantPast()},
        {"Month 13", raw("2021:13:04 10:30:00\0", 20), Date::distantPast()},
        {"Letters", raw("2021:07:04 1a:30:00\0", 20), Date::distantPast()},
        {"Day 31 of June", raw("2021:06:31 10:30:00\0", 20), Date::distantPast()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Codecs::dateFromExifData(c.data, plus2()), c.expected);
    }
}

TEST(TimestampCodecs, ExifStampWithOffsetTime) {
    SystemZoneScope tokyo("Asia/Tokyo");
    const Bytes stamp = raw("2021:07:04 10:30:00\0", 20);
    // The offset decides, whatever the system zone.
    EXPECT_EQ(Codecs::dateFromExifData(stamp, raw("+02:00\0", 7)), utcDate(2021, 7, 4, 8, 30));
    EXPECT_EQ(Codecs::dateFromExifData(stamp, raw("-05:30\0", 7)), utcDate(2021, 7, 4, 16, 0));
    // Offsets of another length, or none, fall back to the system zone (+09:00).
    EXPECT_EQ(Codecs::dateFromExifData(stamp, raw("+02:00", 6)), utcDate(2021, 7, 4, 1, 30));
    EXPECT_EQ(Codecs::dateFromExifData(stamp, raw("+02:00\0\0", 8)), utcDate(2021, 7, 4, 1, 30));
    EXPECT_EQ(Codecs::dateFromExifData(stamp, Bytes()), utcDate(2021, 7, 4, 1, 30));
    // A zero stamp stays a zero stamp with an offset; an offset written without colon reads no date.
    EXPECT_EQ(Codecs::dateFromExifData(raw("0000:00:00 00:00:00\0", 20), raw("+02:00\0", 7)), Date::distantPast());
    EXPECT_EQ(Codecs::dateFromExifData(stamp, raw("+0200\0\0", 7)), std::nullopt);
}

TEST(TimestampCodecs, ZeroStampTest) {
    EXPECT_TRUE(Codecs::isValidZeroStamp(QString()));
    EXPECT_TRUE(Codecs::isValidZeroStamp(QStringLiteral("0000:00:00 00:00:00")));
    EXPECT_TRUE(Codecs::isValidZeroStamp(QString(19, u' ')));
    EXPECT_FALSE(Codecs::isValidZeroStamp(QStringLiteral("2021:07:04 10:30:00")));
    // A stamp with its offset is judged by its first 18 characters, which must still read as a date.
    EXPECT_FALSE(Codecs::isValidZeroStamp(QStringLiteral("2021:07:04 10:30:00 +02:00")));
}

TEST(TimestampCodecs, ExifEncoders) {
    const Date instant = utcDate(2021, 7, 4, 8, 30);
    EXPECT_EQ(*Codecs::exifDataFromDate(instant, plus2()), raw("2021:07:04 10:30:00\0", 20));
    const auto pair = Codecs::exifWithOffsetDatasFromDate(instant, plus2());
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first, raw("2021:07:04 10:30:00\0", 20));
    EXPECT_EQ(pair->second, raw("+02:00\0", 7));
    EXPECT_EQ(Codecs::exifWithOffsetDatasFromDate(instant, TimeZone::gmt())->second, raw("+00:00\0", 7));
    EXPECT_EQ(*Codecs::exifWithOffsetTimeStampFromDate(instant, berlin()),
              QStringLiteral("2021:07:04 10:30:00 +02:00"));
    // Round trip through the decoder, including a fractional second (written truncated).
    EXPECT_EQ(Codecs::dateFromExifData(*Codecs::exifDataFromDate(instant.addingTimeInterval(0.9), berlin()), berlin()),
              instant);
}

TEST(TimestampCodecs, EncodersSayWhyTheyCannotWrite) {
    EXPECT_EQ(Codecs::exifDataFromDate(std::nullopt, plus2()).error(), EncodeError::NoDate);
    EXPECT_EQ(Codecs::exifDataFromDate(utcDate(999, 12, 31), TimeZone::gmt()).error(), EncodeError::OutOfRange);
    EXPECT_EQ(Codecs::exifDataFromDate(utcDate(10000, 1, 1), TimeZone::gmt()).error(), EncodeError::OutOfRange);
    EXPECT_EQ(Codecs::exifDataFromDate(Date::distantPast(), TimeZone::gmt()).error(), EncodeError::OutOfRange);
    EXPECT_EQ(Codecs::exifWithOffsetDatasFromDate(utcDate(999, 1, 1), TimeZone::gmt()).error(),
              EncodeError::OutOfRange);
    EXPECT_EQ(Codecs::mvhdDataFromDate(utcDate(2040, 2, 6, 6, 28, 16)).error(), EncodeError::OutOfRange);
    EXPECT_EQ(Codecs::mdtaDataOfLength(17, utcDate(2021, 7, 4), plus2()).error(), EncodeError::FormMismatch);
    EXPECT_EQ(Codecs::mdtaDataOfLength(18, utcDate(2021, 7, 4), plus2()).error(), EncodeError::FormMismatch);
    EXPECT_EQ(Codecs::xmpTimeStampFromDate(utcDate(12000, 1, 1), plus2(), false).error(), EncodeError::OutOfRange);
}

TEST(TimestampCodecs, MvhdSeconds) {
    const Date instant = utcDate(2021, 7, 4, 8, 30);
    EXPECT_EQ(*Codecs::mvhdDataFromDate(instant), platform::bytesOf({0xDD, 0x07, 0x22, 0x08}));
    EXPECT_EQ(Codecs::dateFromMVHDData(platform::bytesOf({0xDD, 0x07, 0x22, 0x08})), instant);
    EXPECT_EQ(Codecs::dateFromMVHDData(platform::bytesOf({0, 0, 0, 0})), utcDate(1904, 1, 1));
    EXPECT_EQ(Codecs::dateFromMVHDData(platform::bytesOf({0, 0, 0})), std::nullopt);
    EXPECT_EQ(Codecs::dateFromMVHDData(platform::bytesOf({0, 0, 0, 0, 0})), std::nullopt);
    EXPECT_EQ(*Codecs::mvhdDataFromDate(utcDate(1890, 1, 1)), platform::bytesOf({0, 0, 0, 1}));
    EXPECT_EQ(*Codecs::mvhdDataFromDate(utcDate(2040, 2, 6, 6, 28, 15)), platform::bytesOf({0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Codecs::mvhdLatestDate(), utcDate(2040, 2, 6, 6, 28, 15));
}

TEST(TimestampCodecs, MvhdWallClockCorrection) {
    // A camera that wrote local time 10:30 into the UTC field: the corrected instant in +02:00 is 08:30 Z.
    const Bytes localAsUtc = *Codecs::mvhdDataFromDate(utcDate(2021, 7, 4, 10, 30));
    EXPECT_EQ(Codecs::finalDateFromMVHDData(localAsUtc, true, plus2()), utcDate(2021, 7, 4, 8, 30));
    EXPECT_EQ(Codecs::finalDateFromMVHDData(localAsUtc, false, plus2()), utcDate(2021, 7, 4, 10, 30));
    EXPECT_EQ(*Codecs::mvhdDataFromDate(utcDate(2021, 7, 4, 8, 30), true, plus2()), localAsUtc);
    // In the repeated hour the corrected reading is the later instant.
    const Bytes repeated = *Codecs::mvhdDataFromDate(utcDate(2021, 10, 31, 2, 30));
    EXPECT_EQ(Codecs::correctedDateFromMVHDData(repeated, berlin()), utcDate(2021, 10, 31, 1, 30));
}

TEST(TimestampCodecs, MdtaAndXmpStampsByLength) {
    const Date instant = utcDate(2021, 7, 4, 8, 30);
    struct Case {
        const char* text;
        OptionalDate expected;   // read in +02:00 where the form has no offset
    };
    const Case cases[] = {
        {"2021-07-04T10:30", instant},   // 16
        {"2021-07-04T08:30Z", instant},   // 17
        {"2021-07-04T10:30:0", std::nullopt},   // 18: no form
        {"2021-07-04T10:30:00", instant},   // 19
        {"2021-07-04T08:30:00Z", instant},   // 20
        {"2021-07-04T10:30+0200", instant},   // 21
        {"2021-07-04T10:30+02:00", instant},   // 22
        {"2021-07-04T10:30:00+020", std::nullopt},   // 23: no form
        {"2021-07-04T10:30:00+0200", instant},   // 24
        {"2021-07-04T10:30:00+02:00", instant},   // 25
        {"2021-07-04T13:30:00+05:00", instant},   // 25, another offset
        {"2021-07-04 10:30:00+02:00", std::nullopt},   // 25 with a space instead of T
        {"2021-07-04T10:30:00+0200 ", std::nullopt},   // 25 but the 24 form and a space
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Codecs::dateFromMDTATimeStamp(QString::fromLatin1(c.text), plus2()), c.expected);
    }
    EXPECT_EQ(*Codecs::mdtaDataOfLength(20, instant, berlin()), Bytes("2021-07-04T08:30:00Z"));
    EXPECT_EQ(*Codecs::mdtaDataFromDate(instant, berlin()), Bytes("2021-07-04T10:30:00+0200"));
    EXPECT_EQ(*Codecs::mdtaDataOfLength(22, instant, berlin()), Bytes("2021-07-04T10:30+02:00"));
    EXPECT_EQ(Codecs::dateIgnoringFromMDTATimeStamp(QStringLiteral("2021-07-04T10:30:00-07:00"), plus2()), instant);
    EXPECT_EQ(Codecs::dateIgnoringFromMDTATimeStamp(QStringLiteral("2021-07-04T10:30"), plus2()), std::nullopt);
}

TEST(TimestampCodecs, XmpFormChoice) {
    const Date instant = utcDate(2021, 7, 4, 8, 30, 5);
    struct Case {
        bool local;
        int subtype;
        const char* text;
    };
    const Case cases[] = {
        {false, 0, "2021-07-04T10:30:05+02:00"}, {false, 1, "2021-07-04T10:30:05+0200"},
        {false, 2, "2021-07-04T10:30+02:00"},    {false, 3, "2021-07-04T10:30+0200"},
        {true, 0, "2021-07-04T10:30:05"},        {true, 1, "2021-07-04T10:30:05"},
        {true, 2, "2021-07-04T10:30"},           {true, 3, "2021-07-04T10:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto text = Codecs::xmpTimeStampFromDate(instant, plus2(), c.local, c.subtype);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, QString::fromLatin1(c.text));
        const Date back = c.subtype & Codecs::kXmpSubtypeNoSeconds ? utcDate(2021, 7, 4, 8, 30) : instant;
        EXPECT_EQ(Codecs::dateFromXmpTimeStamp(*text, plus2(), c.local, c.subtype), back);
    }
    EXPECT_EQ(Codecs::dateFromXmpTimeStamp(QString(), plus2(), false, 0), std::nullopt);
}

TEST(TimestampCodecs, RiffDate) {
    const Date instant = utcDate(2021, 7, 4, 10, 30);
    const auto text = Codecs::riffTimeStampFromDate(instant, TimeZone::gmt());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QStringLiteral("Sun Jul 04 10:30:00 2021\n"));
    EXPECT_EQ(Codecs::riffDataFromTimeStamp(*text), raw("Sun Jul 04 10:30:00 2021\n\0", 26));
    EXPECT_EQ(Codecs::dateFromRIFFTimeStamp(*text, TimeZone::gmt()), instant);
    // The month is matched without regard to case; the weekday plays no part.
    EXPECT_EQ(Codecs::dateFromRIFFTimeStamp(QStringLiteral("xxx jan 04 10:30:00 2021\n"), TimeZone::gmt()),
              utcDate(2021, 1, 4, 10, 30));
    EXPECT_EQ(Codecs::dateFromRIFFTimeStamp(QStringLiteral("Sun Foo 04 10:30:00 2021\n"), TimeZone::gmt()),
              std::nullopt);
    EXPECT_EQ(Codecs::dateFromRIFFTimeStamp(QStringLiteral("Sun Jul 04"), TimeZone::gmt()), std::nullopt);
}

TEST(TimestampCodecs, GpsAndFixedEpochs) {
    const Date instant = utcDate(2019, 5, 12, 15, 15, 30);
    EXPECT_EQ(*Codecs::gpsTimeStampFromDate(instant), QStringLiteral("2019:05:12 15:15:30"));
    EXPECT_EQ(Codecs::dateFromGpsTimeStamp(QStringLiteral("2019:05:12 15:15:30")), instant);
    EXPECT_EQ(Codecs::gpsDateDataFromTimeStamp(QStringLiteral("2019:05:12 15:15:30")), raw("2019:05:12\0", 11));
    EXPECT_EQ(Codecs::myDateWithString(QStringLiteral("1904-01-01 00:00:00 +0000")), utcDate(1904, 1, 1));
    EXPECT_EQ(Codecs::myDateWithString(QStringLiteral("2021-07-04 10:30:00 +0200")), utcDate(2021, 7, 4, 8, 30));
    EXPECT_EQ(Codecs::terminatedStringDataFromData(Bytes("ab")), raw("ab\0", 3));
    EXPECT_EQ(Codecs::unterminatedStringDataFromData(raw("ab\0", 3)), Bytes("ab"));
    EXPECT_TRUE(Codecs::terminatedStringDataFromData(Bytes()).isNull());
}

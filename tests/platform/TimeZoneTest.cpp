#include "platform/DateFormatter.h"
#include "platform/TimeZone.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using platform::CivilDateTime;
using platform::Date;
using platform::TimeZone;
using testing_support::utcDate;

namespace {

TimeZone zone(const char* name) {
    auto z = TimeZone::named(QString::fromLatin1(name));
    EXPECT_TRUE(z.has_value()) << name;
    return z.value_or(TimeZone::gmt());
}

struct LocalCase {
    const char* name;
    const char* zone;
    CivilDateTime local;
    Date expected;
};

// Local wall-clock times to instants: the repeated hour gives the later instant, the skipped hour
// is read with the offset before the skip.
const LocalCase kLocalCases[] = {
    {"BerlinSummer", "Europe/Berlin", {2021, 7, 4, 10, 30, 0}, utcDate(2021, 7, 4, 8, 30)},
    {"BerlinRepeatedHourIsLater", "Europe/Berlin", {2021, 10, 31, 2, 30, 0}, utcDate(2021, 10, 31, 1, 30)},
    {"BerlinSkippedHour", "Europe/Berlin", {2021, 3, 28, 2, 30, 0}, utcDate(2021, 3, 28, 1, 30)},
    {"SydneyRepeatedHourIsLater", "Australia/Sydney", {2021, 4, 4, 2, 30, 0}, utcDate(2021, 4, 3, 16, 30)},
    {"LordHoweHalfHourRepeat", "Australia/Lord_Howe", {2021, 4, 4, 1, 45, 0}, utcDate(2021, 4, 3, 15, 15)},
    {"FixedOffset", "GMT+0530", {2021, 1, 1, 0, 0, 0}, utcDate(2020, 12, 31, 18, 30)},
};

}   // namespace

TEST(TimeZone, LocalTimesResolveByTheDocumentedRule) {
    for (const auto& c : kLocalCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zone(c.zone).dateFromLocal(c.local), c.expected);
    }
}

TEST(TimeZone, RepeatedHourHasBothInstantsOneHourApart) {
    const auto [earlier, later] = zone("Europe/Berlin").datesFromLocal({2021, 10, 31, 2, 30, 0});
    EXPECT_EQ(earlier, utcDate(2021, 10, 31, 0, 30));
    EXPECT_EQ(later, utcDate(2021, 10, 31, 1, 30));
    const auto [a, b] = zone("Europe/Berlin").datesFromLocal({2021, 7, 4, 10, 30, 0});
    EXPECT_EQ(a, b);
}

TEST(TimeZone, OffsetsDaylightSavingAndTransitions) {
    const TimeZone berlin = zone("Europe/Berlin");
    EXPECT_EQ(berlin.secondsFromGMT(utcDate(2021, 7, 4)), 7200);
    EXPECT_EQ(berlin.secondsFromGMT(utcDate(2021, 1, 4)), 3600);
    EXPECT_TRUE(berlin.isDaylightSavingTime(utcDate(2021, 7, 4)));
    EXPECT_DOUBLE_EQ(berlin.daylightSavingTimeOffset(utcDate(2021, 7, 4)), 3600.0);
    EXPECT_EQ(berlin.nextDaylightSavingTimeTransition(utcDate(2021, 7, 4)), utcDate(2021, 10, 31, 1, 0));
    EXPECT_EQ(zone("Australia/Lord_Howe").daylightSavingTimeOffset(utcDate(2021, 1, 1)), 1800.0);
    EXPECT_FALSE(TimeZone::forSecondsFromGMT(7200).nextDaylightSavingTimeTransition(utcDate(2021, 1, 1)));
    EXPECT_EQ(berlin.localFromDate(utcDate(2021, 10, 31, 0, 30)), (CivilDateTime{2021, 10, 31, 2, 30, 0}));
}

TEST(TimeZone, NamesAndUnknownZones) {
    EXPECT_EQ(TimeZone::forSecondsFromGMT(7200).name(), QStringLiteral("GMT+0200"));
    EXPECT_EQ(TimeZone::forSecondsFromGMT(-34200).name(), QStringLiteral("GMT-0930"));
    EXPECT_EQ(TimeZone::gmt().name(), QStringLiteral("GMT"));
    EXPECT_EQ(zone("Europe/Berlin").name(), QStringLiteral("Europe/Berlin"));
    EXPECT_FALSE(TimeZone::named(QStringLiteral("Mars/Olympus_Mons")));
    EXPECT_FALSE(TimeZone::named(QString()));
    EXPECT_EQ(zone("Europe/Berlin"), zone("Europe/Berlin"));
    EXPECT_FALSE(zone("Europe/Berlin") == zone("Europe/Paris"));
}

TEST(TimeZone, SystemZoneComesFromTheHostNotTheProcessDefault) {
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Asia/Tokyo");
    TimeZone::resetSystem();
    EXPECT_EQ(TimeZone::system().name(), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(TimeZone::processDefault().secondsFromGMT(utcDate(2021, 7, 4)), 0);
    saved.isNull() ? qunsetenv("TZ") : qputenv("TZ", saved);
    TimeZone::resetSystem();
}

TEST(DateFormatter, FormatsAndParsesInTheNamedZone) {
    const platform::DateFormatter f(QStringLiteral("yyyy-MM-dd HH:mm:ss xxx"));
    EXPECT_EQ(f.format(utcDate(2021, 7, 4, 8, 30), zone("Europe/Berlin")),
              QStringLiteral("2021-07-04 10:30:00 +02:00"));
    EXPECT_EQ(f.parse(QStringLiteral("2021-07-04 10:30:00 +02:00"), TimeZone::gmt()), utcDate(2021, 7, 4, 8, 30));
    // Strict parsing: month 13 and trailing text are refused.
    EXPECT_FALSE(f.parse(QStringLiteral("2021-13-04 10:30:00 +02:00"), TimeZone::gmt()));
    EXPECT_FALSE(f.parse(QStringLiteral("2021-07-04 10:30:00 +02:00 x"), TimeZone::gmt()));
    const platform::DateFormatter riff(QStringLiteral("EEE MMM dd HH:mm:ss yyyy"));
    EXPECT_EQ(riff.format(utcDate(2021, 7, 4, 10, 30), TimeZone::gmt()), QStringLiteral("Sun Jul 04 10:30:00 2021"));
}

#include "shell/datetime/UserDateFormatter.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(UserDateFormatter, NormalisedPatternsPerLocale) {
    struct Case {
        const char* locale;
        const char* full;
    };
    const Case cases[] = {
        // ICU writes a narrow no-break space before the AM/PM marker.
        {"en_US", "MM/dd/yyyy - hh:mm:ss\u202Fa"},
        {"de_DE", "dd.MM.yyyy - HH:mm:ss"},
        {"en_GB", "dd/MM/yyyy - HH:mm:ss"},
        {"ja_JP", "yyyy/MM/dd - HH:mm:ss"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserDateFormatter::patternsForLocale(QLatin1String(c.locale)).full(), QString::fromUtf8(c.full))
            << c.locale;
    }
}

TEST(UserDateFormatter, ElementsSkipQuotedText) {
    using R = UserDateFormatter::ElementRange;
    EXPECT_EQ(UserDateFormatter::elementsInDateTimeString("dd.MM.yyyy", UserDateFormatter::Day), (R{0, 2}));
    // The d of a quoted word is no day.
    EXPECT_EQ(UserDateFormatter::elementsInDateTimeString("'de' MMM d", UserDateFormatter::Day), (R{9, 1}));
    EXPECT_EQ(UserDateFormatter::elementsInDateTimeString("HH:mm", UserDateFormatter::Second), (R{-1, 0}));
    EXPECT_EQ(UserDateFormatter::elementsInDateTimeString("h:mm a", UserDateFormatter::AmPm), (R{5, 1}));
}

TEST(UserDateFormatter, LocaleFromTheEnvironment) {
    const auto env = [](QHash<QByteArray, QByteArray> values) {
        return [values](const char* name) { return values.value(name); };
    };
    EXPECT_EQ(UserDateFormatter::localeNameFromEnvironment(env({{"LANG", "de_DE.UTF-8"}})), "de_DE");
    EXPECT_EQ(UserDateFormatter::localeNameFromEnvironment(env({{"LANG", "de_DE.UTF-8"}, {"LC_TIME", "en_GB.UTF-8"}})),
              "en_GB");
    EXPECT_EQ(UserDateFormatter::localeNameFromEnvironment(env({{"LC_ALL", "fr_FR@euro"}, {"LC_TIME", "en_GB"}})),
              "fr_FR");
    EXPECT_EQ(UserDateFormatter::localeNameFromEnvironment(env({{"LANG", "C.UTF-8"}})), "en_US");
    EXPECT_EQ(UserDateFormatter::localeNameFromEnvironment(env({})), "en_US");
}

TEST(UserDateFormatter, FormatsInTheSystemZoneAndMarksTheChangedPart) {
    testing_support::ScopedEnv zone("TZ", "Europe/Berlin");
    platform::TimeZone::resetSystem();
    const UserDateFormatter formatter("de_DE");
    const platform::Date morning = testing_support::utcDate(2021, 7, 4, 8, 30, 0);
    EXPECT_EQ(formatter.stringFromDate(morning), "04.07.2021 - 10:30:00");
    EXPECT_EQ(formatter.shortStringFromDate(morning), "04.07.2021");
    EXPECT_EQ(formatter.nullDateStringFromDate(morning), "00.00.0000 - 00:00:00");

    using R = UserDateFormatter::ElementRange;
    // Same day: the time after " - ". Same time: the date part. Both: everything. Equal: nothing.
    EXPECT_EQ(formatter.diffNewRangeForDates(morning, testing_support::utcDate(2021, 7, 4, 9, 0, 0)), (R{13, 8}));
    EXPECT_EQ(formatter.diffNewRangeForDates(morning, testing_support::utcDate(2021, 7, 5, 8, 30, 0)), (R{0, 10}));
    EXPECT_EQ(formatter.diffNewRangeForDates(morning, testing_support::utcDate(2022, 1, 1, 0, 0, 0)), (R{0, 21}));
    EXPECT_EQ(formatter.diffNewRangeForDates(morning, morning), (R{-1, 0}));

    // Widths are measured at the views' sizes; larger type is wider.
    const UserDateFormatter::Widths widths = formatter.widths();
    EXPECT_GT(widths.mainTable, 0);
    EXPECT_GT(widths.mainTableLarger, widths.mainTable);
    EXPECT_GT(widths.mainTable, widths.previewLarge);
    EXPECT_EQ(formatter.dateStringWidthForSize(2), widths.previewLarge);
    platform::TimeZone::resetSystem();
}

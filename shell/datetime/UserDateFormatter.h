#pragma once

#include "platform/Date.h"
#include "platform/DateFormatter.h"
#include "platform/TimeZone.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <mutex>

// The one formatter through which every date shown to the user passes: the date part, " - ", the time part,
// in the user's locale and the system's time zone, with fixed-width fields so that dates line up. Built from
// the locale's short date and medium time patterns, normalised (made while launching, since the previews bar's
// empty tiles take their sizes from its widths, and rebuilt when the locale or the system zone changes).
class UserDateFormatter {
public:
    // Calendar-unit values of the pattern elements, and -1 for the AM/PM marker.
    enum Element : int {
        Era = 2,
        Year = 4,
        Month = 8,
        Day = 16,
        Hour = 32,
        Minute = 64,
        Second = 128,
        AmPm = -1,
    };

    // Where an element's letters are: the position of the first matching letter (-1 when there is none) and the
    // number of matching letters in the whole pattern. Quoted text ('...') is skipped.
    struct ElementRange {
        qsizetype location = -1;
        qsizetype length = 0;
        friend bool operator==(const ElementRange&, const ElementRange&) = default;
    };
    [[nodiscard]] static ElementRange elementsInDateTimeString(const QString& pattern, int element);

    // The normalised date and time patterns of a locale ("de_DE"): two-digit days and months (or a three-letter
    // month name), a four-digit year unless the locale writes two digits even in full dates, two-digit hours,
    // minutes and seconds, and an AM/PM marker for a 12-hour clock.
    struct Patterns {
        QString date;
        QString time;
        [[nodiscard]] QString full() const { return date + QStringLiteral(" - ") + time; }
    };
    [[nodiscard]] static Patterns patternsForLocale(const QString& localeName);

    // The locale whose conventions dates follow: LC_ALL, else LC_TIME, else LANG, without encoding and modifier
    // ("de_DE.UTF-8@euro" gives "de_DE"); "en_US" for C, POSIX or nothing set.
    [[nodiscard]] static QString localeNameFromEnvironment(const std::function<QByteArray(const char*)>& getenv);
    [[nodiscard]] static QString localeNameFromEnvironment();

    // Built for the locale (the environment's by default) and zone (the system's by default).
    explicit UserDateFormatter(QString localeName = {});
    UserDateFormatter(const UserDateFormatter&) = delete;
    UserDateFormatter& operator=(const UserDateFormatter&) = delete;

    // Rebuilds in place for the current locale and system zone (whoever holds this object sees the new patterns).
    void update(QString localeName = {});

    [[nodiscard]] QString localeName() const;
    [[nodiscard]] Patterns patterns() const;
    [[nodiscard]] platform::TimeZone zone() const;

    [[nodiscard]] QString stringFromDate(platform::Date date) const;
    // The date part alone.
    [[nodiscard]] QString shortStringFromDate(platform::Date date) const;
    // The full string with every digit made "0": the shape of the strings, for measuring.
    [[nodiscard]] QString nullDateStringFromDate(platform::Date date) const;
    // The same in another zone than the system's: an item's dates are shown in the zones its folder names for them
    // (ShownDateZones).
    [[nodiscard]] QString stringFromDate(platform::Date date, const platform::TimeZone& zone) const;
    [[nodiscard]] QString shortStringFromDate(platform::Date date, const platform::TimeZone& zone) const;
    [[nodiscard]] QString nullDateStringFromDate(platform::Date date, const platform::TimeZone& zone) const;

    // The part of the new date's string that differs from the old one: the time when the dates share their day,
    // the date part when they share their time, else the whole string; none (location -1, length 0) when both
    // strings are equal.
    [[nodiscard]] ElementRange diffNewRangeForDates(platform::Date oldDate, platform::Date newDate) const;

    // Widths in points of the widest date string at the views' font sizes (12, 14, 11 and 10 points), rounded.
    struct Widths {
        double mainTable = 0;   // 12 points
        double mainTableLarger = 0;   // 14 points
        double previewHuge = 0;   // 11 points
        double previewLarge = 0;   // 10 points
    };
    [[nodiscard]] Widths widths() const;
    // 1: the 12-point width; 2: the 10-point width; other values: the 14-point width.
    [[nodiscard]] double dateStringWidthForSize(int sizeType) const;

private:
    void rebuildLocked(const QString& localeName);
    Widths measure() const;

    mutable std::mutex m_mutex;
    QString m_localeName;
    Patterns m_patterns;
    platform::TimeZone m_zone = platform::TimeZone::gmt();
    std::unique_ptr<platform::DateFormatter> m_full;
    std::unique_ptr<platform::DateFormatter> m_short;
    Widths m_widths;
};

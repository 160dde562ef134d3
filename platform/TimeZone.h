#pragma once

#include "platform/CivilTime.h"
#include "platform/Date.h"

#include <QtCore/QString>

#include <memory>
#include <optional>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class BasicTimeZone;
U_NAMESPACE_END

namespace platform {

// A time zone on ICU's zone data. Cheap to copy (the ICU zone is shared and never changed after creation),
// safe to use from several threads at once.
//
// Local wall-clock times are turned into instants by one rule everywhere:
// - a time that occurs twice (the repeated hour when daylight-saving time ends) gives the LATER instant;
//   Europe/Berlin 2021-10-31 02:30 is 01:30 UTC, and the earlier 00:30 UTC is its "alternative";
// - a time that does not occur (the hour skipped when daylight-saving time begins) is read with the
//   offset in force before the skip, so it lands as far after the transition as it lies after the gap's
//   start: Europe/Berlin 2021-03-28 02:30 is 01:30 UTC, shown as 03:30 summer time.
class TimeZone {
public:
    // "GMT", zero seconds from GMT: the process default set at start-up.
    static TimeZone gmt();
    // A zone by its identifier ("Europe/Berlin", "UTC", "GMT+0200"); none for an unknown name.
    static std::optional<TimeZone> named(const QString& name);
    // A fixed-offset zone named "GMT+hhmm" (or "GMT" for zero), like the platform's zone for seconds from GMT.
    static TimeZone forSecondsFromGMT(int seconds);

    // The host's zone (TZ, /etc/timezone, /etc/localtime), not the process default. Cached until resetSystem().
    static TimeZone system();
    static void resetSystem();
    // The host zone's identifier as the host names it now, read afresh (the cached zone may be older).
    static QString hostZoneName();

    // Start-up: every date is an absolute instant and every local time names its zone explicitly.
    static void setProcessDefaultToGMT();
    static TimeZone processDefault();

    [[nodiscard]] QString name() const;
    [[nodiscard]] int secondsFromGMT(Date at) const;
    [[nodiscard]] int secondsFromGMT() const { return secondsFromGMT(Date::now()); }
    [[nodiscard]] bool isDaylightSavingTime(Date at) const;
    [[nodiscard]] double daylightSavingTimeOffset(Date at) const;
    // The first instant after `after` at which the zone's offset changes; none for a zone without changes.
    [[nodiscard]] std::optional<Date> nextDaylightSavingTimeTransition(Date after) const;
    // Short name at an instant in en_US_POSIX ("CEST", "GMT+2"), as the system shows it.
    [[nodiscard]] QString abbreviation(Date at) const;
    // Long localized name ("Central European Summer Time") in the given locale ("en_US" by default).
    [[nodiscard]] QString localizedName(bool daylight, const char* locale = "en_US") const;

    // Wall-clock fields at an instant (fractions of seconds floored).
    [[nodiscard]] CivilDateTime localFromDate(Date at) const;
    // The instant of wall-clock fields by the rule above. The fields must be valid (civil::isValid).
    [[nodiscard]] Date dateFromLocal(const CivilDateTime& local) const;
    // Both instants of a wall-clock time, earlier first; equal when the time occurs once.
    [[nodiscard]] std::pair<Date, Date> datesFromLocal(const CivilDateTime& local) const;

    [[nodiscard]] const icu::BasicTimeZone& icuZone() const { return *m_zone; }

    // Same identifier and the same rules.
    bool operator==(const TimeZone& other) const;

private:
    explicit TimeZone(std::shared_ptr<const icu::BasicTimeZone> zone) : m_zone(std::move(zone)) {}
    std::shared_ptr<const icu::BasicTimeZone> m_zone;
};

}   // namespace platform

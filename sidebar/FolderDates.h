#pragma once

#include "platform/Date.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <unicode/timezone.h>

namespace sidebar {

// The age of a folder relative to today as a string-table key with its arguments, so that the rule
// can be checked apart from the texts. Keys of dates in the future end in "+" (except the "today" key).
struct AgeText {
    QString key;
    QStringList args;   // filled into the key's text as %1, %2
};

// Whole calendar days, months and years between the start of from's day and the start of today's
// day, in the given zone (the host's zone in the application).
[[nodiscard]] AgeText folderAge(platform::Date from, platform::Date now, const icu::TimeZone& zone);
// The age as the user reads it.
[[nodiscard]] QString folderAgeString(platform::Date from, platform::Date now, const icu::TimeZone& zone);

// The second line of a folder row: 0 none, 5 the folder's age, any other value the date range.
// Empty when the folder has no dates.
[[nodiscard]] QString folderDateLine(int folderDisplayType, platform::OptionalDate from, platform::OptionalDate till,
                                     platform::Date now, const icu::TimeZone& zone);

// Milliseconds from now until the next midnight in the zone (when ages must be refreshed).
[[nodiscard]] qint64 msecsUntilNextMidnight(platform::Date now, const icu::TimeZone& zone);

}   // namespace sidebar

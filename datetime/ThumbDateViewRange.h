#pragma once

#include "datetime/DateEngineSupport.h"
#include "platform/Date.h"

#include <algorithm>
#include <utility>
#include <vector>

// The thumb date view's picker range: the main item may move only so far that every item the change carries along
// (the folder's items in folder mode, the selected ones in single mode) stays within the supported dates.
namespace tdvrange {

[[nodiscard]] inline std::pair<platform::Date, platform::Date> pickerRange(platform::Date main,
                                                                           const std::vector<platform::Date>& affected) {
    platform::Date earliest = main;
    platform::Date latest = main;
    for (const platform::Date date : affected) {
        earliest = std::min(earliest, date);
        latest = std::max(latest, date);
    }
    return {date_engines::minDate().addingTimeInterval(main.timeIntervalSince(earliest)),
            date_engines::maxDate().addingTimeInterval(-latest.timeIntervalSince(main))};
}

} // namespace tdvrange

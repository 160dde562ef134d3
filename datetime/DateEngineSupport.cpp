#include "datetime/DateEngineSupport.h"

#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "platform/CivilTime.h"
#include "platform/NotificationCenter.h"

namespace date_engines {

platform::Date minDate() {
    return platform::Date::fromSecondsSince1970(
        static_cast<double>(platform::civil::secondsFromCivil({1, 1, 2, 0, 0, 0})));
}

platform::Date maxDate() {
    return platform::Date::fromSecondsSince1970(
        static_cast<double>(platform::civil::secondsFromCivil({4999, 12, 31, 23, 59, 59})));
}

bool isWithinRange(platform::Date date) { return date >= minDate() && date <= maxDate(); }

std::vector<MySingleFolder*> realFolders(MediaFolder* folder) {
    if (auto* single = singleFolderOf(folder)) {
        return {single};
    }
    if (auto* compound = compoundFolderOf(folder)) {
        return compound->members();
    }
    return {};
}

std::vector<MySinglePic*> folderPics(MediaFolder* folder) {
    if (auto* single = singleFolderOf(folder)) {
        return single->sfPicDetails_fullArray();
    }
    if (auto* compound = compoundFolderOf(folder)) {
        return compound->sfPicDetails_fullArray();
    }
    return {};
}

}   // namespace date_engines

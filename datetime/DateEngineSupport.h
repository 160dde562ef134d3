#pragma once

#include "platform/ExpertChange.h"

#include "platform/Date.h"
#include "platform/NotificationNames.h"

#include <QtCore/QString>

#include <cstdint>
#include <vector>

class MediaFolder;
class MySingleFolder;
class MySinglePic;

// What the date engines share: the supported date range, the folders behind a selected folder and the change
// announcement.
namespace date_engines {

// 0001-01-02 00:00:00 GMT and 4999-12-31 23:59:59 GMT; a change that would carry an item outside is refused.
// The lower limit is the second day of year 1, not the first.
[[nodiscard]] platform::Date minDate();
[[nodiscard]] platform::Date maxDate();
// The date lies within the range; a date on a limit is accepted.
[[nodiscard]] bool isWithinRange(platform::Date date);

// A single folder itself, a compound folder's members in order; none for no folder.
[[nodiscard]] std::vector<MySingleFolder*> realFolders(MediaFolder* folder);
// The folder's items (masters and single items) in folder order; a compound folder's in source order.
[[nodiscard]] std::vector<MySinglePic*> folderPics(MediaFolder* folder);

inline constexpr QLatin1StringView kExpertRelevantChangeWasMade = notifications::kExpertRelevantChangeWasMade;

}   // namespace date_engines

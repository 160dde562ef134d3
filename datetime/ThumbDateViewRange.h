#pragma once

#include "datetime/DateEngineSupport.h"
#include "media/MediaFolder.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemQueries.h"
#include "platform/Date.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// The thumb date view's picker range: the main item may move only so far that every item the change carries along
// (the folder's items in folder mode, the selected ones in single mode) stays within the supported dates.
namespace tdvrange {

[[nodiscard]] inline std::pair<platform::Date, platform::Date> pickerRange(
    platform::Date main, const std::vector<platform::Date>& affected) {
    platform::Date earliest = main;
    platform::Date latest = main;
    for (const platform::Date date : affected) {
        earliest = std::min(earliest, date);
        latest = std::max(latest, date);
    }
    return {date_engines::minDate().addingTimeInterval(main.timeIntervalSince(earliest)),
            date_engines::maxDate().addingTimeInterval(-latest.timeIntervalSince(main))};
}

// A Live Photo whose folder sorts its pairs by the movie is shown (and the picker opens) at the movie's time: the
// picked date counts as the movie's and is moved by the still's distance to its movie.
[[nodiscard]] inline platform::Date pickedDateForStill(platform::Date picked, const MySinglePic& pic) {
    const MySinglePic* partner = mediaItem::bundleDependentImage(pic);
    MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
    if (!partner || !mediaItem::isMovie(*partner) || !folder || !folder->sortFolderLPsByMov()) {
        return picked;
    }
    const platform::OptionalDate still = mediaItem::dates(pic).spDateTimeOriginal();
    const platform::OptionalDate movie = mediaItem::dates(*partner).spDateTimeOriginal();
    if (!still || !movie) {
        return picked;
    }
    return picked.addingTimeInterval(still->timeIntervalSince(*movie));
}

// The change a picked date hands on, in seconds: in folder mode the item's folder's whole new shift (measured from
// the file's date), in single mode the item's own move (measured from its date as it stands). Both are the still's
// dates, so a Live Photo shown at its movie's time takes the picked date as the movie's first. None without dates.
[[nodiscard]] inline std::optional<double> pickedDifference(platform::Date picked, const MySinglePic& pic,
                                                            bool folderMode) {
    const platform::OptionalDate base =
        folderMode ? mediaItem::dates(pic).spDateTimeOriginal() : mediaItem::dates(pic).spDateTimeModified();
    if (!base) {
        return std::nullopt;
    }
    return pickedDateForStill(picked, pic).timeIntervalSince(*base);
}

}   // namespace tdvrange

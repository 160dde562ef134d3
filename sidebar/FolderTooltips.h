#pragma once

#include <QtCore/QString>

#include <cstdint>

namespace sidebar {

// The facts a folder's tool tips are made of, gathered from the folder by the caller.
struct FolderTooltipFacts {
    int64_t pics = -1;   // media count; negative while loading
    bool exifIgnored = false;
    QString mediaWord;   // "photos", "movies", "media" for this folder
    QString first;   // first date (or first position in the source without metadata)
    QString last;
    bool affectedByZoneCorrection = false;
    bool movieHeaderCorrection = false;   // movie-header zone correction on and the folder has such movies
    bool affectedByLivePhotoSort = false;
};

// The corrections in effect, joined by ", "; empty when none applies.
[[nodiscard]] QString nameTooltip(const FolderTooltipFacts& facts);
// Count, media word and dates; empty below one medium.
[[nodiscard]] QString dateTooltip(const FolderTooltipFacts& facts);
// The tool tip of the folder selection control: date tool tip, then the corrections on their own line.
[[nodiscard]] QString folderSelectionTooltip(const FolderTooltipFacts& facts);

}   // namespace sidebar

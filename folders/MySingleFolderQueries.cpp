// What the rest of the application asks a folder about its state: unsaved work of single items, consistency of its
// files on disk, the Live Photo sort, whether its metadata is fully loaded, and the undo steps it forwards.

#include "folders/MySingleFolder.h"

#include "media/AppHub.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/FileState.h"
#include "media/item/ItemVerification.h"

#include <algorithm>
#include <utility>

namespace {

using FileState = FileState;

constexpr int64_t kAllLoaded = 0;
constexpr int64_t kMovieWithoutDuration = 1;
constexpr int64_t kMetadataMissing = 2;

bool isMissingOnDisk(const MySinglePic& pic) {
    return mediaItem::verification(pic).fileUnchangedState() == FileState::Missing;
}

// The metadata state one item (or dependent) adds: kMetadataMissing ends the walk, kMovieWithoutDuration is kept.
int64_t loadedStateOf(const MySinglePic& pic, bool isDependent) {
    if (mediaItem::importedState(pic) == ImportedState::ToRecheck &&
        (isDependent || mediaItem::verification(pic).bundleUnchangedState() == FileState::Unchanged)) {
        return kMetadataMissing;
    }
    if (!mediaItem::isMovie(pic)) {
        return metadataIncludedState::isIncluded(mediaItem::metaDataIncludedState(pic)) ? kAllLoaded : kMetadataMissing;
    }
    if (!mediaItem::wasLocationDataSearched(pic)) {
        return kMetadataMissing;
    }
    // A movie whose metadata is not included and whose duration is unknown cannot be shown in full; a master's
    // counts only while its thumbnail is suppressed.
    const bool noDuration =
        !metadataIncludedState::isIncluded(mediaItem::metaDataIncludedState(pic)) && !(mediaItem::movDuration(pic) > 0);
    return noDuration && (isDependent || mediaItem::thumbs(pic).isThumbSuppressed()) ? kMovieWithoutDuration
                                                                                     : kAllLoaded;
}

}   // namespace

bool MySingleFolder::hasSingleChangesOrErrors() const {
    return fixedDates() != 0 || saveErrors() != 0 || renameErrors() != 0 ||
           (sfEditMode() == EditMode::SingleItem && isDateModified());
}

bool MySingleFolder::isInconsistent() const {
    const std::vector<MySinglePic*> pics = sfPicDetails_fullArray();
    return std::any_of(pics.cbegin(), pics.cend(), [](const MySinglePic* pic) {
        return fileState::isMissingOrChanged(mediaItem::verification(*pic).bundleUnchangedState());
    });
}

bool MySingleFolder::isFolderAffectedByLPSortModifier() {
    const int64_t modifier = sortLPsByMovModifier();
    return modifier != 0 && hasLivePhotos() && (modifier - 1 != 0) != m_hub.sortLPsByMov();
}

int64_t MySingleFolder::metasLoadedStateCheckMissings(bool checkMissings) const {
    int64_t result = kAllLoaded;
    for (const MySinglePic* pic : sfPicDetails_fullArray()) {
        const MySinglePic* dependent = mediaItem::bundleDependentImage(*pic);
        if (!checkMissings) {
            const bool missing = isMissingOnDisk(*pic) || (dependent && isMissingOnDisk(*dependent));
            const bool lateLoaded =
                mediaItem::didLateLoadThisSession(*pic) || (dependent && mediaItem::didLateLoadThisSession(*dependent));
            if (missing || lateLoaded) {
                continue;
            }
        }
        using Entry = std::pair<const MySinglePic*, bool>;   // the item, whether it is the dependent
        for (const auto& [item, isDependent] : {Entry{pic, false}, Entry{dependent, true}}) {
            if (!item) {
                continue;
            }
            const int64_t state = loadedStateOf(*item, isDependent);
            if (state == kMetadataMissing) {
                return kMetadataMissing;
            }
            result = std::max(result, state);
        }
    }
    return result;
}

std::optional<FileState> MySingleFolder::unchangedFileStateIfModifiedFor(MySinglePic& pic) const {
    const platform::OptionalDate localChange = lastLocalChange();
    const platform::OptionalDate checked = mediaItem::verification(pic).lastCheckedAt();
    if (localChange && checked && *checked >= *localChange) {
        return std::nullopt;   // checked after the application's own last write into the folder
    }
    const auto updated = mediaItem::verification(pic).updatedUnchangedFileState();
    return updated != mediaItem::verification(pic).fileUnchangedState() ? std::optional(updated) : std::nullopt;
}

std::optional<MySingleFolder::PicsByFileState> MySingleFolder::picsUnchangedFilesStatesNeedsOpen() {
    PicsByFileState changed;
    for (MySinglePic* pic : sfPicDetails_fullArray()) {
        for (MySinglePic* item : {pic, mediaItem::bundleDependentImage(*pic)}) {
            if (!item) {
                continue;
            }
            const auto state = mediaItem::verification(*item).updatedUnchangedFileState();
            mediaItem::verification(*item).setFileUnchangedState(state);
            if (state != FileState::Unchanged) {
                changed[state].push_back(item);
            }
        }
    }
    return changed.empty() ? std::nullopt : std::optional(std::move(changed));
}

void MySingleFolder::undoRedoFullSettings(const ZoneProvider& record) { m_hub.undoRedoFullSettings(*this, record); }

#pragma once

#include "media/SaveErrorId.h"

#include <cstdint>

// The numbered lists in which a file operation collects what failed (save, XMP synchronisation, rename, trash,
// move, and the sidecar assignment of an import). Each id has one meaning; its text is the localized
// "errorPanelDescriptionText_ID<number>". The ids are stored in nothing; the number names the text and the list.
enum class ActionErrorId : int64_t {
    FileDates = 0,   // save: the file-system dates could not be set
    ImportFirstList = 1,   // a folder's first list of import errors
    CannotWrite = 2,   // save: not opened for writing, or a write failed
    Changed = 3,   // save: the file or a sidecar changed since it was read
    Missing = 4,   // save: the file or its folder cannot be reached
    RenameFailed = 5,   // rename: the file could not be renamed
    EmbeddedXmp = 6,   // XMP: the embedded packet could not be read or written
    SidecarUnwritable = 7,   // save, XMP: the sidecar could not be read or written
    NameTaken = 8,   // rename: a number was added to a taken name
    CompanionUnwritable = 9,   // rename: a companion could not be opened or moved
    RenameCannotWrite = 10,   // rename's check: as CannotWrite
    RenameChanged = 11,   // rename's check: as Changed
    RenameMissing = 12,   // rename's check: as Missing
    TrashFailed = 13,   // trash: a file could not be moved to the Trash
    CompanionMissing = 14,   // rename: a companion file is missing
    SidecarMissing = 15,   // save, XMP: the XMP sidecar is missing
    ImportSidecarAmbiguous = 16,   // import: a sidecar fits several media files
    ImportSidecarOrphan = 17,   // import: a sidecar without its media file
    FrontDot = 18,   // rename: the new name begins with "."
    MoveFailed = 19,   // move: a file or a companion could not be moved
    MovedUnderNewName = 20,   // move: the name was taken in the target folder
    Unused = 21,
    MoveSidecarMissing = 22,   // move: a sidecar is missing
    MoveFileGone = 23,   // move: the file is gone when it is to be moved
    MovePartnerMissing = 24,   // move: the group partner's file is missing
    MoveChanged = 25,   // move: the file or its partner changed on disk
    MoveMissing = 26,   // move: the file or its partner is missing
    ChangedOldState = 27,   // Changed of a group restored from an older state
    RenameChangedOldState = 28,   // RenameChanged likewise
    MoveChangedOldState = 29,   // MoveChanged likewise
};

namespace actionErrorId {

// The number of lists.
inline constexpr int64_t count = 30;

[[nodiscard]] constexpr int64_t number(ActionErrorId id) { return static_cast<int64_t>(id); }
// The id of a list index, none outside 0 to count - 1.
[[nodiscard]] constexpr bool isValidNumber(int64_t n) { return n >= 0 && n < count; }
[[nodiscard]] constexpr ActionErrorId fromNumber(int64_t n) { return static_cast<ActionErrorId>(n); }

// Ids that mark the item's rename state and count a rename error on its folder.
[[nodiscard]] constexpr bool isRenameKind(ActionErrorId id) {
    using enum ActionErrorId;
    return id == RenameFailed || id == NameTaken || id == CompanionUnwritable || id == RenameCannotWrite ||
           id == RenameChanged || id == RenameMissing || id == MovedUnderNewName;
}
// Ids that count a save error on the item's folder (the lists up to the rename check's, renames apart).
[[nodiscard]] constexpr bool isSaveKind(ActionErrorId id) {
    return number(id) >= number(ActionErrorId::FileDates) && number(id) <= number(ActionErrorId::RenameMissing) &&
           !isRenameKind(id);
}
// Ids whose entry is the item's path with a companion's extension when one is given.
[[nodiscard]] constexpr bool takesExtension(ActionErrorId id) {
    using enum ActionErrorId;
    return id == CompanionMissing || id == MoveFailed || id == MoveSidecarMissing || id == MovePartnerMissing;
}
// Ids after whose list a note tells that the listed files belong to groups.
[[nodiscard]] constexpr bool showsGroupNote(ActionErrorId id) {
    using enum ActionErrorId;
    return id == CannotWrite || id == Changed || id == Missing || id == RenameFailed || id == RenameCannotWrite ||
           id == RenameChanged || id == RenameMissing || id == MoveFailed ||
           (number(id) >= number(MoveChanged) && number(id) <= number(MoveChangedOldState));
}
// The list of a group restored from an older state: Changed, RenameChanged and MoveChanged have their own.
[[nodiscard]] constexpr ActionErrorId ofOldState(ActionErrorId id) {
    using enum ActionErrorId;
    switch (id) {
    case Changed:
        return ChangedOldState;
    case RenameChanged:
        return RenameChangedOldState;
    case MoveChanged:
        return MoveChangedOldState;
    default:
        return id;
    }
}

// The list a media item's save error goes to, and the rename check's list for an error of the verification before a
// rename.
[[nodiscard]] constexpr ActionErrorId listOf(SaveErrorId id) { return fromNumber(errorListId(id)); }
[[nodiscard]] constexpr ActionErrorId verifyingListOf(SaveErrorId id) { return fromNumber(verifyingErrorListId(id)); }

static_assert(listOf(SaveErrorId::FileDates) == ActionErrorId::FileDates &&
              listOf(SaveErrorId::CannotWrite) == ActionErrorId::CannotWrite &&
              listOf(SaveErrorId::Changed) == ActionErrorId::Changed &&
              listOf(SaveErrorId::Missing) == ActionErrorId::Missing &&
              listOf(SaveErrorId::EmbeddedXmp) == ActionErrorId::EmbeddedXmp &&
              listOf(SaveErrorId::Sidecar) == ActionErrorId::SidecarUnwritable &&
              listOf(SaveErrorId::SidecarMissing) == ActionErrorId::SidecarMissing);
static_assert(verifyingListOf(SaveErrorId::CannotWrite) == ActionErrorId::RenameCannotWrite &&
              verifyingListOf(SaveErrorId::Changed) == ActionErrorId::RenameChanged &&
              verifyingListOf(SaveErrorId::Missing) == ActionErrorId::RenameMissing);

}   // namespace actionErrorId

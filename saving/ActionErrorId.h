#pragma once

#include "media/SaveErrorId.h"

#include <cstdint>

// The numbered lists in which a file operation collects what failed (save, XMP synchronisation, rename, trash,
// move, and the sidecar assignment of an import). Each id has one meaning; its text is the localized
// "errorPanelDescriptionText_ID<id>". The ids are stored in nothing, but other subsystems report them by number.
struct ActionErrorId {
    static constexpr int64_t kFileDates = 0;   // save: the file-system dates could not be set
    static constexpr int64_t kImportFirstList = 1;   // a folder's first list of import errors
    static constexpr int64_t kCannotWrite = 2;   // save: not opened for writing, or a write failed
    static constexpr int64_t kChanged = 3;   // save: the file or a sidecar changed since it was read
    static constexpr int64_t kMissing = 4;   // save: the file or its folder cannot be reached
    static constexpr int64_t kRenameFailed = 5;   // rename: the file could not be renamed
    static constexpr int64_t kEmbeddedXmp = 6;   // XMP: the embedded packet could not be read or written
    static constexpr int64_t kSidecarUnwritable = 7;   // save, XMP: the sidecar could not be read or written
    static constexpr int64_t kNameTaken = 8;   // rename: a number was added to a taken name
    static constexpr int64_t kCompanionUnwritable = 9;   // rename: a companion could not be opened or moved
    static constexpr int64_t kRenameCannotWrite = 10;   // rename's check: as kCannotWrite
    static constexpr int64_t kRenameChanged = 11;   // rename's check: as kChanged
    static constexpr int64_t kRenameMissing = 12;   // rename's check: as kMissing
    static constexpr int64_t kTrashFailed = 13;   // trash: a file could not be moved to the Trash
    static constexpr int64_t kCompanionMissing = 14;   // rename: a companion file is missing
    static constexpr int64_t kSidecarMissing = 15;   // save, XMP: the XMP sidecar is missing
    static constexpr int64_t kImportSidecarAmbiguous = 16;   // import: a sidecar fits several media files
    static constexpr int64_t kImportSidecarOrphan = 17;   // import: a sidecar without its media file
    static constexpr int64_t kFrontDot = 18;   // rename: the new name begins with "."
    static constexpr int64_t kMoveFailed = 19;   // move: a file or a companion could not be moved
    static constexpr int64_t kMovedUnderNewName = 20;   // move: the name was taken in the target folder
    static constexpr int64_t kUnused = 21;
    static constexpr int64_t kMoveSidecarMissing = 22;   // move: a sidecar is missing
    static constexpr int64_t kMoveFileGone = 23;   // move: the file is gone when it is to be moved
    static constexpr int64_t kMovePartnerMissing = 24;   // move: the group partner's file is missing
    static constexpr int64_t kMoveChanged = 25;   // move: the file or its partner changed on disk
    static constexpr int64_t kMoveMissing = 26;   // move: the file or its partner is missing
    static constexpr int64_t kChangedOldState = 27;   // kChanged of a group restored from an older state
    static constexpr int64_t kRenameChangedOldState = 28;   // kRenameChanged likewise
    static constexpr int64_t kMoveChangedOldState = 29;   // kMoveChanged likewise

    static constexpr int64_t kCount = 30;

    // The media items report their save errors under these ids.
    static_assert(errorListId(SaveErrorId::FileDates) == kFileDates &&
                  errorListId(SaveErrorId::CannotWrite) == kCannotWrite &&
                  errorListId(SaveErrorId::Changed) == kChanged && errorListId(SaveErrorId::Missing) == kMissing &&
                  errorListId(SaveErrorId::EmbeddedXmp) == kEmbeddedXmp &&
                  errorListId(SaveErrorId::Sidecar) == kSidecarUnwritable &&
                  errorListId(SaveErrorId::SidecarMissing) == kSidecarMissing);
    static_assert(verifyingErrorListId(SaveErrorId::CannotWrite) == kRenameCannotWrite &&
                  verifyingErrorListId(SaveErrorId::Changed) == kRenameChanged &&
                  verifyingErrorListId(SaveErrorId::Missing) == kRenameMissing);

    // Ids that mark the item's rename state and count a rename error on its folder.
    [[nodiscard]] static constexpr bool isRenameKind(int64_t id) {
        return id == kRenameFailed || id == kNameTaken || id == kCompanionUnwritable || id == kRenameCannotWrite ||
               id == kRenameChanged || id == kRenameMissing || id == kMovedUnderNewName;
    }
    // Ids that count a save error on the item's folder.
    [[nodiscard]] static constexpr bool isSaveKind(int64_t id) { return id >= 0 && id <= 12 && !isRenameKind(id); }
    // Ids whose entry is the item's path with a companion's extension when one is given.
    [[nodiscard]] static constexpr bool takesExtension(int64_t id) {
        return id == kCompanionMissing || id == kMoveFailed || id == kMoveSidecarMissing || id == kMovePartnerMissing;
    }
    // Ids after whose list a note tells that the listed files belong to groups.
    [[nodiscard]] static constexpr bool showsGroupNote(int64_t id) {
        return id == kCannotWrite || id == kChanged || id == kMissing || id == kRenameFailed ||
               id == kRenameCannotWrite || id == kRenameChanged || id == kRenameMissing || id == kMoveFailed ||
               (id >= kMoveChanged && id <= kMoveChangedOldState);
    }
};

#pragma once

#include <cstdint>

// The error ids a media item's save, its verification and its XMP synchronisation report, each with one meaning. They
// are ids of the run's error lists (ActionErrorId; the texts "errorPanelDescriptionText_ID<id>"), reported through
// the application hub (AppHub::addErrorID).
enum class SaveErrorId : int64_t {
    FileDates = 0,   // the file-system dates could not be set
    CannotWrite = 2,   // not opened for writing, a write failed, or an ExifTool step did not write
    Changed = 3,   // the file or a sidecar changed since it was read, or its record is outdated
    Missing = 4,   // the file or its folder cannot be reached
    EmbeddedXmp = 6,   // the XMP packet embedded in the media file could not be read or written
    Sidecar = 7,   // the XMP sidecar could not be read or written
    SidecarMissing = 15,   // the item's XMP sidecar is missing
};

// The id in the run's error lists.
constexpr int64_t errorListId(SaveErrorId id) { return static_cast<int64_t>(id); }
// The verification before a rename reports CannotWrite, Changed and Missing under the rename check's own ids.
constexpr int64_t verifyingErrorListId(SaveErrorId id) { return static_cast<int64_t>(id) + 8; }

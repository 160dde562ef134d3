#pragma once

#include "media/SaveErrorId.h"
#include "platform/TimeZone.h"

#include <cstdint>
#include <optional>

class MySinglePic;
class QImageReader;

// After a save the item describes its file again as it now is: the recorded field
// records, size and file-system dates that the verification compares, the sidecar information, the file format,
// and its times after a save with a zone change. Called on the save thread by the in-place save, the location
// step and the ExifTool steps, and by the late loading of missing values.
// Linux sets a file's modification time (utimensat, nanoseconds) but has no call that sets its creation (birth)
// time: wherever the dates are set, the creation date recorded is the one the file reports afterwards (statx), or
// none, never a requested date that was not set.
// Part of a media item, which owns it and which it reads and writes.
class ItemFileRefresh {
public:
    explicit ItemFileRefresh(MySinglePic& pic) : m_pic(pic) {}
    ItemFileRefresh(const ItemFileRefresh&) = delete;
    ItemFileRefresh& operator=(const ItemFileRefresh&) = delete;

    // Sets the file's modification date to fileModificationDateNEW and records the file's dates as they are then:
    // "NSFileModificationDate" and fileModificationDateOLD, and "NSFileCreationDate" and fileCreationDateOLD. Without
    // a NEW modification date nothing is set and the modification date is no longer recorded. On failure nothing is
    // recorded, error 0 is reported (invalidPicErrorID) and the answer is false.
    bool updateFinderDates();
    // After ExifTool rewrote the file: the recorded modification date goes back on the file (the recorded creation
    // date instead while normalizationType has kFileModificationBeforeCreation, recorded as the modification date
    // too), and the creation date the rewritten file reports is recorded. Failures are ignored.
    void resetFinderDates();
    // At import, when the import was asked to set the files' dates from their metadata: the file's modification date
    // becomes the item's date (the creation date is the file system's own and cannot be set), and the file's dates
    // are recorded as they are then, as updateFinderDates records them. A file whose dates cannot be set keeps them
    // and its recorded dates; nothing is reported.
    void fixFinderDateOnImport();
    // Reads the item's field records again from the file through its folder, records the file's size, and searches
    // the embedded XMP location again when one was taken from it.
    void refreshInternalData();
    // True when no refresh is pending; otherwise clears needsInternalDataRefresh and lastCheckedAt and answers
    // whether a fresh verification finds the file unchanged.
    bool isWithoutErrorAfterRefreshingInternalData();
    // relevantSidecarInfos anew from the XMP sidecar, without its "extensions" entry.
    void refreshRelevantSidecarInfos();
    // The location of the XMP packet in the media file, searched again (addRelevantXmpInfos).
    void refreshRelevantXmpInfos();
    // Reading the file again would give dates: the still reader's result for it has "ExifDateTimeOriginal",
    // "ExifDateTimeDigitized", "TIFFDateTime" or "xmpDateInfos". Refreshes the file format first.
    bool wouldBenefitFromNullerRefresh();
    // Opens an image reader on the file and takes its format when it can read the file; nothing otherwise.
    void refreshFileFormatType();
    // With a reader that recognises the file: typeString (the MIME type) and fileFormatType of the format it names;
    // a camera RAW file that the reader takes for a TIFF image stays RAW.
    void refreshFileFormatTypeWithImageSource(QImageReader& source);
    // After a save with the zones it used; sets didRefreshTimesAfterSave and clears isUnsavedDueToTZC. With a target
    // zone the folder moves the item's target zone into its source zone; the dates are then read again in the target
    // zone with needsFullUpdate, or when the move happened and the target is not the system zone, else only validated
    // there. Without a target zone the same by needsFullUpdate alone, in the system zone.
    void refreshAfterSaveWithSource(const platform::TimeZone& sourceZone,
                                    const std::optional<platform::TimeZone>& targetZone, bool needsFullUpdate);
    // Marks the item invalid (unless it has a group master) and hands the error id to the hub; always false. The
    // second form takes an id of the run's error lists (ActionErrorId) as a run passes it in.
    bool invalidPicErrorID(SaveErrorId errorId, bool whileSaving);
    bool invalidPicErrorID(int64_t errorId, bool whileSaving);

private:
    MySinglePic& m_pic;
};

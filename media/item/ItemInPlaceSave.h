#pragma once

#include "media/item/LocationFieldWriter.h"
#include "media/item/TagAdd.h"

#include <QtCore/QString>

#include <cstdint>

class MySinglePic;

// The item writes its pending changes into its file: it verifies the file again on the
// handle it writes through (fileUnchangedStateAtHandle), saves its group partner first, hands location changes to
// the location step and what cannot be written in place to ExifTool, overwrites each changed date field at its
// recorded offset with bytes of the field's own length, then sets the file-system dates and refreshes itself.
// With saving off the same road only verifies (the check before a rename). Runs on the save thread, one item at a
// time; a dependent inside its master's save.
//
// The records always describe the file as it is. The date fields are written all or none: a value a field cannot
// hold, or a field too short for its bytes that ExifTool could not rewrite, stops the date writes before the
// first. A write that fails or stops short ends the writes and closes the file; that field then records what the
// file holds. After any failure the file keeps the modification date it was verified with, and the OLD values of
// unwritten fields, spDateTimeOriginal and the pending changes stay, so that the next save can succeed.
// Part of a media item, which owns it and which it reads and writes.
class ItemInPlaceSave {
public:
    explicit ItemInPlaceSave(MySinglePic& pic) : m_pic(pic) {}
    ItemInPlaceSave(const ItemInPlaceSave&) = delete;
    ItemInPlaceSave& operator=(const ItemInPlaceSave&) = delete;

    // Values of the save's type (onlySaveFilesOfType).
    enum class SaveFilesOfType : uint8_t {
        ItemAndDependent,
        ItemOnly,   // the dependent is neither written nor verified
        DependentAlone,   // called on a dependent; its master gets the after-save refresh
    };
    // In-place writes take ASCII fields of at least these counts: a stamp and its zero byte, an offset time.
    static constexpr int64_t kMinInPlaceDateFieldCount = 20;
    static constexpr int64_t kMinInPlaceOffsetTimeFieldCount = 7;

    // Saves (saving true) or only verifies (false) the item and, by type, its dependent; true when the item ended
    // without error. With isWithoutError false nothing is opened or written, a missing file and outdated data are still
    // reported, and the answer is false. Every field write goes through `writer` when one is given (tests).
    bool verifyFileAndSaveChanges(bool saving, SaveFilesOfType type = SaveFilesOfType::ItemAndDependent,
                                  bool isWithoutError = true, const LocationFieldWriter& writer = {});
    // "riffCreaDateString" of singlePicAttributes; null without it.
    [[nodiscard]] QString riffDateString() const;

    // EXIF date-time tags a file lacks, added through ExifTool (the item's side of the driver).
    // Not requested yet, spType 1 to 12, one of the three OLD dates missing, no XMP creation or digitized date (an XMP
    // modification date only from spType 3 on), the group's location addable, and no RAW file.
    [[nodiscard]] bool areExifDateTimeTagsAddable() const;
    // The dependent, the master or the item answers yes.
    [[nodiscard]] bool areBundleExifDateTimeTagsAddable() const;
    [[nodiscard]] bool shouldBundleAddExifDateTimeTags() const;
    // Undoable request (add) or withdrawal of the addition, on the item and its dependent; isMain: the item becomes the
    // selection after undo or redo.
    void completeExifDateTimeTags(bool add, bool isMain);
    // The requested tags through the driver; true when none was requested or the file changed. After a change
    // isFileChanged is set, the request goes, and the records are read again from the rewritten file.
    bool addExifDateTimeTags(bool& isFileChanged);
    // The prepared full stamps of short XMP dates through the driver; true when the file changed (then as above).
    bool extendShortXmpDateTagsisFileChanged(bool& isFileChanged);
    // The tags of the EXIF and TIFF date fields the save is to write that cannot take their bytes in place: not an
    // ASCII field of kMinInPlaceDateFieldCount bytes or more, or with an offset time that is not an ASCII field of
    // kMinInPlaceOffsetTimeFieldCount or more. A layout that is not recorded (an item of an older archive) is read
    // again from the file and recorded; one that cannot be found counts as too short.
    TagAdds exifDateFieldsForExifTool();

private:
    // The verification and the writes, for the entry above.
    bool realValidatePicWithSavingChanges(bool saving, SaveFilesOfType type, bool isWithoutError,
                                          const LocationFieldWriter& writer);

public:
private:
    MySinglePic& m_pic;
};

#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

class MySingleFolder;
class MySinglePic;

// One file of a folder taken into a media item the way the folder import takes it: the readers its format
// calls for, the choice of the item's date source type (spType) and item date, then the intake of the reader
// results and the file attributes. Used by tools that work on single files (inspection, saving) and by the
// re-reading of an item's fields.
//
// Stills: the first of the EXIF DateTimeOriginal (type 1), DateTimeDigitized (2) and TIFF DateTime (3)
// stamps that is not empty, read with its offset time; without an EXIF original or digitized date the XMP
// creation, digitized or (without a TIFF stamp) modify date; empty date tags give the file creation date
// with type 5, 6 or 7; no date tags the file creation date with type 11. Movies: the AVI date (15), the
// movie header creation or modification time (16, 17) read with the folder's correction option, the
// QuickTime metadata date (21) when the folder prefers it or the header has no creation time, zero header
// times (19) dated by the file creation date, and the file creation date without a header (14).
//
// Left to the folder import: the content-type check of an image source, the empty-tag import sheet (its
// "file creation date" answer is taken), ignored metadata, pairs and sidecars, and the time-zone checks.
// Where the file system reports no creation (birth) time, the modification time dates the item instead.
class MediaFileImport {
public:
    // The item for the file `name` of the folder, owned by the folder; null for a file that is no medium by its
    // extension (sidecars among them) or that the import would not date.
    static MySinglePic* importFile(MySingleFolder& folder, const QString& name);

    // The still reader's result for the item's file (after the WebP chunk walk), with the XMP date records
    // under "xmpDateInfos" when the file has neither an EXIF original nor a digitized date; empty when nothing
    // was read. Sets the item's tiffHeaderStartOffset and records "cr3XmpOffset".
    static QVariantMap datesDataForPic(MySinglePic& pic);
    // The movie reader's result for the item's file, read as a QuickTime movie; empty when nothing was read.
    static QVariantMap movieDictForMov(const MySinglePic& pic);
};

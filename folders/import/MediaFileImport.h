#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

class MySingleFolder;
class MySinglePic;

// One file of a folder taken into a media item as the folder import takes it (FolderLoad's steps for one listed
// entry, on the caller's thread): its kind by extension and content, the readers its format calls for, the choice of
// the item's date source type (spType) and date, the intake of the reader results and the file attributes, the
// time-zone checks, and the completion of its values; the item joins the folder's media. Used by tools that work on
// single files (inspection, saving, renaming) and by the re-reading of an item's fields.
//
// Nothing is asked of the user: empty date tags are dated by the file's creation date (types 5 to 7) and QuickTime
// movies by the folder's movie options as they stand. Pairs and sidecars are left to a folder import. Where the file
// system reports no creation (birth) time, the modification time dates the item instead.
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

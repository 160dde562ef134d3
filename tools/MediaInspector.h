#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <map>
#include <memory>

class MySingleFolder;
class MySinglePic;

// Runs the readers that the import runs on one file, chosen by its format, and collects their answers
// into one report: {"path", "format", "still", "rawPreview", "riff", "movie", "xmp", "xmpLocation"}, each
// reader's member present only when it answered; {"path", "error"} when the file cannot be opened.
//
// An inspector object also takes each file into a media item as the import does (folders/MediaFileImport.h),
// in one folder record per folder (single-item edit mode, the system time zone as source and target zone),
// and adds "item" (itemReport) and "unchanged" (the fileUnchangedState of a verification right after the
// intake); both are absent for a file the import would not take.
class MediaInspector {
public:
    MediaInspector();
    ~MediaInspector();
    MediaInspector(const MediaInspector&) = delete;
    MediaInspector& operator=(const MediaInspector&) = delete;

    QVariantMap inspectWithItem(const QString& path);
    // The item after the intake: "spType", "fileFormatType", "tiffHeaderStartOffset", "pivMakeModel", every
    // date the intake sets (spDateTimeOriginal, the OLD dates, spGpsUTCDate; absent when unset), "gpsLat",
    // "gpsLong" and "locationHAccuracy" (the file's; 0 for none), the XMP flags, the state bit sets under their
    // names, and "singlePicAttributes" as recorded.
    static QVariantMap itemReport(const MySinglePic& pic);

    // The file format code by the file name's extension: 1 JPEG, 2 HEIC/HEIF, 3 camera RAW, 4 TIFF,
    // 5 WebP, 6 PICT, 7 GIF, 8 PNG, 9 AVIF, 20 QuickTime, 21 MPEG-4, 50 other movie, 0 anything else
    // (XMP sidecars too).
    static int64_t fileFormatTypeForPath(const QString& path);
    static bool isSidecarPath(const QString& path);

    static QVariantMap inspect(const QString& path);
    static bool isError(const QVariantMap& report) { return report.contains(QStringLiteral("error")); }

private:
    std::map<QString, std::unique_ptr<MySingleFolder>> m_folders;
};

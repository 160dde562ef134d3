#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>

// Runs the readers that the import runs on one file, chosen by its format, and collects their answers
// into one report: {"path", "format", "still", "rawPreview", "riff", "movie", "xmp", "xmpLocation"}, each
// reader's member present only when it answered; {"path", "error"} when the file cannot be opened.
class MediaInspector {
public:
    // The file format code by the file name's extension: 1 JPEG, 2 HEIC/HEIF, 3 camera RAW, 4 TIFF,
    // 5 WebP, 6 PICT, 7 GIF, 8 PNG, 9 AVIF, 20 QuickTime, 21 MPEG-4, 50 other movie, 0 anything else
    // (XMP sidecars too).
    static int64_t fileFormatTypeForPath(const QString& path);
    static bool isSidecarPath(const QString& path);

    static QVariantMap inspect(const QString& path);
    static bool isError(const QVariantMap& report) { return report.contains(QStringLiteral("error")); }
};

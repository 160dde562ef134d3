#pragma once

#include "media/item/FileFormat.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

// Runs the readers that the import runs on one file, chosen by its format, and collects their answers
// into one report: {"path", "format", "still", "rawPreview", "riff", "movie", "xmp", "xmpLocation"}, each
// reader's member present only when it answered; {"path", "error"} when the file cannot be opened.
// Needs only the readers and Qt Core: horavane-read links nothing else.
class ReaderInspector {
public:
    // The file format by the file name's extension: JPEG, HEIC/HEIF, camera RAW, TIFF, WebP, PICT, GIF, PNG,
    // AVIF, QuickTime, MPEG-4, other movie; kUnsupported for anything else (XMP sidecars too).
    static FileFormat fileFormatTypeForPath(const QString& path);
    static bool isSidecarPath(const QString& path);

    static QVariantMap inspect(const QString& path);
    static bool isError(const QVariantMap& report) { return report.contains(QStringLiteral("error")); }
};

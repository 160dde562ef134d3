#pragma once

#include "media/stills/StillImageWriter.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>

namespace platform {
class UserDefaults;
}

// The rules of the movie still export that need no display and no file: its settings and their bounds, the quality
// controls, the sheet's height, the names of the stills and their folders, and the Live Photo clip's range, size and
// bit rate.
namespace MovieStillRules {

// User default keys.
inline const QString kFormat = QStringLiteral("movieStillsFormat");   // 0 TIFF, 1 JPEG
inline const QString kQualityTiff = QStringLiteral("movieStillsQuality1");   // 0 none, else LZW
inline const QString kQualityJpeg = QStringLiteral("movieStillsQuality2");   // 1 to 100
inline const QString kUsesDefaultLocation = QStringLiteral("movieStillsUsesDefaultLocation");
inline const QString kImportsResultingFolders = QStringLiteral("movieStillsImportsResultingFolders");
inline const QString kDidViewHelp = QStringLiteral("movieStillsDidViewHelp");
inline const QString kExportAsLivePhotos = QStringLiteral("movieStillsExportAsLivePhotos");
inline const QString kLivePhotoQuality = QStringLiteral("livePhotoExportQuality");
inline const QString kLivePhotoDuration = QStringLiteral("livePhotoExportDuration");
inline const QString kLivePhotoSize = QStringLiteral("livePhotoExportSize");
inline const QString kLivePhotoAudio = QStringLiteral("livePhotoExportAudio");
inline const QString kLivePhotoRate = QStringLiteral("livePhotoExportRate");

// The JPEG quality presets, in the order of the quality pop-up's items (tags 1 to 4).
inline constexpr std::array<int, 4> kJpegPresets = {90, 75, 50, 30};

// A stored format other than 0 (TIFF) and 1 (JPEG): negative counts as TIFF, larger as JPEG.
[[nodiscard]] int normalizedFormat(int64_t stored);

// The quality bounds of a format: plain stepping stops at `min`, the Option key reaches `minAlt`.
struct QualityBounds {
    int min = 0;
    int minAlt = 0;
    int max = 0;
};
[[nodiscard]] QualityBounds boundsForFormat(int format);
// One click of the stepper: by 1 with the Option key (clamped), else on to the next multiple of 5 in that
// direction (at least one unit); below `min` becomes `minAlt`, above `max` becomes `max`.
[[nodiscard]] int steppedQuality(int value, bool up, bool option, const QualityBounds& bounds);

// The quality pop-up for a value: the preset items (titles given, tags 1 to 4) and at most one in-between item.
struct QualityPopup {
    QStringList titles;   // the items in order
    QList<int> tags;   // 1 to 4 for the presets, 0 for the in-between item
    int selectedIndex = 0;
};
[[nodiscard]] QualityPopup qualityPopup(int value, const QualityBounds& bounds, const QStringList& presetTitles);
// "%li %" of the quality.
[[nodiscard]] QString qualityText(int value);

// The sheet's height: 432 with the Live Photo options, 282 with only their checkbox (JPEG), 253 for TIFF.
[[nodiscard]] int sheetHeight(bool jpeg, bool livePhotos);

// The still's file name without extension: "hh_mm_ss.mmm" of the seconds, rounded to whole milliseconds first.
[[nodiscard]] QString chapterCoverNameFromSeconds(double seconds);
// The folder suffix as a plain name part: path separators and control characters go.
[[nodiscard]] QString sanitizedSuffix(const QString& suffix);
// The stills folder of a base path: the path without its extension, a blank and the suffix.
[[nodiscard]] QString stillsFolderPath(const QString& basePath, const QString& suffix);
// The localized stills folder suffix of stills alone or of Live Photo pairs, sanitized.
[[nodiscard]] QString folderSuffix(bool livePhotos);

// The format settings a run fixes at its start.
struct RunFormat {
    StillImageWriter::Encoding encoding;
    QString extension;   // "jpg" or "tif"
};
[[nodiscard]] RunFormat runFormat(const platform::UserDefaults& defaults);

// A movie whose frames are read as an Apple Live Photo movie's: made by an iPhone or iPad and carrying a still-image
// time.
[[nodiscard]] bool isAppleLivePhotoMovie(const QString& makeModel, bool hasStillImageTime);

}   // namespace MovieStillRules

#pragma once

#include <QtCore/QPointF>
#include <QtCore/QSize>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <cstdint>

// How the full-screen preview sizes an item's picture, without a display: the pixel size asked of the decoder,
// the fit into the view, when a picture may be enlarged, which preview a RAW file gets, when a large TIFF first
// shows a temporary picture, and where the photo rests. Sizes are in pixels unless said otherwise.
namespace FspImageRules {

// The preview types: the full image decoded at the size needed, the file's embedded preview only, or the embedded
// preview first and the full image after it in the background.
enum PreviewType : int64_t { kFullImage = 0, kEmbeddedOnly = 1, kEmbeddedThenFull = 2 };

// The longest side at which an item of `group` pixels fits a view of `view` pixels whatever its orientation,
// rounded up to an even number; -1 when the item has no pixel size (a side of -1).
[[nodiscard]] int64_t maxPixelSizeForPic(QSize group, QSizeF view);
// The same arithmetic for a background decode, without the even rounding.
[[nodiscard]] int64_t pixelSizeForTarget(QSize group, QSizeF target);

// `size` scaled in proportion to fit `target` (enlarging too), in single precision, rounded outward to whole
// numbers and kept inside `target`.
[[nodiscard]] QSizeF sizeByScaling(QSizeF size, QSizeF target);

// A picture may be enlarged to the view when it is not empty and more than 3 pixels smaller in both directions.
[[nodiscard]] bool isSizeUpscaleable(QSizeF size, QSizeF view);

// The shown pixel size of a picture: fitted into the view with one pixel of tolerance (its height first, then its
// width), whole numbers.
[[nodiscard]] QSizeF fittedToView(QSizeF size, QSizeF view);

// A RAW file's preview type: "fspRawPreviewType", unless the camera table is in use and has an entry for the
// camera and the upper-cased extension (tag 0 the embedded preview, 1 embedded then full, 2 the full image; other
// tags keep the setting). `table` holds maps with "cam", "extension" and "tag".
[[nodiscard]] int64_t previewTypeForRaw(int64_t fspRawPreviewType, bool useCamSpecificValues, const QVariantList& table,
                                        const QString& makeModel, const QString& extension);

// A TIFF file first shows a temporary picture (its full image follows in the background) when it is compressed and
// larger than 25 MiB, the setting allows it and the file is not kept out of the thumbnails.
struct TempTiffInputs {
    bool isTiff = false;
    bool isThumbSuppressed = false;
    bool settingOn = true;
    int64_t compression = 0;   // the TIFF compression tag; 1 is uncompressed
    uint64_t fileSize = 0;
};
[[nodiscard]] bool shouldUseTempTiffPreview(const TempTiffInputs& in);

// Where the photo rests: the view's centre in points, moved by a quarter point (high density) or half a point for
// each odd pixel dimension of the shown size, so that the picture's edges fall on whole pixels.
[[nodiscard]] QPointF restingCentre(QSizeF viewPoints, QSizeF shownPixels, double devicePixelRatio);

// Whether the picture allows the loupe (more pixels than shown) and may be enlarged, as decided for a new picture.
struct Flags {
    bool isLoupeable = false;
    bool isUpscaleable = false;
};
// For a picture decoded at `image` of an item whose display size is `display`: a full image (type 0) counts the
// item's size, an embedded preview its own.
[[nodiscard]] Flags flagsForImage(int64_t previewType, QSize image, QSize display, QSizeF view);

}   // namespace FspImageRules

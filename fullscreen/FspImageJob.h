#pragma once

#include "fullscreen/FspImageRules.h"

#include "media/item/FileFormat.h"
#include "media/readers/ImageProperties.h"

#include <QtCore/QSize>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <cstdint>
#include <functional>

class MySinglePic;

// One picture the preview asks for, described completely when it is asked (on the main thread), so that the work
// on the image queue reads no item and no view; what the work finds about the item comes back with the picture and
// is applied on the main thread.
struct FspImageRequest {
    QString path;
    FileFormat format = FileFormat::kUnsupported;
    ImageProperties::Span rawPreview;
    bool isMovie = false;
    bool isRaw = false;
    bool isUnsupportedRaw = false;
    double movieSeconds = 0.0;
    int64_t previewType = FspImageRules::kFullImage;   // as asked
    int64_t maxPixelSize = 0;   // the decoder's longest side
    QSize display;   // the item's display size
    QSizeF viewPixels;   // the view's size in pixels when asked
    // A background decode of the full image after the embedded preview (a RAW file's second picture).
    bool isFullDecode = false;
    // The loupe's full-size picture: a RAW file that cannot be decoded in full gives its embedded preview.
    bool isLoupeDecode = false;

    [[nodiscard]] static FspImageRequest forPic(MySinglePic& pic, int64_t previewType, QSizeF viewPixels);
    // The loupe's request: the whole picture at the item's pixel size (its longer side plus 2).
    [[nodiscard]] static FspImageRequest forLoupe(MySinglePic& pic, QSizeF viewPixels);
};

struct FspImageResult {
    QImage image;
    int64_t previewType = FspImageRules::kFullImage;   // lowered to the full image when no embedded preview exists
    QSizeF viewPixels;   // of the request
    FspImageRules::Flags flags;
    bool isFullDecode = false;
    // The request was dropped before it ran (nothing was decoded).
    bool wasCancelled = false;
    // Findings about the item: the decoded size confirms its stored size; a RAW file whose image cannot be
    // decoded is unsupported.
    bool confirmsSize = false;
    bool foundUnsupportedRaw = false;

    // Applies the findings to the item (main thread).
    void applyTo(MySinglePic& pic) const;
};

// The work itself, safe on any thread; `cancelled` is asked before the work starts.
[[nodiscard]] FspImageResult runFspImageRequest(const FspImageRequest& request,
                                                const std::function<bool()>& cancelled = {});

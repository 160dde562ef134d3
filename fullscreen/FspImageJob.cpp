#include "fullscreen/FspImageJob.h"

#include "media/images/ImageSource.h"
#include "media/images/MovieAsset.h"
#include "media/images/RawDecoder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemCurrentImage.h"

#include <algorithm>

FspImageRequest FspImageRequest::forPic(MySinglePic& pic, int64_t previewType, QSizeF viewPixels) {
    FspImageRequest request;
    request.path = pic.spPath();
    request.format = pic.fileFormatType();
    request.isMovie = pic.isMovie();
    request.isRaw = pic.isRaw();
    request.isUnsupportedRaw = pic.isUnsupportedRaw();
    request.movieSeconds = pic.movCurrentTime().isValid() ? pic.movCurrentTime().seconds() : 0.0;
    request.previewType = request.isRaw ? previewType : FspImageRules::kFullImage;
    request.display = QSize(pic.currentImage().displayImageWidth(), pic.currentImage().displayImageHeight());
    request.viewPixels = viewPixels;
    request.maxPixelSize = FspImageRules::maxPixelSizeForPic(
        QSize(pic.currentImage().groupImageWidth(), pic.currentImage().groupImageHeight()), viewPixels);
    if (request.maxPixelSize <= 0) {
        // Without a stored size the decoder fits the view's longer side.
        request.maxPixelSize = static_cast<int64_t>(std::max(viewPixels.width(), viewPixels.height()));
    }
    return request;
}

FspImageRequest FspImageRequest::forLoupe(MySinglePic& pic, QSizeF viewPixels) {
    FspImageRequest request = forPic(pic, FspImageRules::kFullImage, viewPixels);
    request.isFullDecode = true;
    request.isLoupeDecode = true;
    const int64_t longer = std::max(pic.currentImage().groupImageWidth(), pic.currentImage().groupImageHeight());
    if (longer > 0) {
        request.maxPixelSize = longer + 2;
    }
    return request;
}

void FspImageResult::applyTo(MySinglePic& pic) const {
    if (confirmsSize && !image.isNull() && pic.sizeVerificationLevel() < 2) {
        pic.currentImage().verifySizeWithImageSize(image.size(), 2);
    }
    if (foundUnsupportedRaw) {
        pic.setIsUnsupportedRaw(true);
    }
}

namespace {

QImage fspMovieStill(const FspImageRequest& request) {
    const std::unique_ptr<MovieAsset> asset = MovieAsset::open(request.path);
    if (!asset) {
        return {};
    }
    QImage frame = asset->frameAt(platform::MediaTime::fromSeconds(request.movieSeconds));
    const int side = static_cast<int>(request.maxPixelSize);
    if (!frame.isNull() && side > 0 && std::max(frame.width(), frame.height()) > side) {
        frame = frame.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return frame;
}

}   // namespace

FspImageResult runFspImageRequest(const FspImageRequest& request, const std::function<bool()>& cancelled) {
    FspImageResult result;
    result.previewType = request.previewType;
    result.viewPixels = request.viewPixels;
    result.isFullDecode = request.isFullDecode;
    if (cancelled && cancelled()) {
        result.wasCancelled = true;
        return result;
    }
    if (request.path.isEmpty()) {
        return result;
    }
    const int side = static_cast<int>(request.maxPixelSize);
    if (request.isMovie) {
        result.image = fspMovieStill(request);
        // A movie with more pixels than the view shows can be looked at through the loupe.
        const QSizeF movie(request.display);
        result.flags.isLoupeable =
            movie.width() > request.viewPixels.width() || movie.height() > request.viewPixels.height();
        result.flags.isUpscaleable = FspImageRules::isSizeUpscaleable(movie, request.viewPixels);
        return result;
    }
    const std::shared_ptr<ImageSource> source = ImageSource::open(request.path, request.format, request.rawPreview);
    if (!source) {
        return result;
    }
    // What libvips cannot decode of a RAW file, LibRaw can (also a file the thumbnails found unsupported: they
    // are made without LibRaw).
    const auto rawDecode = [&] {
        return request.isRaw ? raw_decoder::decode(request.path, side, cancelled) : QImage();
    };
    const auto fullImage = [&] {
        QImage image = source->image(side, ImageSource::Origin::FullImage);
        return image.isNull() ? rawDecode() : image;
    };
    if (request.isFullDecode) {
        result.image = fullImage();
        result.previewType = FspImageRules::kFullImage;
        result.confirmsSize = !result.image.isNull();
        if (result.image.isNull() && request.isLoupeDecode && request.isRaw) {
            // Not decodable in full: the embedded preview, and the file counts as unsupported.
            result.image = source->image(side, ImageSource::Origin::EmbeddedOnly);
            result.foundUnsupportedRaw = !request.isUnsupportedRaw;
        }
        result.flags = FspImageRules::flagsForImage(FspImageRules::kFullImage, result.image.size(), request.display,
                                                    request.viewPixels);
        return result;
    }
    const bool full = request.previewType == FspImageRules::kFullImage;
    result.image = full ? fullImage() : source->image(side, ImageSource::Origin::EmbeddedOnly);
    if (!result.image.isNull()) {
        result.confirmsSize = full;
        result.flags =
            FspImageRules::flagsForImage(request.previewType, result.image.size(), request.display, request.viewPixels);
        return result;
    }
    // The picture asked for is missing: a RAW file that does not decode is unsupported, and whatever the file
    // holds stands in (the embedded preview, else the full image) as a full image.
    result.foundUnsupportedRaw = full && request.isRaw && !request.isUnsupportedRaw;
    result.image = source->image(side, ImageSource::Origin::EmbeddedElseFull);
    if (!full && result.image.isNull()) {
        result.image = rawDecode();
    }
    if (!full && !result.image.isNull()) {
        result.flags.isLoupeable = request.display.height() > request.viewPixels.height() ||
                                   request.display.width() > request.viewPixels.width();
    }
    result.previewType = FspImageRules::kFullImage;
    result.flags.isUpscaleable = FspImageRules::isSizeUpscaleable(QSizeF(result.image.size()), request.viewPixels);
    return result;
}

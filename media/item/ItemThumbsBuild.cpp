#include "media/item/ItemThumbs.h"

#include "media/item/ItemImageValues.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemCurrentImage.h"

#include "media/AppHub.h"
#include "media/MediaFolder.h"
#include "media/images/CachedThumbSize.h"
#include "media/images/ImageSource.h"
#include "codecs/ThumbImageCodec.h"
#include "media/thumbs/ThumbsController.h"

// Building the thumbnail from the item's file: the embedded thumbnail where it is at least the cached side on one edge,
// else (where the automatic mode allows it) one made from the full image.
void ItemThumbs::buildThumb(bool isImport) {
    if (!isThumbSuppressed() || m_pic.isMovedToTrash()) {
        return;
    }
    ThumbsController& thumbs = m_pic.appHub().thumbsController();
    const auto openState = isImport ? ItemCurrentImage::OpenState::HeldOpen : ItemCurrentImage::OpenState::OpenHere;
    if (m_pic.isMovie()) {
        const QImage frame = m_pic.currentImage().newCurrentImageWithTargetSide(0, nullptr, openState, nullptr);
        if (frame.isNull()) {
            hadBuildThumbError();
            return;
        }
        updatePreviewAndThumbWithPreviewImage(frame);
        return;
    }
    // During an import the caller holds the folder open.
    if (!isImport) {
        const MediaFolder* folder = m_pic.spSingleRealFolder();
        if (!folder || !folder->unlockedSecUrl()) {
            hadBuildThumbError();
            return;
        }
    }
    const std::shared_ptr<ImageSource> source = m_pic.currentImage().newImageSourceForThumb();
    if (!source) {
        hadBuildThumbError();
        return;
    }
    if (!m_pic.isSpecDone()) {
        m_pic.imageValues().lateCompleteImageValuesWithImageSource(*source, isImport);
    }
    const bool ifAbsent = isImport || thumbs.autoThumbMode() == ThumbsController::AutoThumbMode::AllStills ||
                          wasVisisbleInPreviewsWithoutThumb();
    const int side = CachedThumbSize::side();
    int32_t level = ItemCurrentImage::SizeLevel::kThumbnail;
    // An embedded thumbnail smaller than the cached side gives way to one made from the full image; its size is known
    // without decoding it, and it is decoded only when the full image fails.
    const QSize embeddedSize = source->embeddedSize();
    const bool embeddedTooSmall =
        !embeddedSize.isEmpty() && embeddedSize.width() < side && embeddedSize.height() < side;
    QImage image;
    if (embeddedTooSmall) {
        image = source->image(side, false, true);
        if (!image.isNull()) {
            level = ItemCurrentImage::SizeLevel::kFullImage;
        }
    }
    if (image.isNull()) {
        image = source->image(side, ifAbsent, false);
        if (!image.isNull() && !embeddedTooSmall && image.width() < side && image.height() < side) {
            // The embedded image decoded smaller than its stored size said: one is made from the full image.
            if (QImage full = source->image(side, false, true); !full.isNull()) {
                image = std::move(full);
                level = ItemCurrentImage::SizeLevel::kFullImage;
            }
        }
    }
    QSize pixelSize;
    if (!image.isNull()) {
        pixelSize = image.size();
        if (side > image.width() && side > image.height()) {
            image = ThumbImageCodec::scaledProportionally(image, side);
        }
        setWasVisisbleInPreviewsWithoutThumb(false);
    } else if (!ifAbsent) {
        // No embedded thumbnail, and the mode allows no full decode: the item keeps its placeholder.
        m_pic.setForcedPreviewMode(ForcedPreview::FullImage);
        setDidEXIFThumbFail(true);
        return;
    } else {
        image = m_pic.currentImage().unsupportedIconImage();
    }
    updateThumb(image, isImport);
    // An icon stands in without a size of its own: the stored size stays as it is.
    if (!pixelSize.isEmpty()) {
        m_pic.currentImage().verifySizeWithImageSize(pixelSize, level, isImport);
    }
    if (MySinglePic* dependent = m_pic.bundleDependentImage(); dependent && dependent->isMovie()) {
        thumbs.loadMissingAllValuesOnDependentMovie(*dependent);
    }
}

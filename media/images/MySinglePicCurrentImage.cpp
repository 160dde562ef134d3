// The current image of a media item at a side, the images of one render, the embedded preview of a RAW file,
// placeholders, and the stored pixel size kept in step with decoded images.

#include "media/item/ItemThumbs.h"
#include "media/item/ItemImageValues.h"
#include "media/item/MySinglePic.h"

#include "media/AppHub.h"
#include "media/MediaFolder.h"
#include "media/images/CachedThumbSize.h"
#include "media/images/ImageDecoder.h"
#include "media/images/ImageSource.h"

#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QWindow>

#include <algorithm>
#include <cmath>

namespace {

using SizeLevel = MySinglePic::SizeLevel;

// Preview types (speccedPreviewType): the embedded image, the full image, the cached-size thumbnail.
constexpr int64_t kPreviewEmbedded = 1;
constexpr int64_t kPreviewFull = 2;
constexpr int64_t kPreviewCachedThumb = 3;
// A nearly square image (edges less than 10 % apart) gets 93 % of a square space.
constexpr double kNearlySquare = 1.1;
constexpr double kNearlySquareShare = 93;
// The placeholder picture of a file is drawn at this side; newUnsupportedIconRef() fits pictures to 1024.
constexpr int kFileIconSide = 256;
constexpr int kIconRefSide = 1024;

// A plain page with a folded corner: the picture of a file that has nothing to show (the desktop's own file
// icons cannot be drawn off the main thread).
QImage genericFileIcon() {
    QImage icon(kFileIconSide, kFileIconSide, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = kFileIconSide;
    const qreal fold = s * 0.22;
    QPainterPath page;
    page.moveTo(s * 0.18, s * 0.06);
    page.lineTo(s * 0.82 - fold, s * 0.06);
    page.lineTo(s * 0.82, s * 0.06 + fold);
    page.lineTo(s * 0.82, s * 0.94);
    page.lineTo(s * 0.18, s * 0.94);
    page.closeSubpath();
    painter.setPen(QPen(QColor(140, 140, 140), s * 0.02));
    painter.setBrush(QColor(245, 245, 245));
    painter.drawPath(page);
    QPainterPath corner;
    corner.moveTo(s * 0.82 - fold, s * 0.06);
    corner.lineTo(s * 0.82 - fold, s * 0.06 + fold);
    corner.lineTo(s * 0.82, s * 0.06 + fold);
    painter.setBrush(QColor(215, 215, 215));
    painter.drawPath(corner);
    return icon;
}

QImage fittedWithAlpha(const QImage& image, int side) {
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool isPortrait(QSize size) { return size.height() > size.width(); }
bool isLandscape(QSize size) { return size.width() > size.height(); }

}   // namespace

// --- Rendering ----------------------------------------------------------------------------------------------

QImage MySinglePic::newCurrentImageWithTargetSide(int64_t side, std::shared_ptr<ImageSource> source,
                                                  OpenState openState, const QWindow* target) {
    return newCurrentImageWithTargetSide(side, std::move(source), openState, ForcedPreview::None, target);
}

QImage MySinglePic::newCurrentImageWithTargetSide(int64_t side, std::shared_ptr<ImageSource> source,
                                                  OpenState openState, ForcedPreview forcedPreview,
                                                  const QWindow* target) {
    const double scale = target ? target->devicePixelRatio() : appHub().mainWindowBackingScaleFactor();
    return newCurrentImageWithTargetSide(side, std::move(source), openState, forcedPreview, scale);
}

QImage MySinglePic::newCurrentImageWithTargetSide(int64_t side, std::shared_ptr<ImageSource> source,
                                                  OpenState openState, ForcedPreview forcedPreview,
                                                  double scaleFactor) {
    int64_t target = side;
    if (fileFormatType() == FileFormat::kHeif && target % 2 != 0) {
        ++target;   // HEIF decoders work in even sizes
    }
    if (target != 0 && scaleFactor > 1.0) {
        target *= 2;
    }
    setTempMaxSide(target);
    setIsMoved(false);
    // The render's state goes with it, on every path.
    struct EndOfRender {
        MySinglePic& pic;
        ~EndOfRender() {
            pic.setTempImageSource(nullptr);
            pic.setTempMaxSide(0);
        }
    } endOfRender{*this};

    const OpenState opened = source ? OpenState::HeldOpen : openState;
    if (opened == OpenState::OpenHere) {
        const MediaFolder* folder = spSingleRealFolder();
        if (!folder || !folder->unlockedSecUrl()) {
            return {};
        }
    }
    QImage image;
    int64_t space = 0;
    if (isMovie()) {
        const int64_t previewKind =
            forcedPreview::isForced(forcedPreview) ? forcedPreview::previewType(forcedPreview) : speccedPreviewType();
        image = newMovieImageAtCurrentTime();
        if (!image.isNull()) {
            space = imageMaxForSpaceMax(target, false);
            setTempMaxSide(space);
        } else {
            if (opened == OpenState::HeldOpenWithoutIcon) {
                return {};
            }
            space = target;
            image = newUnsupportedIconRef();
            if (image.isNull()) {
                return {};
            }
        }
        if (previewKind == kPreviewCachedThumb) {
            space = CachedThumbSize::side();
        }
        return scaledCurrentImage(image, space);
    }

    if (!source) {
        source = newImageSourceForThumb();
        if (!source) {
            return {};
        }
    }
    if (recheckImageSizeType() == 1) {
        if (const QSize size = source->pixelSize(); size.width() != 0 && size.height() != 0) {
            setPivImageWidth(size.width());
            setPivImageHeight(size.height());
        }
        setSizeVerificationLevel(SizeLevel::kNone);
        setRecheckImageSizeType(2);
    }
    setTempImageSource(source);
    setTempMaxSide(target);
    if (!isSpecDone()) {
        if (metadataIncludedState::isReadByReader(metaDataIncludedState())) {
            setIsSpecDone(true);
        } else {
            imageValues().lateCompleteImageValuesWithImageSource(*source);
        }
    }
    space = target != 0 ? imageMaxForSpaceMax(target, false) : 0;
    setTempMaxSide(space);

    const int64_t preview = speccedPreviewType();
    if (forcedPreview::isEmbeddedImage(forcedPreview) && preview == kPreviewFull) {
        return {};
    }
    const int64_t previewKind = preview == kPreviewCachedThumb           ? kPreviewCachedThumb
                                : forcedPreview::isForced(forcedPreview) ? forcedPreview::previewType(forcedPreview)
                                                                         : preview;
    switch (previewKind) {
    case kPreviewCachedThumb:
        if (!thumbs().isThumbSuppressed()) {
            return {};
        }
        image = newThumbUsingImageSource();
        space = CachedThumbSize::side();
        if (image.isNull()) {
            image = newUnsupportedIconRef();
        }
        break;
    case kPreviewFull:
        image = newFullImageUsingImageSource();
        if (image.isNull()) {
            image = newUnsupportedIconRef();
        }
        break;
    case kPreviewEmbedded:
        image = newExifImageUsingImageSource();
        if (image.isNull()) {
            return {};
        }
        if (sizeVerificationLevel() == SizeLevel::kNone) {
            verifySizeWithImageSize(image.size(), SizeLevel::kThumbnail);
        }
        break;
    default:
        return {};
    }
    return scaledCurrentImage(image, space);
}

QImage MySinglePic::scaledCurrentImage(const QImage& image, int64_t space) const {
    if (space < 1 || image.isNull()) {
        return image;
    }
    const double w = image.width();
    const double h = image.height();
    const int64_t current = tempMaxSide();
    QSize size;
    if (w > h) {
        if (image.width() == current) {
            return image;
        }
        size = QSize(int(space), int(std::floor(double(space) / w * h)));
    } else {
        if (image.height() == current) {
            return image;
        }
        size = QSize(int(std::floor(double(space) / h * w)), int(space));
    }
    if (size.isEmpty()) {
        return image;
    }
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int64_t MySinglePic::imageMaxForSpaceMax(int64_t side, bool) const {
    const auto share = [side] { return int64_t(std::floor(double(side) / 100.0 * kNearlySquareShare)); };
    QSize size(pivImageWidth(), pivImageHeight());
    if (size.width() < 1 || size.height() < 1 || (recheckImageSizeType() != 0 && !thumbs().isThumbSuppressed())) {
        size = thumbs().spThumbSize();
    }
    if (size.width() < 1 || size.height() < 1) {
        if (thumbs().isThumbSuppressed() || isSpecDone()) {
            return share();
        }
        size = thumbs().spThumbSize();
        if (size.width() < 1 || size.height() < 1) {
            return side;
        }
    }
    const double longer = std::max(size.width(), size.height());
    const double shorter = std::min(size.width(), size.height());
    return longer / shorter < kNearlySquare ? share() : side;
}

// --- Images of one render ---------------------------------------------------------------------------------

QImage MySinglePic::newThumbUsingImageSource() {
    const std::shared_ptr<ImageSource> source = tempImageSource();
    if (!source) {
        return {};
    }
    const int side = CachedThumbSize::side();
    QImage image = source->image(side, /*ifAbsent*/ true, /*always*/ false);
    if (!image.isNull() && image.width() < side && image.height() < side) {
        // The embedded thumbnail is smaller than the cached side: one is made from the full image.
        if (QImage full = source->image(side, false, true); !full.isNull()) {
            image = std::move(full);
        }
    }
    return image;
}

QImage MySinglePic::newExifImageUsingImageSource() {
    const std::shared_ptr<ImageSource> source = tempImageSource();
    return source ? source->image(int(tempMaxSide()), /*ifAbsent*/ false, /*always*/ false) : QImage();
}

QImage MySinglePic::newFullImageUsingImageSource() {
    const std::shared_ptr<ImageSource> source = tempImageSource();
    if (!source) {
        return {};
    }
    const int side = int(tempMaxSide());
    int32_t level = SizeLevel::kFullImage;
    QImage image = source->image(side, false, /*always*/ true);
    if (image.isNull()) {
        image = source->image(side, /*ifAbsent*/ true, false);
        updateIsUnsupportedRawUsingImageSource(*source);
        if (image.isNull()) {
            return {};
        }
        setForcedPreviewMode(ForcedPreview::EmbeddedImage);
        level = SizeLevel::kThumbnail;
    } else if (!thumbs().isThumbSuppressed() && sizeVerificationLevel() <= SizeLevel::kRawDecode) {
        if (sizeVerificationLevel() == SizeLevel::kRawDecode) {
            setSizeVerificationLevel(SizeLevel::kFullImage);
        } else {
            verifySizeWithImageSize(image.size(), SizeLevel::kFullImage);
        }
        const QSize thumb = thumbs().spThumbSize();
        if ((isLandscape(thumb) && isPortrait(image.size())) || (isPortrait(thumb) && isLandscape(image.size()))) {
            thumbs().updateThumb(image);
        }
    }
    if (sizeVerificationLevel() < level) {
        verifySizeWithImageSize(image.size(), level);
    }
    return image;
}

void MySinglePic::updateIsUnsupportedRawUsingImageSource(const ImageSource& source) {
    if (!isRaw() || isUnsupportedRaw()) {
        return;
    }
    setIsUnsupportedRaw(true);
    QSize size = source.embeddedSize();
    if (size.isEmpty()) {
        size = source.image(0, ImageSource::Origin::FullImage).size();
    }
    setPivInternalPreviewSize_specialCase(QSizeF(size));
}

std::shared_ptr<ImageSource> MySinglePic::newImageSourceForThumb() const {
    const MySinglePic* partner = bundleDependentImage();
    MediaFolder* folder = spSingleRealFolder();
    const MySinglePic& shown =
        partner && !partner->isMovie() && folder && rawJpgDisplay::showsJpeg(folder->rawJpgDisplay()) ? *partner
                                                                                                      : *this;
    return ImageSource::open(shown.spPath(), shown.fileFormatType(), shown.recordedPreviewSpan());
}

// --- The embedded preview of a RAW file and placeholders ----------------------------------------------------

ImageProperties::Span MySinglePic::recordedPreviewSpan() const {
    const uint64_t soi = previewSoiOffset();
    const uint64_t eoi = previewEoiOffset();
    // The offsets may come from an archive: a start after the end would wrap to a read of about 4 GiB.
    if (soi == 0 || eoi <= soi || eoi - soi > kMaxInternalPreviewLength) {
        return {};
    }
    return {soi, eoi - soi};
}

std::optional<platform::Bytes> MySinglePic::boundedInternalPreviewBytes() const {
    const ImageProperties::Span span = recordedPreviewSpan();
    if (span.isEmpty()) {
        return std::nullopt;
    }
    const auto file = platform::PositionedReader::open(spPath());
    // bytesAt answers only when the whole preview lies in the file: the end is at most the file's size.
    return file ? file->bytesAt(span.offset, span.length) : std::nullopt;
}

platform::Bytes MySinglePic::internalPreviewData() {
    const auto bytes = boundedInternalPreviewBytes();
    if (!bytes) {
        return {};
    }
    const auto source = ImageSource::fromData(*bytes);
    return source && !source->pixelSize().isEmpty() ? *bytes : platform::Bytes();
}

QImage MySinglePic::internalPreview() {
    const auto bytes = boundedInternalPreviewBytes();
    if (!bytes) {
        return {};
    }
    const int orientation = tiffDict().value(QStringLiteral("Orientation"), 1).toInt();
    const QImage image = ImageDecoder::orientedImage(ImageDecoder::decodeData(*bytes, 0), orientation);
    if (image.isNull() || image.size().isEmpty()) {
        return {};
    }
    setPivInternalPreviewSize_specialCase(QSizeF(image.size()));
    setIsUnsupportedRaw(true);
    return image;
}

QImage MySinglePic::tempImage() {
    if (!QFileInfo::exists(spPath())) {
        setIsMoved(true);
        return {};
    }
    const QImage preview = internalPreview();
    return preview.isNull() ? genericFileIcon() : preview;
}

QImage MySinglePic::unsupportedIconImage() {
    const QImage image = tempImage();
    return image.isNull() ? QImage() : fittedWithAlpha(image, CachedThumbSize::side());
}

QImage MySinglePic::newUnsupportedIconRef() {
    const QImage image = tempImage();
    return image.isNull() ? QImage() : fittedWithAlpha(image, kIconRefSide);
}

// --- Sizes --------------------------------------------------------------------------------------------------

void MySinglePic::verifySizeWithImageSize(QSize size, int32_t level, bool isImport) {
    if (sizeVerificationLevel() > SizeLevel::kThumbnail) {
        return;
    }
    setSizeVerificationLevel(level);
    if (level >= SizeLevel::kFullImage && recheckImageSizeType() >= 2) {
        setRecheckImageSizeType(0);
    }
    const int32_t width = pivImageWidth();
    const int32_t height = pivImageHeight();
    const bool portrait = size.height() > size.width();
    if ((portrait && height < width) || (!portrait && height > width)) {
        setPivImageWidth(height);
        setPivImageHeight(width);
        if (!isImport) {
            imageValues().updateBivIfItsShownForSelf();
        }
    }
}

int32_t MySinglePic::groupImageWidth() const {
    const MySinglePic* still = bundleMasterImage();
    return isMovie() && still ? still->pivImageWidth() : pivImageWidth();
}

int32_t MySinglePic::groupImageHeight() const {
    const MySinglePic* still = bundleMasterImage();
    return isMovie() && still ? still->pivImageHeight() : pivImageHeight();
}

int32_t MySinglePic::displayImageWidth() const {
    const double width = pivInternalPreviewSize_specialCase().width();
    return width > 0 ? int32_t(width) : groupImageWidth();
}

int32_t MySinglePic::displayImageHeight() const {
    const double height = pivInternalPreviewSize_specialCase().height();
    return height > 0 ? int32_t(height) : groupImageHeight();
}

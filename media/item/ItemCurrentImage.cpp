// The current image of a media item at a side, the images of one render, the embedded preview of a RAW file,
// placeholders, and the stored pixel size kept in step with decoded images.

#include "media/item/ItemCurrentImage.h"

#include "media/item/ItemThumbs.h"
#include "media/item/ItemImageValues.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemMovie.h"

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

using SizeLevel = ItemCurrentImage::SizeLevel;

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

QImage ItemCurrentImage::newCurrentImageWithTargetSide(int64_t side, std::shared_ptr<ImageSource> source,
                                                       OpenState openState, const QWindow* target) {
    return newCurrentImageWithTargetSide(side, std::move(source), openState, ForcedPreview::None, target);
}

QImage ItemCurrentImage::newCurrentImageWithTargetSide(int64_t side, std::shared_ptr<ImageSource> source,
                                                       OpenState openState, ForcedPreview forcedPreview,
                                                       const QWindow* target) {
    const double scale = target ? target->devicePixelRatio() : m_pic.appHub().mainWindowBackingScaleFactor();
    return newCurrentImageWithTargetSide(side, std::move(source), openState, forcedPreview, scale);
}

QImage ItemCurrentImage::newCurrentImageWithTargetSide(int64_t side, std::shared_ptr<ImageSource> source,
                                                       OpenState openState, ForcedPreview forcedPreview,
                                                       double scaleFactor) {
    int64_t target = side;
    if (m_pic.fileFormatType() == FileFormat::kHeif && target % 2 != 0) {
        ++target;   // HEIF decoders work in even sizes
    }
    if (target != 0 && scaleFactor > 1.0) {
        target *= 2;
    }
    m_pic.setTempMaxSide(target);
    m_pic.setIsMoved(false);
    // The render's state goes with it, on every path.
    struct EndOfRender {
        MySinglePic& pic;
        ~EndOfRender() {
            pic.setTempImageSource(nullptr);
            pic.setTempMaxSide(0);
        }
    } endOfRender{m_pic};

    const OpenState opened = source ? OpenState::HeldOpen : openState;
    if (opened == OpenState::OpenHere) {
        const MediaFolder* folder = m_pic.spSingleRealFolder();
        if (!folder || !folder->unlockedSecUrl()) {
            return {};
        }
    }
    QImage image;
    int64_t space = 0;
    if (m_pic.isMovie()) {
        const int64_t previewKind = forcedPreview::isForced(forcedPreview) ? forcedPreview::previewType(forcedPreview)
                                                                           : m_pic.speccedPreviewType();
        image = m_pic.movie().newMovieImageAtCurrentTime();
        if (!image.isNull()) {
            space = imageMaxForSpaceMax(target, false);
            m_pic.setTempMaxSide(space);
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
    if (imageSizeRecheck::isDue(m_pic.recheckImageSizeType())) {
        if (const QSize size = source->pixelSize(); size.width() != 0 && size.height() != 0) {
            m_pic.setPivImageWidth(size.width());
            m_pic.setPivImageHeight(size.height());
        }
        m_pic.setSizeVerificationLevel(SizeLevel::kNone);
        m_pic.setRecheckImageSizeType(ImageSizeRecheck::AwaitingFullImage);
    }
    m_pic.setTempImageSource(source);
    m_pic.setTempMaxSide(target);
    if (!m_pic.isSpecDone()) {
        if (metadataIncludedState::isReadByReader(m_pic.metaDataIncludedState())) {
            m_pic.setIsSpecDone(true);
        } else {
            m_pic.imageValues().lateCompleteImageValuesWithImageSource(*source);
        }
    }
    space = target != 0 ? imageMaxForSpaceMax(target, false) : 0;
    m_pic.setTempMaxSide(space);

    const int64_t preview = m_pic.speccedPreviewType();
    if (forcedPreview::isEmbeddedImage(forcedPreview) && preview == kPreviewFull) {
        return {};
    }
    const int64_t previewKind = preview == kPreviewCachedThumb           ? kPreviewCachedThumb
                                : forcedPreview::isForced(forcedPreview) ? forcedPreview::previewType(forcedPreview)
                                                                         : preview;
    switch (previewKind) {
    case kPreviewCachedThumb:
        if (!m_pic.thumbs().isThumbSuppressed()) {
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
        if (m_pic.sizeVerificationLevel() == SizeLevel::kNone) {
            verifySizeWithImageSize(image.size(), SizeLevel::kThumbnail);
        }
        break;
    default:
        return {};
    }
    return scaledCurrentImage(image, space);
}

QImage ItemCurrentImage::scaledCurrentImage(const QImage& image, int64_t space) const {
    if (space < 1 || image.isNull()) {
        return image;
    }
    const double w = image.width();
    const double h = image.height();
    const int64_t current = m_pic.tempMaxSide();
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

int64_t ItemCurrentImage::imageMaxForSpaceMax(int64_t side, bool) const {
    const auto share = [side] { return int64_t(std::floor(double(side) / 100.0 * kNearlySquareShare)); };
    QSize size(m_pic.pivImageWidth(), m_pic.pivImageHeight());
    if (size.width() < 1 || size.height() < 1 ||
        (imageSizeRecheck::isUnderWay(m_pic.recheckImageSizeType()) && !m_pic.thumbs().isThumbSuppressed())) {
        size = m_pic.thumbs().spThumbSize();
    }
    if (size.width() < 1 || size.height() < 1) {
        if (m_pic.thumbs().isThumbSuppressed() || m_pic.isSpecDone()) {
            return share();
        }
        size = m_pic.thumbs().spThumbSize();
        if (size.width() < 1 || size.height() < 1) {
            return side;
        }
    }
    const double longer = std::max(size.width(), size.height());
    const double shorter = std::min(size.width(), size.height());
    return longer / shorter < kNearlySquare ? share() : side;
}

// --- Images of one render ---------------------------------------------------------------------------------

QImage ItemCurrentImage::newThumbUsingImageSource() {
    const std::shared_ptr<ImageSource> source = m_pic.tempImageSource();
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

QImage ItemCurrentImage::newExifImageUsingImageSource() {
    const std::shared_ptr<ImageSource> source = m_pic.tempImageSource();
    return source ? source->image(int(m_pic.tempMaxSide()), /*ifAbsent*/ false, /*always*/ false) : QImage();
}

QImage ItemCurrentImage::newFullImageUsingImageSource() {
    const std::shared_ptr<ImageSource> source = m_pic.tempImageSource();
    if (!source) {
        return {};
    }
    const int side = int(m_pic.tempMaxSide());
    int32_t level = SizeLevel::kFullImage;
    QImage image = source->image(side, false, /*always*/ true);
    if (image.isNull()) {
        image = source->image(side, /*ifAbsent*/ true, false);
        updateIsUnsupportedRawUsingImageSource(*source);
        if (image.isNull()) {
            return {};
        }
        m_pic.setForcedPreviewMode(ForcedPreview::EmbeddedImage);
        level = SizeLevel::kThumbnail;
    } else if (!m_pic.thumbs().isThumbSuppressed() && m_pic.sizeVerificationLevel() <= SizeLevel::kRawDecode) {
        if (m_pic.sizeVerificationLevel() == SizeLevel::kRawDecode) {
            m_pic.setSizeVerificationLevel(SizeLevel::kFullImage);
        } else {
            verifySizeWithImageSize(image.size(), SizeLevel::kFullImage);
        }
        const QSize thumb = m_pic.thumbs().spThumbSize();
        if ((isLandscape(thumb) && isPortrait(image.size())) || (isPortrait(thumb) && isLandscape(image.size()))) {
            m_pic.thumbs().updateThumb(image);
        }
    }
    if (m_pic.sizeVerificationLevel() < level) {
        verifySizeWithImageSize(image.size(), level);
    }
    return image;
}

void ItemCurrentImage::updateIsUnsupportedRawUsingImageSource(const ImageSource& source) {
    if (!m_pic.isRaw() || m_pic.isUnsupportedRaw()) {
        return;
    }
    m_pic.setIsUnsupportedRaw(true);
    QSize size = source.embeddedSize();
    if (size.isEmpty()) {
        size = source.image(0, ImageSource::Origin::FullImage).size();
    }
    m_pic.setPivInternalPreviewSize_specialCase(QSizeF(size));
}

std::shared_ptr<ImageSource> ItemCurrentImage::newImageSourceForThumb() const {
    const MySinglePic* partner = m_pic.bundleDependentImage();
    MediaFolder* folder = m_pic.spSingleRealFolder();
    const MySinglePic& shown =
        partner && !partner->isMovie() && folder && rawJpgDisplay::showsJpeg(folder->rawJpgDisplay()) ? *partner
                                                                                                      : m_pic;
    return ImageSource::open(shown.spPath(), shown.fileFormatType(), shown.currentImage().recordedPreviewSpan());
}

// --- The embedded preview of a RAW file and placeholders ----------------------------------------------------

ImageProperties::Span ItemCurrentImage::recordedPreviewSpan() const {
    const uint64_t soi = m_pic.previewSoiOffset();
    const uint64_t eoi = m_pic.previewEoiOffset();
    // The offsets may come from an archive: a start after the end would wrap to a read of about 4 GiB.
    if (soi == 0 || eoi <= soi || eoi - soi > kMaxInternalPreviewLength) {
        return {};
    }
    return {soi, eoi - soi};
}

std::optional<platform::Bytes> ItemCurrentImage::boundedInternalPreviewBytes() const {
    const ImageProperties::Span span = recordedPreviewSpan();
    if (span.isEmpty()) {
        return std::nullopt;
    }
    const auto file = platform::PositionedReader::open(m_pic.spPath());
    // bytesAt answers only when the whole preview lies in the file: the end is at most the file's size.
    return file ? file->bytesAt(span.offset, span.length) : std::nullopt;
}

platform::Bytes ItemCurrentImage::internalPreviewData() {
    const auto bytes = boundedInternalPreviewBytes();
    if (!bytes) {
        return {};
    }
    const auto source = ImageSource::fromData(*bytes);
    return source && !source->pixelSize().isEmpty() ? *bytes : platform::Bytes();
}

QImage ItemCurrentImage::internalPreview() {
    const auto bytes = boundedInternalPreviewBytes();
    if (!bytes) {
        return {};
    }
    const int orientation = m_pic.tiffDict().value(QStringLiteral("Orientation"), 1).toInt();
    const QImage image = ImageDecoder::orientedImage(ImageDecoder::decodeData(*bytes, 0), orientation);
    if (image.isNull() || image.size().isEmpty()) {
        return {};
    }
    m_pic.setPivInternalPreviewSize_specialCase(QSizeF(image.size()));
    m_pic.setIsUnsupportedRaw(true);
    return image;
}

QImage ItemCurrentImage::tempImage() {
    if (!QFileInfo::exists(m_pic.spPath())) {
        m_pic.setIsMoved(true);
        return {};
    }
    const QImage preview = internalPreview();
    return preview.isNull() ? genericFileIcon() : preview;
}

QImage ItemCurrentImage::unsupportedIconImage() {
    const QImage image = tempImage();
    return image.isNull() ? QImage() : fittedWithAlpha(image, CachedThumbSize::side());
}

QImage ItemCurrentImage::newUnsupportedIconRef() {
    const QImage image = tempImage();
    return image.isNull() ? QImage() : fittedWithAlpha(image, kIconRefSide);
}

// --- Sizes --------------------------------------------------------------------------------------------------

void ItemCurrentImage::verifySizeWithImageSize(QSize size, int32_t level, bool isImport) {
    if (m_pic.sizeVerificationLevel() > SizeLevel::kThumbnail) {
        return;
    }
    m_pic.setSizeVerificationLevel(level);
    if (level >= SizeLevel::kFullImage && imageSizeRecheck::awaitsFullImage(m_pic.recheckImageSizeType())) {
        m_pic.setRecheckImageSizeType(ImageSizeRecheck::None);
    }
    const int32_t width = m_pic.pivImageWidth();
    const int32_t height = m_pic.pivImageHeight();
    const bool portrait = size.height() > size.width();
    if ((portrait && height < width) || (!portrait && height > width)) {
        m_pic.setPivImageWidth(height);
        m_pic.setPivImageHeight(width);
        if (!isImport) {
            m_pic.imageValues().updateBivIfItsShownForSelf();
        }
    }
}

int32_t ItemCurrentImage::groupImageWidth() const {
    const MySinglePic* still = m_pic.bundleMasterImage();
    return m_pic.isMovie() && still ? still->pivImageWidth() : m_pic.pivImageWidth();
}

int32_t ItemCurrentImage::groupImageHeight() const {
    const MySinglePic* still = m_pic.bundleMasterImage();
    return m_pic.isMovie() && still ? still->pivImageHeight() : m_pic.pivImageHeight();
}

int32_t ItemCurrentImage::displayImageWidth() const {
    const double width = m_pic.pivInternalPreviewSize_specialCase().width();
    return width > 0 ? int32_t(width) : groupImageWidth();
}

int32_t ItemCurrentImage::displayImageHeight() const {
    const double height = m_pic.pivInternalPreviewSize_specialCase().height();
    return height > 0 ? int32_t(height) : groupImageHeight();
}

#include "fullscreen/FspImageRules.h"

#include <QtCore/QRectF>
#include <QtCore/QVariantMap>

#include <algorithm>
#include <cmath>

namespace FspImageRules {

namespace {

// Steps 2 to 4 of the size: the long side at most the view's, the short side fitted when it is too large.
int64_t fspFittedLongSide(QSize group, QSizeF view) {
    if (group.width() == -1 || group.height() == -1) {
        return -1;
    }
    const float vMax = static_cast<float>(std::max(view.width(), view.height()));
    const float vMin = static_cast<float>(std::min(view.width(), view.height()));
    const float iMax = static_cast<float>(std::max(group.width(), group.height()));
    const float iMin = static_cast<float>(std::min(group.width(), group.height()));
    const float longSide = std::trunc(std::min(iMax, vMax));
    const float shortSide = longSide > 0.0f ? iMin / (iMax / longSide) : 0.0f;
    int64_t size =
        shortSide > vMin ? static_cast<int64_t>(vMin / shortSide * longSide) : static_cast<int64_t>(longSide);
    if (size <= 0) {
        size = static_cast<int64_t>(vMax);
    }
    return size;
}

}   // namespace

int64_t maxPixelSizeForPic(QSize group, QSizeF view) {
    const int64_t size = fspFittedLongSide(group, view);
    return size == -1 ? -1 : size + (size & 1);
}

int64_t pixelSizeForTarget(QSize group, QSizeF target) { return fspFittedLongSide(group, target); }

QSizeF sizeByScaling(QSizeF size, QSizeF target) {
    if (size == target) {
        return target;
    }
    if (size.width() <= 0 || size.height() <= 0) {
        return {};
    }
    const float f = std::min(static_cast<float>(target.width()) / static_cast<float>(size.width()),
                             static_cast<float>(target.height()) / static_cast<float>(size.height()));
    const float w = static_cast<float>(size.width()) * f;
    const float h = static_cast<float>(size.height()) * f;
    // Outward to whole numbers (a value a hair above a whole number goes up), then inside the target.
    return {std::min(static_cast<double>(std::ceil(w)), target.width()),
            std::min(static_cast<double>(std::ceil(h)), target.height())};
}

bool isSizeUpscaleable(QSizeF size, QSizeF view) {
    return !(size.width() == 0 && size.height() == 0) && size.width() + 3 < view.width() &&
           size.height() + 3 < view.height();
}

QSizeF fittedToView(QSizeF size, QSizeF view) {
    double w = size.width();
    double h = size.height();
    if (h > view.height() + 1) {
        w *= view.height() / h;
        h = view.height();
    }
    // Also after the height: a picture wider than the view's shape is fitted to its width.
    if (w > view.width() + 1) {
        h *= view.width() / w;
        w = view.width();
    }
    return QRectF(0, 0, w, h).toAlignedRect().size();
}

int64_t previewTypeForRaw(int64_t fspRawPreviewType, bool useCamSpecificValues, const QVariantList& table,
                          const QString& makeModel, const QString& extension) {
    if (!useCamSpecificValues) {
        return fspRawPreviewType;
    }
    const QString upper = extension.toUpper();
    for (const QVariant& value : table) {
        const QVariantMap entry = value.toMap();
        if (entry.value(QStringLiteral("cam")).toString() != makeModel ||
            entry.value(QStringLiteral("extension")).toString() != upper) {
            continue;
        }
        switch (entry.value(QStringLiteral("tag")).toLongLong()) {
        case 0:
            return kEmbeddedOnly;
        case 1:
            return kEmbeddedThenFull;
        case 2:
            return kFullImage;
        default:
            return fspRawPreviewType;
        }
    }
    return fspRawPreviewType;
}

bool shouldUseTempTiffPreview(const TempTiffInputs& in) {
    return in.isTiff && !in.isThumbSuppressed && in.settingOn && in.compression != 1 &&
           static_cast<double>(in.fileSize) / 1048576.0 > 25.0;
}

QPointF restingCentre(QSizeF viewPoints, QSizeF shownPixels, double devicePixelRatio) {
    const double shift = devicePixelRatio > 1.0 ? 0.25 : 0.5;
    const auto odd = [](double pixels) { return (static_cast<int64_t>(pixels) & 1) != 0; };
    return {viewPoints.width() / 2.0 - (odd(shownPixels.width()) ? shift : 0.0),
            viewPoints.height() / 2.0 - (odd(shownPixels.height()) ? shift : 0.0)};
}

Flags flagsForImage(int64_t previewType, QSize image, QSize display, QSizeF view) {
    Flags flags;
    flags.isLoupeable = display.height() >= view.height() || display.width() >= view.width();
    if (previewType == kFullImage) {
        flags.isUpscaleable = !flags.isLoupeable && isSizeUpscaleable(QSizeF(display), view);
    } else {
        flags.isUpscaleable = isSizeUpscaleable(QSizeF(image), view);
    }
    return flags;
}

}   // namespace FspImageRules

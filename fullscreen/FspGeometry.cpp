#include "fullscreen/FspGeometry.h"

#include <algorithm>
#include <cmath>

namespace FspGeometry {

double roundedSingle(double value) { return static_cast<double>(std::round(static_cast<float>(value))); }

QRectF toolbarFrame(QSizeF window, QSizeF toolbar) {
    const float w = static_cast<float>(window.width());
    const float h = static_cast<float>(window.height());
    const float tw = static_cast<float>(toolbar.width());
    const float x = 2.0f * std::round((w / 2.0f - tw / 2.0f) / 2.0f);
    float y = 2.0f * std::round((h / 4.0f - 30.0f) / 2.0f) + 20.0f;
    if (toolbar.height() == kToolbarMovieHeight) {
        y -= 30.0f;
    }
    return {x, y, toolbar.width(), toolbar.height()};
}

QSizeF sizeByScaling(QSizeF size, QSizeF into) {
    if (size.width() <= 0 || size.height() <= 0 || into.width() <= 0 || into.height() <= 0) {
        return {};
    }
    const double scale = std::min(into.width() / size.width(), into.height() / size.height());
    return {std::min(into.width(), size.width() * scale), std::min(into.height(), size.height() * scale)};
}

QRectF fittedAndCentred(QSizeF size, QRectF place) {
    const QSizeF fitted = sizeByScaling(size, place.size());
    if (fitted.isEmpty()) {
        return {};
    }
    return {place.x() + std::round((place.width() - fitted.width()) / 2.0),
            place.y() + std::round((place.height() - fitted.height()) / 2.0), fitted.width(), fitted.height()};
}

QRectF largeTargetRect(QSizeF pixels, QSizeF view, bool upscale, double devicePixelRatio) {
    if (pixels.isEmpty() || view.isEmpty()) {
        return {};
    }
    const double ratio = devicePixelRatio > 1.0 ? devicePixelRatio : 1.0;
    const QSizeF points(pixels.width() / ratio, pixels.height() / ratio);
    QSizeF size = sizeByScaling(points, view);
    if (!upscale && (points.width() <= view.width() && points.height() <= view.height())) {
        size = points;
    }
    const double shift = ratio > 1.0 ? 0.25 : 0.5;
    const double centreX = view.width() / 2.0 - (static_cast<int64_t>(size.width() * ratio) % 2 != 0 ? shift : 0.0);
    const double centreY = view.height() / 2.0 - (static_cast<int64_t>(size.height() * ratio) % 2 != 0 ? shift : 0.0);
    return {centreX - size.width() / 2.0, centreY - size.height() / 2.0, size.width(), size.height()};
}

QSizeF compensationInset(QSizeF size) {
    return {std::round((size.width() - 0.9 * size.width()) / 2.0),
            std::round((size.height() - 0.9 * size.height()) / 2.0)};
}

QRectF flipped(QRectF rect, double height) {
    return {rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height()};
}

}   // namespace FspGeometry

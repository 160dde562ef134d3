#include "previews/PreviewsMediaIcons.h"

#include "timeline/drawing/MediaTypeIcons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {

PreviewsMediaIcon previewsIconOf(int type, QSizeF size, bool isTemplate) {
    PreviewsMediaIcon icon;
    icon.pointSize = size;
    icon.isTemplate = isTemplate;
    const double scales[] = {1.0, 2.0, 4.0};
    for (size_t i = 0; i < icon.representations.size(); ++i) {
        icon.representations[i] = PreviewsMediaIcons::iconRepOfType(type, scales[i], size);
    }
    return icon;
}

}   // namespace

const QImage& PreviewsMediaIcon::forScale(double scale) const {
    if (scale <= 1.0) {
        return representations[0];
    }
    return scale <= 2.0 ? representations[1] : representations[2];
}

QImage PreviewsMediaIcon::tinted(double scale, const QColor& color) const {
    QImage image = forScale(scale);
    if (!isTemplate) {
        return image;
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), pointSize), color);
    return image;
}

PreviewsMediaIcons PreviewsMediaIcons::build() {
    PreviewsMediaIcons icons;
    icons.movieIcon = previewsIconOf(Movie, {14, 12}, true);
    icons.bundleIcon1 = previewsIconOf(PairedStill, {14, 12}, true);
    icons.bundleIcon2 = previewsIconOf(LivePhoto, {14, 12}, true);
    icons.trackIconAlert = previewsIconOf(TrackAlert, {12, 12}, false);
    icons.trackIcon = previewsIconOf(TrackLink, {12, 12}, true);
    return icons;
}

QImage PreviewsMediaIcons::iconRepOfType(int type, double scale, QSizeF size) {
    QImage image(static_cast<int>(scale * size.width()), static_cast<int>(scale * size.height()),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF rect(QPointF(0, 0), size);
    switch (type) {
    case Movie:
        media_type_icons::drawTypeIconShapeWhite(painter, scale > 1, rect);
        break;
    case PairedStill:
        media_type_icons::drawTimelineTypeIconFrame(painter, scale > 1, Qt::white, rect);
        break;
    case LivePhoto: {
        // Concentric rings around a dot.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::white, 1));
        const QPointF centre = rect.center();
        const double r = std::min(rect.width(), rect.height()) / 2 - 0.5;
        painter.drawEllipse(centre, r, r);
        painter.drawEllipse(centre, r * 0.6, r * 0.6);
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, r * 0.25, r * 0.25);
        break;
    }
    case TrackAlert:
    case TrackLink: {
        // Two links of a chain; the alert's coloured red where they are drawn.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(type == TrackLink ? Qt::white : Qt::black, 1.5));
        painter.drawRoundedRect(QRectF(1, 4, 6, 4), 2, 2);
        painter.drawRoundedRect(QRectF(5, 4, 6, 4), 2, 2);
        if (type == TrackAlert) {
            painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            painter.fillRect(rect, Qt::red);
        }
        break;
    }
    default:
        break;
    }
    return image;
}

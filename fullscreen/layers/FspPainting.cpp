#include "fullscreen/layers/FspPainting.h"

#include "fullscreen/layers/FspLayers.h"
#include "fullscreen/loupe/FspLoupe.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <cmath>

namespace FspPainting {

void paintLayers(QPainter& painter, const FspLayerEngine& engine, const QString& onlyNamed) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& layer : engine.layers()) {
        if (layer->hidden || (!onlyNamed.isEmpty() && layer->name != onlyNamed)) {
            continue;
        }
        const double opacity = engine.presentationOpacity(*layer);
        if (opacity <= 0.0) {
            continue;
        }
        painter.setOpacity(opacity);
        const QRectF frame = engine.presentationFrame(*layer);
        if (layer->backgroundColor.isValid()) {
            painter.fillRect(frame, layer->backgroundColor);
        }
        if (!layer->contents.isNull()) {
            const QRectF part = engine.presentationContentsRect(*layer);
            if (part == QRectF(0, 0, 1, 1)) {
                painter.drawImage(frame, layer->contents);
            } else {
                const QSizeF size = layer->contents.size();
                painter.drawImage(frame, layer->contents,
                                  QRectF(part.x() * size.width(), part.y() * size.height(), part.width() * size.width(),
                                         part.height() * size.height()));
            }
        }
    }
    painter.setOpacity(1.0);
}

}   // namespace FspPainting

namespace {

const QColor kLoupeBackground = QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.5f);
const QColor kLoupeBorder = QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.5f);
const QColor kLoupeContentBackground = QColor(30, 30, 30);
constexpr double kLoupeBadgeHeight = 27.0;
constexpr double kLoupeBadgeMargin = 10.0;

void paintLoupeBadge(QPainter& painter, const QRectF& bounds, const QString& text, bool topLeft) {
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(12.0);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double width = std::ceil(metrics.horizontalAdvance(text)) + 24.0;
    const QRectF box(topLeft ? kLoupeBadgeMargin : bounds.width() - width - kLoupeBadgeMargin,
                     topLeft ? kLoupeBadgeMargin : bounds.height() - kLoupeBadgeHeight - kLoupeBadgeMargin, width,
                     kLoupeBadgeHeight);
    painter.setPen(QPen(QColor(128, 128, 128, 102), 2.0));
    painter.setBrush(QColor(30, 30, 30, 200));
    painter.drawRoundedRect(box, 7, 7);
    painter.setPen(QColor(235, 235, 235, 200));
    painter.drawText(box, Qt::AlignCenter, text);
}

}   // namespace

void FspPainting::paintLoupe(QPainter& painter, const FspLoupe& loupe, const QString& previewOnlyText, bool spinner) {
    if (!loupe.isOpen()) {
        return;
    }
    const QRectF bounds(QPointF(0, 0), loupe.frame().size());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kLoupeBorder, 1.0));
    painter.setBrush(kLoupeBackground);
    painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // The viewport: beyond the photo's edges the loupe's background shows.
    const QRectF viewport = loupe.scrollFrame();
    painter.save();
    painter.setClipRect(viewport);
    painter.fillRect(viewport, kLoupeContentBackground);
    const QImage& image = loupe.image();
    const QRectF picture = loupe.imageRect();
    const QRectF visible = picture.intersected(viewport);
    if (!image.isNull() && !visible.isEmpty() && picture.width() > 0 && picture.height() > 0) {
        const double sx = image.width() / picture.width();
        const double sy = image.height() / picture.height();
        const QRectF source((visible.x() - picture.x()) * sx, (visible.y() - picture.y()) * sy, visible.width() * sx,
                            visible.height() * sy);
        // Smooth when the picture shrinks; magnified, its pixels show as they are.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, sx > 1.0);
        painter.drawImage(visible, image, source);
    }
    painter.restore();
    const QString magnification = FspLoupe::badgeText(loupe.step());
    if (!magnification.isEmpty()) {
        paintLoupeBadge(painter, bounds, magnification, false);
    }
    if (!previewOnlyText.isEmpty()) {
        paintLoupeBadge(painter, bounds, previewOnlyText, true);
    }
    if (spinner) {
        const QRectF spin(bounds.center() - QPointF(16, 16), QSizeF(32, 32));
        painter.setPen(QPen(QColor(235, 235, 235, 200), 3.0, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(spin, 90 * 16, 270 * 16);
    }
}

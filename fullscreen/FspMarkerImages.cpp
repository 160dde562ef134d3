#include "fullscreen/FspMarkerImages.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace FspMarkerImages {

namespace {

constexpr double kFspMarkerScale = 2.0;

QImage fspCanvas(QSizeF points) {
    QImage image((points * kFspMarkerScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(kFspMarkerScale);
    return image;
}

void fspDrawBox(QPainter& painter, QSizeF size) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 128, 102), 2.0));
    painter.setBrush(QColor(30, 30, 30, 150));
    painter.drawRoundedRect(QRectF(QPointF(1, 1), size - QSizeF(2, 2)), 10, 10);
}

QPen fspSymbolPen(double width) {
    QPen pen(QColor(235, 235, 235), width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void fspDrawKindSymbol(QPainter& painter, const QString& symbol, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(fspSymbolPen(1.6));
    painter.setBrush(Qt::NoBrush);
    const QRectF r = box.adjusted(6, 6, -6, -6);
    if (symbol == QLatin1String("film")) {
        painter.drawRoundedRect(r.adjusted(0, 1, 0, -1), 2, 2);
        const double step = r.height() / 4.0;
        for (int i = 0; i < 4; ++i) {
            painter.drawLine(QPointF(r.left() + 3, r.top() + 2 + step * i), QPointF(r.left() + 3, r.top() + 2 + step * i + 1));
            painter.drawLine(QPointF(r.right() - 3, r.top() + 2 + step * i), QPointF(r.right() - 3, r.top() + 2 + step * i + 1));
        }
    } else if (symbol == QLatin1String("livephoto.play")) {
        painter.drawEllipse(r.center(), r.width() / 2.0, r.height() / 2.0);
        painter.drawEllipse(r.center(), r.width() / 4.0, r.height() / 4.0);
        painter.setBrush(QColor(235, 235, 235));
        painter.drawEllipse(r.center(), 1.0, 1.0);
    } else if (symbol == QLatin1String("rectangle.on.rectangle")) {
        painter.drawRect(r.adjusted(0, 4, -4, 0));
        painter.drawPolyline(QPolygonF({QPointF(r.left() + 4, r.top() + 2), QPointF(r.left() + 4, r.top()),
                                        QPointF(r.right(), r.top()), QPointF(r.right(), r.bottom() - 4),
                                        QPointF(r.right() - 2, r.bottom() - 4)}));
    }
    painter.restore();
}

void fspDrawPin(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(fspSymbolPen(1.4));
    painter.setBrush(Qt::NoBrush);
    const QRectF r = box.adjusted(5, 3, -5, -3);
    const QPointF head(r.center().x(), r.top() + r.width() / 2.5);
    painter.drawEllipse(head, r.width() / 3.0, r.width() / 3.0);
    painter.drawLine(QPointF(head.x(), head.y() + r.width() / 3.0), QPointF(head.x(), r.bottom() - 2));
    painter.drawEllipse(QPointF(head.x(), r.bottom() - 1), r.width() / 2.0, 1.5);
    painter.restore();
}

} // namespace

QImage boxed(const QImage& content) {
    const QSizeF size = content.deviceIndependentSize();
    QImage image = fspCanvas(QSizeF(std::ceil(size.width()), std::ceil(size.height())));
    QPainter painter(&image);
    fspDrawBox(painter, image.deviceIndependentSize());
    painter.drawImage(QRectF(QPointF(0, 0), size), content);
    return image;
}

QImage badge(FspMarkers::Rating rating, bool blank) {
    const QSizeF size(40, 40);
    QImage image = fspCanvas(size);
    QPainter painter(&image);
    fspDrawBox(painter, size);
    if (blank) {
        return image;
    }
    painter.setPen(fspSymbolPen(3.0));
    if (rating == FspMarkers::Rating::Keeper) {
        painter.drawPolyline(QPolygonF({QPointF(11, 21), QPointF(17.5, 27.5), QPointF(29, 13)}));
    } else if (rating == FspMarkers::Rating::Rejected) {
        painter.drawLine(QPointF(13, 13), QPointF(27, 27));
        painter.drawLine(QPointF(27, 13), QPointF(13, 27));
    }
    return image;
}

QImage typeIcon(const FspMarkers::TypeIconLayout& layout) {
    QImage image = fspCanvas(layout.container);
    QPainter painter(&image);
    fspDrawBox(painter, layout.container);
    const QRectF mark(0, 0, FspMarkers::kTypeIconSide, FspMarkers::kTypeIconSide);
    if (!layout.kindSymbol.isEmpty()) {
        painter.save();
        painter.translate(mark.center());
        painter.rotate(layout.kindRotation);
        painter.translate(-mark.center());
        const double inset = (20.0 - layout.kindPointSize) / 2.0;
        fspDrawKindSymbol(painter, layout.kindSymbol, mark.adjusted(inset, inset, -inset, -inset));
        painter.restore();
    }
    for (const QRectF& bar : layout.overlapBars) {
        painter.fillRect(bar, QColor(255, 255, 255));
    }
    for (const FspMarkers::Bar& bar : layout.alertBars) {
        painter.fillRect(bar.rect, bar.color);
    }
    if (layout.showsLocation) {
        fspDrawPin(painter, layout.locationFrame);
    }
    return image;
}

QImage status(int64_t type) {
    const QSizeF size(78, 78);
    QImage image = fspCanvas(size);
    QPainter painter(&image);
    fspDrawBox(painter, size);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(fspSymbolPen(4.0));
    const QRectF r(22, 22, 34, 34);
    switch (type) {
    case 1:   // wrapped around: a circular arrow
        painter.drawArc(r, 60 * 16, 300 * 16);
        painter.drawPolyline(QPolygonF({QPointF(r.right() - 10, r.top() - 2), QPointF(r.right() - 4, r.top() + 6),
                                        QPointF(r.right() - 14, r.top() + 8)}));
        break;
    case 2:   // random order: crossing arrows
        painter.drawLine(r.topLeft(), r.bottomRight());
        painter.drawLine(r.bottomLeft(), r.topRight());
        painter.drawPolyline(QPolygonF({QPointF(r.right() - 10, r.top()), r.topRight(), QPointF(r.right(), r.top() + 10)}));
        painter.drawPolyline(QPolygonF({QPointF(r.right() - 10, r.bottom()), r.bottomRight(), QPointF(r.right(), r.bottom() - 10)}));
        break;
    case 3:   // in order: parallel arrows
        painter.drawLine(QPointF(r.left(), r.top() + 8), QPointF(r.right(), r.top() + 8));
        painter.drawLine(QPointF(r.left(), r.bottom() - 8), QPointF(r.right(), r.bottom() - 8));
        painter.drawPolyline(QPolygonF({QPointF(r.right() - 8, r.top()), QPointF(r.right(), r.top() + 8), QPointF(r.right() - 8, r.top() + 16)}));
        painter.drawPolyline(QPolygonF({QPointF(r.right() - 8, r.bottom() - 16), QPointF(r.right(), r.bottom() - 8), QPointF(r.right() - 8, r.bottom())}));
        break;
    case 4: {   // play
        painter.setBrush(QColor(235, 235, 235));
        painter.drawPolygon(QPolygonF({QPointF(r.left() + 4, r.top()), QPointF(r.right(), r.center().y()), QPointF(r.left() + 4, r.bottom())}));
        break;
    }
    case 5:   // stop
        painter.setBrush(QColor(235, 235, 235));
        painter.drawRect(r.adjusted(3, 3, -3, -3));
        break;
    default:
        break;
    }
    return image;
}

} // namespace FspMarkerImages

#include "fullscreen/layers/FspMarkerImages.h"

#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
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

// A picture of `size` points in its box, with what `draw` paints over the box.
template <typename Draw>
QImage fspBoxedImage(QSizeF size, Draw draw) {
    QImage image = fspCanvas(size);
    QPainter painter(&image);
    fspDrawBox(painter, size);
    draw(painter);
    return image;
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
            painter.drawLine(QPointF(r.left() + 3, r.top() + 2 + step * i),
                             QPointF(r.left() + 3, r.top() + 2 + step * i + 1));
            painter.drawLine(QPointF(r.right() - 3, r.top() + 2 + step * i),
                             QPointF(r.right() - 3, r.top() + 2 + step * i + 1));
        }
    } else if (symbol == QLatin1String("livephoto.play")) {
        painter.drawEllipse(r.center(), r.width() / 2.0, r.height() / 2.0);
        painter.drawEllipse(r.center(), r.width() / 4.0, r.height() / 4.0);
        painter.setBrush(QColor(235, 235, 235));
        painter.drawEllipse(r.center(), 1.0, 1.0);
    } else if (symbol == QLatin1String("rectangle.on.rectangle")) {
        painter.drawRect(r.adjusted(0, 4, -4, 0));
        painter.drawPolyline(
            QPolygonF({QPointF(r.left() + 4, r.top() + 2), QPointF(r.left() + 4, r.top()), QPointF(r.right(), r.top()),
                       QPointF(r.right(), r.bottom() - 4), QPointF(r.right() - 2, r.bottom() - 4)}));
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

// Two links of a chain in red: the folder's tracks did not place this item.
void fspDrawTrackAlert(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 59, 48), 2.0));
    painter.setBrush(Qt::NoBrush);
    const double unit = box.width() / 12.0;
    painter.drawRoundedRect(QRectF(box.x() + 1 * unit, box.y() + 4 * unit, 6 * unit, 4 * unit), 2 * unit, 2 * unit);
    painter.drawRoundedRect(QRectF(box.x() + 5 * unit, box.y() + 4 * unit, 6 * unit, 4 * unit), 2 * unit, 2 * unit);
    painter.restore();
}

void fspDrawStatusSymbol(QPainter& painter, int64_t type, const QRectF& r) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(fspSymbolPen(4.0));
    switch (type) {
    case 1:   // wrapped around: a circular arrow
        painter.drawArc(r, 60 * 16, 300 * 16);
        painter.drawPolyline(QPolygonF({QPointF(r.right() - 10, r.top() - 2), QPointF(r.right() - 4, r.top() + 6),
                                        QPointF(r.right() - 14, r.top() + 8)}));
        break;
    case 2:   // random order: crossing arrows
        painter.drawLine(r.topLeft(), r.bottomRight());
        painter.drawLine(r.bottomLeft(), r.topRight());
        painter.drawPolyline(
            QPolygonF({QPointF(r.right() - 10, r.top()), r.topRight(), QPointF(r.right(), r.top() + 10)}));
        painter.drawPolyline(
            QPolygonF({QPointF(r.right() - 10, r.bottom()), r.bottomRight(), QPointF(r.right(), r.bottom() - 10)}));
        break;
    case 3:   // in order: parallel arrows
        painter.drawLine(QPointF(r.left(), r.top() + 8), QPointF(r.right(), r.top() + 8));
        painter.drawLine(QPointF(r.left(), r.bottom() - 8), QPointF(r.right(), r.bottom() - 8));
        painter.drawPolyline(QPolygonF(
            {QPointF(r.right() - 8, r.top()), QPointF(r.right(), r.top() + 8), QPointF(r.right() - 8, r.top() + 16)}));
        painter.drawPolyline(QPolygonF({QPointF(r.right() - 8, r.bottom() - 16), QPointF(r.right(), r.bottom() - 8),
                                        QPointF(r.right() - 8, r.bottom())}));
        break;
    case 4: {   // play
        painter.setBrush(QColor(235, 235, 235));
        painter.drawPolygon(QPolygonF(
            {QPointF(r.left() + 4, r.top()), QPointF(r.right(), r.center().y()), QPointF(r.left() + 4, r.bottom())}));
        break;
    }
    case 5:   // stop
        painter.setBrush(QColor(235, 235, 235));
        painter.drawRect(r.adjusted(3, 3, -3, -3));
        break;
    default:
        break;
    }
    painter.restore();
}

}   // namespace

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
    if (layout.showsTrackAlert) {
        fspDrawTrackAlert(painter, layout.locationFrame);
    } else if (layout.showsLocation) {
        fspDrawPin(painter, layout.locationFrame);
    }
    return image;
}

QImage status(int64_t type) {
    return fspBoxedImage({78, 78}, [type](QPainter& painter) { fspDrawStatusSymbol(painter, type, {22, 22, 34, 34}); });
}

QImage duration(int64_t seconds) {
    return fspBoxedImage({100, 100}, [seconds](QPainter& painter) {
        QFont font(QStringLiteral("Helvetica"));
        font.setBold(true);
        font.setPixelSize(60);
        painter.setFont(font);
        painter.setPen(QColor(235, 235, 235, 200));
        // The number stands 8 points above the box's centre line, as on a baseline raised by 8.
        painter.drawText(QRectF(5, 5 - 8, 90, 85), Qt::AlignCenter, QString::number(seconds));
    });
}

QImage text(const QString& text, double fontSize) {
    QFont font;
    font.setBold(true);
    font.setPixelSize(static_cast<int>(std::lround(fontSize)));
    const QFontMetricsF metrics(font);
    // A text of several lines is as wide as its widest line.
    const QStringList lines = text.split(u'\n');
    double width = 0.0;
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    const QSizeF textSize(std::ceil(width), std::ceil(metrics.lineSpacing() * static_cast<double>(lines.size())));
    const QSizeF size(textSize.width() + 30, textSize.height() + 20);
    return fspBoxedImage(size, [&](QPainter& painter) {
        painter.setFont(font);
        painter.setPen(QColor(235, 235, 235, 200));
        painter.drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter, text);
    });
}

QImage symbolAndText(int64_t type, const QString& text) {
    QFont font;
    font.setBold(true);
    font.setPixelSize(20);
    const QFontMetricsF metrics(font);
    const QSizeF symbol(68, 68);
    const QSizeF textSize(std::ceil(metrics.horizontalAdvance(text)), std::ceil(metrics.height()));
    const QSizeF size(symbol.width() + textSize.width() + 25, 78);
    return fspBoxedImage(size, [&](QPainter& painter) {
        fspDrawStatusSymbol(painter, type, QRectF(QPointF(5, 5), symbol).adjusted(17, 17, -17, -17));
        painter.setFont(font);
        painter.setPen(QColor(235, 235, 235, 200));
        const double top = std::round(39.0 - textSize.height() / 2.0);
        painter.drawText(QRectF(QPointF(symbol.width() + 5, top), textSize), Qt::AlignLeft | Qt::AlignVCenter, text);
    });
}

QImage fileMissing(bool dark) {
    const QSizeF size(400, 400);
    QImage image = fspCanvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The material shows through the shape of a sheet with a folded corner; the question mark is cut out of it.
    const QColor material = dark ? QColor(215, 215, 215, 190) : QColor(95, 95, 95, 210);
    const QRectF sheet(110, 70, 180, 250);
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - 50, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + 50);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    painter.fillPath(outline, material);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    QPainterPath fold;
    fold.moveTo(sheet.right() - 50, sheet.top());
    fold.lineTo(sheet.right() - 50, sheet.top() + 50);
    fold.lineTo(sheet.right(), sheet.top() + 50);
    painter.strokePath(fold, QPen(Qt::black, 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QFont font;
    font.setBold(true);
    font.setPixelSize(150);
    QPainterPath mark;
    const QFontMetricsF metrics(font);
    const QString question = QStringLiteral("?");
    const QPointF baseline(sheet.center().x() - metrics.horizontalAdvance(question) / 2.0,
                           sheet.center().y() + 25 + metrics.ascent() / 2.0 - metrics.descent());
    mark.addText(baseline, font, question);
    painter.fillPath(mark, Qt::black);
    return image;
}

QImage movieNotPlayable(const QString& text, bool dark) {
    const QSizeF size(400, 400);
    QImage image = fspCanvas(size);
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(37);
    painter.setFont(font);
    painter.setPen(dark ? QColor(235, 235, 235) : QColor(211, 211, 211));
    painter.drawText(QRectF(QPointF(0, 0), size), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    return image;
}

}   // namespace FspMarkerImages

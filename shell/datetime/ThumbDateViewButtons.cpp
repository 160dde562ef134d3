#include "shell/datetime/ThumbDateViewButtons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace tdvbuttons {

namespace {

QImage canvas(int points, double scale) {
    const int side = std::max(1, static_cast<int>(std::lround(points * scale)));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    return image;
}

// The artwork: the base drawing (a ring with a check mark, or a cross) and the mask the tint goes through (the
// ring's disc for OK; the cross itself for Cancel).
void drawStrokes(QPainter& p, Kind kind, const QColor& ink) {
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == Kind::Ok) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.5, 1.5, 21.0, 21.0));
        QPainterPath check;
        check.moveTo(7.0, 12.5);
        check.lineTo(10.5, 16.0);
        check.lineTo(17.0, 8.5);
        p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(check);
        return;
    }
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.0, 4.0), QPointF(12.0, 12.0));
    p.drawLine(QPointF(12.0, 4.0), QPointF(4.0, 12.0));
}

void drawBase(QPainter& p, Kind kind, bool pressed, bool dark) {
    drawStrokes(p, kind, dark ? QColor(255, 255, 255, pressed ? 255 : 217) : QColor(0, 0, 0, pressed ? 217 : 166));
}

void drawMask(QPainter& p, Kind kind, bool pressed) {
    if (kind == Kind::Ok && pressed) {
        // A pressed OK is a tinted disc; its check mark stays the base drawing's.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(1.0, 1.0, 22.0, 22.0));
        QPainterPath check;
        check.moveTo(7.0, 12.5);
        check.lineTo(10.5, 16.0);
        check.lineTo(17.0, 8.5);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::black, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(check);
        return;
    }
    drawStrokes(p, kind, Qt::black);   // the strokes themselves take the tint
}

}   // namespace

QImage buttonImage(Kind kind, int type, int mode, const QColor& accent, double scale) {
    const int points = pointSize(kind);
    QImage image = canvas(points, scale);
    if (type != 1 && type != 2) {
        return image;
    }
    const bool pressed = type == 2;
    const bool dark = mode == 1;
    const bool tinted = kind == Kind::Ok || pressed;
    QImage tint;
    if (tinted) {
        tint = canvas(points, scale);
        QPainter p(&tint);
        drawMask(p, kind, pressed);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(QRectF(0, 0, points, points), accent);
    }
    QPainter p(&image);
    if (kind == Kind::Ok || !pressed) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        drawBase(p, kind, pressed, dark);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (tinted) {
        p.drawImage(QPointF(0, 0), tint);
    }
    return image;
}

}   // namespace tdvbuttons

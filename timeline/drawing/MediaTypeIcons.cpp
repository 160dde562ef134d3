#include "timeline/drawing/MediaTypeIcons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>
#include <initializer_list>

namespace media_type_icons {
namespace {

// Points relative to the rectangle's integral origin.
struct Pen {
    QPainter& painter;
    QPointF origin;

    QPointF at(double a, double b) const { return origin + QPointF(a, b); }
    void line(double a1, double b1, double a2, double b2) const { painter.drawLine(at(a1, b1), at(a2, b2)); }
    void path(std::initializer_list<QPointF> points, bool closed) const {
        QPainterPath shape;
        bool first = true;
        for (const QPointF& point : points) {
            first ? shape.moveTo(at(point.x(), point.y())) : shape.lineTo(at(point.x(), point.y()));
            first = false;
        }
        if (closed) {
            shape.closeSubpath();
        }
        painter.drawPath(shape);
    }
};

Pen penFor(QPainter& painter, const QColor& color, const QRectF& rect) {
    painter.setPen(QPen(color, 1.0));
    painter.setBrush(Qt::NoBrush);
    return Pen{painter, QPointF(std::floor(rect.x()), std::floor(rect.y()))};
}

}   // namespace

void drawTypeIconShape(QPainter& painter, bool doubleResolution, const QColor& color, const QRectF& rect) {
    const double e = doubleResolution ? 0.5 : 0.0;
    painter.save();
    const Pen pen = penFor(painter, color, rect);
    for (const double a : {2.5, 4.5, 9.5, 11.5}) {
        pen.line(a, 2.5 - 2.0 * e, a, 10.5);
    }
    pen.line(2.5, 3.5 - e, 11.5, 3.5 - e);
    pen.line(2.5, 9.5 - e, 11.5, 9.5 - e);
    for (const double b : {5.5 - e, 7.5 - e}) {
        pen.line(2.5, b, 4.5, b);
        pen.line(9.5, b, 11.5, b);
    }
    painter.restore();
}

void drawTypeIconShapeWhite(QPainter& painter, bool doubleResolution, const QRectF& rect) {
    drawTypeIconShape(painter, doubleResolution, Qt::white, rect);
}

void drawListTypeIconFrame(QPainter& painter, bool doubleResolution, const QColor& color, const QRectF& rect) {
    const double e = doubleResolution ? 0.5 : 0.0;
    painter.save();
    const Pen pen = penFor(painter, color, rect);
    pen.path({{2.5, 4.5 - e}, {2.5, 10.5 - e}, {9.5, 10.5 - e}, {9.5, 4.5 - e}}, true);
    pen.path({{4.5, 4.5 - e}, {4.5, 2.5 - e}, {11.5, 2.5 - e}, {11.5, 8.5 - e}, {9.5, 8.5 - e}}, false);
    painter.restore();
}

void drawListTypeIconFrameWhite(QPainter& painter, bool doubleResolution, const QRectF& rect) {
    drawListTypeIconFrame(painter, doubleResolution, Qt::white, rect);
}

void drawTimelineTypeIconFrame(QPainter& painter, bool doubleResolution, const QColor& color, const QRectF& rect) {
    const double e = doubleResolution ? 0.5 : 0.0;
    painter.save();
    const Pen pen = penFor(painter, color, rect);
    pen.path({{2.5, 2.5 - e}, {2.5, 8.5 - e}, {9.5, 8.5 - e}, {9.5, 2.5 - e}}, true);
    pen.path({{4.5, 8.5 - e}, {4.5, 10.5 - e}, {11.5, 10.5 - e}, {11.5, 4.5 - e}, {9.5, 4.5 - e}}, false);
    painter.restore();
}

void drawListTypeIconMark(QPainter& painter, bool doubleResolution, const QColor& color, const QRectF& rect) {
    const double e = doubleResolution ? 0.5 : 0.0;
    painter.save();
    const Pen pen = penFor(painter, color, rect);
    pen.path({{2.5, 2.5 - e}, {2.5, 10.5 - e}, {11.5, 10.5 - e}, {11.5, 2.5 - e}}, true);
    painter.restore();
}

}   // namespace media_type_icons

#pragma once

#include <QtCore/QLocale>
#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdint>

// The count badge of a keyboard move or a drag: the number grouped by the locale in white bold type on a circle (one
// digit) or a capsule, outlined in white, with a small shadow.
class CountBadge {
public:
    static QString text(int64_t count, const QLocale& locale = QLocale());
    // The badge's shape for a text of that size: integral (5, 3, max(th, tw + 7), th), moved by half a point and grown
    // by 2. A circle when it comes out as wide as high.
    static QRectF badgeRect(double textWidth, double textHeight);
    static bool isCircle(const QRectF& rect) { return rect.width() == rect.height(); }
    // The badge on a canvas 10 points larger than its rectangle both ways, at the scale.
    static QImage image(int64_t count, const QColor& color, double scale, const QLocale& locale = QLocale());
};

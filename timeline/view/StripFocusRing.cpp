#include "timeline/view/StripFocusRing.h"

namespace strip_focus_ring {

namespace {

constexpr double kRadius = 5.0;
constexpr double kDimmedInset = 3.0;
constexpr double kFullInsetHiDpi = 3.5;
constexpr double kFullInset = 4.0;
constexpr double kExternalOpacity = 0.5;

}   // namespace

Ring ring(const Inputs& in) {
    Ring r;
    // With one colour for every folder only the external dragging feedback is drawn.
    if (in.monoFolderColors && !in.externalDraggingFeedback) {
        return r;
    }
    r.drawn = true;
    r.full = !in.dimmed || in.externalDraggingFeedback;
    r.frame = in.scrollFrame.adjusted(-1.0, -2.0, 1.0, 2.0);
    // The layer's own coordinates, y down: "bottom" is the larger y.
    QRectF o(0.0, 0.0, r.frame.width(), r.frame.height());
    if (in.timelinesCount == 1 || !in.isMainTimeline) {
        o.setBottom(o.bottom() - 3.0);
    }
    o.adjust(1.0, 0.0, -1.0, 0.0);
    const bool secondOfTwo = in.timelinesCount >= 2 && !in.isMainTimeline;
    if (secondOfTwo || (in.externalDraggingFeedback && in.timelinesCount == 1)) {
        o.setTop(o.top() + 2.0);
    }
    r.outline = o;
    r.radius = kRadius;
    const double inset = !r.full ? kDimmedInset : (in.backingScale > 1.0 ? kFullInsetHiDpi : kFullInset);
    r.inner = o.adjusted(inset, inset, -inset, -inset);
    if (r.full) {
        r.color = in.externalDraggingFeedback ? in.externalColor : in.keyboardColor;
    } else {
        r.color = in.dark ? QColor::fromRgbF(1.0, 1.0, 1.0, 0.065) : QColor::fromRgbF(0.0, 0.0, 0.0, 0.25);
    }
    r.tint = in.dark ? QColor::fromRgbF(0.0, 0.0, 0.0, 0.1) : QColor::fromRgbF(1.0, 1.0, 1.0, 0.1);
    r.opacity = in.externalDraggingFeedback ? kExternalOpacity : 1.0;
    return r;
}

QColor Ring::fill() const {
    // Source over, premultiplied, starting from a clear layer.
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 0.0;
    const auto over = [&](const QColor& c) {
        const QColor s = c.toRgb();
        const double a = s.alphaF();
        red = s.redF() * a + red * (1.0 - a);
        green = s.greenF() * a + green * (1.0 - a);
        blue = s.blueF() * a + blue * (1.0 - a);
        alpha = a + alpha * (1.0 - a);
    };
    for (int i = 0; i < 3; ++i) {
        over(color);
    }
    over(tint);
    if (alpha <= 0.0) {
        return QColor::fromRgbF(0.0, 0.0, 0.0, 0.0);
    }
    return QColor::fromRgbF(red / alpha, green / alpha, blue / alpha, alpha);
}

QPainterPath Ring::path() const {
    QPainterPath p;
    if (!drawn || outline.isEmpty()) {
        return p;
    }
    p.addRoundedRect(outline, radius, radius);
    if (inner.isValid() && !inner.isEmpty()) {
        QPainterPath hole;
        hole.addRect(inner);
        p = p.subtracted(hole);
    }
    return p;
}

}   // namespace strip_focus_ring

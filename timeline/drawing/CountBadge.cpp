#include "timeline/drawing/CountBadge.h"

#include "timeline/drawing/ThumbCellRenderer.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

QFont badgeFont() {
    QFont font;
    font.setPointSizeF(11.0);
    font.setBold(true);
    return font;
}

}   // namespace

QString CountBadge::text(int64_t count, const QLocale& locale) {
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(static_cast<qlonglong>(count));
}

QRectF CountBadge::badgeRect(double textWidth, double textHeight) {
    const QRectF raw(5.0, 3.0, std::max(textHeight, textWidth + 7.0), textHeight);
    const QRectF integral = raw.toAlignedRect();
    return integral.translated(0.5, 0.5).adjusted(0.0, 0.0, 2.0, 2.0);
}

QImage CountBadge::image(int64_t count, const QColor& color, double scale, const QLocale& locale) {
    const double k = scale > 0.0 ? scale : 1.0;
    const QString label = text(count, locale);
    const QFont font = badgeFont();
    const QFontMetricsF metrics(font);
    const QRectF r = badgeRect(metrics.horizontalAdvance(label), metrics.height());
    const QSizeF canvas(r.width() + 10.0, r.height() + 10.0);
    QImage result(static_cast<int>(canvas.width() * k), static_cast<int>(canvas.height() * k),
                  QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    result.setDevicePixelRatio(k);
    QPainterPath shape;
    if (isCircle(r)) {
        shape.addEllipse(r);
    } else {
        shape.addRoundedRect(r, r.height() / 2.0, r.height() / 2.0);
    }
    // Shadow: offset (2, -2) upwards-y, blur 1, black at 0.3.
    QImage shadow(result.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter s(&shadow);
        s.setRenderHint(QPainter::Antialiasing);
        s.scale(k, k);
        s.fillPath(shape.translated(2.0, 2.0), Qt::black);
    }
    ThumbCellRenderer::blurAlpha(shadow, static_cast<int>(std::lround(k / 2.0)));
    shadow.setDevicePixelRatio(k);
    QPainter p(&result);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(0.3);
    p.drawImage(QPointF(0, 0), shadow);
    p.setOpacity(1.0);
    p.fillPath(shape, color);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawPath(shape);
    p.setFont(font);
    p.drawText(QRectF(r.x() + 5.0 - 1.0, r.y() - 0.5, r.width(), r.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    return result;
}

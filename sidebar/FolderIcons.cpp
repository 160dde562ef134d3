#include "sidebar/FolderIcons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

#include <algorithm>
#include <cmath>

namespace sidebar {
namespace {

constexpr double kWidth = 30.0;
constexpr double kHeight = 15.0;

// The drawing's rectangles are given with the origin at the bottom left, y upwards.
QRectF up(double x, double y, double w, double h) { return {x, kHeight - y - h, w, h}; }
QPointF up(double x, double y) { return {x, kHeight - y}; }

}   // namespace

int folderShapeMode(const FolderIconFacts& facts) {
    return (facts.editMode == EditMode::SingleItem ? 2 : 1) + (facts.isAdvanced ? 2 : 0);
}

QString folderIconCacheString(const FolderIconFacts& facts) {
    const int colour =
        !facts.monoColors && facts.colorIndex >= 0 && facts.colorIndex < facts.colorCount ? facts.colorIndex : -1;
    return QStringLiteral("%1_%2_%3").arg(colour).arg(folderShapeMode(facts)).arg(facts.isDisconnected ? 1 : 0);
}

QString folderIconCacheKey(const FolderIconFacts& facts, FolderIconType type) {
    if (type == FolderIconType::MonoAlert) {
        return QStringLiteral("monoAlert");
    }
    return QStringLiteral("%1_%2").arg(static_cast<int>(type)).arg(folderIconCacheString(facts));
}

QImage folderIconImage(const FolderIconFacts& facts, const QColor& color, const QColor& dots, double scale,
                       FolderIconType type, bool dark) {
    QImage image(static_cast<int>(std::trunc(scale * kWidth)), static_cast<int>(std::trunc(scale * kHeight)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    if (facts.isDisconnected || type == FolderIconType::MonoAlert) {
        const QRectF r = up(5, -1, 17, 17);
        // The warning glyph: a rounded triangle with an exclamation mark cut out of it.
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath glyph;
        glyph.moveTo(r.center().x(), r.top() + 1.5);
        glyph.lineTo(r.right() - 1, r.bottom() - 1.5);
        glyph.lineTo(r.left() + 1, r.bottom() - 1.5);
        glyph.closeSubpath();
        QPainterPath mark;
        mark.addRect(QRectF(r.center().x() - 0.9, r.top() + 6, 1.8, 5.5));
        mark.addRect(QRectF(r.center().x() - 0.9, r.bottom() - 4.3, 1.8, 1.8));
        p.fillPath(glyph.subtracted(mark), type == FolderIconType::MonoAlert ? QColor(255, 149, 0) : color);
        return image;
    }
    p.setRenderHint(QPainter::Antialiasing);
    const int m = folderShapeMode(facts);
    const bool partial = m >= 3;
    if (partial) {
        QPainterPath triangle;
        triangle.moveTo(up(5, -1));
        triangle.lineTo(up(22, 16));
        triangle.lineTo(up(5, 16));
        triangle.closeSubpath();
        p.save();
        p.setClipPath(triangle);
    }
    QPainterPath ring;
    ring.addRoundedRect(up(7, 1, 13, 13), 3.0, 3.0);
    QPainterPath hole;
    hole.addRect(up(9, 3, 9, 9));
    p.fillPath(ring.subtracted(hole), color);
    if (m == 1) {
        p.fillRect(up(1, 7, 7, 1), color);
        p.fillRect(up(19, 7, 7, 1), color);
    }
    QPainterPath inner;
    inner.addRoundedRect(up(9, 3, 9, 9), 1.0, 1.0);
    QColor faint = color;
    faint.setAlphaF(dark ? 0.3f : 0.2f);
    p.fillPath(inner, faint);
    if (partial) {
        p.restore();
        if (m == 3) {
            p.fillRect(up(1, 7, 7, 1), color);
        }
        for (const auto& [x, y] : {std::pair{18, 12}, {16, 10}, {14, 8}, {12, 6}, {10, 4}, {8, 2}}) {
            p.fillRect(up(x, y, 1, 1), color);
        }
        for (const auto& [x, y] :
             {std::pair{19, 3}, {19, 5}, {19, 7}, {19, 9}, {19, 11}, {17, 1}, {15, 1}, {13, 1}, {11, 1}, {9, 1}}) {
            p.fillRect(up(x, y, 1, 1), dots);
        }
        if (m == 3) {
            for (int x : {21, 23, 25}) {
                p.fillRect(up(x, 7, 1, 1), dots);
            }
        }
    }
    return image;
}

QIcon folderIcon(const FolderIconFacts& facts, const QColor& color, const QColor& dots,
                 const std::vector<double>& scales, FolderIconType type, bool dark) {
    QIcon icon;
    std::vector<double> seen;
    for (double scale : scales) {
        if (std::find(seen.begin(), seen.end(), scale) != seen.end()) {
            continue;
        }
        seen.push_back(scale);
        icon.addPixmap(QPixmap::fromImage(folderIconImage(facts, color, dots, scale, type, dark)));
    }
    return icon;
}

}   // namespace sidebar

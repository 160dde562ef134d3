#include "timeline/drawing/ThumbCellRenderer.h"

#include "timeline/drawing/TimelineColors.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// One horizontal and one vertical box pass over the alpha of a premultiplied image.
void boxBlurPass(std::vector<float>& a, int w, int h, int r) {
    std::vector<float> tmp(a.size());
    const float norm = 1.0f / static_cast<float>(2 * r + 1);
    for (int y = 0; y < h; ++y) {
        float sum = 0.0f;
        for (int x = -r; x <= r; ++x) {
            sum += a[static_cast<size_t>(y * w + std::clamp(x, 0, w - 1))];
        }
        for (int x = 0; x < w; ++x) {
            tmp[static_cast<size_t>(y * w + x)] = sum * norm;
            sum += a[static_cast<size_t>(y * w + std::min(x + r + 1, w - 1))] -
                   a[static_cast<size_t>(y * w + std::max(x - r, 0))];
        }
    }
    for (int x = 0; x < w; ++x) {
        float sum = 0.0f;
        for (int y = -r; y <= r; ++y) {
            sum += tmp[static_cast<size_t>(std::clamp(y, 0, h - 1) * w + x)];
        }
        for (int y = 0; y < h; ++y) {
            a[static_cast<size_t>(y * w + x)] = sum * norm;
            sum += tmp[static_cast<size_t>(std::min(y + r + 1, h - 1) * w + x)] -
                   tmp[static_cast<size_t>(std::max(y - r, 0) * w + x)];
        }
    }
}

ThumbCellRenderer::Shadow shadowFor(int64_t selection, bool mono) {
    switch (selection) {
    case 0:
        return ThumbCellRenderer::kSmallShadow;
    case 1:
        return ThumbCellRenderer::kMediumShadow;
    case 2:
        return ThumbCellRenderer::kFullShadow;
    case 3:
        return mono ? ThumbCellRenderer::kFullShadowXtra : ThumbCellRenderer::kFullShadow;
    default:
        return {};
    }
}

}   // namespace

QRectF ThumbCellRenderer::toImage(const QRectF& rect, const QSizeF& canvas) {
    return {rect.x(), canvas.height() - rect.y() - rect.height(), rect.width(), rect.height()};
}

void ThumbCellRenderer::blurAlpha(QImage& image, int radius) {
    if (radius <= 0 || image.isNull()) {
        return;
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    std::vector<float> alpha(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            alpha[static_cast<size_t>(y * w + x)] = static_cast<float>(qAlpha(line[x]));
        }
    }
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(alpha, w, h, radius);
    }
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int v = std::clamp(static_cast<int>(std::lround(alpha[static_cast<size_t>(y * w + x)])), 0, 255);
            line[x] = qRgba(0, 0, 0, v);   // premultiplied black
        }
    }
}

QImage ThumbCellRenderer::render(const Inputs& in) {
    const ThumbCellGeometry& cell = in.cell;
    const QSizeF canvas = cell.canvas;
    const double k = in.scale > 0.0 ? in.scale : 1.0;
    QImage image(static_cast<int>(canvas.width() * k), static_cast<int>(canvas.height() * k),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return {};
    }
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(k);
    const int64_t s = in.selection;
    const double b = cell.border;
    const double n = cell.inset;
    const double r = in.cornerRadius;
    const QRectF frame = toImage(cell.frameRect, canvas);
    const QRectF square = toImage(cell.squareRect, canvas);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (in.hidePicture) {
        QPainterPath clip;
        clip.setFillRule(Qt::OddEvenFill);
        clip.addRect(QRectF(QPointF(0, 0), canvas));
        clip.addRoundedRect(frame.adjusted(b - n, b - n, n - b, n - b), r, r);
        p.setClipPath(clip);
    }
    // a. Shadow of the frame's shape (the frame covers the shape itself).
    if (const Shadow shadow = in.hasShadow ? shadowFor(s, in.mono) : Shadow{}; shadow.alpha > 0.0) {
        QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            QPainter m(&mask);
            m.setRenderHint(QPainter::Antialiasing);
            m.scale(k, k);
            m.fillPath(
                roundedRect(frame.adjusted(b - n, b - n, n - b, n - b).translated(shadow.dx, -shadow.dy), r + b - n),
                Qt::black);
        }
        blurAlpha(mask, static_cast<int>(std::lround(shadow.blur * k / 2.0)));
        mask.setDevicePixelRatio(k);
        p.setOpacity(shadow.alpha);
        p.drawImage(QPointF(0, 0), mask);
        p.setOpacity(1.0);
    }
    // b. Halo of selected thumbs.
    if (s >= 2) {
        const QPainterPath halo = roundedRect(square, r + 5.0);
        if (in.imageType != ThumbCellGeometry::kStripCell) {
            // Drag and fixed-size images: a dark underlay, then grey and the halo colour over it.
            p.fillPath(halo, QColor::fromRgbF(0, 0, 0, 0.25));
            if (in.haloColor) {
                p.fillPath(halo, QColor::fromRgbF(0.5, 0.5, 0.5));
                p.fillPath(halo, *in.haloColor);
            }
        } else if (in.haloColor) {
            p.fillPath(halo,
                       in.ui.UI10 && !in.mono ? QColor::fromRgbF(0.5, 0.5, 0.5) : QColor::fromRgbF(0, 0, 0, 0.25));
            p.fillPath(halo, *in.haloColor);
        } else {
            p.fillPath(halo, QColor::fromRgbF(0, 0, 0, 0.25));
        }
    }
    // Frame.
    QColor frameFill = in.frameColor;
    if (s != 0 && in.mono) {
        frameFill = in.plainColors ? TimelineColors::blended(in.frameColor, Qt::white, 0.65)
                                   : TimelineColors::blended(in.frameColor, Qt::black, 0.75);
    }
    const double d = s == 1 || s == 3 ? (s == 3 && in.mono ? 3.0 : 4.0) : s == 2 ? (in.mono ? 3.0 : 2.0) : 1.0;
    p.fillPath(roundedRect(frame, r + d), frameFill);
    // c. Hairline under a main item's frame.
    if (s == 1 || s == 3) {
        const double lw = k > 1.0 ? 0.5 : 1.0;
        p.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.07), lw));
        const double y = frame.bottom() + lw - 0.5;
        p.drawLine(QPointF(frame.left() + 5.0, y), QPointF(frame.right() - 5.0, y));
        p.setPen(Qt::NoPen);
    }
    // d. The line that ties the items of a folder shifted as a whole.
    if (in.folderMode) {
        QColor line = in.frameColor;
        if (!in.plainColors) {
            double toWhite = 0.0;
            if (in.mono) {
                toWhite = in.xtraStrongTogetherLine ? 0.7 : (in.isSelectedFolder ? 0.1 : 0.3);
            } else {
                toWhite = in.xtraStrongTogetherLine ? 0.4 : (in.isSelectedFolder ? 0.0 : 0.15);
            }
            line = TimelineColors::blended(in.frameColor, Qt::white, toWhite);
        }
        // A strip cell's line spans the cell less half a spacing on each side; other images' the whole width.
        const bool stripCell = in.imageType == ThumbCellGeometry::kStripCell;
        double x = stripCell ? std::ceil(in.spacing / 2.0) : 0.0;
        double w = stripCell ? canvas.width() - in.spacing : canvas.width();
        if (in.mod == ThumbCellGeometry::kNarrowLeft) {
            x += 1.0;
            w -= 1.0;
        }
        const double yUp = cell.squareRect.y() + std::floor(cell.width / 2.0);
        const QRectF band = toImage(QRectF(x, yUp, w, 1.0), canvas);
        if (in.mono && s != 0) {
            p.fillRect(QRectF(band.left(), band.top(), std::max(0.0, frame.left() - band.left()), 1.0), line);
            p.fillRect(QRectF(frame.right(), band.top(), std::max(0.0, band.right() - frame.right()), 1.0), line);
        } else {
            p.fillRect(band, line);
        }
    }
    // e. Mat.
    const QRectF mat = toImage(cell.matRect, canvas).toAlignedRect();
    const double matRadius = s >= 1 && s <= 3 ? r + 1.0 : (in.plainColors ? r : r + 1.0);
    const QPainterPath matPath = roundedRect(mat, matRadius);
    p.fillPath(matPath, in.frameColor);
    const double level = s == 0 ? in.ui.UI7 : s == 3 ? in.ui.UI5 : in.ui.UI6;
    const double alpha = s == 0 ? in.ui.UI3 : s == 3 ? in.ui.UI1 : in.ui.UI2;
    p.fillPath(matPath, TimelineColors::white(level, alpha));
    // h. Picture.
    if (!in.hidePicture && !in.picture.isNull()) {
        p.setOpacity(in.pictureOpacity);
        p.drawImage(toImage(cell.layerRect, canvas), in.picture);
        p.setOpacity(1.0);
    }
    // i. Type icon of drag and fixed-size images, in its own size at the picture's opacity.
    if (!in.typeIcon.isNull() && in.imageType != ThumbCellGeometry::kStripCell) {
        const QRectF q = toImage(cell.layerRect, canvas);
        const QSizeF icon = in.typeIcon.deviceIndependentSize();
        p.setOpacity(in.pictureOpacity);
        p.drawImage(QRectF(QPointF(q.left(), q.bottom() - icon.height()), icon), in.typeIcon);
        p.setOpacity(1.0);
    }
    // j. Darkening.
    if (in.mod == ThumbCellGeometry::kDarkened) {
        p.setClipping(false);
        p.fillRect(QRectF(QPointF(0, 0), canvas), QColor::fromRgbF(0, 0, 0, 0.6));
    }
    return image;
}

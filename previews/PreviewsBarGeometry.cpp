#include "previews/PreviewsBarGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Halves away from zero, as the layout rules round.
double previewsRoundHalfAway(double value) { return std::round(value); }

}   // namespace

double PreviewsBarGeometry::previewHeight() const {
    const double h = isVertical ? width - emptyHeight() + 80 : std::floor(height - emptyHeight());
    return std::max(h, 100.0);
}

int PreviewsBarGeometry::slotCount() const {
    const double length = isVertical ? height : width;
    const double ratio = length / (previewHeight() + margin);
    int n = std::isfinite(ratio) && ratio < 2147483647.0 ? static_cast<int>(ratio) : 0;
    if (n % 2 == 0) {
        --n;
    }
    return n + 4 + (isLocationPreviewActive ? 1 : 0);
}

PreviewsBarGeometry::TileSide PreviewsBarGeometry::tileSide() const {
    const double h = previewHeight();
    if (!isVertical) {
        return {h, 0};
    }
    const double side = previewsRoundHalfAway(h / 100 * 75);
    return {side, std::floor((h - side) / 2)};
}

double PreviewsBarGeometry::activeBorder() const {
    const double side = tileSide().side;
    if (side <= 233) {
        return monoFolderColors ? 3 : 4;
    }
    return monoFolderColors ? 4 : 5;
}

double PreviewsBarGeometry::passiveBorder() const {
    return tileSide().side > 300 && displayMode != kModeMainLight ? 2 : 1;
}

QRectF PreviewsBarGeometry::centerFrameVertical() const {
    const auto [side, inset] = tileSide();
    const double p = side <= 300 || displayMode == kModeMainLight ? 1 : 2;
    const double d = side <= 233 ? 4 - p : 5 - p;
    const double full = side + 2 * d + 2 * inset;
    return {-inset, -inset, full, full};
}

double PreviewsBarGeometry::largerImageWidth(bool centerHasLayer) const {
    if (isVertical && centerHasLayer) {
        const QRectF frame = centerFrameVertical();
        return std::max(frame.width(), frame.height()) - 2 * activeBorder();
    }
    return previewHeight() - 2 * passiveBorder();
}

int PreviewsBarGeometry::bivTargetSize(std::optional<int64_t> storedSizeValue) {
    if (!storedSizeValue) {
        return 1;
    }
    return *storedSizeValue == 1 ? 1 : *storedSizeValue == 0 ? 2 : 0;
}

double PreviewsBarGeometry::bivTargetHeightFor(int sizeClass) {
    switch (sizeClass) {
    case 0:
        return 505;
    case 2:
        return 353;
    default:
        return 419;
    }
}

PreviewsBarGeometry::Layout PreviewsBarGeometry::layout(const std::vector<TileInput>& tiles) const {
    Layout result;
    result.tiles.resize(tiles.size());
    const auto [side, inset] = tileSide();
    const double active = activeBorder();
    const double passive = passiveBorder();
    const double guestOffset = hasGuest ? (bivTargetHeight - 80) / 2 : 0;

    double x0 = 0;
    double y0 = 0;
    if (!isVertical) {
        x0 = std::floor(width / 2 - side / 2);
        y0 = height - side - topMargin();
    } else {
        const double t = insetTop;
        x0 = std::floor((width - side) / 2);
        const double c = hasGuest ? previewsRoundHalfAway(bivTargetHeight / 3.45) : 0;
        y0 = std::floor(((height + 80) - (t - c)) / 2 - side / 2);
        if (hasGuest) {
            const QRectF r =
                QRectF(x0, height - guestOffset - side - t - 50, side, side).adjusted(-inset, -inset, inset, inset);
            const double a = r.y() + topMargin() + 8;
            const double e = bivTargetHeight + topMargin() + 13 + (r.height() + a - (height - t));
            y0 = std::max(e, std::min(a, y0));
        }
    }

    int n = 0;
    double k = 1;
    const double q = previewsRoundHalfAway(1.5 * inset);
    for (size_t index = 0; index < tiles.size(); ++index) {
        const TileInput& tile = tiles[index];
        TileLayout& out = result.tiles[index];
        if (tile.isLocation || tile.hidden) {
            continue;
        }
        double growth = 0;
        if (!tile.hasItem) {
            out.borderWidth = 1;   // the empty tiles' border
        } else if (tile.isSelection || n == 0) {
            out.borderWidth = active;
            growth = active - passive;
            if (monoFolderColors) {
                growth += 2;
                out.extraToRemove = 4;
            }
            if (tile.isSelection) {
                out.isActive = true;
                result.activeIndex = static_cast<int>(index);
            }
        } else if (monoFolderColors && tile.inMultiSelection) {
            out.borderWidth = passive + 1;
            growth = 2;
            out.extraToRemove = 4;
        } else {
            out.borderWidth = passive;
        }

        double x = x0;
        double y = y0;
        const bool odd = n % 2 == 1;
        if (n == 0) {
            y = y0 + guestOffset;
        } else if (!isVertical) {
            x = odd ? x0 - k * (margin + side) : x0 + k * (margin + side);
        } else {
            y = odd ? y0 + k * (margin + side + 85) + inset + guestOffset
                    : y0 - k * (margin + side + 85) - inset - guestOffset;
        }
        if (n != 0 && !odd) {
            k += 1;
        }
        QRectF frame(x - growth, y - growth, side + 2 * growth, side + 2 * growth);
        if (isVertical) {
            if (n == 0) {
                frame.adjust(-inset, -inset, inset, inset);
            } else {
                frame.translate(odd ? -inset : inset, 0);
            }
            if (n == 1) {
                result.topArrow = QRectF(frame.right(), frame.top(), 2 * inset, q).adjusted(10, 10, -10, -10);
            } else if (n == 2) {
                result.bottomArrow =
                    QRectF(frame.left() - 2 * inset, frame.bottom() - q, 2 * inset, q).adjusted(10, 10, -10, -10);
            }
        }
        out.laidOut = true;
        out.frame = frame;
        out.slot = n;
        ++n;
    }
    return result;
}

int64_t PreviewsCacheBudget::requiredCacheCount() const {
    int64_t h = static_cast<int64_t>(previewHeight);
    if (scaleFactor > 1.0) {
        h *= 2;
    }
    const int64_t minimal = minimalCacheCount();
    if (h <= 0) {
        return minimal;
    }
    return std::max(megaPixels * 1000000 / (h * h), minimal);
}

QPolygonF previewsArrowPolygon(const QRectF& bounds, int mode) {
    QRectF box = bounds;
    if (bounds.width() > 60) {
        box = mode == 0 ? QRectF(bounds.x(), bounds.y(), 60, 40)
                        : QRectF(bounds.x() + bounds.width() - 60, bounds.y() + bounds.height() - 40, 60, 40);
    }
    const double x = box.x();
    const double y = box.y();
    const double w = box.width();
    const double h = box.height();
    const double d = previewsRoundHalfAway(h / 3);
    const double e = previewsRoundHalfAway(w / 2);
    if (mode == 0) {
        return QPolygonF({{x, y + h / 2},
                          {x + w - e, y + h},
                          {x + w - e, y + h - d},
                          {x + w, y + h - d},
                          {x + w, y + d},
                          {x + w - e, y + d},
                          {x + w - e, y}});
    }
    return QPolygonF({{x + w, y + h / 2},
                      {x + e, y + h},
                      {x + e, y + h - d},
                      {x, y + h - d},
                      {x, y + d},
                      {x + e, y + d},
                      {x + e, y}});
}

#include "timeline/drawing/ThumbCellGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Room above the frame for the labels and marks the strip draws over the cell.
constexpr double kCellTopRoom = 50.0;

bool isNearlySquare(QSizeF size) {
    const double w = size.width();
    const double h = size.height();
    if (w == h) {
        return true;
    }
    return w >= 1.0 && h >= 1.0 && std::max(w, h) / std::min(w, h) < 1.1;
}

// The frame's border width and the inset of the inner frame for a selection state.
struct SelectionBorder {
    double border = 0.0;
    double inset = 0.0;
};

SelectionBorder selectionBorder(const StripGeometry& g, int64_t selection, bool monoFolderColors) {
    switch (selection) {
    case ThumbCellGeometry::kUnselected:
        return {1.0, 0.0};
    case ThumbCellGeometry::kMain:
        return {g.addBorderSelection - 2.0, 0.0};
    case ThumbCellGeometry::kMulti: {
        const double n = g.addBorderMultiSelection - (monoFolderColors ? 2.0 : 1.0);
        return {1.0 + n, n};
    }
    case ThumbCellGeometry::kMainInMulti:
        return {g.addBorderSelection, monoFolderColors ? 3.0 : 2.0};
    default:
        return {};
    }
}

}   // namespace

QRectF ThumbCellGeometry::modRect(QRectF rect, int64_t selection, int mod) {
    if (selection <= 0 && (mod == kNarrowRight || mod == kNarrowLeft)) {
        rect.setWidth(rect.width() - 10.0);
        if (mod == kNarrowLeft) {
            rect.translate(10.0, 0.0);
        }
    }
    return rect;
}

QRectF ThumbCellGeometry::fitted(QRectF q, double matSide, double k, QSizeF pictureSize) {
    const double vw = pictureSize.width();
    const double vh = pictureSize.height();
    const bool square = isNearlySquare(pictureSize);
    if (vw > vh || square) {
        const double dy = std::ceil((matSide - std::ceil(k * vh)) / 2.0);
        q.adjust(0.0, dy, 0.0, -dy);
    }
    if (vh > vw || square) {
        const double dx = std::ceil((matSide - std::ceil(k * vw)) / 2.0);
        q.adjust(dx, 0.0, -dx, 0.0);
    }
    q.setWidth(std::max(1.0, q.width()));
    q.setHeight(std::max(1.0, q.height()));
    return q;
}

ThumbCellGeometry ThumbCellGeometry::forStripCell(const StripGeometry& g, int64_t selection, int mod,
                                                  QSizeF pictureSize, bool isSuppressed, bool monoFolderColors) {
    ThumbCellGeometry cell;
    const int modGeometry = mod == kDarkened ? kNone : mod;
    const double t = g.thumbSize;
    const auto [b, n] = selectionBorder(g, selection, monoFolderColors);
    double w = std::floor(2.0 * b + t);
    if (selection > 0) {
        w += 2.0 * g.theThumbExtention;
    }
    if (selection == kMulti) {
        w -= 2.0;
    }
    const double c = std::floor(t + 2.0 * g.theThumbMargin);
    const double dx = c - w;
    const double ex = dx;
    const double ey = kCellTopRoom + dx / 2.0;
    cell.canvas = QSizeF(c, c + kCellTopRoom);
    cell.border = b;
    cell.inset = n;
    cell.width = w;
    cell.squareRect = QRectF(ex / 2.0, ey, w, w);
    cell.frameRect = selection < 2 ? modRect(cell.squareRect, selection, modGeometry)
                                   : QRectF(ex / 2.0 + n, ey + n, w - 2.0 * n, w - 2.0 * n);
    cell.resultRect = selection < 2 ? cell.frameRect : cell.squareRect;
    const double matSide = w - 2.0 * b;
    cell.matRect = modRect(QRectF(ex / 2.0 + b, ey + b, matSide, matSide), selection, modGeometry);
    if (!(pictureSize.width() >= 1.0) || !(pictureSize.height() >= 1.0)) {
        pictureSize = QSizeF(1.0, 1.0);   // no size known: a square shrunk to 90 %
    }
    const double longer = std::floor(std::max(pictureSize.width(), pictureSize.height()));
    const double k =
        StripGeometry::correctedFactor(matSide / longer, pictureSize.width(), pictureSize.height(), isSuppressed);
    cell.layerRect = fitted(cell.matRect, matSide, k, pictureSize).toAlignedRect();
    return cell;
}

ThumbCellGeometry ThumbCellGeometry::forImage(const StripGeometry& g, int64_t selection, int imageType, double width,
                                              QSizeF pictureSize, bool folderMode, bool isSuppressed,
                                              bool monoFolderColors) {
    if (imageType == kStripCell) {
        return forStripCell(g, selection, kNone, pictureSize, isSuppressed, monoFolderColors);
    }
    ThumbCellGeometry cell;
    const auto [b, n] = selectionBorder(g, selection, monoFolderColors);
    double w = width;
    if (w <= 0.0) {
        w = std::floor(2.0 * b + g.thumbSize);
        if (imageType == kDragImage && static_cast<int64_t>(w) % 2 != 0) {
            w += 1.0;
        }
    }
    double ex = 0.0;
    if (imageType == kDragImage && folderMode) {
        // Room on both sides for the line that ties a folder's items together.
        ex = std::ceil(g.theThumbMargin / 2.0);
        if (static_cast<int64_t>(ex) % 2 != 0) {
            ex += 1.0;
        }
    }
    cell.canvas = QSizeF(w + ex, w);
    cell.border = b;
    cell.inset = n;
    cell.width = w;
    cell.squareRect = QRectF(ex / 2.0, 0.0, w, w);
    cell.frameRect = selection < 2 ? cell.squareRect : QRectF(ex / 2.0 + n, n, w - 2.0 * n, w - 2.0 * n);
    cell.resultRect = selection < 2 ? cell.frameRect : cell.squareRect;
    const double matSide = w - 2.0 * b;
    cell.matRect = QRectF(ex / 2.0 + b, b, matSide, matSide);
    if (!(pictureSize.width() >= 1.0) || !(pictureSize.height() >= 1.0)) {
        pictureSize = QSizeF(1.0, 1.0);
    }
    const double longer = std::floor(std::max(pictureSize.width(), pictureSize.height()));
    const double k =
        StripGeometry::correctedFactor(matSide / longer, pictureSize.width(), pictureSize.height(), isSuppressed);
    cell.layerRect = fitted(cell.matRect, matSide, k, pictureSize).toAlignedRect();
    return cell;
}

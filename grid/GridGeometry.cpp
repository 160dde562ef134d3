#include "grid/GridGeometry.h"

#include <algorithm>
#include <cmath>

GridGeometry GridGeometry::forThumbSize(double baseSize, bool labels) {
    const double size =
        std::isfinite(baseSize) ? std::clamp(std::floor(baseSize), kMinThumbSize, kMaxThumbSize) : kMinThumbSize;
    GridGeometry g;
    g.cell = StripGeometry::forBaseSize(static_cast<float>(size));
    g.labelBand = labels ? kLabelBand : 0.0;
    g.cellWidth = static_cast<double>(g.cell.thumbSize) + static_cast<double>(g.cell.theThumbMargin);
    g.cellHeight = g.cellWidth + g.labelBand;
    // The strip cell's image stands at its border margin: in a grid cell it is centred.
    g.cell.borderMarginHorizontal = static_cast<float>((g.cellWidth - g.cell.thumbSize) / 2.0);
    g.cell.borderMarginHorizontal_orig = g.cell.borderMarginHorizontal;
    return g;
}

int64_t GridGeometry::columns(double viewportWidth) const {
    if (!(cellWidth > 0.0) || !std::isfinite(viewportWidth)) {
        return 1;
    }
    return std::max<int64_t>(1, static_cast<int64_t>(std::floor(viewportWidth / cellWidth)));
}

int64_t GridGeometry::rows(int64_t count, int64_t columns) {
    if (count <= 0 || columns <= 0) {
        return 0;
    }
    return (count + columns - 1) / columns;
}

double GridGeometry::contentHeight(int64_t count, int64_t columns) const {
    return static_cast<double>(rows(count, columns)) * cellHeight;
}

QRectF GridGeometry::cellFrame(int64_t index, int64_t columns) const {
    if (index < 0 || columns <= 0) {
        return {};
    }
    return {static_cast<double>(index % columns) * cellWidth, static_cast<double>(index / columns) * cellHeight,
            cellWidth, cellHeight};
}

QRectF GridGeometry::thumbFrame(int64_t index, int64_t columns) const {
    const QRectF c = cellFrame(index, columns);
    if (c.isNull()) {
        return {};
    }
    const double t = cell.thumbSize;
    const double half = cell.theThumbMargin / 2.0;
    return {c.x() + half, c.y() + labelBand + half, t, t};
}

std::optional<int64_t> GridGeometry::itemAt(QPointF point, int64_t count, int64_t columns) const {
    if (count <= 0 || columns <= 0 || point.x() < 0.0 || point.y() < 0.0 || !(cellWidth > 0.0)) {
        return std::nullopt;
    }
    const auto column = static_cast<int64_t>(point.x() / cellWidth);
    const auto row = static_cast<int64_t>(point.y() / cellHeight);
    if (column >= columns) {
        return std::nullopt;
    }
    const int64_t index = row * columns + column;
    if (index >= count) {
        return std::nullopt;
    }
    const double grow = cell.theThumbMargin / 4.0;
    if (!thumbFrame(index, columns).adjusted(-grow, -grow, grow, grow).contains(point)) {
        return std::nullopt;
    }
    return index;
}

GridGeometry::Range GridGeometry::visibleRange(double y, double height, int64_t count, int64_t columns) const {
    if (count <= 0 || columns <= 0 || !(cellHeight > 0.0) || !(height > 0.0)) {
        return {Range::kNotFound, 0};
    }
    const int64_t lastRow = rows(count, columns) - 1;
    const int64_t first =
        std::clamp<int64_t>(static_cast<int64_t>(std::floor(std::max(0.0, y) / cellHeight)), 0, lastRow);
    const double bottom = y + height;
    const int64_t last = std::clamp<int64_t>(static_cast<int64_t>(std::ceil(bottom / cellHeight)) - 1, first, lastRow);
    const int64_t begin = first * columns;
    const int64_t end = std::min(count, (last + 1) * columns);
    return {begin, end - begin};
}

std::vector<int64_t> GridGeometry::itemsInRect(const QRectF& rect, int64_t count, int64_t columns) const {
    std::vector<int64_t> hits;
    const QRectF r = rect.normalized();
    if (count <= 0 || columns <= 0 || (r.width() <= 0.0 && r.height() <= 0.0)) {
        return hits;
    }
    const Range rows = visibleRange(r.y(), std::max(r.height(), 1.0), count, columns);
    for (int64_t i = rows.location; i >= 0 && i < rows.end(); ++i) {
        if (thumbFrame(i, columns).intersects(r)) {
            hits.push_back(i);
        }
    }
    return hits;
}

std::optional<double> GridGeometry::scrollTargetToShow(int64_t index, int64_t columns, double scrollY,
                                                       double viewportHeight) const {
    const QRectF c = cellFrame(index, columns);
    if (c.isNull()) {
        return std::nullopt;
    }
    if (c.top() < scrollY) {
        return c.top();
    }
    if (c.bottom() > scrollY + viewportHeight) {
        // A cell taller than the viewport shows its top.
        return c.height() > viewportHeight ? c.top() : c.bottom() - viewportHeight;
    }
    return std::nullopt;
}

double GridGeometry::centredScrollY(int64_t index, int64_t count, int64_t columns, double viewportHeight) const {
    const QRectF c = cellFrame(index, columns);
    const double maximum = std::max(0.0, contentHeight(count, columns) - viewportHeight);
    return std::clamp(std::round(c.center().y() - viewportHeight / 2.0), 0.0, maximum);
}

QRectF GridGeometry::visibleMainContentFrame(const ContentInputs& in) {
    QRectF frame = in.contentView;
    const double bar = in.previewsVisible && !in.previewsInOwnMode ? in.previewsBarHeight : 0.0;
    frame.setTop(frame.top() + in.insetTop);
    frame.setHeight(std::max(0.0, frame.height() - bar));
    frame.moveLeft(frame.x() - in.searchFilterBarWidth);
    frame.setWidth(std::max(0.0, frame.width() - in.nonMainContentWidth));
    return frame;
}

QRectF GridGeometry::visibleMapContentFrame(const QRectF& mainFrame, SplitType splitType, bool horizontal) {
    if (splitType == SplitType::None) {
        return mainFrame;
    }
    QRectF frame = mainFrame;
    // std::round takes halves away from zero.
    if (horizontal) {
        const double half = std::round(mainFrame.height() / 2.0);
        frame.setTop(mainFrame.bottom() - half);
        frame.setHeight(half);
    } else {
        const double half = std::round(mainFrame.width() / 2.0);
        frame.moveLeft(mainFrame.x() + half);
        frame.setWidth(half);
    }
    return frame;
}

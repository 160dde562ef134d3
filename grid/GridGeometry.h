#pragma once

#include "media/SplitType.h"
#include "timeline/view/StripGeometry.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <cstdint>
#include <optional>
#include <vector>

// Where everything in a grid view is: cells of one size in rows filled left to right (as QListView's icon mode lays
// them out with a grid size), the thumb square in each cell, the item under a point, the visible rows and the scroll
// positions that bring an item into view. Coordinates are the grid's content (downward y, 0 at the top of the first
// row); the view subtracts its scroll position. The cell's drawing reads `cell`, the strip's values for that size.
struct GridGeometry {
    using Range = StripGeometry::Range;
    // The thumbnail size slider's span in the grid (the base size of a cell's thumb).
    static constexpr double kMinThumbSize = 50.0;
    static constexpr double kMaxThumbSize = 300.0;
    // The band above each row that holds its date label while labels are shown.
    static constexpr double kLabelBand = 20.0;

    StripGeometry cell;   // thumb size, spacing and frame values of a cell
    double cellWidth = 0.0;   // the grid size QListView is given
    double cellHeight = 0.0;
    double labelBand = 0.0;   // 0 without labels

    // The geometry for a base size (clamped to the slider's span; NaN counts as the smallest).
    static GridGeometry forThumbSize(double baseSize, bool labels);

    // Columns for a viewport width: at least one.
    [[nodiscard]] int64_t columns(double viewportWidth) const;
    [[nodiscard]] static int64_t rows(int64_t count, int64_t columns);
    [[nodiscard]] double contentHeight(int64_t count, int64_t columns) const;
    [[nodiscard]] int64_t rowOf(int64_t index, int64_t columns) const { return columns > 0 ? index / columns : 0; }

    // Item i's cell and its thumb square (zero outside 0..count-1 is the caller's check).
    [[nodiscard]] QRectF cellFrame(int64_t index, int64_t columns) const;
    [[nodiscard]] QRectF thumbFrame(int64_t index, int64_t columns) const;
    // The item whose thumb square, grown by a quarter of the spacing, holds the point; none between and below.
    [[nodiscard]] std::optional<int64_t> itemAt(QPointF point, int64_t count, int64_t columns) const;
    // Items of every row the stretch [y, y + height) touches, cut to the list; (kNotFound, 0) for none.
    [[nodiscard]] Range visibleRange(double y, double height, int64_t count, int64_t columns) const;
    // Items whose thumb squares meet the rectangle, in list order.
    [[nodiscard]] std::vector<int64_t> itemsInRect(const QRectF& rect, int64_t count, int64_t columns) const;

    // The scroll position that shows item i's whole cell with the least movement; none when it is shown already.
    [[nodiscard]] std::optional<double> scrollTargetToShow(int64_t index, int64_t columns, double scrollY,
                                                           double viewportHeight) const;
    // The scroll position that centres item i's row, held to the content.
    [[nodiscard]] double centredScrollY(int64_t index, int64_t count, int64_t columns, double viewportHeight) const;

    // --- The parts of the main window's content the grid leaves to others (window coordinates, downward y).
    struct ContentInputs {
        QRectF contentView;   // the main window's content view
        double insetTop = 0.0;   // covered at the top by the grid's bars
        double previewsBarHeight = 0.0;
        bool previewsVisible = false;   // "vqsSelectionArePreviewsVisible"
        bool previewsInOwnMode = false;
        double searchFilterBarWidth = 0.0;
        double nonMainContentWidth = 0.0;
    };
    // The content view less the top inset and the bottom previews bar (when it shows in the grid), its x origin
    // reduced by the sidebar's width and its width by the width of everything but the main content.
    [[nodiscard]] static QRectF visibleMainContentFrame(const ContentInputs& in);
    // The main frame; in a split the lower half (one above the other) or the right half (side by side), the half
    // rounded with halves away from zero.
    [[nodiscard]] static QRectF visibleMapContentFrame(const QRectF& mainFrame, SplitType splitType, bool horizontal);
};

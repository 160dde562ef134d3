#include "grid/GridGeometry.h"

#include <QtCore/QStringListModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>

#include <gtest/gtest.h>

namespace {

struct HalfCase {
    const char* name;
    QRectF main;
    SplitType splitType;
    bool horizontal;
    QRectF expected;
};

// Downward y: the lower half of a frame one above the other keeps its bottom edge.
const HalfCase kHalfCases[] = {
    {"NotSplit", {10, 20, 101, 99}, SplitType::None, true, {10, 20, 101, 99}},
    {"OneAboveTheOtherEven", {0, 0, 800, 600}, SplitType::GridAndList, true, {0, 300, 800, 300}},
    {"OneAboveTheOtherHalfGoesUp", {0, 0, 800, 101}, SplitType::GridAndMap, true, {0, 50, 800, 51}},
    {"SideBySideHalfGoesUp", {10, 0, 101, 600}, SplitType::GridAndList, false, {61, 0, 51, 600}},
    {"SideBySideBelowHalf", {0, 0, 99, 600}, SplitType::ListAndMap, false, {50, 0, 50, 600}},
};

// Cells as the grid's delegate sizes them: the whole grid cell.
class CellSizedDelegate : public QStyledItemDelegate {
public:
    explicit CellSizedDelegate(QSize size) : m_size(size) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_size; }

private:
    QSize m_size;
};

}   // namespace

TEST(GridGeometry, MapContentFrameHalvesWithHalvesAwayFromZero) {
    for (const HalfCase& c : kHalfCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GridGeometry::visibleMapContentFrame(c.main, c.splitType, c.horizontal), c.expected);
    }
}

TEST(GridGeometry, MainContentFrameLeavesInsetPreviewsAndSidebar) {
    GridGeometry::ContentInputs in;
    in.contentView = QRectF(0, 0, 1200, 800);
    in.insetTop = 30;
    in.previewsBarHeight = 260;
    in.previewsVisible = true;
    in.searchFilterBarWidth = 250;
    in.nonMainContentWidth = 250;
    EXPECT_EQ(GridGeometry::visibleMainContentFrame(in), QRectF(-250, 30, 950, 510));
    // A bar in its own mode, or hidden, takes no height.
    in.previewsInOwnMode = true;
    EXPECT_EQ(GridGeometry::visibleMainContentFrame(in).height(), 770.0);
    in.previewsInOwnMode = false;
    in.previewsVisible = false;
    EXPECT_EQ(GridGeometry::visibleMainContentFrame(in).height(), 770.0);
}

// The grid's own arithmetic must put every cell where QListView's icon mode puts it, or clicks would hit the
// neighbour of the item drawn under the pointer.
TEST(GridGeometry, CellsStandWhereQListViewLaysThemOut) {
    for (bool labels : {false, true}) {
        SCOPED_TRACE(labels);
        const GridGeometry g = GridGeometry::forThumbSize(87.0, labels);
        QStringListModel model;
        QStringList rows;
        for (int i = 0; i < 23; ++i) {
            rows << QString::number(i);
        }
        model.setStringList(rows);
        QListView view;
        view.setViewMode(QListView::IconMode);
        view.setFlow(QListView::LeftToRight);
        view.setWrapping(true);
        view.setMovement(QListView::Static);
        view.setResizeMode(QListView::Adjust);
        view.setUniformItemSizes(true);
        view.setGridSize(QSizeF(g.cellWidth, g.cellHeight).toSize());
        view.setFrameShape(QFrame::NoFrame);
        view.setModel(&model);
        CellSizedDelegate delegate(QSizeF(g.cellWidth, g.cellHeight).toSize());
        view.setItemDelegate(&delegate);
        view.resize(560, 400);
        view.show();
        view.doItemsLayout();
        QApplication::processEvents();
        const int64_t columns = g.columns(view.viewport()->width());
        ASSERT_GT(columns, 1);
        for (int i : {0, 1, static_cast<int>(columns) - 1, static_cast<int>(columns), 22}) {
            const QRect drawn = view.visualRect(model.index(i));
            const QRectF cell = g.cellFrame(i, columns);
            EXPECT_EQ(QRectF(drawn), cell) << i;
        }
    }
}

TEST(GridGeometry, HitsRangesAndScrollTargets) {
    const GridGeometry g = GridGeometry::forThumbSize(87.0, true);
    const int64_t columns = 4;
    const int64_t count = 10;   // rows of 4, 4 and 2
    EXPECT_EQ(GridGeometry::rows(count, columns), 3);
    EXPECT_EQ(g.itemAt(g.thumbFrame(6, columns).center(), count, columns), 6);
    // The label band above a row and the empty end of the last row hold no item.
    EXPECT_EQ(
        g.itemAt(QPointF(g.thumbFrame(5, columns).center().x(), g.cellFrame(5, columns).top() + 2), count, columns),
        std::nullopt);
    EXPECT_EQ(g.itemAt(g.thumbFrame(11, columns).center(), count, columns), std::nullopt);
    EXPECT_EQ(g.itemAt(QPointF(g.cellWidth * 4 + 5, 30), count, columns), std::nullopt);

    // A stretch touching rows 1 and 2 holds items 4 to 9.
    const GridGeometry::Range range = g.visibleRange(g.cellHeight + 10, g.cellHeight, count, columns);
    EXPECT_EQ(range, (GridGeometry::Range{4, 6}));
    EXPECT_EQ(g.visibleRange(0, 100, 0, columns).location, GridGeometry::Range::kNotFound);

    // A rectangle over the first two thumbs of row 0.
    const QRectF band = g.thumbFrame(0, columns).united(g.thumbFrame(1, columns)).adjusted(10, 10, -10, -10);
    EXPECT_EQ(g.itemsInRect(band, count, columns), (std::vector<int64_t>{0, 1}));

    // Shown: no scroll; below: its bottom comes to the viewport's bottom; above: its top to the top.
    const double h = g.cellHeight * 1.5;
    EXPECT_EQ(g.scrollTargetToShow(0, columns, 0, h), std::nullopt);
    EXPECT_DOUBLE_EQ(*g.scrollTargetToShow(9, columns, 0, h), 3 * g.cellHeight - h);
    EXPECT_DOUBLE_EQ(*g.scrollTargetToShow(1, columns, g.cellHeight, h), 0.0);
    EXPECT_DOUBLE_EQ(g.centredScrollY(0, count, columns, h), 0.0);
}

TEST(GridGeometry, SizesFollowTheSliderWithinItsSpan) {
    EXPECT_EQ(GridGeometry::forThumbSize(10, false).cell.baseSize, GridGeometry::kMinThumbSize);
    EXPECT_EQ(GridGeometry::forThumbSize(1000, false).cell.baseSize, GridGeometry::kMaxThumbSize);
    EXPECT_EQ(GridGeometry::forThumbSize(std::nan(""), false).cell.baseSize, GridGeometry::kMinThumbSize);
    const GridGeometry g = GridGeometry::forThumbSize(126, false);
    EXPECT_EQ(g.cellWidth, g.cell.thumbSize + g.cell.theThumbMargin);
    EXPECT_EQ(g.columns(10), 1);
    EXPECT_EQ(g.columns(g.cellWidth * 5 + 1), 5);
}

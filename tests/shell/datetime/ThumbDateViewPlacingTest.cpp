#include "shell/datetime/ThumbDateViewPlacing.h"

#include <gtest/gtest.h>

namespace {

// A window whose places the test sets: each anchor is there or not.
class FakeWindow : public ThumbDateViewPlacing::Host {
public:
    ThumbDateViewAnchor::State placementState() const override { return state; }
    std::optional<QPoint> listThumbAnchor(bool keysBackOnClose) override {
        listAsked = true;
        listKeysBack = keysBackOnClose;
        return list;
    }
    QRectF previewsBarCentreSquare() const override { return previewsSquare; }
    std::optional<QPoint> mapStripAnchor() const override { return mapStrip; }
    std::optional<QPoint> gridCellAnchor() override { return grid; }
    std::optional<QPoint> stripAnchor() override { return strip; }
    QPoint windowCentre() const override { return {500, 400}; }
    bool isViewHidden() const override { return viewHidden; }
    bool isViewShown() const override { return viewShown; }
    void placeView(QPoint anchor, bool below) override { placed = {anchor, below}; }

    ThumbDateViewAnchor::State state;
    std::optional<QPoint> list;
    QRectF previewsSquare;
    std::optional<QPoint> mapStrip;
    std::optional<QPoint> grid;
    std::optional<QPoint> strip;
    bool viewHidden = true;
    bool viewShown = false;
    bool listAsked = false;
    bool listKeysBack = false;
    std::optional<std::pair<QPoint, bool>> placed;
};

ThumbDateViewAnchor::State mapInFront(bool previews) {
    ThumbDateViewAnchor::State state;
    state.isTdvActivated = true;
    state.isMapOpenOnMain = true;
    state.arePreviewsVisible = previews;
    return state;
}

ThumbDateViewAnchor::State gridShown() {
    ThumbDateViewAnchor::State state;
    state.isTdvActivated = true;
    state.isVqsSelectionModeVisible = true;
    return state;
}

TEST(ThumbDateViewPlacing, TakesTheFirstPlaceTheWindowShowsForItsAnchor) {
    struct Case {
        const char* name;
        ThumbDateViewAnchor::State state;
        std::optional<QPoint> list;
        QRectF previewsSquare;
        std::optional<QPoint> mapStrip;
        std::optional<QPoint> grid;
        std::optional<QPoint> strip;
        std::pair<QPoint, bool> expected;
    };
    const QPoint listPoint(10, 20);
    const QPoint mapPoint(30, 40);
    const QPoint gridPoint(50, 60);
    const QPoint stripPoint(70, 80);
    const QRectF square(100, 200, 40, 30);
    const Case cases[] = {
        {"the list's thumbnail before the bar",
         mapInFront(true),
         listPoint,
         square,
         mapPoint,
         {},
         stripPoint,
         {listPoint, false}},
        {"the bar's centre tile, top middle",
         mapInFront(true),
         {},
         square,
         mapPoint,
         {},
         stripPoint,
         {QPoint(120, 200), false}},
        {"a hidden bar falls back to the strip",
         mapInFront(true),
         {},
         {},
         mapPoint,
         {},
         stripPoint,
         {stripPoint, false}},
        {"the map's strip without the bar", mapInFront(false), {}, square, mapPoint, {}, stripPoint, {mapPoint, false}},
        {"the grid's cell, opening below",
         gridShown(),
         listPoint,
         square,
         mapPoint,
         gridPoint,
         stripPoint,
         {gridPoint, true}},
        {"a grid without the item: the strip", gridShown(), {}, {}, {}, {}, stripPoint, {stripPoint, false}},
        {"nothing shows the item: the window's middle", gridShown(), {}, {}, {}, {}, {}, {QPoint(500, 400), false}},
    };
    for (const Case& c : cases) {
        FakeWindow window;
        window.state = c.state;
        window.list = c.list;
        window.previewsSquare = c.previewsSquare;
        window.mapStrip = c.mapStrip;
        window.grid = c.grid;
        window.strip = c.strip;
        ThumbDateViewPlacing placing(window);
        EXPECT_EQ(placing.anchor(), c.expected) << c.name;
        EXPECT_EQ(window.listAsked, c.state.isMapOpenOnMain) << c.name << ": only a preview anchor asks the list";
    }
}

TEST(ThumbDateViewPlacing, StandsInThePreviewsBarOnlyWhileItsTileShows) {
    FakeWindow window;
    window.state = mapInFront(true);
    ThumbDateViewPlacing placing(window);
    EXPECT_FALSE(placing.isInPreviewsBar());
    window.previewsSquare = QRectF(0, 0, 40, 30);
    EXPECT_TRUE(placing.isInPreviewsBar());
    window.state = mapInFront(false);
    EXPECT_FALSE(placing.isInPreviewsBar());
}

TEST(ThumbDateViewPlacing, OnlyAnOpeningFromTheListGivesItTheKeysBack) {
    for (const bool hidden : {true, false}) {
        FakeWindow window;
        window.state = mapInFront(true);
        window.state.isListOpenOnMain = true;
        window.state.isListActive = true;
        window.list = QPoint(1, 2);
        window.viewHidden = hidden;
        ThumbDateViewPlacing placing(window);
        const ThumbDateViewAnchor::Placement where = placing.placement();
        ASSERT_EQ(where.firstRespAtSplitPrevTdv, ThumbDateViewAnchor::FocusView::ListTable);
        (void)placing.anchor();
        EXPECT_EQ(window.listKeysBack, hidden);
    }
}

TEST(ThumbDateViewPlacing, RefreshMovesOnlyAnOpenView) {
    FakeWindow window;
    window.state = gridShown();
    window.grid = QPoint(5, 6);
    ThumbDateViewPlacing placing(window);
    placing.refreshPosition();
    EXPECT_FALSE(window.placed);
    window.viewShown = true;
    placing.refreshPosition();
    ASSERT_TRUE(window.placed);
    EXPECT_EQ(*window.placed, std::make_pair(QPoint(5, 6), true));
}

}   // namespace

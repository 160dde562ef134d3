#include "timeline/view/DraggingSession.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Type = DraggingSession::Type;

DraggingSession::Start start(Type type, size_t items, int64_t count, double padding = 0.0) {
    DraggingSession::Start s;
    s.type = type;
    s.pointer = QPointF(500.0, 400.0);
    s.selectionCount = count;
    s.gridRowBottomPadding = padding;
    for (size_t i = 0; i < items; ++i) {
        s.items.push_back({QRectF(300.0 + 130.0 * static_cast<double>(i), 320.0, 126.0, 84.0), QImage()});
    }
    return s;
}

} // namespace

// Where the pictures gather and how fast: strip drags under the pointer, grid drags with the main picture's upper
// left corner 10 points right of and below it, raised by the grid's bottom padding less 6 (none without padding);
// 0.21 s for one item, 0.18 s for several, in an ease-in.
TEST(DraggingSession, ThePicturesGatherUnderThePointer) {
    struct Case {
        const char* name;
        Type type;
        size_t items;
        double padding;
        QPointF target;
        double duration;
    };
    const Case cases[] = {
        {"strip, one item", Type::Timeline, 1, 16.0, {500.0, 400.0}, 0.21},
        {"grid with padding", Type::Grid, 3, 16.0, {573.0, 442.0}, 0.18},
        {"grid without padding", Type::Grid, 1, 0.0, {573.0, 452.0}, 0.21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DraggingSession session;
        session.begin(start(c.type, c.items, 3, c.padding));
        EXPECT_EQ(session.collapseTarget(), c.target);
        EXPECT_DOUBLE_EQ(session.collapseDuration(), c.duration);
        // At the start every picture lies on its thumbnail; halfway the ease-in has covered less than half the way;
        // at the end all centres meet at the target.
        const std::vector<DraggingSession::Layer> first = session.layersAt(0.0);
        ASSERT_EQ(first.size(), c.items);
        EXPECT_EQ(first.back().frame, session.items().front().frame);
        const QPointF from = session.items().front().frame.center();
        const QPointF half = session.layersAt(c.duration / 2.0).back().frame.center();
        EXPECT_LT(QLineF(from, half).length(), QLineF(from, c.target).length() / 2.0);
        EXPECT_TRUE(session.isCollapsing(c.duration / 2.0));
        EXPECT_FALSE(session.isCollapsing(c.duration));
        for (const DraggingSession::Layer& layer : session.layersAt(c.duration)) {
            EXPECT_EQ(layer.frame.center(), c.target);
        }
        // Then the pile keeps its place relative to the pointer.
        session.refreshPosition(QPointF(530.0, 380.0));
        EXPECT_EQ(session.layersAt(1.0).back().frame.center(), c.target + QPointF(30.0, -20.0));
    }
}

// Back to front: the later items below the earlier ones, the main item on top; from two counted items the others are
// half transparent (a pile) and the main one carries the badge; a lone item has neither.
TEST(DraggingSession, PileOrderOpacityAndBadge) {
    DraggingSession session;
    session.begin(start(Type::Timeline, 3, 7));
    std::vector<DraggingSession::Layer> layers = session.layersAt(0.0);
    ASSERT_EQ(layers.size(), 3U);
    EXPECT_EQ(layers[0].frame, session.items()[2].frame);
    EXPECT_EQ(layers[1].frame, session.items()[1].frame);
    EXPECT_TRUE(layers[2].isMain);
    EXPECT_EQ(layers[0].opacity, 0.5);
    EXPECT_EQ(layers[2].opacity, 1.0);
    EXPECT_TRUE(session.hasPile());
    session.begin(start(Type::Timeline, 1, 0));
    EXPECT_FALSE(session.hasPile());
    // A folder moved as a whole counts its media although only some are drawn.
    session.begin(start(Type::Grid, 2, 40));
    EXPECT_EQ(session.selectionCount(), 40);
    EXPECT_TRUE(session.hasPile());

    // The badge: strip drags at the top edge, grid drags 34 points (plus the padding) down, other drags 9 points
    // above the bottom; wide pictures move it right by half their excess width.
    struct Badge {
        Type type;
        QSizeF image;
        double padding;
        QPointF origin;
    };
    const QSizeF badge(30.0, 24.0);
    const Badge badges[] = {
        {Type::Timeline, {84.0, 84.0}, 0.0, {0.0, -1.0}},
        {Type::Timeline, {126.0, 84.0}, 0.0, {21.0, -1.0}},
        {Type::Grid, {84.0, 84.0}, 10.0, {3.0, 20.0}},
        {Type::Grid, {127.0, 84.0}, 0.0, {25.0, 10.0}},   // 21.5 rounds away from zero
        {Type::Other, {84.0, 84.0}, 0.0, {14.0, 51.0}},
    };
    for (const Badge& b : badges) {
        EXPECT_EQ(DraggingSession::badgeOrigin(b.type, badge, b.image, b.padding), b.origin);
    }
}

// The cursor changes only when the operation does: the copy cursor for 1, the arrow for any other new value; an end
// puts the arrow back only when an operation was set.
TEST(DraggingSession, CopyCursorOnlyOnChanges) {
    std::vector<bool> calls;
    DraggingSession::Hooks hooks;
    hooks.setCopyCursor = [&](bool copy) { calls.push_back(copy); };
    DraggingSession session(hooks);
    session.begin(start(Type::Timeline, 1, 0));
    session.setDragOperation(1);
    session.setDragOperation(1);
    session.setDragOperation(8);
    session.setDragOperation(8);
    session.setDragOperation(0);
    EXPECT_EQ(calls, (std::vector<bool>{true, false, false}));
    session.endDraggingSession();
    EXPECT_EQ(calls.size(), 3U);
    session.begin(start(Type::Timeline, 1, 0));
    session.setDragOperation(1);
    session.endDraggingSession();
    EXPECT_EQ(calls, (std::vector<bool>{true, false, false, true, false}));
    EXPECT_EQ(session.dragOperation(), 0U);
    EXPECT_FALSE(session.isRunning());
    EXPECT_TRUE(session.layersAt(1.0).empty());
}

// Active mode: once gathered, the main picture alone follows the pointer, placed by the kind of drag, with the pin
// hanging below its bottom left corner; before the pictures have gathered, and outside active mode, the pile stays.
// The end of the drag leaves active mode and forgets the pin.
TEST(DraggingSession, ActiveModeShowsTheMainPictureAndItsPin) {
    struct Case {
        const char* name;
        Type type;
        double padding;
        double extension;
        QPointF topLeft;   // of the 126 x 84 picture, pointer at (510, 430)
    };
    const Case cases[] = {
        {"grid", Type::Grid, 16.0, 0.0, {520.0, 430.0}},
        {"grid without padding", Type::Grid, 0.0, 0.0, {520.0, 440.0}},
        {"strip", Type::Timeline, 0.0, 0.0, {447.0, 388.0}},
        {"location", Type::Other, 0.0, 0.0, {448.0, 384.0}},
        {"location beside the map", Type::Other, 0.0, 10.0, {453.0, 389.0}},
    };
    QImage pin(20, 30, QImage::Format_ARGB32_Premultiplied);
    pin.fill(Qt::red);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DraggingSession session;
        DraggingSession::Start s = start(c.type, 3, 3, c.padding);
        s.pinShadowExtension = c.extension;
        session.begin(std::move(s));
        session.setActiveImage(pin);
        session.setIsActive(true);
        session.refreshPosition(QPointF(510.0, 430.0));
        EXPECT_EQ(session.layersAt(0.05).size(), 3U);   // still gathering
        const std::vector<DraggingSession::Layer> layers = session.layersAt(1.0);
        ASSERT_EQ(layers.size(), 2U);
        EXPECT_EQ(layers[0].frame, QRectF(c.topLeft, QSizeF(126.0, 84.0)));
        EXPECT_TRUE(layers[0].isMain);
        EXPECT_EQ(layers[0].image, &session.items().front().image);
        EXPECT_TRUE(layers[1].isActiveImage);
        EXPECT_EQ(layers[1].frame, QRectF(c.topLeft.x(), c.topLeft.y() + 84.0 + 22.0 - c.extension - 30.0, 20.0, 30.0));

        session.setIsActive(false);
        EXPECT_EQ(session.layersAt(1.0).size(), 3U);
        session.setIsActive(true);
        session.endDraggingSession();
        EXPECT_FALSE(session.isActive());
        EXPECT_TRUE(session.activeImage().isNull());
    }
}

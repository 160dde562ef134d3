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

}   // namespace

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

namespace {

QImage pictureOf(QSizeF points) {
    QImage image(points.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

}   // namespace

// The active mode of location drags: once gathered, the single picture stands by the drag's kind (grid: 10 points
// right of and below the pointer, raised by the padding; strip: centred; pin: centred, a point right and four up,
// moved by half the shadow's room and by the track snap), the pin hanging below its left edge 22 points under its
// bottom (less the shadow's room). Thumbnails over the map show the item's head with its pin's tip on the pointer.
TEST(DraggingSession, TheActivePinFollowsThePointer) {
    const QImage foot = pictureOf({20.0, 24.0});
    const QPointF tip(8.5, 19.0);
    struct Case {
        const char* name;
        Type type;
        double padding;
        double shadow;
        QPointF snap;
        bool head;   // thumbnails over the map
        QRectF single;
        QPointF pinTip;
    };
    // The pointer ends at (600, 500); the main picture is 126 x 84, the head 20 x 18.
    const Case cases[] = {
        {"grid", Type::Grid, 16.0, 0.0, {}, false, {610.0, 500.0, 126.0, 84.0}, {618.5, 601.0}},
        {"strip", Type::Timeline, 0.0, 0.0, {}, false, {537.0, 458.0, 126.0, 84.0}, {545.5, 559.0}},
        {"pin", Type::Other, 0.0, 0.0, {}, false, {538.0, 454.0, 126.0, 84.0}, {546.5, 555.0}},
        {"pin beside the shadowed grid, snapped",
         Type::Other,
         0.0,
         10.0,
         {3.0, -2.0},
         false,
         {546.0, 457.0, 126.0, 84.0},
         {554.5, 548.0}},
        {"grid over the map", Type::Grid, 16.0, 0.0, {}, true, {591.5, 465.0, 20.0, 18.0}, {600.0, 500.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DraggingSession session;
        DraggingSession::Start s = start(c.type, 3, 3, c.padding);
        s.pinShadowExtension = c.shadow;
        for (DraggingSession::Item& item : s.items) {
            item.image = pictureOf(item.frame.size());
        }
        session.setActiveImage(foot, tip);
        if (!c.head) {
            session.setIsActive(true);   // set before the drag begins, as location drags do
        }
        session.begin(s);
        session.refreshPosition({600.0, 500.0}, c.snap);
        if (c.head) {
            session.setIsActive(true, pictureOf({20.0, 18.0}));
        }
        ASSERT_TRUE(session.isActive());
        EXPECT_EQ(session.dragImageLayerFrame(), c.single);
        ASSERT_TRUE(session.activePinTip());
        EXPECT_EQ(*session.activePinTip(), c.pinTip);
        // While gathering the pile is drawn as before; afterwards only the picture and its pin.
        EXPECT_EQ(session.layersAt(0.05).size(), 3u);
        const std::vector<DraggingSession::Layer> gathered = session.layersAt(1.0);
        ASSERT_EQ(gathered.size(), 2u);
        EXPECT_EQ(gathered[0].frame, c.single);
        EXPECT_TRUE(gathered[0].isMain);
        EXPECT_TRUE(gathered[1].isPin);
        EXPECT_EQ(gathered[1].frame, session.activeLayerFrame());
        EXPECT_EQ(gathered[1].image->cacheKey(), foot.cacheKey());
    }
}

// Leaving the map hands the drag back to its pile; the end of the drag forgets the active mode and its pin.
TEST(DraggingSession, ActiveModeEndsWithTheMapOrTheDrag) {
    DraggingSession session;
    session.setActiveImage(pictureOf({20.0, 24.0}), {8.5, 19.0});
    session.begin(start(Type::Timeline, 2, 2));
    session.setIsActive(true, pictureOf({20.0, 18.0}));
    EXPECT_EQ(session.layersAt(1.0).size(), 2u);
    session.setIsActive(false);
    EXPECT_FALSE(session.activePinTip());
    const std::vector<DraggingSession::Layer> pile = session.layersAt(1.0);
    ASSERT_EQ(pile.size(), 2u);
    EXPECT_FALSE(pile[0].isPin || pile[1].isPin);
    session.setIsActive(true);
    session.endDraggingSession();
    EXPECT_FALSE(session.isActive());
    EXPECT_TRUE(session.activeImage().isNull());
    EXPECT_TRUE(session.layersAt(1.0).empty());
}

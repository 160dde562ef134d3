#include "datetime/ThumbDateViewOpening.h"

#include <gtest/gtest.h>

using namespace tdvopening;

// The view stands on its anchor at any size: above a thumbnail its lower edge's middle, below a cell its upper
// edge's middle.
TEST(ThumbDateViewOpening, TheFrameStandsOnItsAnchor) {
    const QPoint anchor(400, 300);
    EXPECT_EQ(frameAt(anchor, Edge::Above, QSize(200, 40)), QRect(300, 260, 200, 40));
    EXPECT_EQ(frameAt(anchor, Edge::Below, QSize(201, 40)), QRect(300, 300, 201, 40));
    for (const Edge edge : {Edge::Above, Edge::Below}) {
        EXPECT_EQ(anchorOf(frameAt(anchor, edge, QSize(250, 36)), edge), anchor);
    }
}

// A first opening only fades in; a later one also grows from the size the view had; an opening for the other
// picker kind changes the size alone. Everything is in place after the duration.
TEST(ThumbDateViewOpening, FadesAndGrowsOverTheDuration) {
    struct Case {
        const char* what;
        QSize from;
        bool fadeIn;
        qint64 at;
        Look look;
        bool running;
    };
    const QSize to(300, 40);
    const Case cases[] = {
        {"first opening, start", QSize(), true, 0, {to, 0.0}, true},
        {"first opening, middle", QSize(), true, kDurationMs / 2, {to, 0.5}, true},
        {"first opening, end", QSize(), true, kDurationMs, {to, 1.0}, false},
        {"again from a narrower size, start", QSize(200, 30), true, 0, {QSize(200, 30), 0.0}, true},
        {"again from a narrower size, middle", QSize(200, 30), true, kDurationMs / 2, {QSize(250, 35), 0.5}, true},
        {"other picker kind, start", QSize(360, 40), false, 0, {QSize(360, 40), 1.0}, true},
        {"other picker kind, middle", QSize(360, 40), false, kDurationMs / 2, {QSize(330, 40), 1.0}, true},
        {"other picker kind, long after", QSize(360, 40), false, 10 * kDurationMs, {to, 1.0}, false},
    };
    for (const Case& c : cases) {
        Opening opening;
        opening.start(c.from, to, c.fadeIn, 1000);
        const Look look = opening.lookAt(1000 + c.at);
        EXPECT_EQ(look.size, c.look.size) << c.what;
        EXPECT_NEAR(look.opacity, c.look.opacity, 1e-9) << c.what;
        EXPECT_EQ(opening.isRunning(1000 + c.at), c.running) << c.what;
    }
}

// A new size while the view opens goes on from the look shown then, without a jump; after the opening the view
// takes a new size at once.
TEST(ThumbDateViewOpening, ANewSizeDuringTheOpeningGoesOnFromWhereItIs) {
    Opening opening;
    opening.start(QSize(200, 40), QSize(300, 40), true, 0);
    const Look before = opening.lookAt(100);
    opening.retarget(QSize(260, 40), 100);
    EXPECT_EQ(opening.lookAt(100), before);
    EXPECT_TRUE(opening.isRunning(100 + kDurationMs - 1));
    EXPECT_EQ(opening.lookAt(100 + kDurationMs), (Look{QSize(260, 40), 1.0}));

    opening.retarget(QSize(280, 40), 100 + 2 * kDurationMs);
    EXPECT_FALSE(opening.isRunning(100 + 2 * kDurationMs));
    EXPECT_EQ(opening.lookAt(100 + 2 * kDurationMs), (Look{QSize(280, 40), 1.0}));
}

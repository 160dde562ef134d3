#include "timeline/view/StripLivePreview.h"

#include <gtest/gtest.h>

namespace {

struct Hover {
    StripGeometry geometry = StripGeometry::forStoredHeight(128.0, 300.0, false);
    StripLivePreview::Pointer at(double x, double y = 50.0) const {
        StripLivePreview::Pointer p;
        p.point = {x, y};
        p.visible = QRectF(0.0, 0.0, 2000.0, 150.0);
        p.count = 5;
        return p;
    }
    [[nodiscard]] double left(int64_t i) const { return geometry.imageXAtIndex(i); }
    [[nodiscard]] double right(int64_t i) const { return left(i) + geometry.thumbSize; }
};

TEST(StripLivePreview, ThePointerAnnouncesTheItemUnderItOnce) {
    const Hover h;
    StripLivePreview preview;
    // Not running: the pointer says nothing.
    EXPECT_FALSE(preview.pointerMoved(true, h.at(h.left(1) + 5.0), h.geometry).post);

    const StripLivePreview::Answer on = preview.keysChanged(true, true, h.at(h.left(1) + 5.0), h.geometry);
    EXPECT_TRUE(on.started);
    EXPECT_EQ(on.post, 1);
    // The same item again: nothing; across the gap, the next item from its middle on.
    EXPECT_FALSE(preview.pointerMoved(true, h.at(h.left(1) + 20.0), h.geometry).post);
    const double gapMiddle = (h.right(1) + h.left(2)) / 2.0;
    EXPECT_FALSE(preview.pointerMoved(true, h.at(gapMiddle - 1.0), h.geometry).post);
    EXPECT_EQ(preview.pointerMoved(true, h.at(gapMiddle + 1.0), h.geometry).post, 2);
    // Past the strip's end: -1 once.
    EXPECT_EQ(preview.pointerMoved(true, h.at(h.right(4) + 200.0), h.geometry).post, -1);
    EXPECT_FALSE(preview.pointerMoved(true, h.at(h.right(4) + 300.0), h.geometry).post);

    // On the one-point line to the other strip nothing changes; below it the pointer is off this strip.
    StripLivePreview::Pointer line = h.at(h.left(2) + 5.0, 150.5);
    line.twoTimelines = true;
    EXPECT_EQ(preview.pointerMoved(true, h.at(h.left(3)), h.geometry).post, 3);
    EXPECT_FALSE(preview.pointerMoved(true, line, h.geometry).post);
    EXPECT_EQ(preview.index(), 3);
    line.point.setY(152.0);
    EXPECT_EQ(preview.pointerMoved(true, line, h.geometry).post, -1);
    StripLivePreview::Pointer second = h.at(h.left(2) + 5.0, -0.5);
    second.twoTimelines = second.isSecondTimeline = true;
    EXPECT_FALSE(StripLivePreview::hoveredIndex(second, h.geometry).has_value());

    // The keys let go (seen by an event or the check): it ends once.
    const StripLivePreview::Answer off = preview.keysChanged(false, true, h.at(0.0), h.geometry);
    EXPECT_TRUE(off.ended);
    EXPECT_EQ(preview.index(), StripLivePreview::kNone);
    EXPECT_FALSE(preview.disable().ended);
    // Keys held while blocked: nothing starts.
    EXPECT_FALSE(preview.keysChanged(true, false, h.at(h.left(1)), h.geometry).started);
    EXPECT_FALSE(preview.isEnabled());
}

TEST(StripLivePreview, AMenuPausesAndTheCloseResumes) {
    const Hover h;
    StripLivePreview preview;
    preview.keysChanged(true, true, h.at(h.left(0)), h.geometry);
    preview.pause();
    EXPECT_TRUE(preview.wasEnabled());
    // Resumed with the keys still held: it looks again at once.
    const StripLivePreview::Answer resumed = preview.resume(true, h.at(h.left(2)), h.geometry);
    EXPECT_TRUE(resumed.started);
    EXPECT_EQ(resumed.post, 2);
    EXPECT_FALSE(preview.wasEnabled());
    // Resumed after the keys went: it ends.
    preview.pause();
    EXPECT_TRUE(preview.resume(false, h.at(h.left(2)), h.geometry).ended);
    // A menu opened without the preview: the close changes nothing.
    preview.pause();
    const StripLivePreview::Answer nothing = preview.resume(true, h.at(h.left(2)), h.geometry);
    EXPECT_FALSE(nothing.started);
    EXPECT_FALSE(nothing.post);
}

TEST(StripQuickScroll, LayersComeBackWhenTheStripIsAtRest) {
    StripQuickScroll quick;
    EXPECT_TRUE(quick.enable(0.0, false));
    EXPECT_TRUE(quick.shouldQuickScroll());
    EXPECT_FALSE(quick.enable(10.0, false));   // already running
    // The first layout drops the layers, once.
    EXPECT_TRUE(quick.takeClean());
    EXPECT_FALSE(quick.takeClean());
    // More than 1.1 points per tick: still moving; then 1.0: at rest, one layout.
    EXPECT_EQ(quick.tick(300.0, false), StripQuickScroll::Tick::Continue);
    EXPECT_EQ(quick.tick(301.2, false), StripQuickScroll::Tick::Continue);
    EXPECT_EQ(quick.tick(302.2, false), StripQuickScroll::Tick::RestLayout);
    EXPECT_FALSE(quick.isRunning());
    EXPECT_FALSE(quick.shouldQuickScroll());

    // The user's own scrolling ends it without a layout; during it nothing starts.
    quick.enable(0.0, false);
    EXPECT_EQ(quick.tick(500.0, true), StripQuickScroll::Tick::StopWithoutLayout);
    EXPECT_FALSE(quick.enable(0.0, true));
    EXPECT_FALSE(quick.shouldQuickScroll());
    // A primed wheel step runs the tick but keeps the layers.
    EXPECT_TRUE(quick.prime(0.0, false));
    EXPECT_FALSE(quick.shouldQuickScroll());
    EXPECT_FALSE(quick.takeClean());
    EXPECT_EQ(quick.tick(0.5, false), StripQuickScroll::Tick::RestLayout);
}

}   // namespace

#include "timeline/view/LiveResizeTracking.h"
#include "timeline/view/TimelineThumbLayers.h"

#include "folders/MySingleFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/MyThumbLayer.h"
#include "media/thumbs/MyThumbLayerCache.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/timeline/TimelineTestSupport.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using testing_support::utcDate;

namespace {

// Twenty items with thumbnails on a strip of thumb size 55 and pitch 81, 405 points visible.
class LayersFixture {
public:
    LayersFixture() {
        MySingleFolder& folder = folders.add(QStringLiteral("A"), 1);
        QImage thumb(126, 84, QImage::Format_RGB32);
        thumb.fill(Qt::darkGreen);
        for (int i = 0; i < 20; ++i) {
            source.push_back(folder.addPic(std::make_unique<MySinglePic>(QStringLiteral("IMG_%1.JPG").arg(i), folder,
                                                                         DateSource::ExifOriginal,
                                                                         utcDate(2024, 6, 1, 10, i), thumb)));
            source.back()->setIndexInSource_filtered(i);
        }
        geometry = StripGeometry::forStoredHeight(128.0, 400.0, false);
        geometry.updateWidth(405.0, 20, false);
    }
    StripGeometry::Range rangeAt(double x) const {
        return TimelineThumbLayers::layerRange(geometry.visibleThumbsRange(x, 405.0, 20, 2), 20);
    }
    TimelineThumbLayers::Look lookAt(int64_t i) const {
        return {QRectF(geometry.imageXAtIndex(i), 10.0, 55.0, 40.0), 1.0, 0};
    }
    int pass(TimelineThumbLayers& layers, double x) {
        return layers.updateThumbs(
            source, rangeAt(x), [this](MySinglePic&, int64_t i) { return lookAt(i); }, 1.0);
    }
    // Renders finish on the queue and arrive through the main thread's event loop, where one may queue another.
    static void settle(TimelineThumbLayers& layers) {
        EXPECT_TRUE(testing_support::waitUntil([&layers] {
            layers.queue().waitUntilAllOperationsAreFinished();
            QCoreApplication::processEvents();
            return layers.queue().operationCount() == 0;
        }));
        QCoreApplication::processEvents();
    }

    folder_testing::RecordingHub hub;
    timeline_testing::Folders folders;
    std::vector<MySinglePic*> source;
    StripGeometry geometry;
};

}   // namespace

TEST(TimelineThumbLayers, RangeFollowsTheVisibleItemsWithTwoBeforeAndFourMore) {
    EXPECT_EQ(TimelineThumbLayers::layerRange({0, 7}, 20), (StripGeometry::Range{0, 11}));
    EXPECT_EQ(TimelineThumbLayers::layerRange({5, 7}, 20), (StripGeometry::Range{3, 11}));
    EXPECT_EQ(TimelineThumbLayers::layerRange({15, 5}, 20), (StripGeometry::Range{13, 7}));
    EXPECT_EQ(TimelineThumbLayers::layerRange({0, 0}, 0), (StripGeometry::Range{0, 0}));
}

TEST(TimelineThumbLayers, ScrollingOneThumbDropsOneLayerAndAddsOne) {
    LayersFixture f;
    int changes = 0;
    TimelineThumbLayers layers(0, [&changes](MySinglePic&) { ++changes; });
    const double x0 = 36.0 + 81.0 * 4;   // items 4.. visible: the slice starts at 2
    EXPECT_EQ(f.pass(layers, x0), 11);
    LayersFixture::settle(layers);
    EXPECT_EQ(layers.layerCount(), 11u);
    for (int64_t i = 2; i < 13; ++i) {
        const MyThumbLayerCache& record = f.source[static_cast<size_t>(i)]->thumbs().thumbLayerCache(0);
        ASSERT_TRUE(record.cacheLayer());
        EXPECT_FALSE(record.showsCachePrev()) << i;
        EXPECT_EQ(record.cacheLayer()->upcomingContents().size(), QSize(55, 40));
    }
    EXPECT_GE(changes, 11);
    // One pitch further: item 2 loses its layer, item 13 gets one, and only that one is rendered.
    EXPECT_EQ(f.pass(layers, x0 + 81.0), 1);
    EXPECT_EQ(layers.layerCount(), 11u);
    EXPECT_FALSE(f.source[2]->thumbs().thumbLayerCache(0).cacheLayer());
    EXPECT_EQ(f.source[2]->thumbs().thumbLayerCache(0).cacheFrame(), QRectF());
    EXPECT_TRUE(f.source[13]->thumbs().thumbLayerCache(0).cacheLayer());
    LayersFixture::settle(layers);
    EXPECT_FALSE(f.source[13]->thumbs().thumbLayerCache(0).showsCachePrev());
    // Nothing moved: nothing is rendered again.
    EXPECT_EQ(f.pass(layers, x0 + 81.0), 0);
    // Another view's slot is untouched.
    EXPECT_FALSE(f.source[5]->thumbs().thumbLayerCache(1).cacheLayer());
}

TEST(TimelineThumbLayers, AStaleRenderChangesNothing) {
    LayersFixture f;
    TimelineThumbLayers layers(0, nullptr);
    f.pass(layers, 0.0);
    LayersFixture::settle(layers);
    MySinglePic& pic = *f.source[1];
    MyThumbLayerCache& record = pic.thumbs().thumbLayerCache(0);
    const std::shared_ptr<MyThumbLayer> current = record.cacheLayer();
    const QImage shown = current->upcomingContents();
    // A picture rendered for a layer the record no longer holds, and one for a layer already served.
    QImage stale(55, 40, QImage::Format_RGB32);
    stale.fill(Qt::red);
    layers.queue().finishedImageForPic(stale, pic, std::make_shared<MyThumbLayer>());
    EXPECT_EQ(current->upcomingContents(), shown);
    layers.queue().finishedImageForPic(stale, pic, current);   // showsCachePrev is already clear
    EXPECT_EQ(current->upcomingContents(), shown);
    EXPECT_FALSE(record.showsCachePrev());
    // The item's thumbnail changed meanwhile: then the same picture is taken.
    record.setShowsCachePrev(true);
    layers.queue().finishedImageForPic(stale, pic, current);
    EXPECT_EQ(current->upcomingContents(), stale);
}

TEST(LiveResizeTracking, KeepsTheVisibleSideOfTheSelectedItem) {
    LiveResizeTracking tracking;
    LiveResizeTracking::Inputs in;
    in.hasSelection = true;
    in.selectedWidened = QRectF(900, 0, 100, 100);
    in.visible = QRectF(0, 0, 950, 100);   // the item's left half is visible
    in.frameWidth = 5000;
    tracking.setLiveResizeTrackingValues(in);
    EXPECT_DOUBLE_EQ(tracking.factorAtStart(), 0.5);
    // The window shrinks by 100: the strip scrolls so that the same 50 points stay visible.
    in.visible = QRectF(0, 0, 850, 100);
    const std::optional<double> x = tracking.trackTrackRect(in);
    ASSERT_TRUE(x);
    EXPECT_DOUBLE_EQ(*x, 100.0);
    // Without anything recorded nothing moves.
    tracking.clearLiveResizeTrackingValues();
    EXPECT_FALSE(tracking.trackTrackRect(in));
}

TEST(LiveResizeTracking, NoCentreKeepingWithoutAFactor) {
    LiveResizeTracking tracking;
    LiveResizeTracking::Inputs in;
    in.visible = QRectF(400, 0, 600, 100);
    in.frameWidth = 4000;
    in.isThumbSizing = true;
    // The factor is 0 after clearing: the centre would lie at infinity, so it is left alone.
    tracking.clearLiveResizeTrackingValues();
    EXPECT_EQ(tracking.visibleCenterFactor(), 0.0);
    EXPECT_FALSE(tracking.trackTrackRect(in));
    // A centre recorded at 700 of 4000 stays at the same proportion of a strip grown to 8000.
    tracking.setLiveResizeTrackingValues(in);
    in.frameWidth = 8000;
    const std::optional<double> x = tracking.trackTrackRect(in);
    ASSERT_TRUE(x);
    EXPECT_NEAR(*x + 300.0, 1400.0, 1.0);
    // A visible stretch at 0 wide of a strip of 0 (no layout yet) gives no finite centre either.
    LiveResizeTracking empty;
    LiveResizeTracking::Inputs none;
    none.isThumbSizing = true;
    none.visible = QRectF(0, 0, 0, 0);
    empty.setLiveResizeTrackingValues(none);
    EXPECT_FALSE(empty.trackTrackRect(none));
}

TEST(LiveResizeTracking, FocusOffsets) {
    // Offset 0 centres (halves away from zero); offset 40 puts the frame 40 right of the visible left edge.
    EXPECT_DOUBLE_EQ(LiveResizeTracking::focusX(QRectF(1000, 0, 75, 75), 601, 0.0), std::round(1000 - 300.5 + 37.5));
    EXPECT_DOUBLE_EQ(LiveResizeTracking::focusX(QRectF(1000, 0, 75, 75), 600, 40.0), 960.0);
}

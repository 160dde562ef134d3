#include "media/thumbs/MyTimelineThumbsOperation.h"

#include "media/thumbs/MyThumbSublayer.h"
#include "media/thumbs/ThumbLayerRenderQueue.h"
#include "tests/media/thumbs/ThumbTestImages.h"
#include "tests/media/thumbs/ThumbsTestHub.h"
#include "media/item/ItemThumbs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace thumbs_testing;

namespace {

TEST(MyTimelineThumbsOperation, RendersIntoTheLayersPixelSize) {
    const struct {
        const char* name;
        QSizeF frame;
        double scale;
        bool alpha;
        QSize expected;   // empty: nothing rendered
    } cases[] = {
        {"Retina", {100, 60}, 2.0, false, {200, 120}}, {"FractionsTruncate", {33.3, 20.9}, 1.5, false, {49, 31}},
        {"WithAlpha", {80, 80}, 1.0, true, {80, 80}},  {"ZeroHeight", {80, 0}, 2.0, false, {}},
        {"ZeroScale", {80, 80}, 0.0, false, {}},       {"BelowOnePixel", {0.4, 10}, 2.0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage rendered =
            MyTimelineThumbsOperation::renderedImage(filledImage(252, 189, c.alpha), c.frame, c.scale);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(rendered.isNull());
            continue;
        }
        ASSERT_FALSE(rendered.isNull());
        EXPECT_EQ(rendered.size(), c.expected);
        EXPECT_EQ(rendered.devicePixelRatio(), c.scale);
        EXPECT_EQ(rendered.depth(), 32);
        // 4 samples with alpha; 3 samples in 32 bits without.
        EXPECT_EQ(rendered.hasAlphaChannel(), c.alpha);
        EXPECT_EQ(rendered.format(), c.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
}

TEST(MyThumbSublayer, OpacityCodes) {
    const struct { double set, expected; } cases[] = {{2.0, 0.6}, {3.0, 0.4}, {2.5, 0.4}, {0.5, 0.5}, {1.0, 1.0}};
    for (const auto& c : cases) {
        MyThumbSublayer badge;
        badge.setOpacity(c.set);
        EXPECT_DOUBLE_EQ(badge.opacity(), c.expected) << c.set;
    }
}

class ThumbLayerRenderQueueTest : public testing::Test {
protected:
    static constexpr int64_t kGridIndex = 3;

    // An item with a thumbnail and a layer in the grid that wants a picture.
    std::shared_ptr<MySinglePic> picWithLayer() {
        auto pic = makePics(1, &folder).front();
        pic->thumbs().setSpThumb(filledImage(300, 200));
        MyThumbLayerCache& record = pic->thumbs().thumbLayerCache(kGridIndex);
        auto layer = std::make_shared<MyThumbLayer>();
        layer->setContentsScale(2.0);
        record.setCacheLayer(layer);
        record.setCacheFrame(QRectF(10, 10, 90, 60));
        record.setShowsCachePrev(true);
        return pic;
    }
    // Lets the renderings finish and their results reach the main thread.
    void finish() {
        queue.waitUntilAllOperationsAreFinished();
        processEventsFor(30);
    }

    ThumbsTestHub hub;
    media_testing::FakeFolder folder{hub, QStringLiteral("/photos")};
    std::vector<MySinglePic*> refreshed;
    ThumbLayerRenderQueue queue{kGridIndex, false, [this](MySinglePic& pic) { refreshed.push_back(&pic); }};
};

TEST_F(ThumbLayerRenderQueueTest, TheRenderedPictureGoesToTheLayerItWasMadeFor) {
    const auto pic = picWithLayer();
    MyThumbLayerCache& record = pic->thumbs().thumbLayerCache(kGridIndex);
    auto type = std::make_shared<MyThumbSublayer>();
    record.setCacheSubLayerType(type);
    record.setCacheOpacity(2.0);

    queue.addOperationFor(*pic);
    finish();
    const std::shared_ptr<MyThumbLayer>& layer = record.cacheLayer();
    EXPECT_EQ(layer->upcomingContents().size(), QSize(180, 120));
    EXPECT_TRUE(layer->needsDisplay());
    EXPECT_FALSE(record.showsCachePrev());
    EXPECT_DOUBLE_EQ(type->opacity(), 0.6);
    EXPECT_TRUE(refreshed.empty());
}

TEST_F(ThumbLayerRenderQueueTest, AResultForAReplacedLayerIsNotApplied) {
    const auto pic = picWithLayer();
    MyThumbLayerCache& record = pic->thumbs().thumbLayerCache(kGridIndex);
    const std::shared_ptr<MyThumbLayer> first = record.cacheLayer();

    queue.addOperationFor(*pic);
    queue.waitUntilAllOperationsAreFinished();   // rendered; the result waits for the main thread
    auto second = std::make_shared<MyThumbLayer>();
    record.setCacheLayer(second);
    processEventsFor(30);

    EXPECT_TRUE(first->upcomingContents().isNull());
    EXPECT_TRUE(second->upcomingContents().isNull());
    EXPECT_TRUE(record.showsCachePrev());   // the new layer still wants its picture
    EXPECT_EQ(refreshed, std::vector<MySinglePic*>{pic.get()});
}

TEST_F(ThumbLayerRenderQueueTest, NoPictureWithoutFrameOrLayer) {
    const auto zeroHeight = picWithLayer();
    zeroHeight->thumbs().thumbLayerCache(kGridIndex).setCacheFrame(QRectF(0, 0, 90, 0));
    const auto noFrame = picWithLayer();
    noFrame->thumbs().thumbLayerCache(kGridIndex).setCacheFrame(QRectF());
    const auto served = picWithLayer();
    served->thumbs().thumbLayerCache(kGridIndex).setShowsCachePrev(false);

    for (const auto& pic : {zeroHeight, noFrame, served}) {
        queue.addOperationFor(*pic);
    }
    finish();
    EXPECT_THAT(refreshed, testing::UnorderedElementsAre(zeroHeight.get(), served.get()));
    for (const auto& pic : {zeroHeight, noFrame, served}) {
        EXPECT_TRUE(pic->thumbs().thumbLayerCache(kGridIndex).cacheLayer()->upcomingContents().isNull());
    }
}

TEST_F(ThumbLayerRenderQueueTest, ALayerRecordThatGoesTakesItsLayersOutOfTheView) {
    auto pic = picWithLayer();
    int removed = 0;
    pic->thumbs().thumbLayerCache(kGridIndex).cacheLayer()->setSuperlayerRemoval([&removed] { ++removed; });
    pic->thumbs().setupThumbCaches();   // new records replace the old ones
    EXPECT_EQ(removed, 1);
}

}   // namespace

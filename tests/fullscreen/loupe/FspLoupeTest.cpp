#include "fullscreen/loupe/FspLoupe.h"
#include "fullscreen/layers/FspLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// A loupe over a window of 1600 × 1000 points whose photo is shown at `shown`, centred, with the mouse where the
// test puts it.
struct LoupeBench {
    QSizeF window{1600, 1000};
    QSizeF shown{1500, 1000};
    QPointF mouse{800, 500};
    double stored = 200.0;
    int changes = 0;
    FspManualClock clock;
    FspLoupe loupe{FspLoupe::Host{[this] { return window; }, [this] { return shown; }, [this] { return mouse; },
                                  [this] { return clock.now(); }, [this] { return stored; },
                                  [this](double side) { stored = side; }, [this] { ++changes; }}};

    bool openOver(QSizeF content, bool upscaleable = false) {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return loupe.open(image, content, upscaleable, false);
    }
    // Where, in the loupe's own coordinates, the picture shows the photo's spot under the mouse.
    [[nodiscard]] QPointF spotUnderMouse() const {
        const QRectF picture = loupe.imageRect();
        const double fx = (mouse.x() - (window.width() - shown.width()) / 2.0) / shown.width();
        const double fy = (mouse.y() - (window.height() - shown.height()) / 2.0) / shown.height();
        return {picture.x() + fx * picture.width(), picture.y() + fy * picture.height()};
    }
};

FspLoupe::Delta scroll(double dy, bool option, FspLoupe::Momentum momentum = FspLoupe::Momentum::None) {
    FspLoupe::Delta delta;
    delta.deltaY = dy;
    delta.option = option;
    delta.momentum = momentum;
    return delta;
}

}   // namespace

TEST(FspLoupeRules, LowestStepFollowsTheOnScreenScale) {
    struct Case {
        QSizeF content, shown;
        bool upscaleable;
        std::optional<double> step;
    };
    const Case cases[] = {
        {{1000, 800}, {1000, 800}, false, 1.0},   // shown at 100 %: the loupe starts at 200 %
        {{4000, 3000}, {1240, 930}, false, -1.5},   // 0.31: 40 %
        {{4000, 3000}, {1200, 900}, false, 1.0 - 1.0 / 0.3},   // exactly 0.3 stays 0.3
        {{400, 300}, {1000, 750}, true, 2.0},   // enlarged 2.5 times: 300 %
        {{0, 300}, {1000, 750}, false, std::nullopt},   // a size of zero is not loupeable
        {{400, 300}, {0, 0}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> step = FspLoupe::lowestStep(c.content, c.shown, c.upscaleable);
        ASSERT_EQ(step.has_value(), c.step.has_value()) << c.content.width() << " " << c.shown.width();
        if (step) {
            EXPECT_NEAR(*step, *c.step, 1e-9) << c.content.width() << " " << c.shown.width();
            EXPECT_LE(FspLoupe::magnification(*step), FspLoupe::magnification(FspLoupe::kMaxStep));
        }
    }
    EXPECT_NEAR(FspLoupe::magnification(-1.5), 0.4, 1e-12);
}

TEST(FspLoupeRules, BadgeTextsAndFrameSizes) {
    const std::pair<double, QString> badges[] = {{0.0, QString()},
                                                 {1.0, QStringLiteral("200 %")},
                                                 {4.0, QStringLiteral("500 %")},
                                                 {-2.0, QStringLiteral("\u2248 33 %")},
                                                 {-1.5, QStringLiteral("40 %")},
                                                 {0.3, QStringLiteral("130 %")},
                                                 {0.25, QStringLiteral("125 %")}};
    for (const auto& [step, text] : badges) {
        EXPECT_EQ(FspLoupe::badgeText(step), text) << step;
    }
    const QSizeF window(1600, 1000);
    EXPECT_EQ(FspLoupe::frameSize(100, window), QSizeF(150, 150));
    EXPECT_EQ(FspLoupe::frameSize(300, window), QSizeF(300, 300));
    // Larger than the window: its larger side, clipped to the window in the other direction.
    EXPECT_EQ(FspLoupe::frameSize(5000, window), QSizeF(1600, 1000));
    // Near the left edge the frame stops at 0 and the cut-off part is the diversion.
    const FspLoupe::Placement left = FspLoupe::centredFrame({30, 500}, {200, 200}, window, false);
    EXPECT_EQ(left.frame, QRectF(0, 400, 200, 200));
    EXPECT_EQ(left.diversion, QPointF(-70, 0));
    const FspLoupe::Placement corner = FspLoupe::centredFrame({1590, 990}, {200, 200}, window, true);
    EXPECT_EQ(corner.frame, QRectF(1400, 800, 200, 200));
    EXPECT_EQ(corner.diversion, QPointF(90, 90));
}

TEST(FspLoupeRules, AmountsOfScrollsAndPinches) {
    EXPECT_EQ(FspLoupe::amountForScroll(0, 10, true), 2);
    EXPECT_EQ(FspLoupe::amountForScroll(0, 1, false), 6);
    EXPECT_EQ(FspLoupe::amountForScroll(0, -2, true), -1);   // rounded down
    EXPECT_EQ(FspLoupe::amountForScroll(15, 0, true), 3);   // the horizontal delta when there is no vertical one
    EXPECT_EQ(FspLoupe::amountForMagnify(0.05), 10);
}

// The content shows the photo's spot under the mouse in the loupe's middle, also where the frame is stopped at
// the window's edge; Command pins the frame while the content follows the mouse.
TEST(FspLoupe, ContentFollowsTheMouseAndCommandPins) {
    LoupeBench bench;
    bench.shown = bench.window;
    ASSERT_TRUE(bench.openOver({4000, 2500}));
    const auto near = [](QPointF a, QPointF b) {
        return std::abs(a.x() - b.x()) <= 1.5 && std::abs(a.y() - b.y()) <= 1.5;
    };
    EXPECT_EQ(bench.loupe.frame(), QRectF(700, 400, 200, 200));
    EXPECT_TRUE(near(bench.spotUnderMouse(), {100, 100}));

    bench.mouse = {30, 500};
    bench.loupe.moved(bench.mouse, false);
    EXPECT_EQ(bench.loupe.frame().x(), 0);
    // The frame stopped, the content did not: the spot stays under the mouse.
    EXPECT_TRUE(near(bench.spotUnderMouse(), {30, 100}));

    bench.mouse = {600, 500};
    bench.loupe.moved(bench.mouse, false);
    const QRectF following = bench.loupe.frame();
    bench.mouse = {640, 520};
    bench.loupe.moved(bench.mouse, true);
    EXPECT_TRUE(bench.loupe.isPinned());
    EXPECT_EQ(bench.loupe.frame(), following);
    const QPointF pinnedScroll = bench.loupe.scrollOffset();
    bench.mouse = {700, 560};
    bench.loupe.moved(bench.mouse, true);
    EXPECT_EQ(bench.loupe.frame(), following);
    EXPECT_GT(bench.loupe.scrollOffset().x(), pinnedScroll.x());
    // Moving without Command lets the frame jump back under the mouse.
    bench.loupe.moved(bench.mouse, false);
    EXPECT_FALSE(bench.loupe.isPinned());
    EXPECT_EQ(bench.loupe.frame(), QRectF(600, 460, 200, 200));
}

TEST(FspLoupe, OpeningClampsTheSideAndClosingResetsTheStep) {
    LoupeBench bench;
    bench.stored = 100;
    // 0.31 on screen: the lowest step is 40 %, the loupe opens at 100 %.
    bench.shown = {1240, 930};
    ASSERT_TRUE(bench.openOver({4000, 3000}));
    EXPECT_EQ(bench.loupe.frame().size(), QSizeF(150, 150));
    EXPECT_EQ(bench.loupe.step(), 0.0);
    EXPECT_NEAR(bench.loupe.lowestStepShown(), -1.5, 1e-9);
    bench.loupe.changeMagnification(1, nullptr);
    EXPECT_EQ(bench.loupe.step(), 1.0);
    bench.loupe.close();
    // Shown at exactly 100 %: 200 % at once.
    bench.shown = {1000, 800};
    ASSERT_TRUE(bench.openOver({1000, 800}));
    EXPECT_EQ(bench.loupe.step(), 1.0);
    bench.loupe.close();
    EXPECT_FALSE(bench.openOver({0, 0}));
    EXPECT_FALSE(bench.loupe.isOpen());
}

TEST(FspLoupe, MagnificationKeysStepsAndTheDetentAtOneHundredPercent) {
    LoupeBench bench;
    bench.shown = {1240, 930};
    ASSERT_TRUE(bench.openOver({4000, 3000}));
    // The keys from 0.3: up to 1, down to 0.
    struct Case {
        double from, amount, to;
    };
    for (const Case& c : {Case{0.3, 1, 1}, Case{0.3, -1, 0}, Case{3.5, 1, 4}, Case{4, 1, 4}, Case{-1, -1, -1.5}}) {
        bench.loupe.close();
        ASSERT_TRUE(bench.openOver({4000, 3000}));
        bench.loupe.changeMagnification(c.from, nullptr);
        ASSERT_NEAR(bench.loupe.step(), c.from, 1e-9);
        bench.clock.advance(1.0);
        bench.loupe.changeMagnification(c.amount, nullptr);
        EXPECT_NEAR(bench.loupe.step(), c.to, 1e-9) << c.from << " " << c.amount;
    }

    // A direct scroll with Option from 150 % down stops at exactly 100 % and ignores changes for 0.3 s.
    bench.loupe.close();
    ASSERT_TRUE(bench.openOver({4000, 3000}));
    FspLoupe::Delta direct;
    bench.loupe.changeMagnification(0.5, &direct);
    bench.clock.advance(1.0);
    bench.loupe.deltaed(scroll(-200, true));   // −40 steps of size, −0.8 of magnification
    EXPECT_EQ(bench.loupe.step(), 0.0);
    bench.loupe.deltaed(scroll(-50, true));
    EXPECT_EQ(bench.loupe.step(), 0.0);
    bench.loupe.changeMagnification(-1, nullptr);   // the keys wait too
    EXPECT_EQ(bench.loupe.step(), 0.0);
    bench.clock.advance(FspLoupe::kDetentSeconds + 0.01);
    bench.loupe.deltaed(scroll(-50, true));
    EXPECT_LT(bench.loupe.step(), 0.0);

    // A momentum scroll begun above 100 % never goes below it.
    bench.loupe.close();
    ASSERT_TRUE(bench.openOver({4000, 3000}));
    bench.loupe.changeMagnification(0.5, &direct);
    bench.clock.advance(1.0);
    bench.loupe.deltaed(scroll(-20, true, FspLoupe::Momentum::Began));
    for (int i = 0; i < 10; ++i) {
        bench.loupe.deltaed(scroll(-100, false, FspLoupe::Momentum::Changed));   // Option released meanwhile
    }
    EXPECT_EQ(bench.loupe.step(), 0.0);
    // A momentum scroll that begins during the block is ignored to its end.
    bench.clock.advance(1.0);
    bench.loupe.changeMagnification(0.5, &direct);
    bench.loupe.changeMagnification(-0.8, &direct);
    ASSERT_EQ(bench.loupe.step(), 0.0);
    bench.loupe.deltaed(scroll(-20, true, FspLoupe::Momentum::Began));
    bench.loupe.deltaed(scroll(-100, true, FspLoupe::Momentum::Changed));
    EXPECT_EQ(bench.loupe.step(), 0.0);
}

TEST(FspLoupe, ResizingKeepsTheMinimumAndTheWindow) {
    LoupeBench bench;
    ASSERT_TRUE(bench.openOver({4000, 3000}));
    const QSizeF before = bench.loupe.frame().size();
    bench.loupe.deltaed(scroll(10, false));   // +2: the side grows by 4
    EXPECT_EQ(bench.loupe.frame().size(), before + QSizeF(4, 4));
    EXPECT_EQ(bench.stored, 204);
    // Below 150 it stays 150, centred on the mouse.
    bench.loupe.changeSize(-100, nullptr, false);
    EXPECT_EQ(bench.loupe.frame(), QRectF(725, 425, 150, 150));
    EXPECT_TRUE(bench.loupe.animatesFrame());
    // Beyond the window's height in a landscape window: as high as the window, the width stored.
    bench.loupe.changeSize(600, nullptr, false);
    EXPECT_EQ(bench.loupe.frame().height(), 1000);
    EXPECT_EQ(bench.loupe.frame().y(), 0);
    EXPECT_EQ(bench.stored, bench.loupe.frame().width());
    EXPECT_GT(bench.loupe.frame().width(), 1000);
}

TEST(FspLoupe, CacheKeepsTheThreeLastPictures) {
    LoupeBench bench;
    QImage image(4, 4, QImage::Format_RGB32);
    for (const char* key : {"a", "b", "c"}) {
        bench.loupe.cacheImage(QLatin1String(key), image);
    }
    ASSERT_TRUE(bench.loupe.cachedImage(QStringLiteral("a")));   // used again: the newest
    bench.loupe.cacheImage(QStringLiteral("d"), image);
    EXPECT_TRUE(bench.loupe.cachedImage(QStringLiteral("a")));
    EXPECT_FALSE(bench.loupe.cachedImage(QStringLiteral("b")));
    EXPECT_TRUE(bench.loupe.cachedImage(QStringLiteral("d")));
}

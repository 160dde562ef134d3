// The map's frame with many pins: which pins can be left out because the pins above them hide them (against a
// pixel-by-pixel count), and the frame drawn with the ground kept between frames and the hidden pins left out, pixel
// for pixel the same as the map drawn anew with every pin drawn over it in turn.

#include "map/MapRenderer.h"
#include "map/pins/MapPinArt.h"
#include "map/pins/MapPinCoverage.h"
#include "map/tiles/TileFetcher.h"
#include "map/tiles/TileLoader.h"
#include "shell/map/widget/MapView.h"

#include "tests/support/WaitUntil.h"

#include <QtCore/QBuffer>
#include <QtCore/QTimer>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <random>

namespace {

// --- Which pins show ------------------------------------------------------------------------------------------------

// An image of random alpha: transparent, opaque or in between, in patches so that pixels of several images meet.
QImage coverageTestImage(std::mt19937& random, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    std::uniform_int_distribution<int> kind(0, 5);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int k = kind(random);
            const int alpha = k <= 1 ? 0 : k <= 4 ? 255 : 128;
            image.setPixel(x, y, qRgba(alpha, 0, 0, alpha));
        }
    }
    return image;
}

// The same answer counted pixel by pixel: an image shows where one of its painted pixels in the view is not under
// an opaque pixel of the images before it.
struct PixelCoverage {
    QSize size;
    std::vector<char> covered;
    QRect offer(const QImage& image, QPoint at) {
        QRect shows;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QPoint p = at + QPoint(x, y);
                if (p.x() < 0 || p.y() < 0 || p.x() >= size.width() || p.y() >= size.height()) {
                    continue;
                }
                const int alpha = qAlpha(image.pixel(x, y));
                char& cell = covered[static_cast<size_t>(p.y() * size.width() + p.x())];
                if (alpha > 0 && cell == 0) {
                    shows |= QRect(x, y, 1, 1);
                }
                cell = static_cast<char>(cell != 0 || alpha == 255);
            }
        }
        return shows;
    }
};

TEST(MapPinCoverage, WhatShowsIsWhatThePixelsCountSays) {
    struct Case {
        const char* what;
        QSize view;
        int imageWidthMin, imageWidthMax;
    };
    // Views that end inside a 64-bit word and on one; images narrower than a word, across two words and wider.
    const Case cases[] = {{"narrow images, view of 150", {150, 70}, 3, 40},
                          {"images across words, view of 128", {128, 60}, 50, 90},
                          {"wide images, view of 200", {200, 50}, 60, 140}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 random(7);
        std::vector<QImage> images;
        std::uniform_int_distribution<int> width(c.imageWidthMin, c.imageWidthMax);
        std::uniform_int_distribution<int> height(1, 30);
        for (int i = 0; i < 6; ++i) {
            images.push_back(coverageTestImage(random, width(random), height(random)));
        }
        // A fully opaque image, so that much gets hidden.
        QImage solid(48, 20, QImage::Format_ARGB32_Premultiplied);
        solid.fill(qRgba(0, 0, 255, 255));
        images.push_back(solid);
        std::uniform_int_distribution<size_t> pick(0, images.size() - 1);
        std::uniform_int_distribution<int> x(-c.imageWidthMax - 5, c.view.width() + 5);
        std::uniform_int_distribution<int> y(-35, c.view.height() + 5);
        mappins::PinCoverage coverage;
        coverage.reset(c.view);
        PixelCoverage counted{c.view, std::vector<char>(static_cast<size_t>(c.view.width() * c.view.height()), 0)};
        int shown = 0;
        int hidden = 0;
        for (int i = 0; i < 3000; ++i) {
            const QImage& image = images[pick(random)];
            const QPoint at(x(random), y(random));
            const QRect expected = counted.offer(image, at);
            ASSERT_EQ(coverage.offer(image, at), expected) << "image " << i << " at " << at.x() << "," << at.y();
            (expected.isEmpty() ? hidden : shown) += 1;
        }
        EXPECT_GT(shown, 20);
        EXPECT_GT(hidden, 20);
    }
}

TEST(MapPinCoverage, APinShowsUnlessOpaquePixelsHideAllItsPaintedOnes) {
    const QImage pin = mappins::drawPinImage({}, mappins::pinColorsFor(Qt::red, false, false), 1.0);
    QImage translucent(pin.size(), QImage::Format_ARGB32_Premultiplied);
    translucent.fill(qRgba(0, 0, 100, 200));
    QImage opaque(pin.size(), QImage::Format_ARGB32_Premultiplied);
    opaque.fill(qRgba(0, 0, 255, 255));
    struct Case {
        const char* what;
        const QImage* above;
        QPoint aboveAt;
        QPoint pinAt;
        bool shows;
    };
    const Case cases[] = {
        {"under an opaque block", &opaque, {10, 10}, {10, 10}, false},
        {"a few pixels out from under it", &opaque, {10, 10}, {5, 10}, true},
        {"under a translucent block", &translucent, {10, 10}, {10, 10}, true},
        {"under the same pin", &pin, {10, 10}, {10, 10}, true},   // its soft edge lets the one below through
        {"outside the view", &opaque, {10, 10}, {300, 10}, false},
        {"half outside, the rest hidden", &opaque, {0, 0}, {-pin.width() / 2, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mappins::PinCoverage coverage;
        coverage.reset({200, 100});
        ASSERT_FALSE(coverage.offer(*c.above, c.aboveAt).isEmpty());
        EXPECT_EQ(!coverage.offer(pin, c.pinAt).isEmpty(), c.shows);
    }
}

// --- The frame --------------------------------------------------------------------------------------------------

constexpr QSize kFrameViewSize{640, 420};

std::vector<MapPinDrawing> frameTestPins(double ratio) {
    const mappins::PinColors colors = mappins::pinColorsFor(QColor(40, 120, 220), false, false);
    const QImage plain =
        mappins::drawPinImage(mappins::pinStateFor(false, false, false, false, false, false, 0), colors, ratio);
    const QImage main =
        mappins::drawPinImage(mappins::pinStateFor(false, false, true, false, true, false, 0), colors, ratio);
    const std::optional<QImage> badge = mappins::drawPinBadge(
        mappins::PinRating::Keeper, 2, mappins::pinBadgeColorsFor(false, false, false, QColor(40, 120, 220), false),
        false, ratio);
    std::vector<MapPinDrawing> pins;
    uint64_t id = 1;
    // A dense block (most pins hidden by their neighbours), a row along the view's edges, a badged pin and the main
    // pin on top.
    for (int i = 0; i < 300; ++i) {
        MapPinDrawing d;
        d.id = id++;
        d.coordinate = {46.0 + (i % 20) * 0.0011, 14.0 + (i / 20) * 0.0013};
        d.image = plain;
        d.centerOffset = mappins::kPinCenterOffset;
        d.zPriority = 500;
        if (i == 137) {
            d.badge = badge;
            d.badgeOrigin = mappins::kBadgeFrame.topLeft();
        }
        pins.push_back(d);
    }
    for (int i = 0; i < 40; ++i) {
        MapPinDrawing d;
        d.id = id++;
        d.coordinate = {45.93 + i * 0.0043, 13.93 + (i % 3) * 0.07};
        d.image = plain;
        d.centerOffset = mappins::kPinCenterOffset;
        d.zPriority = 500;
        pins.push_back(d);
    }
    MapPinDrawing top;
    top.id = id++;
    top.coordinate = {46.01, 14.01};
    top.image = main;
    top.centerOffset = mappins::kPinCenterOffset;
    top.zPriority = 1000;
    pins.push_back(top);
    return pins;
}

QImage frameOf(MapView& view) {
    QImage image(view.size() * view.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(view.devicePixelRatioF());
    image.fill(Qt::black);
    QPainter painter(&image);
    // The map's own drawing, without its buttons and labels.
    view.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

// As a frame was drawn before: the map without pins, then each pin's image and badge in turn at its frame.
QImage frameDrawnPinByPin(MapView& view) {
    const std::vector<MapPinDrawing> pins = view.pins();
    view.setPins({});
    QImage image = frameOf(view);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const MapPinDrawing& d : pins) {
        const QRectF frame = d.frameIn(view.projection());
        painter.drawImage(frame.topLeft(), d.image);
        if (d.badge) {
            painter.drawImage(frame.topLeft() + d.badgeOrigin, *d.badge);
        }
    }
    painter.end();
    view.setPins(pins);
    return image;
}

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            count += la[x] != lb[x] ? 1 : 0;
        }
    }
    return count;
}

TEST(MapPinFrame, ThePinsLookAsWhenEachIsDrawnInTurn) {
    struct Case {
        const char* what;
        GeoCoordinate center;
        double span;   // metres
        QRectF selection;
    };
    const Case cases[] = {
        {"the block in the middle", {46.01, 14.012}, 6000, {}},
        {"pins over the edges", {45.99, 13.99}, 9000, {}},
        {"half-point places, under a selection rectangle", {46.0105, 14.0123}, 4321, {40.5, 30.5, 200, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapView view;
        view.resize(kFrameViewSize);
        view.setRegion(mapgeo::regionMakeWithDistance(c.center, c.span, c.span), false);
        view.setSelectionShape(c.selection, QColor(0, 0, 0, 50), QColor(80, 80, 80));
        view.setPins(frameTestPins(view.devicePixelRatioF()));
        const QImage expected = frameDrawnPinByPin(view);
        if (qEnvironmentVariableIsSet("H82DUMP")) {
            expected.save(QStringLiteral("/tmp/h82/expected.png"));
            frameOf(view).save(QStringLiteral("/tmp/h82/frame.png"));
        }
        EXPECT_EQ(differingPixels(frameOf(view), expected), 0);
        // The snapshot's and renderNow's way, without the kept ground.
        EXPECT_EQ(differingPixels(view.renderNow().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected), 0);
    }
}

// A fetcher that answers every tile at once with a tile of one colour.
class OneColourTileFetcher : public TileFetcher {
public:
    void configure(const QByteArray&, const QString&, qint64) override {}
    void setFinishedHandler(Finished handler) override { m_finished = std::move(handler); }
    // Its tiles come at once and are small: no limit is ever reached.
    void setLimits(int, qint64) override {}
    void start(uint64_t ticket, const QUrl&) override {
        QTimer::singleShot(0, [this, ticket] {
            QImage tile(256, 256, QImage::Format_RGB32);
            tile.fill(QColor(200, 230, 120));
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            tile.save(&buffer, "PNG");
            if (m_finished) {
                m_finished(ticket, Reply{true, false, 200, png, {}});
            }
        });
    }
    void abort(uint64_t) override {}

private:
    Finished m_finished;
};

// Between two frames something under the pins changes, or only the pins: the next frame is the one drawn anew.
TEST(MapPinFrame, TheKeptGroundFollowsWhatChangesUnderThePins) {
    MapView view;
    view.resize(kFrameViewSize);
    view.setRegion(mapgeo::regionMakeWithDistance({46.01, 14.012}, 6000, 6000), false);
    view.setPins(frameTestPins(view.devicePixelRatioF()));
    int circle = 0;
    TileLoader loader(std::make_unique<OneColourTileFetcher>());
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"the pins move",
         [&] {
             std::vector<MapPinDrawing> pins = view.pins();
             for (MapPinDrawing& d : pins) {
                 d.coordinate.latitude += 0.0005;
             }
             view.setPins(pins);
         }},
        {"a circle is added",
         [&] {
             MapCircle c;
             c.center = {46.01, 14.01};
             c.radiusMeters = 800;
             c.fill = QColor(255, 0, 0, 60);
             c.stroke = Qt::red;
             c.lineWidth = 1;
             circle = view.addCircle(c);
         }},
        {"the circle goes", [&] { view.removeOverlay(circle); }},
        {"the map goes dark", [&] { view.setDark(true); }},
        {"the map moves",
         [&] {
             view.setCenterCoordinate({46.0, 14.0}, false);
         }},
        {"a selection rectangle",
         [&] {
             view.setSelectionShape({10.5, 10.5, 300, 200}, Qt::yellow, Qt::black);
         }},
        {"tiles come",
         [&] {
             loader.setSource({QStringLiteral("https://tiles.invalid/{z}/{x}/{y}.png"), 19, {}});
             view.setTileLoader(&loader);
             view.show();
             ASSERT_TRUE(testing_support::waitUntil([&] { return loader.isIdle() && loader.memoryGeneration() > 0; }));
         }},
    };
    QImage before = frameOf(view);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const QImage after = frameOf(view);
        EXPECT_GT(differingPixels(after, before), 0);
        EXPECT_EQ(differingPixels(after, view.renderNow().convertToFormat(QImage::Format_ARGB32_Premultiplied)), 0);
        before = after;
    }
    view.setTileLoader(nullptr);
}

}   // namespace

// The pins' look without a map: the image a state gets and the key it is shared under, the badge, the order of pins,
// the clickable part, the image cache, and the rounded position of a location a file stores with few digits.

#include "map/MapDisplaySettings.h"
#include "map/pins/MapPinArt.h"
#include "map/pins/MapPinRounding.h"
#include "shell/map/widget/MapView.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <clocale>

namespace {

using mappins::PinStyle;

struct PinKeyCase {
    const char* name;
    bool mainGroup, deactivated, main, multi, moveHandle, groupInactive;
    int64_t colorIndex;
    const char* key;
};

TEST(MapPinArt, StatesAndTheirSharedImageKeys) {
    const PinKeyCase cases[] = {
        {"plain", false, false, false, false, false, false, 3, "pinImageStateActiveC_3"},
        {"colour index outside the palette", false, false, false, false, false, false, mappins::kNoColorIndex,
         "pinImageStateActiveC_9223372036854775807"},
        {"multi-selected", false, false, false, true, false, false, 0, "pinImageStateActiveB_0"},
        {"main, moving off", false, false, true, true, false, false, 2, "pinImageStateActiveA_2"},
        {"main with the move handle", false, false, true, false, true, false, 2, "pinImageStateActiveA_drag_2"},
        {"deactivated wins over main", false, true, true, false, true, false, 2, "pinImageStateInactive_main"},
        {"deactivated", false, true, false, true, false, false, 2, "pinImageStateInactive"},
        {"group partner", true, true, true, false, false, false, 2, "pinImageStateMainGroupActive"},
        {"group partner, group changed", true, false, false, false, false, true, 2, "pinImageStateMainGroupInactive"},
    };
    for (const PinKeyCase& c : cases) {
        const mappins::PinState state = mappins::pinStateFor(c.mainGroup, c.deactivated, c.main, c.multi, c.moveHandle,
                                                             c.groupInactive, c.colorIndex);
        EXPECT_EQ(mappins::pinImageKey(state).toStdString(), c.key) << c.name;
    }
}

TEST(MapPinArt, ImagesAreDrawnAtTheScreenScaleWithTheStateColours) {
    const mappins::PinColors colors = mappins::pinColorsFor(QColor(200, 40, 40), false, false);
    EXPECT_NEAR(colors.ring.alphaF(), 0.7, 0.01);
    EXPECT_NEAR(colors.ring.redF(), 1.0 - 200 / 255.0, 0.01);
    const QImage plain =
        mappins::drawPinImage(mappins::pinStateFor(false, false, false, false, false, false, 0), colors, 2.0);
    EXPECT_EQ(plain.size(), QSize(64, 78));
    EXPECT_EQ(plain.deviceIndependentSize(), mappins::kPinImageSize);
    // The ring (its outer pixel) is drawn for the main pin only; the plain pin's disc starts inside it.
    const QImage main =
        mappins::drawPinImage(mappins::pinStateFor(false, false, true, false, false, false, 0), colors, 2.0);
    const QPoint ringPixel(1, 17);   // the head's left edge, half-way down, at scale 2
    EXPECT_GT(qAlpha(main.pixel(ringPixel)), 100);
    EXPECT_LT(qAlpha(plain.pixel(ringPixel)), 40);
    // The mono mode's colours, whatever the folder's colour.
    const mappins::PinColors mono = mappins::pinColorsFor(QColor(200, 40, 40), true, false);
    EXPECT_EQ(mono.fill, mappins::monoPinColor());
    EXPECT_NEAR(mono.ring.greenF(), 1.0 - 0.193, 0.01);
}

// Heads without the needle: their keys, the folder colour at their centre (a drag pin shows the folder, not a generic
// ball), the shadow's room, and the menu image's room for the badge.
TEST(MapPinArt, HeadImagesCarryTheFolderColourAndMenuImagesMakeRoomForTheBadge) {
    struct KeyCase {
        bool active;
        int64_t type;
        const char* key;
    };
    const KeyCase keys[] = {{true, 0, "pinHeadImageStateActiveC_4"},       {true, 1, "pinHeadImageStateActiveA_4"},
                            {true, 10, "pinHeadImageStateActiveA_drag_4"}, {true, 2, "pinHeadImageStateActiveB_4"},
                            {false, 10, "pinHeadImageStateInactive_main"}, {false, 2, "pinHeadImageStateInactive"}};
    for (const KeyCase& c : keys) {
        EXPECT_EQ(mappins::pinHeadImageKey(c.active, c.type, 4).toStdString(), c.key);
    }
    const QColor folder(30, 160, 60);
    const mappins::PinColors colors = mappins::pinColorsFor(folder, false, false);
    const QImage plain = mappins::drawPinHeadImage(true, 0, colors, false, 2.0);
    EXPECT_EQ(plain.deviceIndependentSize(), mappins::kPinHeadSize);
    // The disc's edge (inside the plain head's lighter core lies the white veil) is the folder colour.
    const QColor edge = QColor::fromRgba(plain.pixel(3, 19));
    EXPECT_LT(std::abs(edge.green() - folder.green()), 30) << edge.name().toStdString();
    EXPECT_LT(edge.red(), 80);
    const QImage grey = mappins::drawPinHeadImage(false, 0, colors, false, 2.0);
    const QColor greyEdge = QColor::fromRgba(grey.pixel(3, 19));
    EXPECT_EQ(greyEdge.red(), greyEdge.green());
    // With the shadow: a bigger canvas, the head raised, a dark cast down and to the right.
    const QImage shadowed = mappins::drawPinHeadImage(true, 0, colors, true, 1.0);
    EXPECT_EQ(shadowed.deviceIndependentSize(), mappins::kPinHeadShadowSize);
    EXPECT_GT(qAlpha(shadowed.pixel(14, 21)), 20);
    EXPECT_EQ(qAlpha(plain.pixel(39, 35)), 0);
    // Menu images: the head moved right by the badge's room, the rating symbol in that room.
    struct MenuCase {
        int64_t type;
        QSize size;
    };
    for (const MenuCase& c : {MenuCase{1, QSize(33, 18)}, MenuCase{2, QSize(28, 20)}, MenuCase{3, QSize(43, 20)}}) {
        EXPECT_EQ(mappins::menuPinHeadSize(c.type).toSize(), c.size) << c.type;
    }
    const mappins::PinBadgeColors badge{folder, folder};
    const QImage head = mappins::drawPinHeadImage(true, 0, colors, false, 1.0);
    const QImage withRating = mappins::drawMenuPinHead(head, 1, mappins::PinRating::Keeper, 0, badge, false, 1.0);
    const QImage noRating = mappins::drawMenuPinHead(head, 1, mappins::PinRating::None, 0, badge, false, 1.0);
    EXPECT_GT(qAlpha(withRating.pixel(6, 8)), 100);
    EXPECT_EQ(qAlpha(noRating.pixel(6, 8)), 0);
    EXPECT_EQ(withRating.pixel(15 + 8, 9), noRating.pixel(15 + 8, 9));   // the head at x 15
    EXPECT_EQ(mappins::drawMenuPinHead(head, 0, mappins::PinRating::Keeper, 3, badge, false, 1.0).size(), head.size());
}

TEST(MapPinArt, BadgeOnlyForARatingOrJumpMarker) {
    const mappins::PinBadgeColors colors{QColor(Qt::blue), QColor(Qt::blue)};
    EXPECT_FALSE(mappins::drawPinBadge(mappins::PinRating::None, 0, colors, false, 1.0));
    // Five squares from the badge's bottom edge upwards (heights 0, 4, 8, 12, 16); their centres in the base colour.
    const std::optional<QImage> markers = mappins::drawPinBadge(mappins::PinRating::None, 5, colors, false, 1.0);
    ASSERT_TRUE(markers);
    EXPECT_EQ(markers->size(), QSize(32, 20));
    for (int i = 0; i < 5; ++i) {
        const int y = 20 - 1 - (1 + 4 * i) - 1;   // the centre square's upper row, counted from the top
        EXPECT_EQ(QColor(markers->pixel(1, y + 1)).blue(), 255) << i;
    }
    EXPECT_EQ(qAlpha(markers->pixel(20, 10)), 0);   // no symbol without a rating
    const std::optional<QImage> rejected = mappins::drawPinBadge(mappins::PinRating::Rejected, 0, colors, false, 1.0);
    ASSERT_TRUE(rejected);
    EXPECT_EQ(qAlpha(rejected->pixel(1, 18)), 0);   // no marker column
    // A rejected item's symbol of the active folder: its colour blended 80 % toward grey (light appearance).
    const mappins::PinBadgeColors rejectedColors =
        mappins::pinBadgeColorsFor(false, false, true, QColor(0, 0, 255), false);
    EXPECT_NEAR(rejectedColors.tint.blueF(), 0.2 + 0.8 * 0.5, 0.01);
    EXPECT_EQ(mappins::pinBadgeColorsFor(true, false, true, QColor(0, 0, 255), false).tint,
              QColor::fromRgbF(0.5, 0.5, 0.5));
}

TEST(MapPinArt, OrderAndClickableArea) {
    struct {
        bool main, multi, deactivated;
        double z;
    } const cases[] = {{true, false, false, 1000}, {true, false, true, 1000}, {false, true, false, 750},
                       {false, true, true, 750},   {false, false, true, 0},   {false, false, false, 500}};
    for (const auto& c : cases) {
        EXPECT_EQ(mappins::pinZPriority(c.main, c.multi, c.deactivated), c.z) << c.main << c.multi << c.deactivated;
    }
    EXPECT_EQ(mappins::pinHitRect(QRectF(100, 50, 32, 39)), QRectF(100, 50, 17, 20));

    // On the map: the topmost pin first, the group partner's pin never, a point of the frame outside the head none.
    MapView view;
    view.resize(400, 300);
    view.setRegion(mapgeo::regionMakeWithDistance({46.0, 14.0}, 5000, 5000), false);
    const QImage image = mappins::drawPinImage({}, mappins::pinColorsFor(Qt::red, false, false), 1.0);
    std::vector<MapPinDrawing> pins;
    for (const auto& [id, z, hittable] : {std::tuple{1, 500.0, true}, {2, 1000.0, true}, {3, 999.0, false}}) {
        MapPinDrawing d;
        d.id = static_cast<uint64_t>(id);
        d.coordinate = {46.0, 14.0};
        d.image = image;
        d.centerOffset = mappins::kPinCenterOffset;
        d.zPriority = z;
        d.hittable = hittable;
        pins.push_back(d);
    }
    view.setPins(pins);
    const QRectF frame = view.pins().front().frameIn(view.projection());
    // The tip of the needle stands on the location.
    EXPECT_NEAR(frame.left() + mappins::kPinTipInImage.x(), view.pointFor({46.0, 14.0}).x(), 0.01);
    EXPECT_NEAR(frame.top() + mappins::kPinTipInImage.y(), view.pointFor({46.0, 14.0}).y(), 0.01);
    EXPECT_EQ(view.pinsAt(frame.topLeft() + QPointF(8, 8)), (std::vector<uint64_t>{2, 1}));
    EXPECT_TRUE(view.pinsAt(frame.topLeft() + QPointF(8, 30)).empty());
}

TEST(MapPinArt, ImageCacheKeepsTheHundredMostRecent) {
    mappins::PinImageCache cache(100);
    QImage first(1, 1, QImage::Format_ARGB32);
    first.fill(Qt::red);
    cache.insert(QStringLiteral("k0"), first);
    QImage other(2, 2, QImage::Format_ARGB32);
    cache.insert(QStringLiteral("k0"), other);   // a stored key keeps its image
    EXPECT_EQ(cache.find(QStringLiteral("k0"))->size(), QSize(1, 1));
    for (int i = 1; i < 100; ++i) {
        cache.insert(QStringLiteral("k%1").arg(i), other);
    }
    ASSERT_TRUE(cache.find(QStringLiteral("k0")));   // used: k1 is now the least recent
    cache.insert(QStringLiteral("k100"), other);
    EXPECT_EQ(cache.size(), 100u);
    EXPECT_TRUE(cache.find(QStringLiteral("k0")));
    EXPECT_FALSE(cache.find(QStringLiteral("k1")));
}

TEST(MapPinRounding, HalfToEvenOnTheFilesGridInEveryLocale) {
    // A decimal-comma locale for both the C library and Qt while rounding.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    const QLocale qtBefore;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct {
        double value;
        int64_t digits;
        double rounded;
    } const cases[] = {{0.125, 2, 0.12},          {0.375, 2, 0.38},      {-0.125, 2, -0.12}, {48.137154, 4, 48.1372},
                       {11.575382, 6, 11.575382}, {179.99996, 4, 180.0}, {12.5, 0, 12.0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(mappins::roundedToDigits(c.value, c.digits), c.rounded) << c.value << " to " << c.digits;
    }
    QLocale::setDefault(qtBefore);
    std::setlocale(LC_ALL, before.c_str());
    if (!german) {
        GTEST_LOG_(INFO) << "no de_DE locale here: the Qt default was German only";
    }
    // Latitude and longitude each on their own grid; no rounding at all with the largest digit count.
    const GeoCoordinate c = mappins::roundedPosition({48.137154, 11.575382}, {4, 6});
    EXPECT_DOUBLE_EQ(c.latitude, 48.1372);
    EXPECT_DOUBLE_EQ(c.longitude, 11.575382);
    EXPECT_DOUBLE_EQ(mappins::roundedPosition({48.137154, 11.5}, {}).latitude, 48.137154);

    // Which pins show the grid: mode 0 all, 2 none, 1 only those not placed by the folder's tracks.
    EXPECT_TRUE(mappins::showsRoundedPosition(0, true));
    EXPECT_FALSE(mappins::showsRoundedPosition(2, false));
    EXPECT_FALSE(mappins::showsRoundedPosition(3, false));
    EXPECT_TRUE(mappins::showsRoundedPosition(1, false));
    EXPECT_FALSE(mappins::showsRoundedPosition(1, true));
}

TEST(MapQuickSelection, RadiusPerTagInMetresWhateverTheLocale) {
    struct {
        int64_t tag;
        double metric, imperial;
    } const cases[] = {{10, 100.0, 152.4},       {11, 500.0, 804.672}, {12, 1000.0, 1609.344}, {13, 10000.0, 16093.44},
                       {14, 100000.0, 160934.4}, {9, 0.0, 0.0},        {15, 0.0, 0.0},         {0, 0.0, 0.0}};
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(mapdisplay::quickSelectionRadiusForTag(c.tag, true), c.metric) << c.tag;
        EXPECT_NEAR(mapdisplay::quickSelectionRadiusForTag(c.tag, false), c.imperial, 1e-9) << c.tag;
    }
    QLocale::setDefault(before);
    // "useMeasurementOverride" 2 is imperial whatever the locale, 0 follows it.
    EXPECT_FALSE(mapdisplay::usesMetricSystem(2, true));
    EXPECT_TRUE(mapdisplay::usesMetricSystem(0, true));
}

}   // namespace

// Selecting pins without a map: the click's geometry, the meridian split, the rectangle's quadrilateral and rule, the
// radius range, the padded region, the successor of a removed main item, the arrow keys and the status texts.

#include "map/selection/MapSelection.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

using namespace mapselection;

namespace {

MapProjection selTestProjection(const GeoRegion& region, QSizeF size = {800, 600}) {
    MapProjection p;
    p.setViewSize(size);
    p.setRegion(region);
    return p;
}

HitPin selTestPin(uint64_t id, QPointF headCentre, int order, bool main = false, bool multi = false, double tipY = -1) {
    HitPin pin;
    pin.id = id;
    pin.frame = QRectF(headCentre - QPointF(8.5, 7.5), QSizeF(32, 39));
    pin.point = QPointF(headCentre.x(), tipY >= 0 ? tipY : headCentre.y() + 27);
    pin.drawOrder = order;
    pin.isMain = main;
    pin.isMulti = multi;
    return pin;
}

std::vector<const HitPin*> selTestPointers(const std::vector<HitPin>& pins) {
    std::vector<const HitPin*> out;
    for (const HitPin& p : pins) {
        out.push_back(&p);
    }
    return out;
}

}   // namespace

TEST(MapSelection, ClickGeometryGrowsTheSearchRectangleAndHitsOnlyTheRoundHead) {
    // A click at (x, y) of a pane of height H is the rectangle (x−17, H−y, 34, 39) in the map's coordinates: in the
    // view's own (y down) that is (x−17, y).
    const QRectF search = clickSearchRect({200, 100});
    EXPECT_EQ(search, QRectF(183, 100, 34, 39));
    EXPECT_EQ(grownSearchRect(search), QRectF(200 - 56, 100 - 44, 112, 127));

    const QRectF frame(100, 50, 32, 39);   // the head's square: (101, 50, 15, 15), its circle around (108.5, 57.5)
    struct Case {
        QPointF at;
        bool hit;
    };
    const Case cases[] = {
        {{108.5, 57.5}, true},   // centre
        {{101.0, 57.5}, true},   // left edge of the circle
        {{115.9, 57.5}, true},  {{116.2, 57.5}, false},   // just right of the circle
        {{101.5, 50.5}, false},   // a corner of the square outside the circle
        {{115.5, 64.5}, false},   // the opposite corner
        {{108.5, 66.0}, false},   // below the head, on the needle
    };
    for (const Case& c : cases) {
        EXPECT_EQ(headCircleContains(frame, c.at), c.hit) << c.at.x() << "," << c.at.y();
    }
}

TEST(MapSelection, RegionsAcrossTheMeridianGiveTwoMapRectangles) {
    struct Case {
        double lon;
        double span;
        bool two;
        double firstWest, firstEast, secondWest, secondEast;
    };
    const Case cases[] = {
        {179, 4, true, 177, 180, -180, -179},
        {-179, 4, true, -180, -177, 179, 180},
        {0, 4, false, -2, 2, 0, 0},
        {178, 4, false, 176, 180, 0, 0},   // touching the edge is not crossing it
    };
    const auto lonOf = [](double x) { return x / kMapWorldSize * 360.0 - 180.0; };
    for (const Case& c : cases) {
        const MapRectsOfRegion rects = approximateMapRects({{10, c.lon}, 2, c.span});
        EXPECT_NEAR(lonOf(rects.first.minX()), c.firstWest, 1e-9) << c.lon;
        EXPECT_NEAR(lonOf(rects.first.maxX()), c.firstEast, 1e-9) << c.lon;
        ASSERT_EQ(rects.second.has_value(), c.two) << c.lon;
        if (c.two) {
            EXPECT_NEAR(lonOf(rects.second->minX()), c.secondWest, 1e-9);
            EXPECT_NEAR(lonOf(rects.second->maxX()), c.secondEast, 1e-9);
            EXPECT_EQ(rects.second->minY(), rects.first.minY());
            EXPECT_EQ(rects.second->height, rects.first.height);
        }
    }

    // A click beside the meridian finds the pins on both sides of it.
    const MapProjection view = selTestProjection({{0, 180}, 20, 20});
    const QPointF click = view.pointForCoordinate({0, 180}) - QPointF(0, 20);
    std::vector<HitPin> pins;
    for (const double lon : {179.99, -179.99, 170.0}) {
        HitPin pin;
        pin.id = pins.size() + 1;
        pin.mapPoint = mapgeo::mapPointForCoordinate({0, lon});
        pins.push_back(pin);
    }
    const std::vector<const HitPin*> found = candidatesIn(view, pins, clickSearchRect(click));
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0]->id, 1U);
    EXPECT_EQ(found[1]->id, 2U);
    // Off the world the search is tried lower down, and nothing lies there either.
    const MapProjection north = selTestProjection({{80, 0}, 20, 20});
    EXPECT_TRUE(candidatesIn(north, pins, clickSearchRect({400, -2000})).empty());
}

TEST(MapSelection, ClicksChooseAPinOrTheFrontOneOfSeveral) {
    struct Case {
        const char* what;
        std::vector<HitPin> pins;
        HitFlags flags;
        HitAction action;
        std::vector<uint64_t> ids;
    };
    const QPointF at(200, 100);
    const Case cases[] = {
        {"nothing under the click", {selTestPin(1, {260, 100}, 0)}, {}, HitAction::None, {}},
        {"one pin", {selTestPin(1, at, 0)}, {}, HitAction::SelectPin, {1}},
        {"the main pin", {selTestPin(1, at, 0, true)}, {}, HitAction::DeselectMain, {1}},
        {"a context menu takes the one pin as it is",
         {selTestPin(1, at, 0, true)},
         {true},
         HitAction::ContextList,
         {1}},
        {"stacked, none selected: the one drawn in front",
         {selTestPin(1, at, 0), selTestPin(2, at, 1)},
         {},
         HitAction::ChosenOfSeveral,
         {2, 1}},
        {"the lower location wins by a point or more",
         {selTestPin(1, at + QPointF(2, 0), 0, false, false, 140), selTestPin(2, at, 5, false, false, 128)},
         {},
         HitAction::ChosenOfSeveral,
         {1, 2}},
        {"within a point, the front one",
         {selTestPin(1, at, 0, false, false, 127.5), selTestPin(2, at, 5, false, false, 127.0)},
         {},
         HitAction::ChosenOfSeveral,
         {2, 1}},
        {"the main pin first among several",
         {selTestPin(1, at, 0), selTestPin(2, at, 1, true), selTestPin(3, at, 2)},
         {},
         HitAction::ChosenOfSeveral,
         {2, 1, 3}},
        {"the only selected hit first",
         {selTestPin(1, at, 0, false, true), selTestPin(2, at, 1)},
         {},
         HitAction::ChosenOfSeveral,
         {1, 2}},
        {"among several selected, only multi-selected ones compete",
         {selTestPin(1, at, 0, false, true, 130), selTestPin(2, at, 3, false, false, 150),
          selTestPin(3, at, 1, false, true, 128)},
         {},
         HitAction::ChosenOfSeveral,
         {1, 2, 3}},
        {"context menu: the main pin first",
         {selTestPin(1, at, 0), selTestPin(2, at, 1, true)},
         {true},
         HitAction::ContextList,
         {2, 1}},
        {"moving armed: the main pin alone, dragged",
         {selTestPin(1, at, 0), selTestPin(2, at, 1, true)},
         {false, true, false},
         HitAction::DragMain,
         {2}},
        {"moving armed without the main pin: nothing",
         {selTestPin(1, at, 0)},
         {false, true, false},
         HitAction::None,
         {}},
        {"moving from its control: a click still selects",
         {selTestPin(1, at, 0)},
         {false, true, true},
         HitAction::SelectPin,
         {1}},
    };
    for (const Case& c : cases) {
        const HitResult r = hitTest(selTestPointers(c.pins), at, c.flags);
        EXPECT_EQ(r.action, c.action) << c.what;
        EXPECT_EQ(r.pins, c.ids) << c.what;
    }
}

TEST(MapSelection, TheRemovedMainItemsSuccessorIsTheNearerNeighbour) {
    const MapPoint a = mapgeo::mapPointForCoordinate({0, 0});
    const MapPoint b = mapgeo::mapPointForCoordinate({0, 1});
    const MapPoint c = mapgeo::mapPointForCoordinate({0, 3});
    const MapPoint d = mapgeo::mapPointForCoordinate({0, 5});
    EXPECT_EQ(nearestNeighbourOnTheGround({a, b, c}, 1), 0U);   // 1° west against 2° east
    EXPECT_EQ(nearestNeighbourOnTheGround({b, c, d}, 1), 2U);   // a tie: the following one
    EXPECT_EQ(nearestNeighbourOnTheGround({a, b}, 1), 0U);
    EXPECT_EQ(nearestNeighbourOnTheGround({a, b}, 0), 1U);
    EXPECT_EQ(nearestNeighbourOnTheGround({a}, 0), std::nullopt);
    EXPECT_EQ(nearestNeighbourOnTheGround({a, b}, std::nullopt), std::nullopt);
    EXPECT_EQ(nearestNeighbourInSource({2, 5, 9}, 1), 0U);
    EXPECT_EQ(nearestNeighbourInSource({2, 5, 8}, 1), 2U);   // equal gaps: the following one
    EXPECT_EQ(nearestNeighbourInSource({5}, 0), std::nullopt);
}

TEST(MapSelection, ArrowKeysWalkTheSourceWithoutWrappingAround) {
    struct Case {
        size_t count;
        std::optional<size_t> main;
        bool right;
        std::optional<size_t> to;
    };
    const Case cases[] = {
        {5, 2, true, 3},
        {5, 2, false, 1},
        {5, 4, true, std::nullopt},
        {5, 0, false, std::nullopt},
        {5, std::nullopt, true, 0},
        {5, std::nullopt, false, 4},
        {0, std::nullopt, true, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(arrowStep(c.count, c.main, c.right), c.to) << c.count << " " << c.right;
    }
}

TEST(MapSelection, RectanglesContainWhatTheirQuadrilateralHoldsAcrossTheMeridian) {
    // A rectangle from 170° E to 170° W over the equator: 175° E and 175° W are in, 0° is not.
    const MapProjection view = selTestProjection({{0, 180}, 40, 40});
    const QPointF west = view.pointForCoordinate({10, 170});
    const QPointF east = view.pointForCoordinate({-10, -170});
    const RectArea area(QRectF(west, east), [&view](QPointF p) { return view.coordinateForPoint(p); });
    EXPECT_TRUE(area.crossesMeridian());
    EXPECT_TRUE(area.contains({0, 175}));
    EXPECT_TRUE(area.contains({0, -175}));
    EXPECT_FALSE(area.contains({0, 0}));
    EXPECT_FALSE(area.contains({20, 175}));
    EXPECT_EQ(area.boundingMapRects().size(), 2U);

    // The even-odd rule on a slanted quadrilateral (latitude as x, longitude as y).
    const Quad slanted{GeoCoordinate{0, 0}, GeoCoordinate{10, 2}, GeoCoordinate{12, 12}, GeoCoordinate{2, 10}};
    EXPECT_TRUE(quadContainsCoordinate(slanted, {6, 6}));
    EXPECT_FALSE(quadContainsCoordinate(slanted, {1, 9}));   // inside the bounding box, outside the shape
    EXPECT_FALSE(quadContainsCoordinate(slanted, {13, 6}));

    // The top edge above the world while the bottom-left corner is on it: lowered to the highest row that converts.
    const MapProjection north = selTestProjection({{80, 0}, 20, 40});
    const double worldTop = north.pointForCoordinate({kMapMaxLatitude, 0}).y();
    const QRectF high(100, worldTop - 50.5, 200, 150);
    const RectArea lowered(high, [&north](QPointF p) { return north.coordinateForPoint(p); });
    EXPECT_EQ(lowered.invalidCorners(), 0);
    EXPECT_GT(lowered.corners()[1].latitude, 84.9);
    EXPECT_TRUE(lowered.contains(north.coordinateForPoint({150, worldTop + 10})));
    EXPECT_FALSE(lowered.crossesMeridian());
}

TEST(MapSelection, EachPinFollowsTheRectanglesRule) {
    struct Case {
        bool command, inside, inBase;
        RectOutcome outcome;
    };
    const Case cases[] = {
        {false, true, false, RectOutcome::Selected}, {false, true, true, RectOutcome::Selected},
        {false, false, true, RectOutcome::Selected}, {false, false, false, RectOutcome::Deselected},
        {true, true, true, RectOutcome::ToggledOff}, {true, true, false, RectOutcome::Selected},
        {true, false, true, RectOutcome::Selected},  {true, false, false, RectOutcome::Deselected},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rectOutcome(c.command, c.inside, c.inBase), c.outcome) << c.command << c.inside << c.inBase;
    }
    // The index finds exactly the points of a rectangle; the nearest point wins, the first on a tie.
    const std::vector<MapPoint> points{{10, 10}, {50, 50}, {20, 80}, {50, 10}, {90, 90}};
    const PinIndex index(points);
    std::vector<size_t> found;
    index.query({15, 5, 40, 50}, found);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<size_t>{1, 3}));
    EXPECT_EQ(nearestTo(points, {48, 48}), 1U);
    EXPECT_EQ(nearestTo({{0, 0}, {2, 0}}, {1, 0}), 0U);
    EXPECT_EQ(nearestTo({}, {1, 0}), std::nullopt);
}

TEST(MapSelection, RadiusRangeAndTheRegionPaddedForThePanels) {
    struct Case {
        double side, maximum;
    };
    const Case cases[] = {{2000.0, 1000.0}, {241.0, 121.0}, {360.8, 180.0}, {0.0, 0.0}};   // half 120.5 → 121
    for (const Case& c : cases) {
        EXPECT_EQ(radiusSliderMaximum(c.side), c.maximum) << c.side;
    }
    EXPECT_EQ(startRadius(0.0, 1000.0), 250.0);
    EXPECT_EQ(startRadius(250.0, 180.0), 180.0);
    EXPECT_EQ(startRadius(120.0, 180.0), 120.0);
    EXPECT_TRUE(circleContains({0, 0, 100, 100}, {50, 99}));
    EXPECT_FALSE(circleContains({0, 0, 100, 100}, {5, 5}));

    const GeoRegion region{{40, 10}, 2, 4};
    const GeoRegion moved = regionWithOptimizedEdgePadding(region, {800, 600}, {100, 50, 20, 250});
    EXPECT_NEAR(moved.center.latitude, 40 - 2.0 * (20 - 100) / 1200.0, 1e-12);
    EXPECT_NEAR(moved.center.longitude, 10 - 4.0 * (50 - 250) / 1600.0, 1e-12);
    EXPECT_EQ(moved.latitudeDelta, 2);
    // A view without a size leaves the region as it is (no division by zero).
    for (const QSizeF size : {QSizeF(0, 600), QSizeF(800, 0), QSizeF()}) {
        const GeoRegion same = regionWithOptimizedEdgePadding(region, size, {100, 50, 20, 250});
        EXPECT_EQ(same.center, region.center);
    }
}

TEST(MapSelection, StatusTextsTellTheSelectedPinsAndTheItemsWithoutLocation) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto with = [](auto change) {
        StatusInputs in;
        in.hasMain = true;
        in.mainHasLocation = true;
        in.activeFolderPins = 250;
        in.withMainMediaType = [](const QString& text) { return QString(text).replace("<MediaType>", "item"); };
        in.withFolderMediaTypes = [](const QString& text) { return QString(text).replace("<MediaType>", "items"); };
        change(in);
        return in;
    };
    struct Case {
        const char* what;
        StatusInputs in;
        const char* text;
    };
    const Case cases[] = {
        {"one pin, nothing else", with([](StatusInputs& in) { in.count = 1; }), ""},
        {"two of 250", with([](StatusInputs& in) {
             in.count = 2;
             in.multiEmpty = false;
         }),
         "2 of 250 locations selected"},
        {"the only pin and one item without location", with([](StatusInputs& in) {
             in.count = 1;
             in.activeFolderPins = 1;
             in.multiEmpty = false;
             in.multiWithoutLocation = 1;
         }),
         "1 location selected (and 1 item without location)"},
        {"no pin, the main item without location", with([](StatusInputs& in) { in.mainHasLocation = false; }),
         "(1 item without location)"},
        {"main item outside the compound folder", with([](StatusInputs& in) {
             in.count = 0;
             in.mainOutsideCompound = true;
         }),
         "(1 item outside the selected folders)"},
        {"a rectangle adds three", with([](StatusInputs& in) {
             in.count = 1200;
             in.activeFolderPins = 2500;
             in.multiEmpty = false;
             in.adding = 3;
         }),
         "1,200 of 2,500 locations selected (and 3 items without location)"},
        {"a setting of 0 overrides the counted value", with([](StatusInputs& in) {
             in.count = 2;
             in.multiEmpty = false;
             in.multiWithoutLocation = 4;
             in.setting = 0;
         }),
         "2 of 250 locations selected"},
        {"a negative count from a rectangle taking items away", with([](StatusInputs& in) {
             in.count = 0;
             in.multiEmpty = false;
             in.adding = -2;
         }),
         "(-2 items without location)"},
        {"a filter alone", with([](StatusInputs& in) {
             in.count = 1;
             in.filterText = QStringLiteral("Keepers");
         }),
         "(Keepers)"},
        {"a filter with a selection", with([](StatusInputs& in) {
             in.count = 3;
             in.multiEmpty = false;
             in.filterText = QStringLiteral("Keepers");
         }),
         "(Keepers)   -   3 of 250 locations selected"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(selectionStatusText(c.in).text.toStdString(), c.text) << c.what;
        EXPECT_TRUE(selectionStatusText(c.in).toolTip.isEmpty()) << c.what;
    }
    const StatusText forced = selectionStatusText(with([](StatusInputs& in) {
        in.count = 1;
        in.filterText = QStringLiteral("Nearest");
        in.filterForcedByPinLimit = true;
        in.forcedFilterToolTip = QStringLiteral("At most 1,000 pins");
    }));
    EXPECT_EQ(forced, (StatusText{QStringLiteral("(Nearest) *"), QStringLiteral("At most 1,000 pins")}));
    // Several pins selected while the limit forces filtering: the limited text, with the limit as tool tip.
    const StatusText limited = selectionStatusText(with([](StatusInputs& in) {
        in.count = 3;
        in.multiEmpty = false;
        in.filterForcedByPinLimit = true;
        in.forcedFilterToolTip = QStringLiteral("At most 1,000 pins");
    }));
    EXPECT_EQ(limited,
              (StatusText{QStringLiteral("3 of 250 shown locations selected"), QStringLiteral("At most 1,000 pins")}));
    QLocale::setDefault(before);
}

// The items without location are named by kind: one item by the main item's word, several (or a negative count) by
// the words of the folder's kinds.
TEST(MapSelection, StatusTextsNameTheKindOfMediaWithoutLocation) {
    struct Case {
        const char* what;
        bool mainHasLocation;
        int64_t multiWithoutLocation;
        int64_t adding;
        const char* text;
    };
    const Case cases[] = {
        {"the main item", false, 0, 0, "(1 movie without location)"},
        {"several", true, 3, 0, "(3 photos and movies without location)"},
        {"taken away", true, 0, -2, "(-2 photos and movies without location)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatusInputs in;
        in.hasMain = true;
        in.mainHasLocation = c.mainHasLocation;
        in.multiEmpty = c.multiWithoutLocation == 0 && c.adding == 0;
        in.multiWithoutLocation = c.multiWithoutLocation;
        in.adding = c.adding;
        in.withMainMediaType = [](const QString& text) { return QString(text).replace("<MediaType>", "movie"); };
        in.withFolderMediaTypes = [](const QString& text) {
            return QString(text).replace("<MediaType>", "photos and movies");
        };
        EXPECT_EQ(selectionStatusText(in).text.toStdString(), c.text);
    }
}

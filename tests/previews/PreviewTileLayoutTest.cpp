#include "previews/PreviewTileLayout.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace {

using preview_tile::Bar;
using preview_tile::LayoutInput;

LayoutInput tileInput(QSizeF image, double layerHeight = 212, int extra = 0) {
    LayoutInput in;
    in.layer = QRectF(0, 0, layerHeight, layerHeight);
    in.passiveBorder = 1;
    in.borderWidth = 1;
    in.referencedBorder = 1;
    in.imageSize = image;
    in.extraToRemove = extra;
    return in;
}

TEST(PreviewTileLayout, ImageIsFittedIntoTheSquareAndCentred) {
    struct Case {
        const char* name;
        QSizeF image;
        bool nearlySquare;
        int extra;
        int square;
        int fitted;
        QRectF frame;
    };
    const Case cases[] = {
        {"landscape fills the square's width", {300, 200}, false, 0, 210, 210, {1, 36, 210, 140}},
        {"a square image takes 93 % of it", {200, 200}, true, 0, 210, 195, {9, 9, 195, 195}},
        {"room kept free shrinks the square and moves both origins by 2",
         {300, 200},
         false,
         4,
         206,
         206,
         {3, 38, 206, 137}},
        {"portrait stands on the border", {200, 300}, false, 0, 210, 210, {36, 1, 140, 210}},
    };
    for (const Case& c : cases) {
        LayoutInput in = tileInput(c.image, 212, c.extra);
        in.nearlySquare = c.nearlySquare;
        const preview_tile::Layout out = preview_tile::layoutTile(in);
        EXPECT_EQ(out.square, c.square) << c.name;
        EXPECT_EQ(out.fitted, c.fitted) << c.name;
        ASSERT_TRUE(out.image.has_value()) << c.name;
        EXPECT_EQ(*out.image, c.frame) << c.name;
    }
}

TEST(PreviewTileLayout, WithoutAnImageOnlyTheBoxIsLaidOut) {
    LayoutInput in = tileInput({0, 0});
    in.bar = Bar::Full;
    in.showsPin = true;
    const preview_tile::Layout out = preview_tile::layoutTile(in);
    EXPECT_FALSE(out.image.has_value());
    EXPECT_FALSE(out.movieBar.has_value());
    EXPECT_FALSE(out.pin.has_value());
    EXPECT_FALSE(out.infoBox.isEmpty());
}

TEST(PreviewTileLayout, MovieBarInsetGrowsWithTheTileAndTheBarKeepsItsMinimumWidth) {
    EXPECT_EQ(preview_tile::movieBarInsetForWidth(100), 2);
    EXPECT_EQ(preview_tile::movieBarInsetForWidth(150), 2);
    EXPECT_EQ(preview_tile::movieBarInsetForWidth(425), 6);
    EXPECT_EQ(preview_tile::movieBarInsetForWidth(700), 10);
    EXPECT_EQ(preview_tile::movieBarInsetForWidth(1500), 10);

    // A narrow image: the bar is widened to 100 about its centre before the inset comes off.
    LayoutInput in = tileInput({100, 400}, 150);
    in.bar = Bar::Full;
    const preview_tile::Layout full = preview_tile::layoutTile(in);
    ASSERT_TRUE(full.movieBar.has_value());
    EXPECT_DOUBLE_EQ(full.movieBar->width(), 100 - 2 * 2);
    EXPECT_DOUBLE_EQ(full.movieBar->height(), 15);
    in.bar = Bar::IconOnly;
    EXPECT_DOUBLE_EQ(preview_tile::layoutTile(in).movieBar->width(), 20);
}

TEST(PreviewTileLayout, MovieBarIsLiftedOntoTheSquareOfTheTilesInnerWidth) {
    // A 300-wide tile with a full-width landscape image at the bottom: the bar would hang below the 93 % square.
    const QRectF layer(50, 20, 300, 300);
    const QRectF bar(50 + 1, 20 + 1, 298, 14);
    const QRectF limited = preview_tile::limitedMovieBarFrame(bar, layer, 1, {});
    const double inner = 298;
    const double m = std::floor(inner / 100 * 93);
    const double p = std::floor((inner - m) * 0.5);
    EXPECT_EQ(limited, QRectF(bar.x() + p, 20 + 1 + p, 298 - 2 * p, 14));
    // Nothing to place: the bar keeps its frame.
    EXPECT_EQ(preview_tile::limitedMovieBarFrame(QRectF(0, 0, 0.5, 14), layer, 1, QRectF(1, 2, 3, 4)),
              QRectF(1, 2, 3, 4));
}

TEST(PreviewTileLayout, PinPlacesFollowTheBarPositionAndTheMapStrip) {
    struct Case {
        const char* name;
        int barPosition;
        bool locationActive;
        MapPreviewState mapPreviewState;
        Bar bar;
        QPointF at;   // in the 210 × 140 image
    };
    const QSizeF pin(20, 18);
    const Case cases[] = {
        {"bottom bar: top left, 5 below the top", 0, false, MapPreviewState::None, Bar::None, {7, 140 - 18 - 5}},
        {"left bar without a movie bar", 1, false, MapPreviewState::None, Bar::None, {7, 7}},
        {"right bar above the movie bar", 2, false, MapPreviewState::None, Bar::Full, {210 - 20 - 5, 25}},
        {"right bar above an icon-only bar", 2, false, MapPreviewState::None, Bar::IconOnly, {210 - 20 - 5, 25}},
        {"map strip in use at the top left: right", 0, true, MapPreviewState::TopLeft, Bar::None, {210 - 20 - 5, 7}},
        {"map strip in use at the top right: left", 0, true, MapPreviewState::TopRight, Bar::Full, {7, 25}},
    };
    for (const Case& c : cases) {
        LayoutInput in = tileInput({300, 200});
        in.showsPin = true;
        in.pinSize = pin;
        in.barPosition = c.barPosition;
        in.locationTileActive = c.locationActive;
        in.mapPreviewState = c.mapPreviewState;
        in.bar = c.bar;
        const preview_tile::Layout out = preview_tile::layoutTile(in);
        ASSERT_TRUE(out.pin.has_value()) << c.name;
        EXPECT_EQ(out.pin->topLeft(), c.at) << c.name;
    }
}

TEST(PreviewTileLayout, InfoBoxWidensWithTheTile) {
    struct Case {
        double width;
        double shift;
    };
    // Widths 176 and 177 count alike (an even width), 178 is the first without a shift.
    const Case cases[] = {{176, -1}, {177, -1}, {178, 0}, {278, 12}};
    for (const Case& c : cases) {
        const QRectF box = preview_tile::infoBoxFrame(QRectF(100, 200, c.width, c.width), 0, 0);
        const double even = 2 * std::floor(c.width / 2);
        EXPECT_EQ(box, QRectF(100 - 7 + c.shift, 200 - 87, even + 10 - 2 * c.shift, 71)) << c.width;
    }
    // Room kept free moves the box right by a quarter and up by a half of it.
    const QRectF plain = preview_tile::infoBoxFrame(QRectF(0, 100, 300, 300), 0, 0);
    const QRectF kept = preview_tile::infoBoxFrame(QRectF(0, 100, 300, 300), 0, 4);
    EXPECT_EQ(kept.topLeft() - plain.topLeft(), QPointF(1, 2));
}

TEST(PreviewTileLayout, GuestViewStandsBelowTheTile) {
    LayoutInput in = tileInput({300, 200});
    in.layer = QRectF(40, 300, 212, 212);
    in.hasGuest = true;
    in.guestHeight = 419;
    in.guestSuperviewWidth = 600;
    in.hasItem = true;
    EXPECT_EQ(*preview_tile::layoutTile(in).guest, QRectF(17, 300 - 419 - 11, 600 - 34, 419));
    in.hasItem = false;
    in.monoFolderColors = true;
    EXPECT_EQ(preview_tile::layoutTile(in).guest->y(), 300 - 419 - 11 - 2);
}

TEST(PreviewTileLayout, CornerRadiiFollowTheWidthAndTheBorder) {
    struct Case {
        double width;
        double border;
        double inner;
        double layer;
    };
    const Case cases[] = {{199, 1, 4, 6}, {200, 2, 5, 7}, {349, 5, 7, 11}, {399, 1, 8, 10}, {400, 5, 9, 13}};
    for (const Case& c : cases) {
        const preview_tile::Radii r = preview_tile::radiiFor(c.width, c.border);
        EXPECT_EQ(r.inner, c.inner) << c.width;
        EXPECT_EQ(r.layer, c.layer) << c.width;
    }
}

TEST(PreviewTileLayout, TheVeilIsAtMost400PointsAndCentred) {
    struct Case {
        QRectF frame;
        QRectF veil;
    };
    const Case cases[] = {
        {{10, 20, 1000, 1000}, {310, 320, 400, 400}},
        {{0, 0, 401, 401}, {1, 1, 400, 400}},   // half a point rounds away from zero
        {{5, 5, 400, 400}, {5, 5, 400, 400}},
        {{7, 9, 300, 300}, {7, 9, 300, 300}},   // a small tile is covered whole
    };
    for (const Case& c : cases) {
        EXPECT_EQ(preview_tile::veilFrame(c.frame), c.veil) << c.frame.width();
    }
}

TEST(PreviewTileLayout, TintTellsTheSelectionState) {
    struct Case {
        const char* name;
        preview_tile::SelectionState state;
        double white;
        double alpha;
    };
    const UIValues light = UIValues::forAppearance(false, false);
    const Case cases[] = {
        {"unselected", {false, false, false}, 0.88, 0.9},
        {"selected, not main", {true, false, true}, 0.88, 0.75},
        {"main alone", {true, true, false}, 0.87, 0.73},
        {"main in a multi-selection", {true, true, true}, 0.85, 0.68},
    };
    for (const Case& c : cases) {
        const preview_tile::Tint t = preview_tile::tintFor(c.state, light);
        EXPECT_NEAR(t.white, c.white, 1e-9) << c.name;
        EXPECT_NEAR(t.alpha, c.alpha, 1e-9) << c.name;
    }
    // The dark set is used as it stands.
    const UIValues dark = UIValues::forAppearance(true, false);
    const preview_tile::Tint t = preview_tile::tintFor({false, false, false}, dark);
    EXPECT_EQ(t.white, dark.UI7);
    EXPECT_EQ(t.alpha, dark.UI3);
}

QImage tileFrameImage(const preview_tile::FrameLook& look) {
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    preview_tile::paintFrame(painter, look);
    return image;
}

TEST(PreviewTileLayout, FrameDrawsItsInsideOnlyWithAColourAndRingsOnlyTheSelection) {
    preview_tile::FrameLook look;
    look.bounds = QRectF(10, 10, 100, 100);
    look.borderWidth = 0;
    look.values = UIValues::forAppearance(false, true);
    // No colour: nothing at all.
    const QImage none = tileFrameImage(look);
    EXPECT_EQ(none.pixelColor(60, 60).alpha(), 0);

    look.innerColor = QColor(200, 0, 0);
    look.selection = {true, true, false};
    look.monoFolderColors = true;
    const QImage ringed = tileFrameImage(look);
    const QImage plain = [&] {
        preview_tile::FrameLook l = look;
        l.monoFolderColors = false;
        return tileFrameImage(l);
    }();
    // The ring of the main item lies 1 point inside the border, 2 points wide.
    EXPECT_NE(ringed.pixelColor(60, 11), plain.pixelColor(60, 11));
    EXPECT_EQ(ringed.pixelColor(60, 60), plain.pixelColor(60, 60));

    // The street-map look: a pale fill without tint, so the middle is lighter and fainter than the tinted one.
    preview_tile::FrameLook alt = look;
    alt.altOpticType = LocationPreviewType::OverStreetMap;
    const QColor pale = tileFrameImage(alt).pixelColor(60, 60);
    EXPECT_LT(pale.alpha(), 80);
    EXPECT_EQ(tileFrameImage(alt).pixelColor(60, 11), pale);
}

TEST(PreviewTileLayout, PinMarkFrames) {
    const QRectF base(100, 50, 300, 200);
    struct Case {
        const char* name;
        int kind;
        bool plainStill;
        QRectF frame;
    };
    const Case cases[] = {
        {"bottom bar", 0, false, {107, 50 + 200 - 23, 20, 18}},
        {"vertical bar, plain still", 1, true, {107, 57, 20, 18}},
        {"vertical bar, movie", 1, false, {107, 75, 20, 18}},
        {"right side", 2, true, {100 + 300 - 25, 57, 20, 18}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(preview_tile::pinFrame({base, c.kind, c.plainStill}), c.frame) << c.name;
    }
}

}   // namespace

#include "fullscreen/layers/FspChrome.h"
#include "fullscreen/layers/FspMarkers.h"
#include "fullscreen/FspPreView.h"

#include "tests/fullscreen/FspTestTimers.h"

#include <gtest/gtest.h>

#include <vector>

class MySinglePic;

namespace {

QImage fspTestPicture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

// An open preview of 1000 × 600 points showing a picture in (100, 50, 800, 500).
class FspSwipeTest : public ::testing::Test {
protected:
    FspSwipeTest()
        : view(clock, {{},
                       {},
                       [this](bool finished, MySinglePic* item) {
                           ended.push_back({finished, item});
                       },
                       [this](MySinglePic* item) { return item == selected; }}),
          timers(clock) {
        view.setViewSize({1000, 600});
        view.addPhotoLayer(fspTestPicture(8, 5), {}, {100, 50, 800, 500}, false);
    }
    MySinglePic* item(int n) { return reinterpret_cast<MySinglePic*>(static_cast<uintptr_t>(0x1000 + n)); }

    FspManualClock clock;
    std::vector<std::pair<bool, MySinglePic*>> ended;
    MySinglePic* selected = nullptr;
    FspPreView view;
    FspTestTimers timers;
};

}   // namespace

// The old picture leaves 100 points beyond the view's edge while the new one enters from just outside the other
// edge; both take 0.4 s with ease-out (y grows downwards here).
TEST_F(FspSwipeTest, SwipesMoveBothPicturesByTheDirectionsTable) {
    struct Case {
        int64_t direction;
        QPointF leftAt;   // where the old centre (500, 300) ends
        QPointF entersAt;   // where the new centre starts; it rests at (500, 300)
    };
    const Case cases[] = {
        {1, {500 - (400 + 500) - 100, 300}, {500 + 300 + 500, 300}},
        {2, {500 + 400 + 500 + 100, 300}, {500 - 300 - 500, 300}},
        {3, {500, 300 - (250 + 300) - 100}, {500, 300 + 200 + 300}},
        {4, {500, 300 + 250 + 300 + 100}, {500, 300 - 200 - 300}},
        {7, {500, 300}, {500, 300}},
    };
    for (const Case& c : cases) {
        view.showPhotoLayer(fspTestPicture(6, 4), {100, 50, 800, 500}, 0, item(0));
        const std::shared_ptr<FspLayer> old = view.photoLayer();
        view.showPhotoLayer(fspTestPicture(6, 4), {200, 100, 600, 400}, c.direction, item(1));
        const std::shared_ptr<FspLayer> incoming = view.photoLayer();
        ASSERT_NE(old, incoming);
        EXPECT_TRUE(view.isSwipeAnimRunning());
        EXPECT_EQ(view.photoLayerInOutAnim(), old);
        EXPECT_EQ(view.engine().presentationPosition(*old), QPointF(500, 300));
        EXPECT_EQ(view.engine().presentationPosition(*incoming), c.entersAt);
        EXPECT_EQ(old->position, c.leftAt) << c.direction;
        EXPECT_EQ(incoming->position, QPointF(500, 300));
        // Ease-out: more than half of the way at half of the time.
        timers.advance(0.2, view.layerEngine());
        if (c.direction == 1) {
            EXPECT_LT(view.engine().presentationPosition(*incoming).x(), 500 + (800 / 2.0));
        }
        timers.advance(0.2, view.layerEngine());
        EXPECT_FALSE(view.isSwipeAnimRunning());
        EXPECT_FALSE(view.engine().contains(old));
        EXPECT_EQ(view.engine().presentationPosition(*incoming), QPointF(500, 300));
        ASSERT_FALSE(ended.empty());
        EXPECT_EQ(ended.back(), std::make_pair(true, item(1)));
    }
}

// A plain replacement during a swipe waits for its end (only the last one), and is dropped when its item is no
// longer shown; a second swipe cuts the first one short.
TEST_F(FspSwipeTest, ReplacementsDuringASwipeAreParked) {
    view.showPhotoLayer(fspTestPicture(6, 4), {100, 50, 800, 500}, 1, item(1));
    const std::shared_ptr<FspLayer> swipedIn = view.photoLayer();
    view.showPhotoLayer(fspTestPicture(60, 40), {100, 50, 800, 500}, 0, item(1));
    const QImage last = fspTestPicture(80, 50);
    view.showPhotoLayer(last, {100, 50, 800, 500}, 0, item(1));
    EXPECT_EQ(view.photoLayer(), swipedIn);
    EXPECT_TRUE(view.hasParkedReplacement());
    selected = item(1);
    timers.advance(0.4, view.layerEngine());
    EXPECT_FALSE(view.hasParkedReplacement());
    EXPECT_NE(view.photoLayer(), swipedIn);
    EXPECT_EQ(view.photoLayer()->contents, last);

    // Parked for an item the user has left: dropped.
    view.showPhotoLayer(fspTestPicture(6, 4), {100, 50, 800, 500}, 2, item(2));
    const std::shared_ptr<FspLayer> second = view.photoLayer();
    view.showPhotoLayer(fspTestPicture(60, 40), {100, 50, 800, 500}, 0, item(2));
    timers.advance(0.4, view.layerEngine());
    EXPECT_EQ(view.photoLayer(), second);

    // Swiping again while a swipe runs: the picture sliding out leaves at once, its swipe reported unfinished.
    view.showPhotoLayer(fspTestPicture(6, 4), {100, 50, 800, 500}, 1, item(3));
    const std::shared_ptr<FspLayer> slidingOut = view.photoLayerInOutAnim();
    timers.advance(0.1, view.layerEngine());
    view.showPhotoLayer(fspTestPicture(6, 4), {100, 50, 800, 500}, 1, item(4));
    EXPECT_FALSE(view.engine().contains(slidingOut));
    EXPECT_EQ(ended.back(), std::make_pair(false, item(3)));
    EXPECT_TRUE(view.isSwipeAnimRunning());
}

namespace {

class FspMarkersTest : public ::testing::Test {
protected:
    FspMarkersTest() : engine(clock), timers(clock), markers(engine, timers.scheduler()) {
        markers.setViewSize({1000, 600});
    }
    void mode(int64_t hideMode) {
        FspMarkers::State state;
        state.hideMode = hideMode;
        markers.setState(state);
    }
    double opacity(const std::shared_ptr<FspLayer>& layer) { return layer ? engine.presentationOpacity(*layer) : -1.0; }

    FspManualClock clock;
    FspLayerEngine engine;
    FspTestTimers timers;
    FspMarkers markers;
};

}   // namespace

// With all markers hidden (mode 2) a rating flashes its badge at once; a second later it fades out over 1.0 s.
TEST_F(FspMarkersTest, AHiddenBadgeFlashesAfterARating) {
    mode(2);
    markers.updateRatingImages(FspMarkers::Rating::Neutral);
    markers.didRate(FspMarkers::Rating::Keeper);
    ASSERT_TRUE(markers.keeperLayer());
    EXPECT_EQ(markers.forceRatingLayerType(), FspMarkers::kForceKeeper);
    EXPECT_EQ(opacity(markers.keeperLayer()), 1.0);
    EXPECT_EQ(markers.keeperLayer()->frame(), QRectF(10, 600 - 10 - 40, 40, 40));
    timers.advance(0.99, engine);
    EXPECT_EQ(opacity(markers.keeperLayer()), 1.0);
    timers.advance(0.5, engine);
    EXPECT_GT(opacity(markers.keeperLayer()), 0.0);
    EXPECT_LT(opacity(markers.keeperLayer()), 1.0);
    timers.advance(0.6, engine);
    EXPECT_EQ(opacity(markers.keeperLayer()), 0.0);
    EXPECT_EQ(markers.forceRatingLayerType(), FspMarkers::kForceNone);

    // Cleared: the blank badge flashes the same way.
    markers.didRate(FspMarkers::Rating::Neutral);
    EXPECT_FALSE(markers.keeperLayer());
    ASSERT_TRUE(markers.neutralLayer());
    EXPECT_EQ(opacity(markers.neutralLayer()), 1.0);
    timers.advance(2.1, engine);
    EXPECT_EQ(opacity(markers.neutralLayer()), 0.0);
}

// The registered mode shows the rating badge at once and never a blank badge.
TEST_F(FspMarkersTest, ModeZeroShowsBadgesAtOnceAndNoBlankBadge) {
    mode(0);
    markers.didRate(FspMarkers::Rating::Rejected);
    EXPECT_EQ(opacity(markers.rejectedLayer()), 1.0);
    EXPECT_EQ(markers.forceRatingLayerType(), FspMarkers::kForceNone);
    markers.didRate(FspMarkers::Rating::Neutral);
    EXPECT_FALSE(markers.rejectedLayer());
    EXPECT_FALSE(markers.neutralLayer());
    EXPECT_EQ(timers.pending(), 0u);
}

TEST_F(FspMarkersTest, OverlapMarksAndTheTwoMarkContainer) {
    FspMarkers::TypeIconInputs lp;
    lp.hasDependent = lp.dependentIsMovie = lp.visualizeOverlaps = true;
    lp.hasOverlapPrev = lp.hasOverlapNext = true;
    lp.overlapStatePrev = 2;
    lp.overlapStateNext = 1;
    FspMarkers::TypeIconLayout layout = FspMarkers::typeIconLayout(lp);
    // Overlapping both neighbours: only the bottom bar; drifting apart before (red), out of order after (orange).
    EXPECT_EQ(layout.overlapBars, std::vector<QRectF>{QRectF(0, 26, 28, 2)});
    const std::vector<FspMarkers::Bar> alerts{{QRectF(0, 26, 14, 2), QColor(255, 59, 48)},
                                              {QRectF(14, 26, 14, 2), QColor(255, 149, 0)}};
    EXPECT_EQ(layout.alertBars, alerts);
    EXPECT_EQ(layout.kindPointSize, 17.0);
    // Only a previous one: the bottom bar and a half-height bar at the right edge.
    lp.hasOverlapNext = false;
    layout = FspMarkers::typeIconLayout(lp);
    EXPECT_EQ(layout.overlapBars, (std::vector<QRectF>{QRectF(0, 26, 28, 2), QRectF(26, 14, 2, 14)}));
    // A kind mark and a location mark share a 56 × 28 container, the pin at (31, 3).
    FspMarkers::TypeIconInputs movie;
    movie.isMovie = movie.showsLocation = true;
    layout = FspMarkers::typeIconLayout(movie);
    EXPECT_EQ(layout.container, QSizeF(56, 28));
    EXPECT_EQ(layout.locationFrame, QRectF(31, 3, 22, 22));
    EXPECT_EQ(layout.kindSymbol, QStringLiteral("film"));
    FspMarkers::TypeIconInputs pair;
    pair.hasDependent = true;
    EXPECT_EQ(FspMarkers::typeIconLayout(pair).kindRotation, 180.0);
    EXPECT_FALSE(FspMarkers::typeIconLayout({}).shown);
}

// A status box shown for d seconds starts to fade at (d - 2) + 0.7 s (0.7 s for 2 s or less) and is gone at d; a
// box shown for less than 0.7 s never gets a negative fade.
TEST_F(FspMarkersTest, StatusBoxTimingAndTypeIconBesideTheBadge) {
    struct Case {
        double seconds;
        double delay;
        double duration;
    };
    for (const Case& c : {Case{5.0, 3.7, 1.3}, Case{2.0, 0.7, 1.3}, Case{0.5, 0.7, 0.0}}) {
        const FspMarkers::StatusFade fade = FspMarkers::statusFade(c.seconds);
        EXPECT_NEAR(fade.delay, c.delay, 1e-9) << c.seconds;
        EXPECT_NEAR(fade.duration, c.duration, 1e-9) << c.seconds;
    }
    markers.displayStatus(QImage(78, 78, QImage::Format_ARGB32), 5.0);
    ASSERT_TRUE(markers.statusLayer());
    EXPECT_EQ(markers.statusLayer()->frame().topLeft(), QPointF(10, 10));
    timers.advance(3.69, engine);
    EXPECT_EQ(opacity(markers.statusLayer()), 1.0);
    timers.advance(0.5, engine);
    EXPECT_LT(opacity(markers.statusLayer()), 1.0);
    timers.advance(0.82, engine);
    EXPECT_FALSE(markers.statusLayer());

    // A type icon within 20 points of the badge stands at the photo's right edge.
    const QRectF badge(10, 550, 40, 40);
    EXPECT_EQ(FspMarkers::typeIconFrame({28, 28}, {60, 100, 800, 500}, badge), QRectF(60 + 800 - 28, 572, 28, 28));
    EXPECT_EQ(FspMarkers::typeIconFrame({28, 28}, {100, 100, 800, 400}, badge), QRectF(100, 472, 28, 28));
}

// The information overlay is a status box at (10, 10) that stays while it is up. While it is up the markers hidden
// by the user's choice show; hidden, it stays 0.7 s, fades over 0.8 s, and the markers fade out again. A status box
// shown meanwhile takes its place and ends it.
TEST_F(FspMarkersTest, TheInformationOverlayShowsHiddenMarkersUntilItGoes) {
    mode(2);
    markers.updateRatingImages(FspMarkers::Rating::Keeper);
    ASSERT_TRUE(markers.keeperLayer());
    ASSERT_TRUE(markers.isKeeperIconHidden());
    ASSERT_EQ(opacity(markers.keeperLayer()), 0.0);
    int gone = 0;
    markers.setInfoGoneHandler([&gone] { ++gone; });
    const QImage info(300, 120, QImage::Format_ARGB32);

    struct Case {
        const char* name;
        bool byStatusBox;
    };
    for (const Case& c : {Case{"hidden", false}, Case{"replaced by a status box", true}}) {
        SCOPED_TRACE(c.name);
        gone = 0;
        markers.showInfoLayer(info);
        markers.showHiddenMarkersForInfo();
        const std::shared_ptr<FspLayer> layer = markers.infoLayer();
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->frame(), QRectF(10, 10, 300, 120));
        EXPECT_EQ(opacity(layer), 1.0);
        EXPECT_EQ(opacity(markers.keeperLayer()), 1.0);
        // It does not fade by itself.
        timers.advance(5.0, engine);
        EXPECT_EQ(opacity(layer), 1.0);
        EXPECT_EQ(opacity(markers.keeperLayer()), 1.0);

        if (c.byStatusBox) {
            markers.displayStatusOfType(1);
            EXPECT_FALSE(engine.contains(layer));
            EXPECT_EQ(gone, 1);
        } else {
            markers.hideInfoLayerWithDuration(1.5);
            EXPECT_EQ(gone, 0);
            timers.advance(0.65, engine);
            EXPECT_EQ(opacity(layer), 1.0);
            timers.advance(0.4, engine);
            EXPECT_GT(opacity(layer), 0.0);
            EXPECT_LT(opacity(layer), 1.0);
        }
        EXPECT_FALSE(markers.infoLayer());
        markers.rehideMarkersAfterInfo();
        EXPECT_TRUE(markers.isKeeperIconHidden());
        timers.advance(1.1, engine);
        EXPECT_FALSE(engine.contains(layer));
        EXPECT_EQ(opacity(markers.keeperLayer()), 0.0);
        timers.advance(2.0, engine);
    }

    // A refresh while it is up replaces its box in place, also when boxes stack.
    gone = 0;
    markers.setAddNextStatusLayer(true);
    markers.showInfoLayer(info);
    const std::shared_ptr<FspLayer> first = markers.infoLayer();
    markers.showInfoLayer(QImage(200, 80, QImage::Format_ARGB32));
    EXPECT_FALSE(engine.contains(first));
    ASSERT_TRUE(markers.infoLayer());
    EXPECT_EQ(markers.infoLayer()->frame(), QRectF(10, 10, 200, 80));
    EXPECT_FALSE(markers.statusLayer2());
    // A stacked status box goes under it and fades alone; the overlay stays until it is hidden.
    markers.displayStatusOfType(3);
    ASSERT_TRUE(markers.statusLayer2());
    EXPECT_EQ(markers.statusLayer2()->frame().top(), 10 + 80 + 10);
    EXPECT_EQ(gone, 0);
    timers.advance(2.5, engine);
    EXPECT_EQ(opacity(markers.infoLayer()), 1.0);
}

namespace {

class FspChromeTest : public ::testing::Test {
protected:
    FspChromeTest()
        : engine(clock), timers(clock), cursor([this](bool hidden) { cursorHidden = hidden; }),
          chrome(engine, cursor,
                 FspChrome::Host{
                     [this] { return mouse; }, [this] { return open; }, [] { return true; }, timers.scheduler(), {}}) {
        chrome.setToolbarFrame({290, 420, 420, 65});
    }
    void move(QPointF to) {
        mouse = to;
        chrome.mouseMoved(to);
    }
    double opacity() { return engine.presentationOpacity(*chrome.toolbarLayer()); }

    FspManualClock clock;
    FspLayerEngine engine;
    FspTestTimers timers;
    bool cursorHidden = false;
    FspCursorController cursor;
    FspChrome chrome;
    QPointF mouse{100, 100};
    bool open = true;
};

}   // namespace

// A movement fades the toolbar in; a second after the last one it fades out and the cursor hides until the mouse
// moves; a movement event where it was hidden does not bring it back.
TEST_F(FspChromeTest, TheToolbarHidesOneSecondAfterTheLastMovementAndTheCursorWithIt) {
    move({100, 100});
    EXPECT_TRUE(chrome.isToolbarInView());
    timers.advance(0.3, engine);
    EXPECT_EQ(opacity(), 1.0);
    timers.advance(0.5, engine);
    move({120, 100});   // restarts the timer
    timers.advance(0.9, engine);
    EXPECT_EQ(opacity(), 1.0);
    EXPECT_FALSE(cursorHidden);
    timers.advance(0.2, engine);
    EXPECT_LT(opacity(), 1.0);
    timers.advance(0.3, engine);
    EXPECT_FALSE(chrome.isToolbarInView());
    EXPECT_TRUE(cursorHidden);
    ASSERT_TRUE(chrome.pointCache2());
    chrome.mouseMoved(*chrome.pointCache2());
    EXPECT_FALSE(chrome.isToolbarInView());
    move({130, 100});
    EXPECT_FALSE(cursorHidden);
    EXPECT_TRUE(chrome.isToolbarInView());
}

// No hide timer while the mouse rests on the toolbar or the gesture slider shows; the fade-out only starts from a
// fully shown toolbar.
TEST_F(FspChromeTest, WhatKeepsTheToolbarShown) {
    move({400, 450});
    EXPECT_FALSE(chrome.isHideTimerRunning());
    timers.advance(5.0, engine);
    EXPECT_EQ(opacity(), 1.0);
    chrome.isGestureSliderVisible = true;
    move({100, 100});
    EXPECT_FALSE(chrome.isHideTimerRunning());
    chrome.hideToolbar();
    chrome.hideToolbarInstantly();
    EXPECT_EQ(opacity(), 1.0);
    chrome.isGestureSliderVisible = false;

    struct Case {
        double model;
        double presentation;   // the fade's progress when hideToolbar is asked
        bool fades;
    };
    for (const Case& c : {Case{1.0, 1.0, true}, Case{1.0, 0.5, false}, Case{0.0, 0.5, false}}) {
        chrome.showToolBarInstantly();
        if (c.presentation < 1.0) {
            chrome.orderOutToolbar();
            move({100, 100 + c.presentation});
            timers.advance(0.15, engine);   // half of the fade-in
            if (c.model == 0.0) {
                chrome.toolbarLayer()->opacity = 0.0;
            }
        }
        chrome.hideToolbar();
        EXPECT_EQ(chrome.toolbarLayer()->opacity == 0.0 && c.model == 1.0, c.fades) << c.presentation;
        timers.advance(1.5, engine);
    }
}

TEST_F(FspChromeTest, ClicksOnTheToolbarAndTheTypeIconAndTheCountedCursor) {
    // Faded out, the toolbar does not take a click; the type icon always does.
    EXPECT_FALSE(chrome.isClickObscuredByUI({400, 450}, std::nullopt));
    chrome.showToolBarInstantly();
    EXPECT_TRUE(chrome.isClickObscuredByUI({400, 450}, std::nullopt));
    EXPECT_FALSE(chrome.isClickObscuredByUI({100, 100}, std::nullopt));
    EXPECT_TRUE(chrome.isClickObscuredByUI({100, 100}, QRectF(90, 90, 28, 28)));

    // Every counted hide needs its unhide; a hide until the mouse moves ends with the next movement.
    cursor.hide();
    cursor.hide();
    cursor.unhide();
    EXPECT_TRUE(cursorHidden);
    cursor.unhide();
    EXPECT_FALSE(cursorHidden);
    chrome.reallyHideCursorIfAllowed();
    EXPECT_TRUE(cursorHidden);
    chrome.orderOutToolbar();
    chrome.endStartHiding();
    EXPECT_EQ(cursor.hideCount(), 0);
    EXPECT_TRUE(cursorHidden);   // until the mouse moves
    cursor.mouseMoved();
    EXPECT_FALSE(cursorHidden);
}

// The text of a movie that cannot be played stands 140 points under the centred square; hiding the missing-file box
// takes it too. A status of type 6 shows the slideshow's duration; texts get boxes of their own size.
TEST_F(FspMarkersTest, PlaceholdersAndStatusTexts) {
    markers.showFileMissingLayer(true, true);
    EXPECT_FALSE(markers.fileMissingLayer()) << "not while the toolbar is paused";
    markers.showFileMissingLayer(true, false);
    ASSERT_TRUE(markers.fileMissingLayer());
    EXPECT_EQ(markers.fileMissingLayer()->frame(), QRectF(300, 100, 400, 400));
    markers.showMovieNotPlayableLayer(QStringLiteral("cannot be played"), false);
    ASSERT_TRUE(markers.fileUnplayableLayer());
    EXPECT_EQ(markers.fileUnplayableLayer()->frame(), QRectF(300, 240, 400, 400));
    EXPECT_EQ(FspMarkers::fileMissingFrame({1001, 601}), QRectF(301, 101, 400, 400)) << "halves away from zero";
    markers.setViewSize({800, 500});
    EXPECT_EQ(markers.fileUnplayableLayer()->frame(), QRectF(200, 190, 400, 400));
    markers.hideFileMissingLayer();
    EXPECT_FALSE(markers.fileMissingLayer());
    EXPECT_FALSE(markers.fileUnplayableLayer());

    markers.setSlideDuration(12);
    markers.displayStatusOfType(6);
    ASSERT_TRUE(markers.statusLayer());
    EXPECT_EQ(markers.statusLayer()->bounds, QSizeF(100, 100));
    markers.setAddNextStatusLayer(true);
    markers.displayStatusWithString(QStringLiteral("Slideshow"));
    ASSERT_TRUE(markers.statusLayer2());
    EXPECT_EQ(markers.statusLayer2()->frame().top(), 10 + 100 + 10) << "stacked under the first box";
    markers.setAddNextStatusLayer(false);
    markers.displayStatusWithImageAndString(4, QStringLiteral("Play"));
    ASSERT_TRUE(markers.statusLayer2());
    EXPECT_FALSE(engine.contains(markers.statusLayer())) << "without stacking the earlier boxes leave at once";
    EXPECT_EQ(markers.statusLayer2()->bounds.height(), 78);
    EXPECT_GT(markers.statusLayer2()->bounds.width(), 68 + 25);
}

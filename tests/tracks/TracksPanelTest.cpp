// The tracks panel over the map (its one-row form, its size and place against a made-up map) and the tracks' map
// pictures (when they are asked for, what is asked, what is stored) against a made-up picture service.
#include "tracks/TrackPreviews.h"
#include "tracks/TracksPanelLayout.h"

#include "TrackTestSupport.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace track_test;

namespace {

class FakePanelHost : public TracksPanelHost {
public:
    QRectF toolbarFrame() const override { return toolbar; }
    QRectF visibleMapContentFrame() const override { return content; }
    double freeMapHeight() const override { return freeHeight; }
    SplitType gridSplitType() const override { return split; }
    std::optional<double> filterPanelHeight() const override { return filter; }
    bool isTrackFilterChosen() const override { return trackFilter; }
    std::optional<double> radiusPanelHeight() const override { return radius; }
    std::optional<double> previewStripMinWidth() const override { return previewMinWidth; }

    QRectF toolbar{12.0, 0.0, 300.0, 30.0};
    QRectF content{0.0, 0.0, 1000.0, 600.0};
    double freeHeight = 600.0;
    SplitType split = SplitType::None;
    std::optional<double> filter;
    bool trackFilter = false;
    std::optional<double> radius;
    std::optional<double> previewMinWidth;
};

// Answers every request later, in order, with a plain picture (or none).
class FakeSnapshotter : public MapSnapshotter {
public:
    void snapshot(const Options& options, std::function<void(std::optional<Snapshot>)> done) override {
        requests.push_back(options);
        pending.push_back(std::move(done));
    }
    void answer(bool ok) {
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        if (!ok) {
            done(std::nullopt);
            return;
        }
        QImage image(500, 500, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        done(Snapshot{image, [](GeoCoordinate c) { return QPointF(c.longitude * 10.0, c.latitude * 10.0); }});
    }
    std::vector<Options> requests;
    std::vector<std::function<void(std::optional<Snapshot>)>> pending;
};

std::shared_ptr<MyGpxTrack> keyedPanelTrack(const QString& key, std::initializer_list<std::vector<P>> segments) {
    auto made = track(segments);
    made->setKey(key);
    return made;
}

}   // namespace

TEST(TracksPanel, OneRowForm) {
    tracks_panel::OneRowInput in;
    in.textFrame = QRectF(10.0, 3.0, 150.0, 17.0);
    in.linksSize = QSizeF(12.0, 17.0);
    tracks_panel::OneRowForm form = tracks_panel::oneRowForm(in);
    EXPECT_EQ(form.linksFrame.x(), 165.0);
    const double width = std::ceil(160.0 + 5.0 + 12.0 + 45.0 + 20.0);
    EXPECT_EQ(form.panelSize, QSizeF(width + 1.0, 37.0));
    EXPECT_EQ(form.documentSize, QSizeF(width - 65.0, 34.0));
    in.pickerRight = 200.0;   // a start edited: the links field follows the picker
    form = tracks_panel::oneRowForm(in);
    EXPECT_EQ(form.linksFrame.x(), 205.0);
    EXPECT_EQ(form.panelSize.width(), std::ceil(200.0 + 5.0 + 12.0 + 45.0 + 25.0) + 1.0);
    in.visibleTrackValid = false;
    EXPECT_EQ(tracks_panel::oneRowForm(in).panelSize, QSizeF(301.0, 37.0));
}

// Height: at most half the free height (a quarter with a split grid), never under three rows; alignment with the
// toolbar strip; a panel wider than the free width less 40 is cut and scrolls sideways.
TEST(TracksPanel, Placement) {
    FakePanelHost host;
    tracks_panel::PlacementInput in;
    in.current = QRectF(0.0, 0.0, 200.0, 100.0);
    in.rowHeight = 20.0;
    in.rowCount = 40;
    in.targetSize = QSizeF(250.0, 21.0 * 40 + 39.0);
    struct Case {
        SplitType split;
        double freeHeight;
        double height;
    };
    const double threeRows = std::ceil(21.0 * 3.0 + 15.0 + 24.0 - 2.0);
    for (const Case& c : {Case{SplitType::None, 600.0, 300.0}, Case{SplitType::GridAndMap, 600.0, 150.0},
                          Case{SplitType::None, 100.0, threeRows}}) {
        host.split = c.split;
        host.freeHeight = c.freeHeight;
        EXPECT_EQ(tracks_panel::placement(in, host).frame.height(), c.height)
            << splitType::number(c.split) << " " << c.freeHeight;
    }
    in.rowCount = 3;   // three rows or fewer keep their full height
    host.split = SplitType::None;
    host.freeHeight = 100.0;
    in.targetSize = QSizeF(250.0, 100.0);
    EXPECT_EQ(tracks_panel::placement(in, host).frame.height(), 100.0);

    host.toolbar = QRectF(12.0, 0.0, 300.0, 30.0);
    tracks_panel::Placement placed = tracks_panel::placement(in, host);
    EXPECT_EQ(placed.frame.x(), 12.0);
    EXPECT_EQ(placed.frame.y(), 35.0);
    host.toolbar = QRectF(400.0, 0.0, 300.0, 30.0);
    host.filter = 50.0;
    placed = tracks_panel::placement(in, host);
    EXPECT_EQ(placed.frame.right(), 700.0);
    EXPECT_EQ(placed.frame.y(), 35.0 + 55.0);
    EXPECT_FALSE(placed.horizontalScroller);
    in.targetSize = QSizeF(2000.0, 100.0);
    placed = tracks_panel::placement(in, host);
    EXPECT_EQ(placed.frame.width(), 960.0);
    EXPECT_TRUE(placed.horizontalScroller);
}

// The map's own panels under the toolbar strip take their room: the filter panel (less for the track filter) and the
// radius panel from the free height, the preview strip beside a split grid from the free width.
TEST(TracksPanel, PlacementLeavesRoomForTheMapsPanels) {
    tracks_panel::PlacementInput in;
    in.current = QRectF(0.0, 0.0, 200.0, 100.0);
    in.rowHeight = 20.0;
    in.rowCount = 40;
    in.targetSize = QSizeF(2000.0, 21.0 * 40 + 39.0);
    struct Case {
        const char* what;
        std::optional<double> filter;
        bool trackFilter;
        std::optional<double> radius;
        std::optional<double> preview;
        SplitType split;
        double height;
        double width;
    };
    const Case cases[] = {
        {"no panel", {}, false, {}, {}, SplitType::None, 300.0, 960.0},
        {"the filter panel", 50.0, false, {}, {}, SplitType::None, (600.0 - 130.0) / 2.0, 960.0},
        {"the track filter's panel", 50.0, true, {}, {}, SplitType::None, (600.0 - 84.0) / 2.0, 960.0},
        {"the radius panel", {}, false, 40.0, {}, SplitType::None, (600.0 - 90.0) / 2.0, 960.0},
        {"the preview strip beside a whole grid", {}, false, {}, 100.0, SplitType::None, 300.0, 960.0},
        {"the preview strip beside a split grid",
         {},
         false,
         {},
         100.0,
         SplitType::GridAndMap,
         150.0,
         1000.0 - 122.0 - 40.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePanelHost host;
        host.filter = c.filter;
        host.trackFilter = c.trackFilter;
        host.radius = c.radius;
        host.previewMinWidth = c.preview;
        host.split = c.split;
        const tracks_panel::Placement placed = tracks_panel::placement(in, host);
        EXPECT_EQ(placed.frame.height(), c.height);
        EXPECT_EQ(placed.frame.width(), c.width);
        EXPECT_TRUE(placed.horizontalScroller);
    }
}

// A picture is asked for once per track and appearance, three at most at once, none after an error until it is
// reset; the answer is stored for the appearance of the request, veiled, with the track in red; a one-point segment
// draws no line.
TEST(TrackPreviews, RequestsAndStoredPictures) {
    FakeSnapshotter snapshotter;
    TrackPreviews previews(&snapshotter);
    std::vector<std::shared_ptr<MyGpxTrack>> tracks;
    for (int i = 0; i < 4; ++i) {
        tracks.push_back(keyedPanelTrack(QStringLiteral("t%1").arg(i), {{P{0.0, 10.0, 10.0}, P{60.0, 20.0, 30.0}}}));
    }
    int stored = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kExpertRelevantChangeWasMade, [&](const platform::Notification& n) {
            stored += n.userInfo.value(QStringLiteral("changeType")).toLongLong() == 25 ? 1 : 0;
        });
    EXPECT_TRUE(previews.request(tracks[0], false, {}));
    EXPECT_FALSE(previews.request(tracks[0], false, {}));   // one per track
    EXPECT_TRUE(previews.request(tracks[1], false, {}));
    EXPECT_TRUE(previews.request(tracks[2], false, {}));
    EXPECT_FALSE(previews.request(tracks[3], false, {}));   // three at once
    const MapSnapshotter::Options& options = snapshotter.requests.front();
    EXPECT_TRUE(options.dark);   // the opposite of the light application
    EXPECT_EQ(options.size, QSizeF(500.0, 500.0));
    EXPECT_DOUBLE_EQ(options.region.latitudeDelta, tracks[0]->region().latitudeDelta * 1.2);
    EXPECT_DOUBLE_EQ(options.region.center.latitude, tracks[0]->region().center.latitude);

    snapshotter.answer(true);
    EXPECT_EQ(stored, 1);
    const QImage picture = QImage::fromData(tracks[0]->previewImageDataLight(), "JPG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(250, 250));
    EXPECT_TRUE(tracks[0]->previewImageDataDark().isEmpty());
    const QColor veil = picture.pixelColor(5, 245);
    EXPECT_NEAR(veil.red(), 32, 12);   // white 0.25 at half over black
    const QColor line = picture.pixelColor(100, 75);   // the middle of the line, halved
    EXPECT_GT(line.red(), 150);
    EXPECT_LT(line.green(), 100);
    EXPECT_FALSE(previews.request(tracks[0], false, {}));   // kept
    EXPECT_TRUE(previews.request(tracks[0], true, {}));   // the other appearance is asked for

    snapshotter.answer(false);
    EXPECT_TRUE(previews.hadError());
    EXPECT_FALSE(previews.request(tracks[3], false, {}));
    previews.resetError();
    EXPECT_TRUE(previews.request(tracks[3], false, {}));

    const auto single = keyedPanelTrack(QStringLiteral("one"), {{P{0.0, 10.0, 10.0}}});
    MapSnapshotter::Snapshot plain{QImage(500, 500, QImage::Format_ARGB32_Premultiplied),
                                   [](GeoCoordinate) { return QPointF(250.0, 250.0); }};
    plain.image.fill(Qt::black);
    TrackPreviews::storePicture(*single, plain, false);
    const QImage veiled = QImage::fromData(single->previewImageDataLight(), "JPG");
    EXPECT_LT(veiled.pixelColor(125, 125).red(), 60);   // no line
}

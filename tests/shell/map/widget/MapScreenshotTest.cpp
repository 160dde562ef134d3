#include "map/MapOverlays.h"
#include "map/pins/MapPinArt.h"
#include "shell/map/widget/MapView.h"

#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

std::vector<GeoCoordinate> screenshotTrackPoints(const QString& path) {
    std::vector<GeoCoordinate> points;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return points;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("trkpt")) {
            points.push_back({xml.attributes().value(QLatin1String("lat")).toDouble(),
                              xml.attributes().value(QLatin1String("lon")).toDouble()});
        }
    }
    return points;
}

// The map offline: the land, the borders and a real track over them; the picture is saved as
// screenshot-map-land.png in the build folder for a person to look at.
TEST(MapScreenshotTest, OfflineLandWithATrack) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    const std::vector<GeoCoordinate> track =
        screenshotTrackPoints(fixtures + QStringLiteral("/gpx/gpxpy_cerknicko-jezero.gpx"));
    ASSERT_GT(track.size(), 100u);
    MapView view;
    view.resize(1000, 700);
    MapPolyline line;
    line.points = track;
    line.style = mapoverlays::trackStyle(2, false);
    line.style.width = 3.0;
    view.addPolyline(line);
    const mappins::PinColors colors = mappins::pinColorsFor(QColor(30, 110, 220), false, false);
    std::vector<MapPinDrawing> pins(2);
    for (size_t i = 0; i < pins.size(); ++i) {
        pins[i].id = i + 1;
        pins[i].coordinate = i == 0 ? track.front() : track.back();
        pins[i].image =
            mappins::drawPinImage(mappins::pinStateFor(false, false, i == 0, false, false, false, 0), colors, 1.0);
        pins[i].centerOffset = mappins::kPinCenterOffset;
    }
    view.setPins(std::move(pins));
    // The track with the lake country around it.
    view.setRegion(mapgeo::regionMakeWithDistance(track.front(), 60000, 60000), false);
    view.show();
    const QImage image = view.grab().toImage();
    const QString path = QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-map-land.png"));
    ASSERT_TRUE(image.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

}   // namespace

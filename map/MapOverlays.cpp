#include "map/MapOverlays.h"

#include <cfloat>
#include <cmath>

MapRect MapCircle::boundingMapRect() const {
    const MapPoint c = mapgeo::mapPointForCoordinate(center);
    const double side = 2.0 * radiusMeters * mapgeo::mapPointsPerMeterAtLatitude(center.latitude);
    return MapRect::around(c, side);
}

namespace mapoverlays {

namespace {

// The colour `fraction` of the way from `from` to `to`.
QColor overlayBlend(const QColor& from, const QColor& to, double fraction) {
    return QColor::fromRgbF(static_cast<float>(from.redF() * (1 - fraction) + to.redF() * fraction),
                            static_cast<float>(from.greenF() * (1 - fraction) + to.greenF() * fraction),
                            static_cast<float>(from.blueF() * (1 - fraction) + to.blueF() * fraction),
                            static_cast<float>(from.alphaF() * (1 - fraction) + to.alphaF() * fraction));
}

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

const QColor kOverlayRed = QColor::fromRgbF(1, 0, 0);
const QColor kOverlayDarkGray = QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);
const QColor kOverlayGray = QColor::fromRgbF(0.5, 0.5, 0.5);
const QColor kOverlayLightGray = QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);

}   // namespace

int64_t trackDisplayType(const TrackTypeInputs& in) {
    if (in.snapMovedTime) {
        return 2;
    }
    if (!in.linkedToSelectedFolder) {
        return 4;
    }
    if (in.hasMainItem && in.mainPlacedByTrack) {
        return 1;
    }
    if (in.hasMainItem && in.isTrackOfMainItem) {
        return 2;
    }
    return 3;
}

MapLineStyle trackStyle(int64_t displayType, bool dark) {
    switch (displayType) {
    case 1:
        return {dark ? kOverlayRed : overlayBlend(kOverlayRed, Qt::black, 0.25), 2.0, {}};
    case 2:
        return {overlayBlend(kOverlayRed, Qt::white, dark ? 0.4 : 0.25), 2.0, {}};
    case 3:
        return {overlayBlend(kOverlayRed, Qt::white, dark ? 0.4 : 0.25), 1.0, {3.0}};
    default:
        return {dark ? QColor(Qt::white) : kOverlayDarkGray, 1.0, {5.0}};
    }
}

MapLineStyle auxiliaryLineStyle(bool satellite) {
    return {satellite ? QColor(Qt::white) : kOverlayLightGray, 1.0, {5.0}};
}

QColor pathWithoutMainColor() { return kOverlayDarkGray; }

QColor pathSecondColor(bool satellite, bool dark) { return satellite || dark ? kOverlayLightGray : kOverlayGray; }

bool showsAccuracyCircle(double accuracyMeters) {
    return std::isfinite(accuracyMeters) && accuracyMeters < DBL_MAX && accuracyMeters > kShowAccuracyThreshold;
}

bool showsInactiveAccuracy(const AccuracyStateInputs& in) {
    if (in.placedByTrack) {
        if (in.newLocationHAccuracy != DBL_MAX && in.newLocationHAccuracy > kShowAccuracyThreshold) {
            return false;
        }
        return in.hasLocationChange || in.hasSaveErrorLocation;
    }
    return in.hasGroupLocationChange;
}

MapCircle accuracyCircle(const GeoCoordinate& center, double radiusMeters, bool satellite, bool inactive,
                         const QColor& focus) {
    MapCircle circle;
    circle.center = center;
    circle.radiusMeters = radiusMeters;
    circle.lineWidth = 1.0;
    circle.level = 0;
    if (satellite) {
        circle.stroke = Qt::white;
        circle.fill = inactive ? withAlpha(kOverlayGray, 0.3) : withAlpha(focus, 0.2);
    } else {
        circle.stroke = focus;
        circle.fill = inactive ? withAlpha(kOverlayGray, 0.1) : withAlpha(focus, 0.05);
    }
    return circle;
}

ShapeColors selectionShapeColors(bool satellite) {
    if (satellite) {
        return {withAlpha(Qt::white, 0.2), kOverlayLightGray};
    }
    return {withAlpha(Qt::black, 0.2), QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3)};
}

ShapeColors accuracyShapeColors(bool satellite, const QColor& focus) {
    if (satellite) {
        return {withAlpha(focus, 0.2), Qt::white};
    }
    return {withAlpha(focus, 0.05), focus};
}

TwoColourPath createPath(int64_t n, int64_t a, int64_t b) {
    TwoColourPath path;
    if (n <= 0) {
        return path;
    }
    if (a >= 0) {
        path.part1.emplace_back(0, std::min(a, n - 1));
    }
    if (b >= 0 && b < n) {
        path.part1.emplace_back(b, n - 1);
    }
    const int64_t end = b >= 0 ? b + 1 : n;
    if (a >= 0 && a < end) {
        path.part2 = std::make_pair(a, std::min(end, n) - 1);
    }
    return path;
}

}   // namespace mapoverlays

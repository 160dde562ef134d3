#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <optional>

// The map's display settings as stored, and the placement of the map's own small controls.
namespace mapdisplay {

inline const QString kMapTypeKey = QStringLiteral("locationMapType");   // 0 standard, 1 satellite
inline const QString kLabelsKey = QStringLiteral("displayLocationLabels");   // satellite with labels
inline const QString kShowPOIKey = QStringLiteral("locationShowPOI");
inline const QString kShowBuildingsKey = QStringLiteral("locationShowBuildings");
inline const QString kPinLimitKey = QStringLiteral("locationPinLimit");
inline const QString kAutoCamKey = QStringLiteral("locationAutoCam");
// 0 follows the locale, 1 metric, any other value imperial.
inline const QString kMeasurementOverrideKey = QStringLiteral("useMeasurementOverride");
// The tile sources: an XYZ template for the standard map and one for imagery (empty: none).
inline const QString kTileTemplateKey = QStringLiteral("mapTileURLTemplate");
inline const QString kImageryTemplateKey = QStringLiteral("mapImageryURLTemplate");
inline const QString kDefaultTileTemplate = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");

// What the map shows.
enum class MapKind { Standard, Satellite, Hybrid };

// Whether distances are metric: the override, or the locale's own measurement system.
inline bool usesMetricSystem(int64_t measurementOverride, bool localeIsMetric) {
    return measurementOverride == 0 ? localeIsMetric : measurementOverride == 1;
}

// The radius of a quick selection by location (menu tags 10 to 14), in metres: 100 m, 500 m, 1 km, 10 km, 100 km, or
// in imperial units 500 ft, 0.5 mi, 1 mi, 10 mi, 100 mi (1 ft = 0.3048 m, 1 mi = 1609.344 m exactly, whatever the
// locale); 0 for any other tag. (The map filter's distances are another table, by other tags.)
inline double quickSelectionRadiusForTag(int64_t tag, bool metric) {
    constexpr double kFoot = 0.3048;
    constexpr double kMile = 1609.344;
    constexpr double kMetric[] = {100.0, 500.0, 1000.0, 10000.0, 100000.0};
    constexpr double kImperial[] = {500.0 * kFoot, 0.5 * kMile, 1.0 * kMile, 10.0 * kMile, 100.0 * kMile};
    if (tag < 10 || tag > 14) {
        return 0.0;
    }
    return metric ? kMetric[tag - 10] : kImperial[tag - 10];
}

// The stored type read as a flag: any type but 0 counts as satellite.
inline bool isSatellite(int64_t storedType) { return storedType != 0; }
// The kind a stored type gives: 1 satellite (hybrid with labels), 0 standard, anything else keeps `current`.
inline MapKind kindForStoredType(int64_t storedType, bool labels, MapKind current) {
    if (storedType == 1) {
        return labels ? MapKind::Hybrid : MapKind::Satellite;
    }
    if (storedType == 0) {
        return MapKind::Standard;
    }
    return current;
}

// The distance of one of the map's own controls from the map's top edge, below the previews bar: labels 13
// points, the others 20. Controls taller than 100 points are never moved.
inline std::optional<double> controlTop(bool isLabel, double controlHeight, double previewsBarHeight) {
    if (controlHeight > 100.0) {
        return std::nullopt;
    }
    return (isLabel ? 13.0 : 20.0) + previewsBarHeight;
}

}   // namespace mapdisplay

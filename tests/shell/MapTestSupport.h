#pragma once

// What the map tests in the running application share: exiftool's reading of a file's location as a coordinate, and
// mouse events sent straight to the map view.

#include "map/widget/MapView.h"
#include "tracks/GeoCoordinate.h"

#include "tests/support/ExifToolOracle.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <optional>

namespace shell_testing {

// exiftool's reading of a file's location (degrees, signed); none when it finds none.
inline std::optional<GeoCoordinate> exiftoolCoordinate(const QString& path) {
    const std::optional<std::pair<double, double>> at = testing_support::exiftoolLocation(path);
    return at ? std::optional<GeoCoordinate>(GeoCoordinate{at->first, at->second}) : std::nullopt;
}

inline void sendMapMouse(MapView& view, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

} // namespace shell_testing

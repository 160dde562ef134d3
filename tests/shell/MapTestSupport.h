#pragma once

// What the map tests in the running application share: exiftool's reading of a file's location as a coordinate,
// mouse events sent straight to the map view, and items placed by a track.

#include "shell/map/widget/MapView.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "tracks/GeoCoordinate.h"
#include "tracks/LOTController.h"
#include "tracks/MyGpxTrack.h"

#include "tests/support/ExifToolOracle.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace shell_testing {

// exiftool's reading of a file's location (degrees, signed); none when it finds none.
inline std::optional<GeoCoordinate> exiftoolCoordinate(const QString& path) {
    const std::optional<std::pair<double, double>> at = testing_support::exiftoolLocation(path);
    return at ? std::optional<GeoCoordinate>(GeoCoordinate{at->first, at->second}) : std::nullopt;
}

inline void sendMapMouse(MapView& view, QEvent::Type type, QPointF at, Qt::MouseButton button,
                         Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

// The items take their places from the track instead of their own, the track moved to start two minutes before the
// first of them so that they lie on it: one link step and one time step of the tracks list.
inline void placeByTrack(LOTController& lot, const std::shared_ptr<MyGpxTrack>& track,
                         const std::vector<MySinglePic*>& pics) {
    lot.updateStateLink(2, pics, pics.front());
    const double start = track->startTime()->secondsSince1970();
    const double taken = pics.front()->dates().spDateTimeModified_sort()->secondsSince1970();
    lot.trackDateValuesModify({track}, {.direction = taken - 120.0 < start ? -1 : 1,
                                        .days = 0,
                                        .hours = 0,
                                        .minutes = 0,
                                        .seconds = static_cast<int64_t>(std::abs(taken - 120.0 - start))});
}

}   // namespace shell_testing

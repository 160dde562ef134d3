#pragma once

#include "map/MapGeometry.h"
#include "map/land/TopoJson.h"

#include <QtCore/QByteArray>

#include <optional>
#include <vector>

// The land and the borders between countries drawn where no tile is shown: polygons and lines in map points, each
// with its bounding rectangle so that a view draws only what it sees. Built when the program is built (from
// Natural Earth's 1:50m land and countries) and carried as a resource.
class LandShapes {
public:
    struct Shape {
        MapRect bounds = MapRect::null();
        std::vector<std::vector<MapPoint>> rings;   // outer ring first, then holes
    };
    struct Line {
        MapRect bounds = MapRect::null();
        std::vector<MapPoint> points;
    };

    // The shapes built in (empty when the program was built without the data).
    static const LandShapes& builtIn();
    // From a topology: the polygons of `landObject` and the shared arcs of `countriesObject`.
    static LandShapes fromTopology(const TopoJson& topology, const QString& landObject, const QString& countriesObject);
    // The compact form the resource holds, and back (none for data that is not such a form).
    [[nodiscard]] QByteArray toData() const;
    static std::optional<LandShapes> fromData(const QByteArray& data);

    [[nodiscard]] const std::vector<Shape>& land() const { return m_land; }
    [[nodiscard]] const std::vector<Line>& borders() const { return m_borders; }
    [[nodiscard]] bool isEmpty() const { return m_land.empty(); }

private:
    std::vector<Shape> m_land;
    std::vector<Line> m_borders;
};

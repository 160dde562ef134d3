#include "map/land/LandShapes.h"

#include <QtCore/QDataStream>
#include <QtCore/QFile>
#include <QtCore/QIODevice>

#include <cmath>

namespace {

constexpr quint32 kLandShapesMagic = 0x48564c44;   // "HVLD"
constexpr quint32 kLandShapesVersion = 1;
// Points are stored as whole map points.
constexpr quint32 kLandShapesMaxCount = 50'000'000;

MapRect boundsOfPoints(const std::vector<MapPoint>& points) {
    MapRect r = MapRect::null();
    for (const MapPoint& p : points) {
        r = r.united({p.x, p.y, 0, 0});
    }
    return r;
}

// The points of a ring or line in map points. A step across the antimeridian (a jump of more than half the world)
// continues in the next world copy, so that no edge spans the world; a ring that circles the pole (its end then
// lies a world away from its start) keeps its points as they are.
std::vector<MapPoint> mapPointsOf(const TopoJson::Ring& ring, bool closed) {
    std::vector<MapPoint> raw;
    raw.reserve(ring.size());
    for (const GeoCoordinate& c : ring) {
        const MapPoint p = mapgeo::mapPointForCoordinate(c);
        raw.push_back({std::round(p.x), std::round(p.y)});
    }
    std::vector<MapPoint> unwrapped = raw;
    double shift = 0.0;
    for (size_t i = 1; i < raw.size(); ++i) {
        const double step = raw[i].x - raw[i - 1].x;
        if (step > kMapWorldSize / 2) {
            shift -= kMapWorldSize;
        } else if (step < -kMapWorldSize / 2) {
            shift += kMapWorldSize;
        }
        unwrapped[i].x = raw[i].x + shift;
    }
    if (closed && !raw.empty() && std::abs(unwrapped.back().x - unwrapped.front().x) > kMapWorldSize / 2) {
        return raw;
    }
    return unwrapped;
}

void writePoints(QDataStream& out, const std::vector<MapPoint>& points) {
    out << static_cast<quint32>(points.size());
    for (const MapPoint& p : points) {
        out << static_cast<qint32>(p.x) << static_cast<qint32>(p.y);
    }
}

bool readPoints(QDataStream& in, std::vector<MapPoint>& points) {
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > kLandShapesMaxCount) {
        return false;
    }
    points.resize(count);
    for (MapPoint& p : points) {
        qint32 x = 0;
        qint32 y = 0;
        in >> x >> y;
        p = {static_cast<double>(x), static_cast<double>(y)};
    }
    return in.status() == QDataStream::Ok;
}

}   // namespace

const LandShapes& LandShapes::builtIn() {
    static const LandShapes shapes = [] {
        QFile file(QStringLiteral(":/map/land.bin"));
        if (!file.open(QIODevice::ReadOnly)) {
            return LandShapes();
        }
        return fromData(file.readAll()).value_or(LandShapes());
    }();
    return shapes;
}

LandShapes LandShapes::fromTopology(const TopoJson& topology, const QString& landObject,
                                    const QString& countriesObject) {
    LandShapes shapes;
    for (const TopoJson::Polygon& polygon : topology.polygons(landObject)) {
        Shape shape;
        for (const TopoJson::Ring& ring : polygon) {
            shape.rings.push_back(mapPointsOf(ring, true));
        }
        shape.bounds = boundsOfPoints(shape.rings.front());
        shapes.m_land.push_back(std::move(shape));
    }
    for (const TopoJson::Ring& arc : topology.sharedArcs(countriesObject)) {
        Line line;
        line.points = mapPointsOf(arc, false);
        line.bounds = boundsOfPoints(line.points);
        shapes.m_borders.push_back(std::move(line));
    }
    return shapes;
}

QByteArray LandShapes::toData() const {
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kLandShapesMagic << kLandShapesVersion << static_cast<quint32>(m_land.size());
    for (const Shape& shape : m_land) {
        out << static_cast<quint32>(shape.rings.size());
        for (const std::vector<MapPoint>& ring : shape.rings) {
            writePoints(out, ring);
        }
    }
    out << static_cast<quint32>(m_borders.size());
    for (const Line& line : m_borders) {
        writePoints(out, line.points);
    }
    return data;
}

std::optional<LandShapes> LandShapes::fromData(const QByteArray& data) {
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 version = 0;
    quint32 count = 0;
    in >> magic >> version >> count;
    if (magic != kLandShapesMagic || version != kLandShapesVersion || count > kLandShapesMaxCount) {
        return std::nullopt;
    }
    LandShapes shapes;
    shapes.m_land.resize(count);
    for (Shape& shape : shapes.m_land) {
        quint32 rings = 0;
        in >> rings;
        if (in.status() != QDataStream::Ok || rings == 0 || rings > kLandShapesMaxCount) {
            return std::nullopt;
        }
        shape.rings.resize(rings);
        for (std::vector<MapPoint>& ring : shape.rings) {
            if (!readPoints(in, ring)) {
                return std::nullopt;
            }
        }
        shape.bounds = boundsOfPoints(shape.rings.front());
    }
    in >> count;
    if (in.status() != QDataStream::Ok || count > kLandShapesMaxCount) {
        return std::nullopt;
    }
    shapes.m_borders.resize(count);
    for (Line& line : shapes.m_borders) {
        if (!readPoints(in, line.points)) {
            return std::nullopt;
        }
        line.bounds = boundsOfPoints(line.points);
    }
    return shapes;
}

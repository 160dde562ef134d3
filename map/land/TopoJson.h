#pragma once

#include "tracks/GeoCoordinate.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>
#include <vector>

// A TopoJSON topology: shared arcs (quantized and delta-encoded when the topology has a transform) and named
// objects whose geometries list arcs by index (~i for arc i reversed). Answers the objects' polygons as
// coordinate rings, and the arcs that two different geometries share (the borders between countries).
class TopoJson {
public:
    using Ring = std::vector<GeoCoordinate>;
    using Polygon = std::vector<Ring>;   // outer ring first, then holes

    // None, with the reason in `error`, for text that is no topology.
    static std::optional<TopoJson> fromJson(const QByteArray& json, QString* error = nullptr);

    [[nodiscard]] size_t arcCount() const { return m_arcs.size(); }
    // The Polygon and MultiPolygon geometries of an object (a geometry collection or a single geometry).
    [[nodiscard]] std::vector<Polygon> polygons(const QString& object) const;
    // The arcs used by two or more different geometries of an object, as lines.
    [[nodiscard]] std::vector<Ring> sharedArcs(const QString& object) const;

private:
    [[nodiscard]] Ring ring(const QJsonArray& arcIndexes) const;
    [[nodiscard]] std::vector<QJsonObject> geometries(const QString& object) const;

    std::vector<Ring> m_arcs;
    QJsonObject m_objects;
};

#include "map/land/TopoJson.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <algorithm>
#include <set>

std::optional<TopoJson> TopoJson::fromJson(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    const QJsonObject root = document.object();
    if (document.isNull() || root.value(QLatin1String("type")).toString() != QLatin1String("Topology")) {
        if (error) {
            *error = document.isNull() ? parseError.errorString() : QStringLiteral("not a topology");
        }
        return std::nullopt;
    }
    TopoJson topology;
    topology.m_objects = root.value(QLatin1String("objects")).toObject();
    const QJsonObject transform = root.value(QLatin1String("transform")).toObject();
    const bool quantized = !transform.isEmpty();
    const QJsonArray scale = transform.value(QLatin1String("scale")).toArray();
    const QJsonArray translate = transform.value(QLatin1String("translate")).toArray();
    const double sx = quantized ? scale.at(0).toDouble(1.0) : 1.0;
    const double sy = quantized ? scale.at(1).toDouble(1.0) : 1.0;
    const double tx = quantized ? translate.at(0).toDouble() : 0.0;
    const double ty = quantized ? translate.at(1).toDouble() : 0.0;
    const QJsonArray arcs = root.value(QLatin1String("arcs")).toArray();
    topology.m_arcs.reserve(static_cast<size_t>(arcs.size()));
    for (const QJsonValue& arcValue : arcs) {
        Ring arc;
        double x = 0.0;
        double y = 0.0;
        for (const QJsonValue& positionValue : arcValue.toArray()) {
            const QJsonArray position = positionValue.toArray();
            if (quantized) {
                // Each position is the difference to the one before.
                x += position.at(0).toDouble();
                y += position.at(1).toDouble();
            } else {
                x = position.at(0).toDouble();
                y = position.at(1).toDouble();
            }
            arc.push_back({y * sy + ty, x * sx + tx});
        }
        topology.m_arcs.push_back(std::move(arc));
    }
    return topology;
}

TopoJson::Ring TopoJson::ring(const QJsonArray& arcIndexes) const {
    Ring result;
    for (const QJsonValue& value : arcIndexes) {
        const int index = value.toInt();
        const bool reversed = index < 0;
        const size_t arc = static_cast<size_t>(reversed ? ~index : index);
        if (arc >= m_arcs.size()) {
            continue;
        }
        Ring points = m_arcs[arc];
        if (reversed) {
            std::reverse(points.begin(), points.end());
        }
        // Consecutive arcs share their joining point.
        const size_t skip = result.empty() ? 0 : 1;
        result.insert(result.end(), points.begin() + static_cast<std::ptrdiff_t>(std::min(skip, points.size())),
                      points.end());
    }
    return result;
}

std::vector<QJsonObject> TopoJson::geometries(const QString& object) const {
    std::vector<QJsonObject> result;
    const QJsonObject root = m_objects.value(object).toObject();
    if (root.value(QLatin1String("type")).toString() == QLatin1String("GeometryCollection")) {
        for (const QJsonValue& geometry : root.value(QLatin1String("geometries")).toArray()) {
            result.push_back(geometry.toObject());
        }
    } else if (!root.isEmpty()) {
        result.push_back(root);
    }
    return result;
}

std::vector<TopoJson::Polygon> TopoJson::polygons(const QString& object) const {
    std::vector<Polygon> result;
    const auto addPolygon = [this, &result](const QJsonArray& rings) {
        Polygon polygon;
        for (const QJsonValue& arcIndexes : rings) {
            Ring r = ring(arcIndexes.toArray());
            if (r.size() >= 3) {
                polygon.push_back(std::move(r));
            }
        }
        if (!polygon.empty()) {
            result.push_back(std::move(polygon));
        }
    };
    for (const QJsonObject& geometry : geometries(object)) {
        const QString type = geometry.value(QLatin1String("type")).toString();
        const QJsonArray arcs = geometry.value(QLatin1String("arcs")).toArray();
        if (type == QLatin1String("Polygon")) {
            addPolygon(arcs);
        } else if (type == QLatin1String("MultiPolygon")) {
            for (const QJsonValue& polygon : arcs) {
                addPolygon(polygon.toArray());
            }
        }
    }
    return result;
}

std::vector<TopoJson::Ring> TopoJson::sharedArcs(const QString& object) const {
    std::vector<std::set<size_t>> users(m_arcs.size());
    size_t geometryIndex = 0;
    for (const QJsonObject& geometry : geometries(object)) {
        const QString type = geometry.value(QLatin1String("type")).toString();
        const QJsonArray arcs = geometry.value(QLatin1String("arcs")).toArray();
        const auto noteRings = [&](const QJsonArray& rings) {
            for (const QJsonValue& r : rings) {
                for (const QJsonValue& value : r.toArray()) {
                    const int index = value.toInt();
                    const size_t arc = static_cast<size_t>(index < 0 ? ~index : index);
                    if (arc < users.size()) {
                        users[arc].insert(geometryIndex);
                    }
                }
            }
        };
        if (type == QLatin1String("Polygon")) {
            noteRings(arcs);
        } else if (type == QLatin1String("MultiPolygon")) {
            for (const QJsonValue& polygon : arcs) {
                noteRings(polygon.toArray());
            }
        }
        ++geometryIndex;
    }
    std::vector<Ring> result;
    for (size_t arc = 0; arc < m_arcs.size(); ++arc) {
        if (users[arc].size() >= 2) {
            result.push_back(m_arcs[arc]);
        }
    }
    return result;
}

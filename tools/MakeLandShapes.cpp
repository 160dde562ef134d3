// Builds the map's offline land: reads Natural Earth's 1:50m countries topology (the world-atlas package) and
// writes the land polygons and the borders between countries in the compact form LandShapes reads.
// Usage: horavane-make-land COUNTRIES_TOPOJSON OUTPUT.
#include "map/land/LandShapes.h"
#include "map/land/TopoJson.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: horavane-make-land COUNTRIES_TOPOJSON OUTPUT\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "horavane-make-land: cannot read %s\n", argv[1]);
        return 1;
    }
    QString error;
    const std::optional<TopoJson> topology = TopoJson::fromJson(file.readAll(), &error);
    if (!topology) {
        std::fprintf(stderr, "horavane-make-land: %s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    const LandShapes shapes = LandShapes::fromTopology(*topology, QStringLiteral("land"), QStringLiteral("countries"));
    if (shapes.isEmpty()) {
        std::fprintf(stderr, "horavane-make-land: %s has no land\n", argv[1]);
        return 1;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(shapes.toData()) < 0 || !out.commit()) {
        std::fprintf(stderr, "horavane-make-land: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

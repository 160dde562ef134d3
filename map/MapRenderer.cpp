#include "map/MapRenderer.h"

#include "map/land/LandShapes.h"
#include "map/pins/MapPinCoverage.h"
#include "map/tiles/TileLoader.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRendererAncestorLevels = 4;

struct RendererPalette {
    QColor sea;
    QColor land;
    QColor border;
};

RendererPalette rendererPalette(bool dark) {
    if (dark) {
        return {QColor(0x1f, 0x2a, 0x36), QColor(0x3a, 0x3d, 0x3f), QColor(0x6a, 0x6d, 0x70)};
    }
    return {QColor(0xaa, 0xd3, 0xdf), QColor(0xf2, 0xef, 0xe9), QColor(0xa0, 0x94, 0xa8)};
}

// The whole-world offsets (in map points) of the world copies the view shows.
std::vector<double> worldCopyOffsets(const MapRect& visible) {
    std::vector<double> offsets;
    const auto first = static_cast<int>(std::floor(visible.minX() / kMapWorldSize));
    const auto last = static_cast<int>(std::floor(visible.maxX() / kMapWorldSize));
    for (int k = first; k <= last; ++k) {
        offsets.push_back(k * kMapWorldSize);
    }
    return offsets;
}

// Appends the points as one sub-path, leaving out points closer than half a view point to the last one kept.
void appendRendererRing(QPainterPath& path, const std::vector<MapPoint>& points, const MapRect& visible, double scale,
                        double offset, bool close) {
    if (points.empty()) {
        return;
    }
    const double minStep = scale * 0.5;
    auto toView = [&](const MapPoint& p) {
        return QPointF((p.x + offset - visible.x) / scale, (p.y - visible.y) / scale);
    };
    path.moveTo(toView(points.front()));
    MapPoint last = points.front();
    for (size_t i = 1; i < points.size(); ++i) {
        const MapPoint& p = points[i];
        if (std::abs(p.x - last.x) < minStep && std::abs(p.y - last.y) < minStep && i + 1 != points.size()) {
            continue;
        }
        path.lineTo(toView(p));
        last = p;
    }
    if (close) {
        path.closeSubpath();
    }
}

void drawRendererLand(QPainter& painter, const MapProjection& projection, const LandShapes& land,
                      const RendererPalette& palette, bool cull) {
    const MapRect visible = projection.visibleMapRect();
    const double scale = projection.scale();
    QPainterPath landPath;
    landPath.setFillRule(Qt::OddEvenFill);
    QPainterPath borderPath;
    for (const double offset : worldCopyOffsets(visible)) {
        const MapRect shifted{visible.x - offset, visible.y, visible.width, visible.height};
        for (const LandShapes::Shape& shape : land.land()) {
            if (cull && !shape.bounds.intersects(shifted)) {
                continue;
            }
            for (const std::vector<MapPoint>& ring : shape.rings) {
                appendRendererRing(landPath, ring, visible, scale, offset, true);
            }
        }
        for (const LandShapes::Line& line : land.borders()) {
            if (cull && !line.bounds.intersects(shifted)) {
                continue;
            }
            appendRendererRing(borderPath, line.points, visible, scale, offset, false);
        }
    }
    painter.fillPath(landPath, palette.land);
    // Dashed where a country is large enough on screen for dashes to read; a thin line below.
    QPen pen(palette.border, 1.0, projection.zoomLevel() >= 4.0 ? Qt::DashLine : Qt::SolidLine);
    painter.strokePath(borderPath, pen);
}

QPen rendererPen(const MapLineStyle& style) {
    QPen pen(style.color, style.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (!style.dash.empty()) {
        // A pattern of one length n is n points drawn and n left out; the pen counts in widths.
        const double width = std::max(style.width, 0.1);
        QList<qreal> pattern;
        for (const double d : style.dash) {
            pattern << d / width;
        }
        if (pattern.size() == 1) {
            pattern << pattern.front();
        }
        pen.setDashPattern(pattern);
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

void drawRendererPolyline(QPainter& painter, const MapProjection& projection, const MapPolyline& line) {
    if (line.points.size() < 2) {
        return;
    }
    std::vector<QPointF> points;
    points.reserve(line.points.size());
    // The first point in the copy nearest the centre, the others following it without jumps across the world.
    double previousX = 0.0;
    for (size_t i = 0; i < line.points.size(); ++i) {
        MapPoint p = mapgeo::mapPointForCoordinate(line.points[i]);
        p.x = i == 0 ? projection.nearestCopyX(p.x) : previousX + std::remainder(p.x - previousX, kMapWorldSize);
        previousX = p.x;
        const MapRect visible = projection.visibleMapRect();
        points.emplace_back((p.x - visible.x) / projection.scale(), (p.y - visible.y) / projection.scale());
    }
    auto strokeRange = [&](int64_t from, int64_t to, const QPen& pen) {
        if (from < 0 || to >= static_cast<int64_t>(points.size()) || to <= from) {
            return;
        }
        painter.setPen(pen);
        painter.drawPolyline(points.data() + from, static_cast<int>(to - from + 1));
    };
    if (!line.breakIndexes) {
        strokeRange(0, static_cast<int64_t>(points.size()) - 1, rendererPen(line.style));
        return;
    }
    const auto [a, b] = *line.breakIndexes;
    const mapoverlays::TwoColourPath parts = mapoverlays::createPath(static_cast<int64_t>(points.size()), a, b);
    MapLineStyle second = line.style;
    second.color = line.secondColor;
    for (const auto& [from, to] : parts.part1) {
        strokeRange(from, to, rendererPen(second));
    }
    if (parts.part2) {
        strokeRange(parts.part2->first, parts.part2->second, rendererPen(line.style));
    }
}

void drawRendererCircle(QPainter& painter, const MapProjection& projection, const MapCircle& circle) {
    const QPointF center = projection.pointForCoordinate(circle.center);
    const double radius =
        circle.radiusMeters * mapgeo::mapPointsPerMeterAtLatitude(circle.center.latitude) / projection.scale();
    painter.setBrush(circle.fill);
    painter.setPen(circle.lineWidth > 0 ? QPen(circle.stroke, circle.lineWidth) : Qt::NoPen);
    painter.drawEllipse(center, radius, radius);
    painter.setBrush(Qt::NoBrush);
}

// Each pin in turn at its frame, as the painter places images.
void drawRendererPinsInTurn(QPainter& painter, const MapProjection& projection,
                            const std::vector<MapPinDrawing>& pins) {
    const QRectF bounds(QPointF(0, 0), projection.viewSize());
    for (const MapPinDrawing& pin : pins) {
        const QRectF frame = pin.frameIn(projection);
        if (!bounds.intersects(frame.adjusted(-2, -2, 34, 2))) {
            continue;
        }
        painter.drawImage(frame.topLeft(), pin.image);
        if (pin.badge) {
            painter.drawImage(frame.topLeft() + pin.badgeOrigin, *pin.badge);
        }
    }
}

// The device pixel an image drawn at a view point starts at, as the raster painter rounds an unscaled image's place.
QPoint rendererDevicePixel(const QTransform& toDevice, QPointF point) {
    const QPointF device = toDevice.map(point);
    return {qRound(device.x()), qRound(device.y())};
}

// The pins placed on whole device pixels, as the painter would place each: the pins that cannot show (under the
// opaque pixels of the pins above them, or outside the view) are found from the top down and left out; the others
// are drawn from the bottom up, one blit per image. Needs a painter that draws images pixel for pixel: a
// translation and a scale equal to every image's pixel ratio, full opacity, drawing over.
bool drawRendererPinsCovered(QPainter& painter, const MapProjection& projection,
                             const std::vector<MapPinDrawing>& pins) {
    const QTransform toDevice = painter.combinedTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != toDevice.m22() || painter.opacity() < 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.device() == nullptr) {
        return false;
    }
    const double ratio = toDevice.m11();
    for (const MapPinDrawing& pin : pins) {
        if (pin.image.devicePixelRatio() != ratio || (pin.badge && pin.badge->devicePixelRatio() != ratio)) {
            return false;
        }
    }
    const QPaintDevice& device = *painter.device();
    const QSize deviceSize(static_cast<int>(std::ceil(device.width() * device.devicePixelRatioF())),
                           static_cast<int>(std::ceil(device.height() * device.devicePixelRatioF())));
    struct Placed {
        QPoint image;
        QPoint badge;
        bool shows = false;
    };
    std::vector<Placed> placed(pins.size());
    mappins::PinCoverage coverage;
    coverage.reset(deviceSize);
    for (size_t i = pins.size(); i-- > 0;) {
        const MapPinDrawing& pin = pins[i];
        const QPointF topLeft = pin.frameIn(projection).topLeft();
        Placed& p = placed[i];
        p.image = rendererDevicePixel(toDevice, topLeft);
        // The badge is drawn over its pin: it is offered first.
        if (pin.badge) {
            p.badge = rendererDevicePixel(toDevice, topLeft + pin.badgeOrigin);
            p.shows = coverage.offer(*pin.badge, p.badge);
        }
        p.shows = coverage.offer(pin.image, p.image) || p.shows;
    }
    // The images as device pixels: their own pixel ratio set aside, drawn without a transformation.
    const auto unscaled = [](const QImage& image) {
        if (image.devicePixelRatio() == 1.0) {
            return image;
        }
        QImage copy = image;
        copy.setDevicePixelRatio(1.0);
        return copy;
    };
    painter.save();
    // A world transformation that undoes the rest (the view's and the device's pixel ratio): device pixels.
    const QTransform rest = painter.worldTransform().inverted() * toDevice;
    painter.setWorldTransform(rest.inverted());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    qint64 lastKey = 0;
    QImage lastImage;
    for (size_t i = 0; i < pins.size(); ++i) {
        if (!placed[i].shows) {
            continue;
        }
        const MapPinDrawing& pin = pins[i];
        if (pin.image.cacheKey() != lastKey || lastImage.isNull()) {
            lastKey = pin.image.cacheKey();
            lastImage = unscaled(pin.image);
        }
        painter.drawImage(placed[i].image, lastImage);
        if (pin.badge) {
            painter.drawImage(placed[i].badge, unscaled(*pin.badge));
        }
    }
    painter.restore();
    return true;
}

}   // namespace

QRectF MapPinDrawing::frameIn(const MapProjection& projection) const {
    const QSizeF size = image.deviceIndependentSize();
    const QPointF center = projection.pointForCoordinate(coordinate) + centerOffset;
    return {center - QPointF(size.width() / 2, size.height() / 2), size};
}

int MapRenderer::tileZoomFor(const MapProjection& projection, int maxTileZoom) {
    return std::clamp(static_cast<int>(std::lround(projection.zoomLevel())), 0, std::max(maxTileZoom, 0));
}

std::vector<TileKey> MapRenderer::visibleTiles(const MapProjection& projection, int maxTileZoom) {
    const int z = tileZoomFor(projection, maxTileZoom);
    const int count = 1 << z;
    const double side = kMapWorldSize / count;
    const MapRect visible = projection.visibleMapRect();
    const auto firstX = static_cast<int64_t>(std::floor(visible.minX() / side));
    const auto lastX = static_cast<int64_t>(std::floor((visible.maxX() - 1e-9) / side));
    const int firstY = std::clamp(static_cast<int>(std::floor(visible.minY() / side)), 0, count - 1);
    const int lastY = std::clamp(static_cast<int>(std::floor((visible.maxY() - 1e-9) / side)), 0, count - 1);
    struct Entry {
        TileKey key;
        double distance;
    };
    std::vector<Entry> entries;
    const MapPoint center = visible.center();
    for (int64_t x = firstX; x <= lastX && x < firstX + count; ++x) {
        for (int y = firstY; y <= lastY; ++y) {
            const int wrapped = static_cast<int>(((x % count) + count) % count);
            const double dx = (static_cast<double>(x) + 0.5) * side - center.x;
            const double dy = (y + 0.5) * side - center.y;
            entries.push_back({{z, wrapped, y}, dx * dx + dy * dy});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
    std::vector<TileKey> keys;
    keys.reserve(entries.size());
    for (const Entry& e : entries) {
        keys.push_back(e.key);
    }
    return keys;
}

bool MapRenderer::render(QPainter& painter, const MapProjection& projection, const Inputs& in) {
    const bool complete = renderGround(painter, projection, in);
    renderTop(painter, projection, in);
    return complete;
}

bool MapRenderer::renderGround(QPainter& painter, const MapProjection& projection, const Inputs& in) {
    const RendererPalette palette = rendererPalette(in.dark);
    const QRectF viewRect(QPointF(0, 0), projection.viewSize());
    painter.fillRect(viewRect, palette.sea);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    const MapRect visible = projection.visibleMapRect();
    const double scale = projection.scale();
    const int z = tileZoomFor(projection, in.maxTileZoom);
    const int count = 1 << z;
    const double side = kMapWorldSize / count;

    // Which tiles (or stand-ins) are there; the land is drawn only when some are missing.
    struct Placed {
        QRectF target;
        const QImage* image;
        QRectF source;
    };
    std::vector<Placed> placed;
    bool complete = in.tiles != nullptr;
    if (in.tiles) {
        const auto firstX = static_cast<int64_t>(std::floor(visible.minX() / side));
        const auto lastX = static_cast<int64_t>(std::floor((visible.maxX() - 1e-9) / side));
        const int firstY = std::clamp(static_cast<int>(std::floor(visible.minY() / side)), 0, count - 1);
        const int lastY = std::clamp(static_cast<int>(std::floor((visible.maxY() - 1e-9) / side)), 0, count - 1);
        if (!in.cull) {
            // Without culling: every tile of this zoom held in memory is drawn where it lies (the painter clips).
            for (const TileKey& key : in.tiles->memoryKeys()) {
                if (key.z != z) {
                    continue;
                }
                const double x = projection.nearestCopyX(key.x * side);
                const QImage* image = in.tiles->tile(key);
                placed.push_back(
                    {QRectF((x - visible.x) / scale, (key.y * side - visible.y) / scale, side / scale, side / scale),
                     image, QRectF(0, 0, image->width(), image->height())});
            }
        }
        for (int64_t x = firstX; x <= lastX && in.cull; ++x) {
            for (int y = firstY; y <= lastY; ++y) {
                const QRectF target((static_cast<double>(x) * side - visible.x) / scale, (y * side - visible.y) / scale,
                                    side / scale, side / scale);
                TileKey key{z, static_cast<int>(((x % count) + count) % count), y};
                if (const QImage* image = in.tiles->tile(key)) {
                    placed.push_back({target, image, QRectF(0, 0, image->width(), image->height())});
                    continue;
                }
                complete = false;
                // A loaded ancestor stands in, its matching part scaled up.
                TileKey ancestor = key;
                for (int level = 1; level <= kRendererAncestorLevels && ancestor.z > 0; ++level) {
                    ancestor = ancestor.parent();
                    if (const QImage* image = in.tiles->tile(ancestor)) {
                        const int span = 1 << level;
                        const double part = static_cast<double>(image->width()) / span;
                        const QRectF source((key.x - ancestor.x * span) * part, (key.y - ancestor.y * span) * part,
                                            part, part);
                        placed.push_back({target, image, source});
                        break;
                    }
                }
            }
        }
    }
    if (!complete && in.land) {
        drawRendererLand(painter, projection, *in.land, palette, in.cull);
    }
    for (const Placed& p : placed) {
        painter.drawImage(p.target, *p.image, p.source);
    }

    for (int level = 0; level <= 1; ++level) {
        for (const MapCircle* circle : in.circles) {
            if (circle->level == level) {
                drawRendererCircle(painter, projection, *circle);
            }
        }
        for (const MapPolyline* line : in.polylines) {
            if (line->level == level) {
                drawRendererPolyline(painter, projection, *line);
            }
        }
    }
    return complete;
}

void MapRenderer::renderTop(QPainter& painter, const MapProjection& projection, const Inputs& in) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!in.selectionShape.isEmpty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(in.selectionShape, in.selectionFill);
        painter.setPen(QPen(in.selectionStroke, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(in.selectionShape);
        painter.restore();
    }
    if (in.pins && !drawRendererPinsCovered(painter, projection, *in.pins)) {
        drawRendererPinsInTurn(painter, projection, *in.pins);
    }
}

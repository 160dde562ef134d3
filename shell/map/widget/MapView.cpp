#include "shell/map/widget/MapView.h"

#include "map/pins/MapPinArt.h"
#include "map/placing/LocationPlacing.h"

#include "map/MapDisplaySettings.h"
#include "map/land/LandShapes.h"
#include "map/tiles/TileLoader.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <unordered_map>
#include <cmath>
#include <memory>

namespace {

constexpr int kMapAnimationMs = 250;
constexpr double kMapDragThreshold = 4.0;
constexpr double kMapKeyPanFraction = 0.2;

std::atomic<int> gMapTileConsumers{1};

// A round length (1, 2 or 5 times a power of ten) no longer than `meters`.
double roundScaleLength(double meters) {
    const double power = std::pow(10.0, std::floor(std::log10(std::max(meters, 1e-3))));
    for (const double step : {5.0, 2.0, 1.0}) {
        if (step * power <= meters) {
            return step * power;
        }
    }
    return power;
}

constexpr double kMapMetersPerFoot = 0.3048;
constexpr double kMapMetersPerMile = 1609.344;

// The scale's round length within `meters` and its text, in the unit system asked.
std::pair<double, QString> scaleLength(double meters, bool metric) {
    if (metric) {
        const double length = roundScaleLength(meters);
        return {length,
                length >= 1000.0 ? QStringLiteral("%1 km").arg(length / 1000.0) : QStringLiteral("%1 m").arg(length)};
    }
    if (meters >= kMapMetersPerMile) {
        const double miles = roundScaleLength(meters / kMapMetersPerMile);
        return {miles * kMapMetersPerMile, QStringLiteral("%1 mi").arg(miles)};
    }
    const double feet = roundScaleLength(meters / kMapMetersPerFoot);
    return {feet * kMapMetersPerFoot, QStringLiteral("%1 ft").arg(feet)};
}

}   // namespace

MapView::MapView(QWidget* parent)
    : QWidget(parent), m_land(&LandShapes::builtIn()), m_animation(new QVariantAnimation(this)),
      m_zoomIn(new QToolButton(this)), m_zoomOut(new QToolButton(this)), m_attribution(new QLabel(this)),
      m_scaleLabel(new QLabel(this)), m_consumerId(gMapTileConsumers++), m_nextSnapshotConsumer(0) {
    setObjectName(QStringLiteral("mapView"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 120);
    m_projection.setViewSize(QSizeF(width(), height()));

    m_animation->setDuration(kMapAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    m_edgeScrollTimer = new QTimer(this);
    m_edgeScrollTimer->setInterval(static_cast<int>(mapplacing::kEdgeScrollInterval * 1000));
    connect(m_edgeScrollTimer, &QTimer::timeout, this, &MapView::edgeScrollStep);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        // The centre follows a straight line; the scale moves evenly in zoom levels.
        const MapPoint center{m_animFromCenter.x + (m_animToCenter.x - m_animFromCenter.x) * t,
                              m_animFromCenter.y + (m_animToCenter.y - m_animFromCenter.y) * t};
        const double scale =
            std::exp(std::log(m_animFromScale) + (std::log(m_animToScale) - std::log(m_animFromScale)) * t);
        m_projection.setCenterAndScale(center, scale);
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_projection.setCenterAndScale(m_animToCenter, m_animToScale);
        m_changing = false;
        requestTiles();
        update();
        Q_EMIT regionDidChange(true);
    });

    for (QToolButton* button : {m_zoomIn, m_zoomOut}) {
        button->setAutoRaise(false);
        button->setFixedSize(26, 26);
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_zoomIn->setObjectName(QStringLiteral("mapZoomIn"));
    m_zoomOut->setObjectName(QStringLiteral("mapZoomOut"));
    m_zoomIn->setText(QStringLiteral("+"));
    m_zoomOut->setText(QStringLiteral("\u2212"));
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { zoomBy(2.0); });
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { zoomBy(0.5); });

    m_attribution->setObjectName(QStringLiteral("mapAttribution"));
    m_attribution->setTextFormat(Qt::PlainText);
    m_attribution->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(255,255,255,200); color: #333; padding: 1px 4px; }"));
    m_attribution->hide();
    m_scaleLabel->setObjectName(QStringLiteral("mapScaleLabel"));
    m_scaleLabel->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(255,255,255,170); color: #222; padding: 0px 4px; "
                       "border-bottom: 2px solid #222; }"));
    placeControls();
}

MapView::~MapView() {
    if (m_loader) {
        m_loader->removeConsumer(m_consumerId);
    }
}

void MapView::setTileLoader(TileLoader* loader) {
    if (m_loader == loader) {
        return;
    }
    if (m_loader) {
        m_loader->removeConsumer(m_consumerId);
        m_loader->disconnect(this);
    }
    m_loader = loader;
    m_groundKey.reset();
    if (m_loader) {
        connect(m_loader, &TileLoader::tileArrived, this, [this] { update(); });
        connect(m_loader, &TileLoader::didFinishLoading, this, &MapView::didFinishLoadingMap);
        connect(m_loader, &TileLoader::didFailLoading, this, &MapView::didFailLoadingMap);
        setAttribution(m_loader->source().attribution);
    } else {
        setAttribution({});
    }
    requestTiles();
    update();
}

void MapView::setAttribution(const QString& text) {
    m_attribution->setText(text);
    m_attribution->setVisible(!text.isEmpty());
    m_attribution->adjustSize();
    placeControls();
}

void MapView::setDark(bool dark) {
    if (m_dark != dark) {
        m_dark = dark;
        update();
    }
}

void MapView::setMetric(bool metric) {
    if (m_metric != metric) {
        m_metric = metric;
        requestTiles();
    }
}

int MapView::maxTileZoom() const { return m_loader ? m_loader->source().maxZoom : 19; }

QRectF MapView::contentFrame() const {
    const QWidget* top = window();
    return QRectF(mapTo(top, QPoint(0, 0)), QSizeF(size()));
}

void MapView::setVisibleMapRect(const MapRect& rect, const MapEdgeInsets& insets, bool animated) {
    const auto [center, scale] = m_projection.centerAndScaleShowing(rect, insets);
    moveTo(center, scale, animated);
}

void MapView::setCenterCoordinate(const GeoCoordinate& c, bool animated) {
    moveTo(mapgeo::mapPointForCoordinate(c), m_projection.scale(), animated);
}

void MapView::setRegion(const GeoRegion& region, bool animated) {
    setVisibleMapRect(mapgeo::mapRectForRegion(region), {}, animated);
}

void MapView::setCamera(const MapCamera& camera, bool animated) {
    MapProjection target = m_projection;
    target.setCamera(camera);
    moveTo(target.centerPoint(), target.scale(), animated);
}

GeoCoordinate MapView::coordinateAt(QPointF point, const QWidget* relativeTo) const {
    const QPointF local = relativeTo && relativeTo != this
                              ? QPointF(mapFrom(relativeTo, point.toPoint())) + (point - point.toPoint())
                              : point;
    return m_projection.coordinateForPoint(local);
}

QPointF MapView::pointFor(const GeoCoordinate& c, const QWidget* relativeTo) const {
    const QPointF local = m_projection.pointForCoordinate(c);
    if (!relativeTo || relativeTo == this) {
        return local;
    }
    return QPointF(mapTo(relativeTo, QPoint(0, 0))) + local;
}

void MapView::zoomBy(double factor, std::optional<QPointF> around, bool animated) {
    if (factor <= 0) {
        return;
    }
    const double target = m_animation->state() == QAbstractAnimation::Running ? m_animToScale : m_projection.scale();
    const MapPoint baseCenter =
        m_animation->state() == QAbstractAnimation::Running ? m_animToCenter : m_projection.centerPoint();
    const double scale = std::clamp(target / factor, MapProjection::kMinScale, MapProjection::kMaxScale);
    MapPoint center = baseCenter;
    if (around) {
        // The map point under `around` stays under it.
        const MapPoint anchor = m_projection.mapPointForPoint(*around);
        const double kx = around->x() - width() / 2.0;
        const double ky = around->y() - height() / 2.0;
        center = {anchor.x - kx * scale, anchor.y - ky * scale};
    }
    moveTo(center, scale, animated);
}

MapRect MapView::destinationMapRect() const {
    if (!isAnimating()) {
        return m_projection.visibleMapRect();
    }
    MapProjection target = m_projection;
    target.setCenterAndScale(m_animToCenter, m_animToScale);
    return target.visibleMapRect();
}

bool MapView::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

void MapView::moveTo(MapPoint center, double scale, bool animated) {
    MapProjection target = m_projection;
    target.setCenterAndScale(center, scale);
    const MapPoint toCenter = target.centerPoint();
    const double toScale = target.scale();
    if (!animated || !isVisible()) {
        if (m_animation->state() == QAbstractAnimation::Running) {
            m_animation->stop();
            m_changing = false;
        }
        applyNow(toCenter, toScale, false);
        return;
    }
    // The shorter way round the world.
    MapPoint from = m_projection.centerPoint();
    MapPoint to = toCenter;
    to.x = from.x + std::remainder(to.x - from.x, kMapWorldSize);
    if (m_animation->state() == QAbstractAnimation::Running) {
        m_animation->stop();
    } else if (!m_changing) {
        m_changing = true;
        Q_EMIT regionWillChange(true);
    }
    m_animFromCenter = from;
    m_animFromScale = m_projection.scale();
    m_animToCenter = to;
    m_animToScale = toScale;
    m_animation->start();
}

void MapView::applyNow(MapPoint center, double scale, bool animated) {
    MapProjection target = m_projection;
    if (!target.setCenterAndScale(center, scale)) {
        return;
    }
    Q_EMIT regionWillChange(animated);
    m_projection = target;
    requestTiles();
    placeControls();
    update();
    Q_EMIT regionDidChange(animated);
}

void MapView::requestTiles() {
    const double metersPerPoint =
        m_projection.scale() * mapgeo::metersPerMapPointAtLatitude(m_projection.centerCoordinate().latitude);
    const auto [length, text] = scaleLength(metersPerPoint * 100.0, m_metric);
    m_scaleLabel->setText(text);
    const int textWidth = m_scaleLabel->fontMetrics().horizontalAdvance(text) + 10;
    m_scaleLabel->setFixedWidth(std::max(textWidth, static_cast<int>(length / metersPerPoint)));
    if (!m_loader) {
        return;
    }
    // Only what is seen now: while the map moves, the tiles of its end position.
    MapProjection target = m_projection;
    if (m_animation->state() == QAbstractAnimation::Running) {
        target.setCenterAndScale(m_animToCenter, m_animToScale);
    }
    m_loader->setWanted(m_consumerId,
                        isVisible() ? MapRenderer::visibleTiles(target, maxTileZoom()) : std::vector<TileKey>{});
}

void MapView::setControlsTopOffset(double previewsBarHeight) {
    m_controlsTop = previewsBarHeight;
    placeControls();
}

double MapView::controlsBottom() const { return m_zoomOut->geometry().bottom() + 1.0; }

QRectF MapView::zoomButtonsFrame() const { return QRectF(m_zoomIn->geometry()).united(QRectF(m_zoomOut->geometry())); }

void MapView::placeControls() {
    const double buttonTop = mapdisplay::controlTop(false, m_zoomIn->height(), m_controlsTop).value_or(20.0);
    m_zoomIn->move(width() - m_zoomIn->width() - 12, static_cast<int>(buttonTop));
    m_zoomOut->move(width() - m_zoomOut->width() - 12, static_cast<int>(buttonTop) + m_zoomIn->height() + 2);
    m_scaleLabel->adjustSize();
    const double labelTop = mapdisplay::controlTop(true, m_scaleLabel->height(), m_controlsTop).value_or(13.0);
    m_scaleLabel->move(12, static_cast<int>(labelTop));
    // The tile source's attribution stays in the corner, always readable.
    m_attribution->adjustSize();
    m_attribution->move(width() - m_attribution->width(), height() - m_attribution->height());
    m_attribution->raise();
}

int MapView::addPolyline(MapPolyline line) {
    const int id = m_nextOverlayId++;
    ++m_overlaysGeneration;
    m_polylines.emplace(id, std::move(line));
    update();
    return id;
}

int MapView::addCircle(MapCircle circle) {
    const int id = m_nextOverlayId++;
    ++m_overlaysGeneration;
    m_circles.emplace(id, std::move(circle));
    update();
    return id;
}

void MapView::removeOverlay(int id) {
    if (m_polylines.erase(id) + m_circles.erase(id) > 0) {
        ++m_overlaysGeneration;
        update();
    }
}

void MapView::removeAllOverlays() {
    m_polylines.clear();
    m_circles.clear();
    ++m_overlaysGeneration;
    update();
}

const MapPolyline* MapView::polyline(int id) const {
    const auto it = m_polylines.find(id);
    return it == m_polylines.end() ? nullptr : &it->second;
}

const MapCircle* MapView::circle(int id) const {
    const auto it = m_circles.find(id);
    return it == m_circles.end() ? nullptr : &it->second;
}

void MapView::setPins(std::vector<MapPinDrawing> pins) {
    std::stable_sort(pins.begin(), pins.end(),
                     [](const MapPinDrawing& a, const MapPinDrawing& b) { return a.zPriority < b.zPriority; });
    m_pins = std::move(pins);
    update();
}

void MapView::updatePins(std::vector<MapPinDrawing> changed) {
    if (changed.empty()) {
        return;
    }
    std::unordered_map<uint64_t, MapPinDrawing*> byId;
    byId.reserve(changed.size());
    for (MapPinDrawing& d : changed) {
        byId.emplace(d.id, &d);
    }
    // One pass: pins whose place in the order stays are replaced where they stand, the others are taken out and
    // merged back by their new order (after the equal ones already there, as a full sort would put them).
    std::vector<MapPinDrawing> kept;
    std::vector<MapPinDrawing> moved;
    bool reorder = false;
    for (const MapPinDrawing& d : m_pins) {
        const auto it = byId.find(d.id);
        if (it != byId.end() && it->second->zPriority != d.zPriority) {
            reorder = true;
            break;
        }
    }
    if (!reorder) {
        for (MapPinDrawing& d : m_pins) {
            if (const auto it = byId.find(d.id); it != byId.end()) {
                d = std::move(*it->second);
            }
        }
        update();
        return;
    }
    kept.reserve(m_pins.size());
    for (MapPinDrawing& d : m_pins) {
        if (const auto it = byId.find(d.id); it != byId.end()) {
            moved.push_back(std::move(*it->second));
        } else {
            kept.push_back(std::move(d));
        }
    }
    const auto lower = [](const MapPinDrawing& a, const MapPinDrawing& b) { return a.zPriority < b.zPriority; };
    std::stable_sort(moved.begin(), moved.end(), lower);
    m_pins.clear();
    m_pins.reserve(kept.size() + moved.size());
    std::merge(std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()),
               std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()), std::back_inserter(m_pins),
               lower);
    update();
}

std::vector<uint64_t> MapView::pinsAt(QPointF point) const {
    std::vector<uint64_t> hits;
    for (auto it = m_pins.rbegin(); it != m_pins.rend(); ++it) {
        if (it->hittable && mappins::pinHitRect(it->frameIn(m_projection)).contains(point)) {
            hits.push_back(it->id);
        }
    }
    return hits;
}

MapRenderer::Inputs MapView::renderInputs(bool dark) const {
    MapRenderer::Inputs in;
    in.tiles = m_loader;
    in.land = m_land;
    for (const auto& [id, line] : m_polylines) {
        in.polylines.push_back(&line);
    }
    for (const auto& [id, circle] : m_circles) {
        in.circles.push_back(&circle);
    }
    in.selectionShape = m_selectionShape;
    in.selectionFill = m_selectionFill;
    in.selectionStroke = m_selectionStroke;
    in.pins = &m_pins;
    in.dark = dark;
    in.maxTileZoom = maxTileZoom();
    return in;
}

bool MapView::GroundKey::operator==(const GroundKey& other) const {
    return center.x == other.center.x && center.y == other.center.y && scale == other.scale && size == other.size &&
           deviceRatio == other.deviceRatio && dark == other.dark && loader == other.loader && tiles == other.tiles &&
           overlays == other.overlays && maxTileZoom == other.maxTileZoom;
}

void MapView::paintFrame(QPainter& painter, double deviceRatio) {
    const MapRenderer::Inputs in = renderInputs(m_dark);
    const GroundKey key{m_projection.centerPoint(),
                        m_projection.scale(),
                        size(),
                        deviceRatio,
                        m_dark,
                        m_loader.data(),
                        m_loader ? m_loader->memoryGeneration() : 0,
                        m_overlaysGeneration,
                        in.maxTileZoom};
    // While the map moves, every frame has a ground of its own: drawn where it shows, none kept.
    const bool moving = isAnimating() || (m_pressed && m_dragging && !m_draggedPin);
    if (!(m_groundKey && *m_groundKey == key)) {
        m_groundKey.reset();
        if (moving) {
            m_ground = QImage();
            MapRenderer::render(painter, m_projection, in);
            paintVeil(painter);
            return;
        }
        const QSize pixels(static_cast<int>(std::ceil(width() * deviceRatio)),
                           static_cast<int>(std::ceil(height() * deviceRatio)));
        if (m_ground.size() != pixels) {
            m_ground = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        }
        m_ground.setDevicePixelRatio(deviceRatio);
        QPainter groundPainter(&m_ground);
        MapRenderer::renderGround(groundPainter, m_projection, in);
        m_groundKey = key;
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), m_ground);
    painter.restore();
    MapRenderer::renderTop(painter, m_projection, in);
    paintVeil(painter);
}

void MapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFrame(painter, devicePixelRatioF());
}

QImage MapView::renderNow() const {
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    MapRenderer::render(painter, m_projection, renderInputs(m_dark));
    paintVeil(painter);
    return image;
}

void MapView::setSelectionShape(const QRectF& rect, const QColor& fill, const QColor& stroke) {
    if (rect == m_selectionShape && fill == m_selectionFill && stroke == m_selectionStroke) {
        return;
    }
    m_selectionShape = rect;
    m_selectionFill = fill;
    m_selectionStroke = stroke;
    update();
}

void MapView::setVeiled(bool veiled) {
    if (m_veiled != veiled) {
        m_veiled = veiled;
        update();
    }
}

void MapView::paintVeil(QPainter& painter) const {
    if (m_veiled) {
        painter.fillRect(QRectF(0.0, 0.0, width(), height()),
                         m_dark ? QColor(0, 0, 0, 128) : QColor(255, 255, 255, 128));
    }
}

void MapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_projection.setViewSize(QSizeF(width(), height()));
    placeControls();
    requestTiles();
    Q_EMIT resized();
}

void MapView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    requestTiles();
}

void MapView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_animation->stop();
    m_changing = false;
    if (m_loader) {
        m_loader->removeConsumer(m_consumerId);
    }
}

void MapView::wheelEvent(QWheelEvent* event) {
    if (!m_interactionEnabled) {
        event->ignore();
        return;
    }
    // Precise deltas (touchpads) zoom continuously; a wheel's notches zoom half a level each.
    const double steps =
        !event->pixelDelta().isNull() ? event->pixelDelta().y() / 120.0 : event->angleDelta().y() / 120.0;
    if (steps != 0.0) {
        zoomBy(std::exp2(steps * 0.5), event->position(), event->pixelDelta().isNull());
    }
    event->accept();
}

void MapView::mousePressEvent(QMouseEvent* event) {
    if (!m_interactionEnabled || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressPoint = event->position();
    m_draggedPin.reset();
    m_refusedPin.reset();
    if (m_pinDragging) {
        if (const std::vector<uint64_t> hits = pinsAt(event->position()); !hits.empty()) {
            const auto pin = std::find_if(m_pins.begin(), m_pins.end(),
                                          [&](const MapPinDrawing& d) { return d.id == hits.front(); });
            if (pin->draggable) {
                m_draggedPin = hits.front();
                m_pinGrabOffset = m_projection.pointForCoordinate(pin->coordinate) - event->position();
            } else {
                m_refusedPin = hits.front();
            }
        }
    }
    m_pressCenter = m_projection.centerPoint();
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) {
        event->ignore();
        return;
    }
    const QPointF delta = event->position() - m_pressPoint;
    if (m_draggedPin) {
        // A press on a pin becomes a move once the pointer left it by 5 points in x or in y.
        if (!m_dragging && !mapplacing::isMoveThresholdDone(m_pressPoint, event->position())) {
            return;
        }
        if (!m_dragging) {
            m_dragging = true;
            Q_EMIT pinDragStarted(*m_draggedPin);
        }
        m_pinDragPointer = event->position();
        Q_EMIT pinDragMoved(*m_draggedPin, m_projection.coordinateForPoint(event->position() + m_pinGrabOffset));
        // Held near an edge, the map scrolls towards the pointer and the pin stays under it.
        if (mapplacing::isNearEdge(QSizeF(size()), m_pinDragPointer)) {
            if (!m_edgeScrollTimer->isActive()) {
                m_edgeScrollTimer->start();
            }
        } else {
            m_edgeScrollTimer->stop();
        }
        return;
    }
    if (!m_dragging && std::hypot(delta.x(), delta.y()) < kMapDragThreshold) {
        return;
    }
    if (!m_dragging) {
        m_dragging = true;
        m_animation->stop();
        setCursor(Qt::ClosedHandCursor);
        Q_EMIT regionWillChange(false);
        if (const std::optional<uint64_t> refused = std::exchange(m_refusedPin, std::nullopt)) {
            Q_EMIT pinDragRefused(*refused);
        }
    }
    m_projection.setCenterAndScale(
        {m_pressCenter.x - delta.x() * m_projection.scale(), m_pressCenter.y - delta.y() * m_projection.scale()},
        m_projection.scale());
    requestTiles();
    update();
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    m_edgeScrollTimer->stop();
    if (m_draggedPin) {
        const uint64_t pin = *m_draggedPin;
        const bool moved = m_dragging;
        m_draggedPin.reset();
        m_dragging = false;
        if (moved) {
            Q_EMIT pinDragEnded(pin, true);
            return;
        }
    }
    if (m_dragging) {
        m_dragging = false;
        unsetCursor();
        Q_EMIT regionDidChange(false);
    } else {
        Q_EMIT clicked(event->position(), event->modifiers());
    }
}

bool MapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QString text;
        if (const std::vector<uint64_t> hits = pinsAt(help->pos()); !hits.empty()) {
            const auto pin = std::find_if(m_pins.begin(), m_pins.end(),
                                          [&](const MapPinDrawing& d) { return d.id == hits.front(); });
            text = pin->toolTip;
        }
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void MapView::edgeScrollStep() {
    if (!m_pressed || !m_draggedPin || !m_dragging) {
        m_edgeScrollTimer->stop();
        return;
    }
    const QPointF center = mapplacing::edgeScrollCenter(QSizeF(size()), m_pinDragPointer);
    setCenterCoordinate(m_projection.coordinateForPoint(center), false);
    Q_EMIT pinDragMoved(*m_draggedPin, m_projection.coordinateForPoint(m_pinDragPointer + m_pinGrabOffset));
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_interactionEnabled) {
        event->ignore();
        return;
    }
    zoomBy(event->modifiers() & Qt::AltModifier ? 0.5 : 2.0, event->position());
}

void MapView::keyPressEvent(QKeyEvent* event) {
    if (!m_interactionEnabled) {
        QWidget::keyPressEvent(event);
        return;
    }
    const double dx = width() * kMapKeyPanFraction * m_projection.scale();
    const double dy = height() * kMapKeyPanFraction * m_projection.scale();
    const MapPoint c = m_projection.centerPoint();
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(2.0);
        return;
    case Qt::Key_Minus:
        zoomBy(0.5);
        return;
    default:
        break;
    }
    if (!m_cursorKeysPan) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        moveTo({c.x - dx, c.y}, m_projection.scale(), true);
        break;
    case Qt::Key_Right:
        moveTo({c.x + dx, c.y}, m_projection.scale(), true);
        break;
    case Qt::Key_Up:
        moveTo({c.x, c.y - dy}, m_projection.scale(), true);
        break;
    case Qt::Key_Down:
        moveTo({c.x, c.y + dy}, m_projection.scale(), true);
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

void MapView::snapshot(const SnapshotOptions& options, std::function<void(const Snapshot&)> done) {
    auto projection = std::make_shared<MapProjection>();
    projection->setViewSize(options.size);
    projection->setRegion(options.region);
    const int consumer = -(m_consumerId * 1000 + (++m_nextSnapshotConsumer % 1000));
    const auto render = [this, options, projection](const QString& error) {
        Snapshot result;
        result.projection = *projection;
        result.error = error;
        if (error.isEmpty()) {
            QImage image((options.size * options.scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(options.scale);
            QPainter painter(&image);
            MapRenderer::render(painter, *projection, renderInputs(options.dark));
            result.image = image;
        }
        return result;
    };
    if (!m_loader) {
        done(render(QStringLiteral("no tiles")));
        return;
    }
    const std::vector<TileKey> keys = MapRenderer::visibleTiles(*projection, maxTileZoom());
    // Waits until every tile is in memory or failed, or the time is up; then draws once.
    auto finished = std::make_shared<bool>(false);
    auto timer = new QTimer(this);
    timer->setSingleShot(true);
    const auto check = [this, keys, consumer, render, done, finished, timer](bool timedOut) {
        if (*finished || !m_loader) {
            return;
        }
        bool failed = false;
        bool waiting = false;
        for (const TileKey& key : keys) {
            if (m_loader->tile(key)) {
                continue;
            }
            (m_loader->hasFailed(key) ? failed : waiting) = true;
        }
        if (waiting && !timedOut) {
            return;
        }
        *finished = true;
        m_loader->removeConsumer(consumer);
        timer->deleteLater();
        done(render(failed || waiting ? QStringLiteral("tiles unavailable") : QString()));
    };
    connect(m_loader, &TileLoader::tileArrived, timer, [check] { check(false); });
    connect(m_loader, &TileLoader::tileFailed, timer, [check] { check(false); });
    connect(timer, &QTimer::timeout, timer, [check] { check(true); });
    timer->start(options.timeoutMs);
    m_loader->setWanted(consumer, keys);
    QTimer::singleShot(0, timer, [check] { check(false); });
}

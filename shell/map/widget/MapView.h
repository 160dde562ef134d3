#pragma once

#include "map/MapFraming.h"
#include "map/MapOverlays.h"
#include "map/MapProjection.h"
#include "map/tiles/TileLoader.h"
#include "map/MapRenderer.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class LandShapes;
class QLabel;
class QPainter;
class QTimer;
class QToolButton;
class QVariantAnimation;
class TileLoader;

// The map: tiles of an XYZ source over the offline land, overlays and markers, panned by dragging and the cursor
// keys, zoomed by the wheel, a double click and its own buttons. Every change of what it shows, by the user or
// by a call, is told with regionWillChange and regionDidChange. Without a tile loader (or while tiles fail) the land
// and the borders show. Snapshots render any region into an image with the same tiles.
class MapView : public QWidget, public MapFramingSurface {
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;
    [[nodiscard]] QSize sizeHint() const override { return {480, 360}; }

    // --- Tiles (the loader is not owned; none: the land alone)
    void setTileLoader(TileLoader* loader);
    [[nodiscard]] TileLoader* tileLoader() const { return m_loader; }
    void setAttribution(const QString& text);
    void setDark(bool dark);
    // The scale's unit: metres and kilometres, or feet and miles.
    void setMetric(bool metric);
    [[nodiscard]] bool isDark() const { return m_dark; }

    // --- Where it looks
    [[nodiscard]] const MapProjection& projection() const { return m_projection; }
    [[nodiscard]] MapRect visibleMapRect() const override { return m_projection.visibleMapRect(); }
    [[nodiscard]] MapRect mapRectThatFits(const MapRect& rect, const MapEdgeInsets& insets) const override {
        return m_projection.mapRectThatFits(rect, insets);
    }
    void showMapRect(const MapRect& rect, bool animated) override { setVisibleMapRect(rect, {}, animated); }
    void setVisibleMapRect(const MapRect& rect, const MapEdgeInsets& insets, bool animated);
    void setCenterCoordinate(const GeoCoordinate& c, bool animated) override;
    [[nodiscard]] MapRect destinationMapRect() const override;
    [[nodiscard]] QRectF contentFrame() const override;
    [[nodiscard]] GeoCoordinate centerCoordinate() const { return m_projection.centerCoordinate(); }
    [[nodiscard]] GeoRegion region() const { return m_projection.region(); }
    void setRegion(const GeoRegion& region, bool animated);
    [[nodiscard]] MapCamera camera() const { return m_projection.camera(); }
    void setCamera(const MapCamera& camera, bool animated = false);
    // View points of this view or any other widget <-> coordinates (the sentinel −180, −180 off the world).
    [[nodiscard]] GeoCoordinate coordinateAt(QPointF point, const QWidget* relativeTo = nullptr) const;
    [[nodiscard]] QPointF pointFor(const GeoCoordinate& c, const QWidget* relativeTo = nullptr) const;
    // Zooms by a factor (2: one level in) around a view point (the centre when none).
    void zoomBy(double factor, std::optional<QPointF> around = std::nullopt, bool animated = true);
    [[nodiscard]] bool isAnimating() const;

    // --- Input: off while a controller's own layer takes the events; the cursor keys pan when allowed.
    void setInteractionEnabled(bool enabled) { m_interactionEnabled = enabled; }
    void setCursorKeysPan(bool pan) { m_cursorKeysPan = pan; }

    // --- Overlays and markers
    int addPolyline(MapPolyline line);
    int addCircle(MapCircle circle);
    void removeOverlay(int id);
    void removeAllOverlays();
    [[nodiscard]] const MapPolyline* polyline(int id) const;
    [[nodiscard]] const MapCircle* circle(int id) const;
    [[nodiscard]] const std::map<int, MapPolyline>& polylines() const { return m_polylines; }
    // The pins, drawn by their order (the lowest first; equal ones in the order given).
    void setPins(std::vector<MapPinDrawing> pins);
    // Some pins drawn anew (by their ids; unknown ids are left out), their order kept by the same rule.
    void updatePins(std::vector<MapPinDrawing> changed);
    [[nodiscard]] const std::vector<MapPinDrawing>& pins() const { return m_pins; }
    // The pins whose hit area holds a view point, the topmost first.
    [[nodiscard]] std::vector<uint64_t> pinsAt(QPointF point) const;
    // While on, a press on a draggable pin drags that pin instead of the map (pinDragStarted, pinDragMoved,
    // pinDragEnded); a press on a pin that is not draggable pans the map and says so (pinDragRefused).
    void setPinDraggingEnabled(bool enabled) { m_pinDragging = enabled; }
    // The inactive map: white (light) or black (dark) at half opacity over everything it draws.
    void setVeiled(bool veiled);
    // The rectangle of a rectangle selection (empty: none), drawn under the pins.
    void setSelectionShape(const QRectF& rect, const QColor& fill, const QColor& stroke);
    [[nodiscard]] QRectF selectionShape() const { return m_selectionShape; }
    [[nodiscard]] bool isVeiled() const { return m_veiled; }

    // --- The map's own controls stay below the previews bar (its height in points).
    void setControlsTopOffset(double previewsBarHeight);
    // The lower edge of the map's own controls at the top (its zoom buttons).
    [[nodiscard]] double controlsBottom() const;
    // Where the map's own zoom buttons stand (view points).
    [[nodiscard]] QRectF zoomButtonsFrame() const;

    // --- Snapshots: the region drawn at a size (points) and scale into an image, once its tiles came or failed
    // (or the time ran out). An error when tiles are wanted but none could be had.
    struct SnapshotOptions {
        GeoRegion region;
        QSizeF size{256, 256};
        double scale = 1.0;
        bool dark = false;
        int timeoutMs = 10000;
    };
    struct Snapshot {
        QImage image;
        QString error;
        MapProjection projection;   // pointForCoordinate() of the image (in points)
        [[nodiscard]] QPointF pointForCoordinate(const GeoCoordinate& c) const {
            return projection.pointForCoordinate(c);
        }
    };
    void snapshot(const SnapshotOptions& options, std::function<void(const Snapshot&)> done);
    // A drawing of what the view shows now, at its size.
    [[nodiscard]] QImage renderNow() const;

Q_SIGNALS:
    void regionWillChange(bool animated);
    void regionDidChange(bool animated);
    void didFinishLoadingMap();
    void didFailLoadingMap(const QString& error);
    // A click that did not drag (view point).
    void clicked(QPointF point, Qt::KeyboardModifiers modifiers);
    // A pin dragged: where the press took it and each place the pointer takes it to (the pin's location follows the
    // pointer as it was when pressed).
    void pinDragStarted(uint64_t pin);
    void pinDragMoved(uint64_t pin, const GeoCoordinate& coordinate);
    void pinDragEnded(uint64_t pin, bool moved);
    // A press on a pin that may not move became a drag of the map.
    void pinDragRefused(uint64_t pin);
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintVeil(QPainter& painter) const;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void moveTo(MapPoint center, double scale, bool animated);
    void applyNow(MapPoint center, double scale, bool animated);
    void requestTiles();
    void edgeScrollStep();
    void placeControls();
    [[nodiscard]] MapRenderer::Inputs renderInputs(bool dark) const;
    // One frame as the view shows it: the ground kept from the last frame when nothing under the pins changed.
    void paintFrame(QPainter& painter, double deviceRatio);

    // What the kept ground was drawn from.
    struct GroundKey {
        MapPoint center;
        double scale = 0.0;
        QSize size;
        double deviceRatio = 0.0;
        bool dark = false;
        const TileLoader* loader = nullptr;
        uint64_t tiles = 0;
        uint64_t overlays = 0;
        int maxTileZoom = 0;
        bool operator==(const GroundKey& other) const;
    };
    [[nodiscard]] int maxTileZoom() const;

    MapProjection m_projection;
    QPointer<TileLoader> m_loader;
    const LandShapes* m_land;
    bool m_dark = false;
    bool m_metric = true;
    std::map<int, MapPolyline> m_polylines;
    std::map<int, MapCircle> m_circles;
    int m_nextOverlayId = 1;
    uint64_t m_overlaysGeneration = 0;
    QImage m_ground;
    std::optional<GroundKey> m_groundKey;
    std::vector<MapPinDrawing> m_pins;
    QRectF m_selectionShape;
    QColor m_selectionFill;
    QColor m_selectionStroke;
    bool m_veiled = false;
    bool m_pinDragging = false;
    std::optional<uint64_t> m_draggedPin;
    std::optional<uint64_t> m_refusedPin;   // pressed while pin dragging is on, but not draggable
    QPointF m_pinGrabOffset;
    QPointF m_pinDragPointer;
    QTimer* m_edgeScrollTimer = nullptr;
    QVariantAnimation* m_animation;
    MapPoint m_animFromCenter;
    double m_animFromScale = 1.0;
    MapPoint m_animToCenter;
    double m_animToScale = 1.0;
    bool m_changing = false;
    bool m_interactionEnabled = true;
    bool m_cursorKeysPan = true;
    QPointF m_pressPoint;
    MapPoint m_pressCenter;
    bool m_dragging = false;
    bool m_pressed = false;
    QToolButton* m_zoomIn;
    QToolButton* m_zoomOut;
    QLabel* m_attribution;
    QLabel* m_scaleLabel;
    double m_controlsTop = 0.0;
    int m_consumerId;
    int m_nextSnapshotConsumer;
};

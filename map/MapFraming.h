#pragma once

#include "map/MapGeometry.h"
#include "platform/MapPreviewState.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QTimer;

// How the map frames what it shows: the paddings the panels over the map claim, the comparison of rectangles, the
// fitted rectangles kept by key, the rectangle that frames a set of pins and the ladder of rectangles the zoom command
// climbs. Display-free: the map view answers through MapFramingSurface.
namespace mapframing {

// The square drawn around a pin's map point when pins are joined, and the square around a lone pin.
inline constexpr double kPinSquareSide = 0.1;
inline constexpr double kSinglePinSide = 2000.0;

// What the edge paddings depend on (view points).
struct PaddingInputs {
    bool ignoreTracksPanel = false;
    bool ignorePreviewStrip = false;
    MapPreviewState mapPreviewState = MapPreviewState::None;
    QSizeF previewStrip;   // the strip's size (none when there is no strip)
    QSizeF map;   // the map view's size
    bool splitOneAboveOther = false;   // the grid is split with one pane above the other
    double currentInsetTop = 0.0;
    bool previewsBarAtBottom = false;
    double previewsBarHeight = 0.0;   // only where it matters
    bool tracksPanelHidden = true;
};

// The paddings of the map's free part. The top of `sidebarAdditionInsets` is zeroed while the tracks panel is
// hidden (it is the caller's stored value).
MapEdgeInsets optimizedEdgePadding(const PaddingInputs& in, MapEdgeInsets& sidebarAdditionInsets);

// How far a pin's drawing reaches from its point, in view points: its head above it, its needle to each side.
struct PinReach {
    double up = 0.0;
    double left = 0.0;
    double down = 0.0;
    double right = 0.0;
};

// The least part of each side of the map that framing keeps free of paddings.
inline constexpr double kLeastFreeFraction = 0.25;

// The paddings grown so that a pin framed inside them is drawn clear of the overlays over the map (the search field,
// the map's own buttons, a preview strip: rectangles in view points). An overlay claims the edge it takes the least
// of the map's side from (its far side measured from that edge), and the padding there reaches past it by the pin's
// reach towards that edge. Paddings that would leave less than kLeastFreeFraction of a side shrink in proportion, so
// that a framing never swallows the whole view.
MapEdgeInsets paddingClearOf(const MapEdgeInsets& padding, const QSizeF& map, const std::vector<QRectF>& overlays,
                             const PinReach& reach);

// The rectangle that frames pins: the pins' small squares, the main group pin's, the accuracy circle's and,
// when asked, the tracks' rectangles; a lone pin adds a 2000-point square around it.
MapRect framingRect(const std::vector<MapPoint>& pins, const std::optional<MapPoint>& mainGroupPin,
                    const MapRect& accuracy, const std::vector<MapRect>& tracks, bool withTracks);

// Similar: every edge of both rectangles within a tenth of the larger side of their union (strictly). Rectangles
// without size are never similar.
bool isRectSimilar(const MapRect& a, const MapRect& b);

// The zoom ladder's candidates, in this order.
enum class ZoomCandidate { All, Filtered, Selection, Main, Accuracy, Tracks, Everything };
inline constexpr int kZoomCandidateCount = 7;
using ZoomCandidates = std::array<MapRect, kZoomCandidateCount>;

// One step of the ladder: the smallest candidate (by the larger side of its fitting) larger than the view, joined with
// the following similar ones; with none larger, the largest when the view is far larger than it, else the smallest
// (the ladder starts again). The first candidate when none is left.
MapRect chooseZoomStep(const ZoomCandidates& candidates, const std::function<MapRect(const MapRect&)>& fitWithPadding,
                       const MapRect& visible, const MapRect& visibleFitted);

}   // namespace mapframing

// Fitted rectangles by the content frame, the rectangle to a tenth of a point and the paddings; at most 20, the
// oldest leaves first.
class MapFitCache {
public:
    static constexpr int kLimit = 20;
    [[nodiscard]] static QString keyFor(const QRectF& contentFrame, const MapRect& rect, const MapEdgeInsets& insets);
    [[nodiscard]] std::optional<MapRect> find(const QString& key) const;
    void insert(const QString& key, const MapRect& fitted);
    void clear();
    [[nodiscard]] int size() const { return static_cast<int>(m_order.size()); }

private:
    QHash<QString, MapRect> m_entries;
    QStringList m_order;
};

// What the map view offers the framing: its visible rectangle, its own fitting and its moves.
class MapFramingSurface {
public:
    virtual ~MapFramingSurface() = default;
    [[nodiscard]] virtual MapRect visibleMapRect() const = 0;
    [[nodiscard]] virtual MapRect mapRectThatFits(const MapRect& rect, const MapEdgeInsets& insets) const = 0;
    // Shows a fitted rectangle as it is (no paddings).
    virtual void showMapRect(const MapRect& rect, bool animated) = 0;
    virtual void setCenterCoordinate(const GeoCoordinate& c, bool animated) = 0;
    // Where the map is bound: the end of the move it is animating, else what it shows.
    [[nodiscard]] virtual MapRect destinationMapRect() const = 0;
    // The view's frame in the window (part of the fit cache's key).
    [[nodiscard]] virtual QRectF contentFrame() const = 0;
};

// The state of framing and zooming: the framing of pins, the zoom command's ladder with its check of a refused zoom,
// the zoom onto the shown tracks, and the region-change timer that redraws a selection shape while the map moves (one
// at a time).
class MapFramer : public QObject {
    Q_OBJECT
public:
    // A pin as the framing sees it.
    struct Pin {
        MapPoint point;
        bool filtered = true;   // one of the shown folder's pins the map shows
        bool selected = false;   // multi-selected or the main selection
        bool isMain = false;
    };
    // What a zoom step and the automatic camera read, asked afresh at every step.
    struct ZoomInputs {
        std::vector<Pin> pins;   // every item's pin on the map
        std::optional<MapPoint> mainGroupPin;
        std::optional<MapPoint> searchPin;
        bool mainOutsideVisibility = false;
        GeoCoordinate mainCoordinate;
        MapRect accuracy = MapRect::null();
        std::vector<MapRect> tracks;
        bool validMainSelection = false;
        MapEdgeInsets padding;
    };
    struct Hooks {
        std::function<ZoomInputs()> zoomInputs;
        // Runs every 10 ms while the map moves and a selection shape needs it.
        std::function<void()> updateTopView;
    };
    struct FramingInputs {
        std::vector<MapPoint> pins;
        std::optional<MapPoint> mainGroupPin;
        MapRect accuracy = MapRect::null();
        std::vector<MapRect> tracks;
        MapEdgeInsets padding;
        bool isFullscreenInFront = false;
        bool isFilterSliding = false;
        bool isAutoCamFullyBlocked = false;
        bool preventAnimation = false;
    };

    MapFramer(MapFramingSurface& surface, Hooks hooks, QObject* parent = nullptr);
    ~MapFramer() override;

    // The view's own fitting through the cache.
    MapRect cachedRectThatFits(const MapRect& rect, const MapEdgeInsets& insets);

    // Frames the pins; false when the filter slider moves and nothing changed.
    bool showAnnotations(const FramingInputs& in, bool animated);
    // The ladder's candidates for these inputs (null where one takes no part), before a second pass thins them.
    [[nodiscard]] mapframing::ZoomCandidates zoomCandidates(const ZoomInputs& in);
    // One step of the zoom ladder; `check` looks after the move whether the map refused it.
    void newMapZoom(bool check);
    // The zoom command: the first press of a working state frames every pin on the map with the tracks, later
    // presses climb the ladder.
    void zoomOut();
    // Frames the tracks; a zoom out the map refuses is retried like the ladder's.
    void zoomToTracks(const std::vector<MapRect>& tracks, const MapEdgeInsets& padding);
    // The check after a zoom, run by its timer 0.1 s after the zoom: a map bound nowhere new refused it.
    void validateNoZoom();

    void regionWillChange(bool needsTopViewUpdates);
    void regionDidChange();
    [[nodiscard]] bool isRegionTimerActive() const;

    [[nodiscard]] bool wasMapCamUsedInCurrentState() const { return m_wasMapCamUsed; }
    void setWasMapCamUsedInCurrentState(bool used) { m_wasMapCamUsed = used; }
    [[nodiscard]] MapRect lastFramedRect() const { return m_finalMapRect; }
    [[nodiscard]] bool needsZoomCheck() const { return m_needsZoomWA; }

private:
    void checkRefusedZoom();

    MapFramingSurface& m_surface;
    Hooks m_hooks;
    MapFitCache m_fitCache;
    bool m_needsZoomWA = false;
    bool m_needsZoomWA2Loop = false;
    MapEdgeInsets m_zoomWAInsets;
    MapRect m_zoomWAMapRect = MapRect::null();
    MapRect m_zoomWAMapRectOldVisible = MapRect::null();
    MapRect m_tempMapRect = MapRect::null();
    MapEdgeInsets m_tempInsets;
    MapRect m_finalMapRect = MapRect::null();
    bool m_wasMapCamUsed = false;
    QTimer* m_topViewUpdateTimer = nullptr;
};

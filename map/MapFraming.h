#pragma once

#include "map/MapGeometry.h"
#include "platform/MapPreviewState.h"

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QTimer;

// How the map frames what it shows: the paddings the panels over the map claim, the rectangle that frames a set of
// pins and the choice of what "Zoom to Fit" frames. Display-free: the map view answers through MapFramingSurface.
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

}   // namespace mapframing

// What the map view offers the framing: its visible rectangle, its own fitting and its moves.
class MapFramingSurface {
public:
    virtual ~MapFramingSurface() = default;
    [[nodiscard]] virtual MapRect visibleMapRect() const = 0;
    [[nodiscard]] virtual MapRect mapRectThatFits(const MapRect& rect, const MapEdgeInsets& insets) const = 0;
    // Shows a fitted rectangle as it is (no paddings).
    virtual void showMapRect(const MapRect& rect, bool animated) = 0;
    virtual void setCenterCoordinate(const GeoCoordinate& c, bool animated) = 0;
    // The view's frame in the window.
    [[nodiscard]] virtual QRectF contentFrame() const = 0;
};

// The state of framing: the framing of pins, "Zoom to Fit", the zoom onto the shown tracks, and the region-change
// timer that redraws a selection shape while the map moves (one at a time).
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
    // What "Zoom to Fit" and the automatic camera read.
    struct ZoomInputs {
        std::vector<Pin> pins;   // every pin on the map
        std::optional<MapPoint> mainGroupPin;
        bool mainOutsideVisibility = false;
        GeoCoordinate mainCoordinate;
        MapRect accuracy = MapRect::null();
        std::vector<MapRect> tracks;
        bool validMainSelection = false;
        MapEdgeInsets padding;
    };
    struct Hooks {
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

    // Frames the pins; false when the filter slider moves and nothing changed.
    bool showAnnotations(const FramingInputs& in, bool animated);
    // What "Zoom to Fit" frames, decided by what is selected and shown and never by the presses before: the selected
    // pins when two or more are selected; otherwise the shown folder's pins the map shows (every pin when it shows
    // none of them) with the main item's group partner, its accuracy circle and the tracks on the map.
    [[nodiscard]] static FramingInputs zoomToFitInputs(const ZoomInputs& in);
    void zoomToFit(const ZoomInputs& in);
    void zoomToTracks(const std::vector<MapRect>& tracks, const MapEdgeInsets& padding);

    void regionWillChange(bool needsTopViewUpdates);
    void regionDidChange();
    [[nodiscard]] bool isRegionTimerActive() const;

    [[nodiscard]] bool wasMapCamUsedInCurrentState() const { return m_wasMapCamUsed; }
    void setWasMapCamUsedInCurrentState(bool used) { m_wasMapCamUsed = used; }
    [[nodiscard]] MapRect lastFramedRect() const { return m_finalMapRect; }

private:
    MapFramingSurface& m_surface;
    Hooks m_hooks;
    MapRect m_tempMapRect = MapRect::null();
    MapEdgeInsets m_tempInsets;
    MapRect m_finalMapRect = MapRect::null();
    bool m_wasMapCamUsed = false;
    QTimer* m_topViewUpdateTimer = nullptr;
};

#pragma once

#include "platform/MapPreviewState.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <cstdint>
#include <optional>

// The preview strip over the map: a square in an upper corner of the pane showing the main item, sized by the user
// by dragging its lower or inner edge ("locationPreviewWidth"), stepping through the previews with Ctrl and the
// wheel. Geometry in widget coordinates (y down); the pane's widget applies it.
namespace mapstrip {

inline constexpr double kMinSide = 100.0;
inline constexpr double kDefaultSide = 250.0;
inline constexpr double kEdgeMargin = 20.0;
inline constexpr double kBandWidth = 30.0;
inline constexpr double kBandInset = 5.0;
inline constexpr double kPinClearance = 20.0;
inline constexpr double kTopGap = 19.0;   // below the grid's top inset in the main window

struct Input {
    MapPreviewState state = MapPreviewState::TopLeft;
    QSizeF superview;   // the widget the strip lies in
    QSizeF background;   // the map pane
    bool mapOpenOnMain = true;
    double insetTop = 0.0;   // the grid's top inset over the map (in the main window)
    std::optional<double> tracksPanelWidth;   // while the tracks panel shows over the map
};

// The top distance: the inset + 19 in the main window, 66 in the map's own window.
[[nodiscard]] double topDistance(const Input& in);
// The largest side; it can fall below the minimum in a small pane.
[[nodiscard]] double maxSide(const Input& in);
// The side from the stored width (0: 250) held between the minimum and the largest side.
[[nodiscard]] double side(int64_t storedWidth, const Input& in);
// The strip's frame for a side: 20 points from the side edge, `topDistance` from the top (one point higher at
// the right); the zero rectangle without a strip.
[[nodiscard]] QRectF frame(double side, const Input& in);

// The edge a press drags to resize the strip: none (a press on the picture or the pin), the lower edge, the right
// edge (of a strip at the top left) or the left edge (of a strip at the top right).
enum class Resize { None, LowerEdge, RightEdge, LeftEdge };
[[nodiscard]] constexpr bool resizes(Resize r) { return r != Resize::None; }
[[nodiscard]] constexpr bool resizesVertically(Resize r) { return r == Resize::LowerEdge; }
[[nodiscard]] constexpr bool resizesHorizontally(Resize r) { return r == Resize::RightEdge || r == Resize::LeftEdge; }

// The resize bands in the strip's own coordinates and the edge each drags: the lower band the lower edge, the side
// band the strip's inner edge. They keep clear of the pin's frame when one is drawn.
struct Bands {
    QRectF bottom;
    QRectF edge;
    Resize edgeResize = Resize::RightEdge;
};
[[nodiscard]] Bands bands(MapPreviewState state, double side, const std::optional<QRectF>& pinRect);
// The resize a press starts.
[[nodiscard]] Resize resizeAt(QPointF p, MapPreviewState state, const Bands& bands);
// The side a resize drag gives (pointer positions in window coordinates, y down), rounded down in single precision
// and held between the minimum and `maxSide`; no resize keeps the old side.
[[nodiscard]] double resizedSide(Resize resize, double oldSide, QPointF initial, QPointF current, double maxSide);

// Ctrl with the wheel steps through the previews: one step per wheel notch (1.0), or per 75 points of a trackpad's
// scrolling. The distance gathers across events until a step is taken or the swipe's momentum ends.
class ScrollStepper {
public:
    // The deltas of one event (wheel notches, or a trackpad's points); -1 the previous preview (the left arrow), +1
    // the next one, 0 no step yet.
    int step(double dx, double dy, bool precise, bool momentumEnded);
    [[nodiscard]] double gathered() const { return m_done; }

private:
    double m_done = 0.0;
};

// The map-load error: a failure shows the error panel only when no load succeeds within 6 seconds; the next success
// removes it.
class LoadErrorState {
public:
    static constexpr double kPauseSeconds = 6.0;
    // A failure (with an error); true when the pause starts now (no error was pending or shown).
    bool failed(bool hasError, double now);
    // The pause is over at `now`: true when the panel shows now.
    bool pauseEnded(double now);
    // A successful load: true when a pending or shown error ends (the panel closes, track snapshots are asked again).
    bool finished();
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] bool isShown() const { return m_shown; }

private:
    bool m_active = false;
    bool m_shown = false;
    double m_failedAt = 0.0;
};

}   // namespace mapstrip

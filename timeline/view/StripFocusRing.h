#pragma once

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QPainterPath>

// The ring around a timeline strip's scroll area: the keyboard focus of the strip while two timelines show, or the
// highlight while files from outside hover over it. Decided without a window: the widget only fills `path()` with
// `fill()` at `opacity`.
namespace strip_focus_ring {

struct Inputs {
    QRectF scrollFrame;   // the scroll area's frame in its parent's coordinates (y down)
    int timelinesCount = 1;   // timelines shown
    bool isMainTimeline = true;
    bool externalDraggingFeedback = false;   // files from outside hover over the strip
    bool dimmed = false;   // the strip lost the keyboard, or its window is not the active one
    bool dark = false;
    double backingScale = 1.0;
    bool monoFolderColors = true;   // the setting "useMonoFolderColors"
    QColor keyboardColor;   // the keyboard focus indicator colour
    QColor externalColor;   // the external dragging indicator colour
};

struct Ring {
    bool drawn = false;
    bool full = false;   // not dimmed
    QRectF frame;   // where the ring's layer stands, in the parent's coordinates
    QRectF outline;   // in the layer's coordinates (y down)
    double radius = 5.0;
    QRectF inner;   // left clear inside the outline
    QColor color;   // filled three times over the outline
    QColor tint;   // then once over it
    double opacity = 1.0;   // of the whole layer: half for the external dragging feedback

    // The colour of one ring pixel: the three fills of `color` and the one of `tint` over nothing.
    [[nodiscard]] QColor fill() const;
    // The outline less the inner rectangle, in the layer's coordinates.
    [[nodiscard]] QPainterPath path() const;
};

[[nodiscard]] Ring ring(const Inputs& in);

}   // namespace strip_focus_ring

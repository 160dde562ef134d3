#pragma once

#include "map/MapGeometry.h"
#include "platform/MapPreviewState.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <cstdint>
#include <optional>

// The column of panels over one of the map's upper corners: a toolbar-like bar on top and under it the radius panel,
// the tracks panel and the load-error panel while they show; the area the column covers and the edge paddings it
// takes from the map when pins are framed. Pure geometry in points with y growing upwards from the pane's lower
// edge, as the map's own layout reasons; `toViewRect` turns a frame into widget coordinates.
namespace mappane {

struct ColumnInput {
    QSizeF pane;   // the map pane (its origin at 0, 0)
    double toolbarHeight = 0.0;   // the bar's height (0: the map's controls stand for it)
    double insetTop = 0.0;   // the grid's top inset over the map (0 with a split one above the other)
    MapPreviewState previewState = MapPreviewState::TopLeft;   // where the preview strip shows
    int64_t previewBarMode = 0;   // the grid's previews bar (0 or 1)
    std::optional<QSizeF> radius;   // shown panels and their sizes
    std::optional<QSizeF> tracks;
    bool tracksOnMainSidebar = false;   // the tracks list is in the main window's sidebar (the panel hides)
    std::optional<double> filterHeight;   // the filter panel's height while it takes room in the column
    bool errorShown = false;
    double visibleMapContentY = 0.0;   // the lower edge of the part of the map the grid leaves visible
    double toolbarMinWidth = 0.0;   // 0 until first measured
    double radiusMinWidth = 0.0;
};

struct ColumnLayout {
    QRectF toolbar;
    std::optional<QRectF> radius;
    std::optional<QRectF> tracks;   // placed only when at least 10 points high remain
    bool tracksHidden = false;   // in the main window's sidebar, or hidden to make room for the error panel
    std::optional<QRectF> error;
    MapEdgeInsets insets;
    QRectF sidebarFrame;
    double toolbarMinWidth = 0.0;   // as measured (kept by the caller for the next layout)
    double radiusMinWidth = 0.0;
};

inline constexpr double kErrorPanelWidth = 150.0;
inline constexpr double kErrorPanelHeight = 148.0;
// Below this pane width the column stands in the middle.
inline constexpr double kCentredColumnWidth = 330.0;

// With no panel shown the column takes no room: the zero frame and no insets (the bar keeps `currentToolbar`).
[[nodiscard]] ColumnLayout panelColumn(const ColumnInput& in, const QRectF& currentToolbar = {});

// A frame of the column in the coordinates of a widget of the pane's size (y down).
[[nodiscard]] QRectF toViewRect(const QRectF& upward, double paneHeight);

// Whether the column stands at the right edge: the strip at the top left (state 1), or no strip while the previews
// bar is at the side in mode 2, which the previews bar never takes (its modes are 0 and 1).
[[nodiscard]] bool columnAtRight(MapPreviewState previewState, int64_t previewBarMode);

}   // namespace mappane

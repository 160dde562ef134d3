#pragma once

#include "media/SplitType.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <optional>

// What the tracks panel over the map needs to know of the map around it. The map's controller implements it; the
// panel asks it each time it places itself.
class TracksPanelHost {
public:
    virtual ~TracksPanelHost() = default;
    // The toolbar strip over the map, in the map's coordinates.
    [[nodiscard]] virtual QRectF toolbarFrame() const = 0;
    // The part of the map the grid does not cover.
    [[nodiscard]] virtual QRectF visibleMapContentFrame() const = 0;
    // The map's height less its top and bottom edge paddings (the tracks panel left out).
    [[nodiscard]] virtual double freeMapHeight() const = 0;
    // The grid's split (0 none).
    [[nodiscard]] virtual SplitType gridSplitType() const = 0;
    // The map's own panels under the toolbar: the filter panel (its height in the layout, none when not shown;
    // whether it shows the track filter, which takes less room), the radius panel (its height, none when not shown),
    // the preview strip's least width (none while the map shows no preview strip).
    [[nodiscard]] virtual std::optional<double> filterPanelHeight() const = 0;
    [[nodiscard]] virtual bool isTrackFilterChosen() const = 0;
    [[nodiscard]] virtual std::optional<double> radiusPanelHeight() const = 0;
    [[nodiscard]] virtual std::optional<double> previewStripMinWidth() const = 0;
};

// The panel's size and place over the map, and the one-row form of the minimised panel, without widgets.
namespace tracks_panel {

// The minimised one-row form: the track text (its frame), the open date picker's right edge while a start is
// edited, the links field's size, and whether the visible track is valid.
struct OneRowInput {
    QRectF textFrame;
    std::optional<double> pickerRight;
    QSizeF linksSize;
    bool visibleTrackValid = true;
};
struct OneRowForm {
    QRectF linksFrame;
    QSizeF documentSize;   // the text's scroll view document
    QSizeF panelSize;   // also the size the panel wants
};
[[nodiscard]] OneRowForm oneRowForm(const OneRowInput& in);

struct PlacementInput {
    QRectF current;   // the panel's frame now
    QSizeF targetSize;   // the size its refresh asked for (zero: keep)
    bool minimised = false;
    double rowHeight = 20.0;
    int rowCount = 0;
    // The width a horizontal scroller takes (0 with overlay scrollers).
    double scrollerExtent = 0.0;
};
struct Placement {
    QRectF frame;
    bool horizontalScroller = false;
};
// Aligned with the toolbar strip (left when it starts left of 30 points, else their right edges), cut to the free
// map width less 40 (with a horizontal scroller), at most half the free map height (a quarter with a split grid) but
// never less than three rows, standing 5 points under the strip and under the filter panel.
[[nodiscard]] Placement placement(const PlacementInput& in, const TracksPanelHost& host);

}   // namespace tracks_panel

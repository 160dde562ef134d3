#pragma once

#include "timeline/controller/ThumbDateViewAnchor.h"

#include <QtCore/QPoint>
#include <QtCore/QRectF>

#include <optional>
#include <utility>

// Where the thumb date view stands in the window as it is now: on the main item's thumbnail in the selection list,
// on the previews bar's centre tile or the map's strip while the map or the list is in front, below the item's cell
// while the grid shows it, on its thumbnail in the strip, or at the middle of the window. It decides in that order
// from what its host finds on screen (in global coordinates).
class ThumbDateViewPlacing {
public:
    class Host {
    public:
        // The state of the main window the placement is decided by.
        [[nodiscard]] virtual ThumbDateViewAnchor::State placementState() const = 0;
        // The top middle of the main item's thumbnail in the selection list while the list shows in front of the
        // strips; with `keysBackOnClose` the list gets the keyboard back when the view closes.
        virtual std::optional<QPoint> listThumbAnchor(bool keysBackOnClose) = 0;
        // The previews bar's centre tile; empty while the bar is hidden or the tile shows nothing.
        [[nodiscard]] virtual QRectF previewsBarCentreSquare() const = 0;
        // The top middle of the map's preview strip while it shows.
        [[nodiscard]] virtual std::optional<QPoint> mapStripAnchor() const = 0;
        // The bottom middle of the main item's cell in a shown grid of the preview-origin timeline.
        virtual std::optional<QPoint> gridCellAnchor() = 0;
        // The top middle of the main item's thumbnail on the preview-origin strip, scrolled into view first.
        virtual std::optional<QPoint> stripAnchor() = 0;
        // The middle of the main window; none without a window.
        [[nodiscard]] virtual QPoint windowCentre() const = 0;
        // The view has been made and is hidden (it opens now, rather than moving along).
        [[nodiscard]] virtual bool isViewHidden() const = 0;
        // The view is open.
        [[nodiscard]] virtual bool isViewShown() const = 0;
        // The open view points at `anchor`, opening below it with `below`.
        virtual void placeView(QPoint anchor, bool below) = 0;

    protected:
        ~Host() = default;
    };

    explicit ThumbDateViewPlacing(Host& host) : m_host(host) {}

    // Where the view belongs in the window as it is now.
    [[nodiscard]] ThumbDateViewAnchor::Placement placement() const;
    // The point the view points at, and whether it opens below it.
    [[nodiscard]] std::pair<QPoint, bool> anchor();
    // The view stands on the previews bar's centre tile (the map or the list in front of the strips, the bar shown).
    [[nodiscard]] bool isInPreviewsBar() const;
    // An open view points at its item again.
    void refreshPosition();

private:
    Host& m_host;
};

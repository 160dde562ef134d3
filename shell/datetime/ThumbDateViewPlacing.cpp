#include "shell/datetime/ThumbDateViewPlacing.h"

#include <QtCore/QtMath>

using Anchor = ThumbDateViewAnchor::Anchor;

ThumbDateViewAnchor::Placement ThumbDateViewPlacing::placement() const {
    return ThumbDateViewAnchor::fullRefresh(m_host.placementState());
}

bool ThumbDateViewPlacing::isInPreviewsBar() const {
    return placement().anchor == Anchor::PreviewsBar && !m_host.previewsBarCentreSquare().isEmpty();
}

std::pair<QPoint, bool> ThumbDateViewPlacing::anchor() {
    const ThumbDateViewAnchor::Placement where = placement();
    // The list in front of the strips: the view points at the main item's thumbnail in the list, and the list gets
    // the keys back when the view closes.
    if (where.anchor == Anchor::PreviewsBar || where.anchor == Anchor::MapThumbnail) {
        const bool keysBack =
            where.firstRespAtSplitPrevTdv == ThumbDateViewAnchor::FocusView::ListTable && m_host.isViewHidden();
        if (const std::optional<QPoint> thumb = m_host.listThumbAnchor(keysBack)) {
            return {*thumb, false};
        }
    }
    // The map in front with the previews bar shown: the view stands on the bar's centre tile, which keeps the item
    // while the bar shows the order its date would give.
    if (where.anchor == Anchor::PreviewsBar) {
        if (const QRectF square = m_host.previewsBarCentreSquare(); !square.isEmpty()) {
            return {QPoint(qRound(square.center().x()), qRound(square.top())), false};
        }
    }
    // The map without the previews bar: the view stands on the map's preview strip.
    if (where.anchor == Anchor::MapThumbnail) {
        if (const std::optional<QPoint> strip = m_host.mapStripAnchor()) {
            return {*strip, false};
        }
    }
    if (where.anchor == Anchor::Grid) {
        if (const std::optional<QPoint> cell = m_host.gridCellAnchor()) {
            return {*cell, true};
        }
    }
    if (const std::optional<QPoint> thumb = m_host.stripAnchor()) {
        return {*thumb, false};
    }
    return {m_host.windowCentre(), false};
}

void ThumbDateViewPlacing::refreshPosition() {
    if (m_host.isViewShown()) {
        const auto [point, below] = anchor();
        m_host.placeView(point, below);
    }
}

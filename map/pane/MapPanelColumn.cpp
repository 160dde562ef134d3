#include "map/pane/MapPanelColumn.h"

#include <algorithm>
#include <cmath>

namespace mappane {

namespace {

constexpr double kColumnTop = 55.0;
constexpr double kColumnMargin = 20.0;
constexpr double kPanelGap = 5.0;
constexpr double kTracksExtra = 25.0;
constexpr double kLowestAboveContent = 25.0;
constexpr double kLeastTracksHeight = 10.0;

double freeArea(const ColumnInput& in, const MapEdgeInsets& e) {
    return (in.pane.height() - e.top - e.bottom) * (in.pane.width() - e.left - e.right);
}

}   // namespace

bool columnAtRight(MapPreviewState previewState, int64_t previewBarMode) {
    return mapPreviewState::isTopLeft(previewState) || (!mapPreviewState::isShown(previewState) && previewBarMode == 2);
}

QRectF toViewRect(const QRectF& upward, double paneHeight) {
    return {upward.x(), paneHeight - upward.y() - upward.height(), upward.width(), upward.height()};
}

ColumnLayout panelColumn(const ColumnInput& in, const QRectF& currentToolbar) {
    ColumnLayout out;
    out.toolbarMinWidth = in.toolbarMinWidth == 0.0 ? 150.0 : in.toolbarMinWidth;
    out.radiusMinWidth = in.radiusMinWidth;
    out.toolbar = currentToolbar;
    if (!in.radius && !in.tracks && !in.errorShown) {
        return out;
    }
    double w = out.toolbarMinWidth;
    if (in.radius) {
        if (out.radiusMinWidth == 0.0) {
            out.radiusMinWidth = in.radius->width();
        }
        w = out.radiusMinWidth;
    }
    if (in.tracks) {
        w = std::max(w, in.tracks->width());
    }
    w = std::ceil(w);
    const double y = in.pane.height() - kColumnTop - in.insetTop;
    double x = columnAtRight(in.previewState, in.previewBarMode) ? in.pane.width() - w - kColumnMargin : kColumnMargin;
    if (in.pane.width() < kCentredColumnWidth) {
        x = std::round((in.pane.width() - w) / 2.0);
    }
    const double th = in.toolbarHeight;
    const QRectF t(x, y + th + kPanelGap, w, th);
    out.toolbar = t;
    double top = -th;
    const auto alignedX = [&t](double width) { return t.x() < 30.0 ? t.x() : t.x() + t.width() - width; };
    const double lowest = in.visibleMapContentY + kLowestAboveContent;
    const double radiusShare = in.radius ? in.radius->height() + kPanelGap : 0.0;
    const double filterShare = in.filterHeight ? *in.filterHeight + kPanelGap : 0.0;

    if (in.radius) {
        const double h = in.radius->height();
        out.radius = QRectF(alignedX(w), t.y() - kPanelGap - h, w, h);
        top += h + kPanelGap;
    }
    std::optional<double> tracksHeight;
    if (in.tracks) {
        double h = in.tracks->height();
        double ty = t.y() - kPanelGap - h - radiusShare - filterShare;
        if (ty < lowest) {
            h -= lowest - ty;
            ty = lowest;
        }
        tracksHeight = in.tracks->height();
        if (h >= kLeastTracksHeight) {
            out.tracks = QRectF(alignedX(w), ty, w, h);
            tracksHeight = h;
            top += h + kTracksExtra;
            out.tracksHidden = in.tracksOnMainSidebar;
        }
    }
    if (in.errorShown) {
        const bool tracksCounted = in.tracks && !in.tracksOnMainSidebar;
        double ey = t.y() - kPanelGap - kErrorPanelHeight - radiusShare - filterShare;
        if (tracksCounted) {
            ey -= *tracksHeight + kPanelGap;
        }
        if (ey < lowest) {
            if (tracksCounted) {
                out.tracksHidden = true;
                ey += *tracksHeight + kPanelGap;
                top -= *tracksHeight + kPanelGap;
            }
            ey = std::max(ey, lowest);
        }
        out.error = QRectF(alignedX(kErrorPanelWidth), ey, kErrorPanelWidth, kErrorPanelHeight);
        top += kErrorPanelHeight + kPanelGap;
    }
    MapEdgeInsets insets;
    insets.top = top;
    insets.left = x < 30.0 ? w : 0.0;
    insets.right = x >= 30.0 ? w : 0.0;
    out.sidebarFrame = QRectF(t.x(), t.y() - kColumnTop - (top + 12.0 - th), t.width(), top + 12.0);
    if (in.tracks) {
        MapEdgeInsets a = insets;
        a.top = 0.0;
        MapEdgeInsets b = insets;
        b.left = b.right = 0.0;
        insets = freeArea(in, a) > freeArea(in, b) ? a : b;
    } else {
        insets.left = insets.right = 0.0;
    }
    out.insets = insets;
    return out;
}

}   // namespace mappane

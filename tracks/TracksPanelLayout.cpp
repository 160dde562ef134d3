#include "tracks/TracksPanelLayout.h"

#include <algorithm>
#include <cmath>

namespace tracks_panel {

OneRowForm oneRowForm(const OneRowInput& in) {
    const double right = in.pickerRight.value_or(in.textFrame.right());
    const double gap = in.pickerRight ? 25.0 : 20.0;
    OneRowForm form;
    form.linksFrame =
        QRectF(std::ceil(right + 5.0), std::ceil(in.textFrame.y()), in.linksSize.width(), in.linksSize.height());
    const double width = std::ceil(right + 5.0 + in.linksSize.width() + 45.0 + gap);
    form.documentSize = QSizeF(width - 65.0, 34.0);
    form.panelSize = QSizeF(in.visibleTrackValid ? width + 1.0 : 301.0, 37.0);
    return form;
}

Placement placement(const PlacementInput& in, const TracksPanelHost& host) {
    Placement out;
    QRectF frame = in.current;
    const QRectF strip = host.toolbarFrame();
    QRectF content = host.visibleMapContentFrame();
    if (const std::optional<double> preview = host.previewStripMinWidth();
        preview && host.gridSplitType() != SplitType::None) {
        content.setWidth(content.width() - (*preview + 22.0));
    }
    if (in.targetSize.width() != 0.0) {
        frame.setWidth(in.targetSize.width());
    }
    if (frame.width() > content.width() - 40.0) {
        frame.setWidth(content.width() - 40.0);
        out.horizontalScroller = true;
    }
    // The width is settled before the panel is aligned, so a right-aligned panel ends where the strip ends.
    frame.moveLeft(strip.x() < 30.0 ? strip.x() : strip.x() + strip.width() - frame.width());
    const std::optional<double> filter = host.filterPanelHeight();
    if (!in.minimised) {
        double free = host.freeMapHeight();
        if (filter) {
            free -= host.isTrackFilterChosen() ? 84.0 : 130.0;
        }
        if (const std::optional<double> radius = host.radiusPanelHeight()) {
            free -= 2.0 * *radius + 10.0;
        }
        const double scroller = out.horizontalScroller ? in.scrollerExtent : 0.0;
        if (in.targetSize.height() != 0.0) {
            frame.setHeight(in.targetSize.height() + scroller);
        }
        const double limit = host.gridSplitType() == SplitType::None ? free / 2.0 : free / 4.0;
        if (frame.height() > limit && in.rowCount > 3) {
            const double threeRows = std::ceil(scroller + (in.rowHeight + 1.0) * 3.0 + 15.0 + 24.0 - 2.0);
            frame.setHeight(std::max(std::ceil(limit), threeRows));
        }
    } else if (in.targetSize.width() <= frame.width() || in.scrollerExtent == 0.0) {
        if (in.targetSize.height() != 0.0) {
            frame.setHeight(in.targetSize.height());
        }
        out.horizontalScroller = false;
    } else {
        frame.setHeight(in.targetSize.height() + in.scrollerExtent);
        out.horizontalScroller = true;
    }
    double top = strip.bottom() + 5.0;
    if (filter) {
        top += *filter + 5.0;
    }
    frame.moveTop(top);
    out.frame = frame;
    return out;
}

}   // namespace tracks_panel

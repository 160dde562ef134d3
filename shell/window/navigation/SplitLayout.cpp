#include "shell/window/navigation/SplitLayout.h"

#include <cmath>

namespace SplitLayout {

bool canUseCustomAnimation(int type, const ToggleWidths& w) {
    auto left = static_cast<int64_t>(w.windowWidth);
    if (type == 1) {
        if (!w.previewsCollapsed) {
            left = static_cast<int64_t>(static_cast<double>(left) - w.previewsWidth);
        }
        left = static_cast<int64_t>(static_cast<double>(left) - w.rememberedSidebarWidth);
    } else {
        if (!w.sidebarCollapsed) {
            left = static_cast<int64_t>(static_cast<double>(left) - w.sidebarWidth);
        }
        left = static_cast<int64_t>(static_cast<double>(left) - w.rememberedPreviewsWidth);
    }
    return kMainContentMinWidth <= static_cast<double>(left);
}

AnimKind animKindForToggle(int type, bool itemCollapsed, bool canUseCustom) {
    if (!itemCollapsed) {
        return type == 1 ? AnimKind::SidebarCollapses : AnimKind::PreviewsCollapse;
    }
    if (!canUseCustom) {
        return AnimKind::None;
    }
    return type == 1 ? AnimKind::SidebarExpands : AnimKind::PreviewsExpand;
}

TimelineArea timelineArea(double paneHeight, double safeAreaInsetTop, bool twoTimelines) {
    TimelineArea area;
    area.statusBarY = paneHeight - kStatusBarHeight;
    const double available = paneHeight - kStatusBarHeight - safeAreaInsetTop;
    double h = available;
    if (twoTimelines) {
        h = std::floor(available / 2);
        area.secondTimelineY = safeAreaInsetTop;
        area.secondTimelineHeight = h;
        area.pixelPeeperException = std::ceil(available) != 2 * h;
        area.dividerLineY = safeAreaInsetTop + h;
    }
    area.mainTimelineHeight = h;
    area.mainTimelineY = paneHeight - kStatusBarHeight - h;
    return area;
}

double keptSafeAreaInsetTop(double stored, double inset) { return inset > kSafeAreaInsetThreshold ? inset : stored; }

double timelineDividerPosition(double splitHeight, double distanceFromBottom, double olderPosition) {
    return distanceFromBottom != 0 ? splitHeight - distanceFromBottom : olderPosition;
}

DoubleClickResult sidebarDoubleClick(double currentWidth, double minContentWidth, double oldWidthBeforeDoubleClick) {
    double fitting = std::round(minContentWidth + 40);   // std::round: halves away from zero
    if (kSidebarMinWidth > fitting) {
        fitting = kSidebarMinWidth;
    }
    if (fitting != currentWidth) {
        return {fitting, currentWidth};
    }
    if (oldWidthBeforeDoubleClick != 0) {
        return {oldWidthBeforeDoubleClick, currentWidth};
    }
    return {fitting, oldWidthBeforeDoubleClick};
}

}   // namespace SplitLayout

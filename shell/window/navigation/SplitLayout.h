#pragma once

#include <cstdint>
#include <optional>

// The geometry of the main window's two splits: the main split (sidebar, main content, side previews bar)
// and the timeline split (timelines with the status bar above, previews bar below). Pure arithmetic in points.
namespace SplitLayout {

// Minimum widths and heights of the split items.
inline constexpr double kSidebarMinWidth = 250;
inline constexpr double kSidebarMaxWidth = 500;
inline constexpr double kMainContentMinWidth = 390;
inline constexpr double kSidePreviewsMinWidth = 280;
inline constexpr double kTimelineTopMinHeight = 392;
inline constexpr double kTimelineBottomMinHeight = 286;
// Height of the status bar strip under the timelines.
inline constexpr double kStatusBarHeight = 25;
// Only a top safe-area inset above this counts (smaller insets are the title bar's own).
inline constexpr double kSafeAreaInsetThreshold = 30;

// Animation kinds of a sidebar or side-previews toggle (the hub's activeSidebarAnimType).
enum class AnimKind : int8_t {
    None = 0,
    SidebarCollapses = 1,
    SidebarExpands = 2,
    PreviewsCollapse = 3,
    PreviewsExpand = 4
};

// What decides whether an expanding toggle may use the custom animation.
struct ToggleWidths {
    double windowWidth = 0;
    bool sidebarCollapsed = false;
    double sidebarWidth = 0;   // the sidebar view's width now
    double rememberedSidebarWidth = 0;
    bool previewsCollapsed = true;
    double previewsWidth = 0;   // the side previews bar's width now
    double rememberedPreviewsWidth = 0;
};

// Type 1 the sidebar, other types the side previews bar: true when the main content keeps at least its minimum
// width after the item expands to its remembered width (every step truncated to whole points).
[[nodiscard]] bool canUseCustomAnimation(int type, const ToggleWidths& widths);

// The kind of an animated toggle of the sidebar (type 1) or the side previews bar (type 2).
[[nodiscard]] AnimKind animKindForToggle(int type, bool itemCollapsed, bool canUseCustomAnimation);

// The top pane of the timeline split laid out: y grows downwards from the pane's top.
struct TimelineArea {
    double statusBarY = 0;
    double mainTimelineY = 0;
    double mainTimelineHeight = 0;
    // With two timelines: the second timeline above the main one, and the one-point line between them.
    std::optional<double> secondTimelineY;
    double secondTimelineHeight = 0;
    std::optional<double> dividerLineY;
    // The two halves cannot share the height evenly (one point is left over).
    bool pixelPeeperException = false;
};

[[nodiscard]] TimelineArea timelineArea(double paneHeight, double safeAreaInsetTop, bool twoTimelines);

// The safe-area inset kept: a new inset above the threshold replaces the stored one; others keep it.
[[nodiscard]] double keptSafeAreaInsetTop(double stored, double inset);

// The timeline divider's position from the top: the split's height minus the remembered distance from the bottom,
// or the older record (a position from the top) when that distance is 0.
[[nodiscard]] double timelineDividerPosition(double splitHeight, double distanceFromBottom, double olderPosition);

// A double click on the sidebar's edge toggles between the width that fits the sidebar's content (plus 40
// points, at least the minimum) and the width before the last double click.
struct DoubleClickResult {
    double targetWidth = 0;
    double oldWidthBeforeDoubleClick = 0;
};
[[nodiscard]] DoubleClickResult sidebarDoubleClick(double currentWidth, double minContentWidth,
                                                   double oldWidthBeforeDoubleClick);

}   // namespace SplitLayout

#pragma once

#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <cstdint>

// The small decisions of a grid controller that read settings and modes: which settings keys apply, where the
// previews bar stands, which slider range the main window's size slider takes, which drop type a timeline's drop
// marker shows as. Pure: the controller passes what it knows.
namespace GridRules {

// 1 the selection grid of the main window, 2 the grid inside the full-screen preview.
inline constexpr int64_t kSelectionGrid = 1;
inline constexpr int64_t kFullScreenGrid = 2;
// How many items a keyboard drag in the grid may take along.
inline constexpr int64_t kMaxThumbCountToKeyboardAltDrag = 5;
// The bottom previews bar is never lower than this.
inline constexpr double kPrevsMinHeight = 260.0;
// Screens at least this large count as larger screens.
inline constexpr double kLargerScreenWidth = 1440.0;
inline constexpr double kLargerScreenHeight = 900.0;

// 1 with the previews bar at the side ("vqsPreviewBarPosition" not 0), else 0; never another value.
[[nodiscard]] int64_t previewBarMode(int64_t storedPosition);
// The setting that holds the information popover's size: the previews' key while the bar is shown at the side,
// else the grid's; with the suffix "_STD" outside the full-screen settings.
[[nodiscard]] QString infoSizeKey(bool previewsVisible, int64_t previewBarMode, bool fullScreenSettings);
// "displayFspVqsLabels" for the full-screen grid, else "displayVqsLabels".
[[nodiscard]] QString labelsKey(int64_t type);
// "vqsSelectionPreviewsHeight" with the full-screen settings, else with "_STD".
[[nodiscard]] QString previewsHeightKey(bool fullScreenSettings);
// The grid's stored thumb size for its type and the settings family.
[[nodiscard]] QString thumbSizeKey(int64_t type, bool fullScreenSettings);
[[nodiscard]] bool isOnLargerScreen(QSizeF screenSize);
// The selection grid's bottom bar height when it counts for the layout (bar at the bottom and shown), else 0.
[[nodiscard]] double currentPreviewsBarHeightOnlyIfRelevant(int64_t type, int64_t previewBarMode, bool previewsVisible,
                                                            double height);
// The selection grid with the previews bar at its side and shown.
[[nodiscard]] bool isSidePrevsBarVisible(int64_t type, int64_t previewBarMode, bool previewsVisible);
// "enableVQSPrevsTransparency" or the bar at the side.
[[nodiscard]] bool useVQSPrevsTransparency(bool transparencySetting, int64_t previewBarMode);

// Where the selection grid's previews bar goes while the grid is in front: nowhere (hidden, or another grid type),
// under the grids (bar mode 0; its stored height, never below the minimum) or at the window's side (bar mode 1; its
// stored width).
struct PreviewsBarPlace {
    enum class Kind { None, Bottom, Side };
    Kind kind = Kind::None;
    double extent = 0.0;   // the bottom bar's height or the side bar's width
    bool operator==(const PreviewsBarPlace&) const = default;
};
[[nodiscard]] PreviewsBarPlace previewsBarPlace(int64_t type, int64_t previewBarMode, bool previewsVisible,
                                                double storedHeight, double storedWidth);

// The main window's size slider: its range and value.
struct SliderSetup {
    double minimum = 0.0;
    double maximum = 0.0;
    double value = 0.0;
    bool operator==(const SliderSetup&) const = default;
};
// Taken by the grid: the grid's span and its stored size (held to the span).
[[nodiscard]] SliderSetup grabbedSizeSlider(double storedThumbSize);
// Given back to the status bar: the timelines' span (82 to 222) and the current timeline height target, held to it
// (the target of the settings family when none is set yet).
[[nodiscard]] SliderSetup freedSizeSlider(double currentTarget, double storedTimelineHeight);

// The drop type a timeline's drop marker shows in the grid: before (1) and after (4) an item show as between two
// neighbours (5); -1 clears the marker.
[[nodiscard]] int64_t shownDropType(int64_t timelineDropType);

}   // namespace GridRules

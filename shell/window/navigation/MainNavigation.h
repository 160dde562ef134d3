#pragma once

#include "media/SplitType.h"
#include "shell/menus/MenuItemValidation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The main window's modes and splits, and the rules that turn a click, a menu item or a launch into a mode
// change. Pure: the views the modes show are reached through MainNavigationViews.
//
// Navigation tags: 1 timelines, 2 map, 3 grid, 4 list; 5, 6, 7 the splits grid and list, grid and map, list and
// map.
namespace MainNavigation {

inline constexpr int64_t kTimelines = 1;
inline constexpr int64_t kMap = 2;
inline constexpr int64_t kGrid = 3;
inline constexpr int64_t kList = 4;
inline constexpr int64_t kSplitGridList = 5;
inline constexpr int64_t kSplitGridMap = 6;
inline constexpr int64_t kSplitListMap = 7;

// The segments of the navigation control, in order, by their tags: timelines, grid, list, map.
inline constexpr std::array<int64_t, 4> kSegmentTags = {kTimelines, kGrid, kList, kMap};

struct SplitTarget {
    int64_t modeTag = 0;   // the pane in front: 4 for grid and list, 2 for the splits with the map
    SplitType splitType = SplitType::None;   // the grid's split type
};

// Split tags 5 to 7 as the mode tag in front and the grid's split type; none for other tags.
[[nodiscard]] std::optional<SplitTarget> splitForTag(int64_t tag);
// The split tag (5 to 7) of a grid split type; 0 for no split.
[[nodiscard]] int64_t splitTagForSplitType(SplitType splitType);
// Segment indexes of a split type: grid and list → {1, 2}, grid and map → {1, 3}, list and map → {2, 3}; empty for
// no split.
[[nodiscard]] std::vector<int> segmentsForSplitType(SplitType splitType);
// The segment index of a mode tag; none for split tags and unknown tags.
[[nodiscard]] std::optional<int> segmentForTag(int64_t tag);

// What the option-click rules read.
struct OptionClickState {
    bool isAnyPrevOpening = false;   // the grid (or a full-screen preview) is open
    SplitType splitType = SplitType::None;
    bool isMapOpenOnMain = false;
    bool isListOpenOnMain = false;
};

// What an option-click turns into: nothing (no rule applies), ending the split with a mode, or a new split
// type followed by a mode change that keeps it.
struct NavigationCommand {
    enum class Kind : uint8_t { None, ToggleMainNavi, ToggleWithoutEndingSplit };
    Kind kind = Kind::None;
    int64_t tag = 0;
    std::optional<SplitType> newSplitType;

    friend bool operator==(const NavigationCommand&, const NavigationCommand&) = default;
};

// The rule for an option-click on the segment with `clickedTag`.
[[nodiscard]] NavigationCommand optionClickRule(int64_t clickedTag, const OptionClickState& state);

// What validation of the navigation menu items reads.
struct NavigationMenuState {
    int64_t selectedSegmentTag = kTimelines;   // the tag of the navigation control's selected segment
    bool isFspOrVqsFspInFront = false;
    SplitType splitType = SplitType::None;
    bool isAppBlocked = false;
    bool isVqsSelectionModeVisible = false;
    int64_t timelinesCount = 1;
    bool isAnyPrevOpening = false;
    bool splitsHorizontally = false;   // the grid's split runs horizontally
    bool isMainContentGridSuperview = false;   // the main content view holds the grid
};

// Validation of items whose command is toggleMainNavi:, toggleSplits:, swapMultiView: or rotateSplit:; none
// for other commands.
[[nodiscard]] std::optional<MenuItemValidation> validateNavigationItem(const MenuItemInfo& item,
                                                                       const NavigationMenuState& state);

}   // namespace MainNavigation

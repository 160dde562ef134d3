#include "shell/window/navigation/MainNavigation.h"

namespace MainNavigation {

std::optional<SplitTarget> splitForTag(int64_t tag) {
    switch (tag) {
    case kSplitGridList:
        return SplitTarget{kList, SplitType::GridAndList};
    case kSplitGridMap:
        return SplitTarget{kMap, SplitType::GridAndMap};
    case kSplitListMap:
        return SplitTarget{kMap, SplitType::ListAndMap};
    default:
        return std::nullopt;
    }
}

int64_t splitTagForSplitType(SplitType splitType) {
    switch (splitType) {
    case SplitType::GridAndList:
        return kSplitGridList;
    case SplitType::GridAndMap:
        return kSplitGridMap;
    case SplitType::ListAndMap:
        return kSplitListMap;
    default:
        return 0;
    }
}

std::vector<int> segmentsForSplitType(SplitType splitType) {
    switch (splitType) {
    case SplitType::GridAndList:
        return {1, 2};
    case SplitType::GridAndMap:
        return {1, 3};
    case SplitType::ListAndMap:
        return {2, 3};
    default:
        return {};
    }
}

std::optional<int> segmentForTag(int64_t tag) {
    for (size_t i = 0; i < kSegmentTags.size(); ++i) {
        if (kSegmentTags[i] == tag) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

NavigationCommand optionClickRule(int64_t clickedTag, const OptionClickState& state) {
    using Kind = NavigationCommand::Kind;
    const auto endSplit = [](int64_t tag) { return NavigationCommand{Kind::ToggleMainNavi, tag, std::nullopt}; };
    const auto split = [](SplitType splitType, int64_t tag) {
        return NavigationCommand{Kind::ToggleWithoutEndingSplit, tag, splitType};
    };
    // M: no split, and the map or the list is shown in the main window.
    const bool m = state.splitType == SplitType::None && (state.isMapOpenOnMain || state.isListOpenOnMain);
    if (m) {
        switch (clickedTag) {
        case kMap:
            return state.isListOpenOnMain ? split(SplitType::ListAndMap, kMap) : NavigationCommand{};
        case kList:
            return state.isMapOpenOnMain ? split(SplitType::ListAndMap, kMap) : NavigationCommand{};
        case kGrid:
            return state.isListOpenOnMain ? split(SplitType::GridAndList, kList) : split(SplitType::GridAndMap, kMap);
        default:
            return {};
        }
    }
    if (!state.isAnyPrevOpening) {
        return {};
    }
    switch (clickedTag) {
    case kMap:
        if (state.splitType == SplitType::GridAndMap) {
            return endSplit(kGrid);
        }
        if (state.splitType == SplitType::ListAndMap) {
            return endSplit(kList);
        }
        return split(SplitType::GridAndMap, kMap);
    case kGrid:
        return state.splitType == SplitType::GridAndMap ? split(SplitType::ListAndMap, kMap) : NavigationCommand{};
    case kList:
        if (state.splitType == SplitType::GridAndList) {
            return endSplit(kGrid);
        }
        if (state.splitType == SplitType::ListAndMap) {
            return split(SplitType::GridAndMap, kMap);
        }
        return split(SplitType::GridAndList, kList);
    default:
        return {};
    }
}

std::optional<MenuItemValidation> validateNavigationItem(const MenuItemInfo& item, const NavigationMenuState& state) {
    MenuItemValidation result;
    if (item.command() == CommandId::ToggleMainNavi) {
        if (item.tag == state.selectedSegmentTag) {
            result.state = state.isFspOrVqsFspInFront ? MenuItemState::Mixed : MenuItemState::On;
        } else {
            result.state = MenuItemState::Off;
        }
        // The pane in front of a split is marked mixed.
        if (const auto target = splitForTag(splitTagForSplitType(state.splitType));
            target && item.tag == target->modeTag) {
            result.state = MenuItemState::Mixed;
        }
        result.enabled = !state.isAppBlocked;
        return result;
    }
    if (item.command() == CommandId::ToggleSplits) {
        const bool shown = splitTagForSplitType(state.splitType) == item.tag && item.tag != 0;
        result.state = shown ? MenuItemState::On : MenuItemState::Off;
        result.enabled = !state.isAppBlocked;
        return result;
    }
    if (item.command() == CommandId::SwapMultiView) {
        result.titleKey = state.isVqsSelectionModeVisible ? QStringLiteral("gridsSplit_swapActive")
                                                          : QStringLiteral("timelinesSplit_swapActive");
        result.enabled = state.timelinesCount >= 2 && !state.isFspOrVqsFspInFront && !state.isAppBlocked;
        return result;
    }
    if (item.command() == CommandId::RotateSplit) {
        const bool vertical =
            (state.splitType != SplitType::None && state.splitsHorizontally) || !state.isMainContentGridSuperview;
        result.titleKey =
            vertical ? QStringLiteral("multi_rotateToVertical") : QStringLiteral("multi_rotateToHorizontal");
        result.enabled = state.isAnyPrevOpening && !state.isFspOrVqsFspInFront && state.splitType != SplitType::None;
        return result;
    }
    return std::nullopt;
}

}   // namespace MainNavigation

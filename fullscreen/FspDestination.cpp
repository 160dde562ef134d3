#include "fullscreen/FspDestination.h"

namespace FspDestination {

namespace {

enum class DestinationRow : uint8_t { Timelines, Map, Grid, List, None };

DestinationRow destinationRowFor(const Inputs& in) {
    if (in.goingTo != 0 && in.startSplitType == SplitType::GridAndList) {
        return DestinationRow::List;
    }
    if (in.goingTo != 0 && splitType::showsMap(in.startSplitType)) {
        return DestinationRow::Map;
    }
    switch (in.origin) {
    case 1:
        return DestinationRow::Timelines;
    case 2:
        return DestinationRow::Map;
    case 3:
        return DestinationRow::Grid;
    case 4:
        return DestinationRow::List;
    default:
        return DestinationRow::None;
    }
}

// Both guests leave (the list only when the preview opened on the split of list and map).
void guestsOff(const Inputs& in, std::vector<Step>& steps) {
    if (in.startSplitType == SplitType::ListAndMap) {
        steps.push_back(Step::RemoveGuestView);
    }
    steps.push_back(Step::RemoveGuestView2);
}

void hideFormerMainGrid(const Inputs& in, std::vector<Step>& steps) {
    if (in.timelinesCount >= 2) {
        steps.push_back(Step::HideMainGridBeforeGuest);
    }
}

void mapRules(const Inputs& in, std::vector<Step>& steps) {
    const SplitType s = in.splitType;
    if (in.startSplitType == SplitType::ListAndMap && s != SplitType::ListAndMap) {
        steps.insert(steps.end(), {Step::RemoveGuestView, Step::RemoveGuestView2, Step::ShowMap});
    } else if (in.goingTo == 0) {
        steps.push_back(Step::EnableMapIfPossible);
    } else if (s == SplitType::ListAndMap) {
        steps.insert(steps.end(), {Step::RemoveGuestView2, Step::ShowList});
        if (in.startSplitType == SplitType::ListAndMap) {
            steps.push_back(Step::ShowList);
        }
        steps.push_back(Step::ShowMap);
    } else if (s == SplitType::GridAndMap) {
        steps.insert(steps.end(), {Step::RemoveGuestView2, Step::ShowMap});
    } else {
        steps.push_back(Step::EnableMapIfPossible);
    }
    if (s == SplitType::None) {
        hideFormerMainGrid(in, steps);
    }
}

void listRules(const Inputs& in, std::vector<Step>& steps) {
    if (in.splitType == SplitType::GridAndList || in.startSplitType == SplitType::GridAndList) {
        steps.insert(steps.end(), {Step::ShowList, Step::ShowList});
    } else if (in.splitType == SplitType::None) {
        hideFormerMainGrid(in, steps);
        steps.push_back(Step::RefreshList);
    }
}

}   // namespace

std::vector<Step> stepsAfterClosing(const Inputs& in) {
    std::vector<Step> steps;
    const int64_t g = in.goingTo;
    const SplitType s = in.splitType;
    const DestinationRow row = destinationRowFor(in);
    // The cells that leave the views as they are, the rules, and origins outside the table may refresh the list.
    bool mayRefreshGuest = false;
    switch (row) {
    case DestinationRow::Timelines:
        if (g == 2) {
            steps.push_back(Step::ShowGrid);
            if (s == SplitType::ListAndMap) {
                steps.push_back(Step::ShowList);
            }
            steps.push_back(Step::ShowMap);
        } else if (g == 3) {
            steps.push_back(Step::ShowGrid);
        } else if (g == 4) {
            steps.insert(steps.end(), {Step::ShowGrid, Step::ShowList});
        } else {
            mayRefreshGuest = true;
        }
        break;
    case DestinationRow::Map:
        if (g == 1) {
            guestsOff(in, steps);
            steps.push_back(Step::ShowGrid);
        } else if (g == 3) {
            guestsOff(in, steps);
        } else if (g == 4) {
            guestsOff(in, steps);
            steps.push_back(Step::ShowList);
        } else {
            mapRules(in, steps);
            mayRefreshGuest = true;
        }
        break;
    case DestinationRow::Grid:
        if (g == 1) {
            steps.push_back(Step::ShowGrid);
        } else if (g == 2) {
            if (s == SplitType::ListAndMap) {
                steps.push_back(Step::ShowList);
            }
            steps.push_back(Step::ShowMap);
        } else if (g == 4) {
            steps.push_back(Step::ShowList);
        } else {
            mayRefreshGuest = true;
        }
        break;
    case DestinationRow::List:
        if (g == 1) {
            steps.push_back(Step::ShowGrid);
        } else if (g == 2) {
            steps.push_back(Step::ShowList);
            if (s == SplitType::ListAndMap) {
                steps.push_back(Step::ShowList);
            }
            steps.push_back(Step::ShowMap);
        } else if (g == 3) {
            steps.push_back(Step::ShowList);
        } else {
            listRules(in, steps);
            mayRefreshGuest = true;
        }
        break;
    case DestinationRow::None:
        mayRefreshGuest = true;
        break;
    }
    if (mayRefreshGuest && g == 0 && in.guestViewShown &&
        (s == SplitType::ListAndMap || (s == SplitType::GridAndList && row == DestinationRow::Grid))) {
        steps.push_back(Step::RefreshList);
    }
    return steps;
}

}   // namespace FspDestination

#include "fullscreen/FspOpening.h"

namespace fsp_opening {

namespace {

constexpr int64_t kMapOrigin = 2;
constexpr int64_t kGridOrigin = 3;
constexpr int64_t kListOrigin = 4;

}   // namespace

int64_t originFor(int64_t navigationTag, SplitType splitType, bool listActive, bool mapActive) {
    if (splitType != SplitType::None && listActive) {
        return kListOrigin;
    }
    if (splitType != SplitType::None && mapActive) {
        return kMapOrigin;
    }
    return navigationTag;
}

Start chooseStartItem(const StartInputs& in) {
    if (!in.fromFront && in.hasMainSelection) {
        return {};
    }
    if (!in.isEmptyFspAllowed && !in.firstFiltered) {
        return {true, nullptr};
    }
    if (in.origin == kListOrigin && in.listFirstSelectable) {
        return {false, in.listFirstSelectable};
    }
    if (!in.sortedMultiSelection.empty()) {
        return {false, in.sortedMultiSelection.front()};
    }
    if (in.fromFront) {
        return {false, in.firstFiltered};
    }
    if (!in.isAnyPrevOpening && in.selectionTarget) {
        return {false, in.selectionTarget};
    }
    if (in.origin == kGridOrigin && in.gridSelectionTarget) {
        return {false, in.gridSelectionTarget};
    }
    return {false, in.firstFiltered};
}

FirstItem firstActiveThumb(const FirstItemInputs& in) {
    if (in.blocked) {
        return {};
    }
    if (in.listVisible && (!in.split || in.listActive)) {
        return {in.listFirstSelectable, false};
    }
    if (in.firstVisibleOfSelectedFolder) {
        return {in.firstVisibleOfSelectedFolder, false};
    }
    if (in.mapVisible && !in.split) {
        return {};
    }
    return {in.firstFiltered, true};
}

}   // namespace fsp_opening

#include "shell/info/InfoPopoverStates.h"

#include <cmath>

namespace info_popover {

States statesFor(const Facts& f) {
    const bool info = f.hasController && f.infoActive;
    const bool tdv = f.hasController && f.thumbDateActive;
    States s;
    s.isBivGuest = f.centreTileHasGuest;
    s.willBivBeGuest = f.vqsSelectionModeFront && f.sidePrevsBarVisible;
    s.isBivActivated = s.isBivGuest || (info && f.reallyActivated);
    s.isBivVisible = s.isBivGuest || (info && f.infoPopoverShown);
    s.isBivActivatedButHidden = info && f.isHidden;
    s.isTdvActivated = tdv;
    s.isTdvVisible = tdv && f.thumbDatePopoverShown;
    s.isTdvActivatedButNotVisible = tdv && !f.thumbDatePopoverShown;
    s.isBivOrTdvActivated = f.hasController && (f.controllerPopoverShown || f.isHidden || info || tdv);
    s.isBivOrTdvVisible = f.hasController && f.controllerPopoverShown;
    return s;
}

int64_t visiblePreviewsCount(bool listVisible, int64_t fullSourceCount, std::optional<int64_t> barSlots) {
    if (listVisible) {
        return 2 * fullSourceCount;
    }
    return barSlots.value_or(0);
}

AttachTo attachTargetFor(bool listActive, SplitType splitType, bool mapActive, bool vqsSelectionModeVisible) {
    if (listActive || splitType == SplitType::ListAndMap) {
        return AttachTo::ListRow;
    }
    return mapActive && !vqsSelectionModeVisible ? AttachTo::MapPreview : AttachTo::PreviewOrigin;
}

QRectF listRowAnchor(const QRectF& row, SplitType splitType) {
    if (splitType != SplitType::None) {
        return row;
    }
    return {row.topLeft(), QSizeF(std::round(row.width() / 2), row.height())};
}

}   // namespace info_popover

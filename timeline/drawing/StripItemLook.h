#pragma once

#include <cstdint>

// How the strip shows one item: drawn normally, dimmed over a grey silhouette, faint while it is being moved, or (in
// the layer records) hidden during an import. The strip drawing and the layer records decide alike from this.
struct StripItemLook {
    enum class DateView { Closed, OpenHere, OpenElsewhere };
    struct Inputs {
        bool isImporting = false;
        DateView dateView = DateView::Closed;
        bool inDrawerSelection = false;   // the item belongs to the folder selected in the sidebar
        bool isFolderMode = false;   // the item's folder is shifted as a whole
        bool isMain = false;
        bool inMultiSelection = false;
        int64_t multiSelectionCount = 0;
        bool isMoving = false;   // part of a selection being dragged or moved
        bool isDark = false;
        bool monoFolderColors = false;
    };
    // The selection type of a layer record for a dimmed item.
    static constexpr int64_t kDimmedSelectionType = 10;
    static constexpr double kMovingAlpha = 0.15;

    bool active = true;   // drawn without silhouette
    bool hidden = false;   // the layer record has no frame
    bool marksHidden = false;   // a moving item shows no marks
    double alpha = 1.0;
    int64_t selectionBits = 0;   // 1 main, 2 multi-selection member
    int64_t recordSelectionType = 0;

    static StripItemLook of(const Inputs& in) {
        StripItemLook look;
        look.selectionBits = (in.isMain ? 1 : 0) + (in.multiSelectionCount > 0 && in.inMultiSelection ? 2 : 0);
        look.recordSelectionType = look.selectionBits;
        if (in.isMoving) {
            look.marksHidden = true;
            look.alpha = in.isFolderMode && in.monoFolderColors ? (in.isDark ? 0.35 : 0.2) : kMovingAlpha;
        }
        bool active = false;
        double inactiveAlpha = 0.25;
        if (!in.isImporting && in.dateView == DateView::Closed) {
            active = in.inDrawerSelection;
            inactiveAlpha = 0.5;
        } else if (!in.isImporting && in.dateView == DateView::OpenHere) {
            if (in.isFolderMode) {
                active = in.inDrawerSelection;
            } else {
                active = in.multiSelectionCount < 2 ? in.isMain : in.inMultiSelection;
            }
        }
        look.active = active;
        if (!active) {
            if (!in.isMoving) {
                look.alpha = inactiveAlpha;
            }
            look.recordSelectionType = kDimmedSelectionType;
        }
        look.hidden = in.isImporting || in.isMoving;
        if (look.hidden) {
            look.recordSelectionType = look.selectionBits;
        }
        return look;
    }
};

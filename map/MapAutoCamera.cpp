#include "map/MapAutoCamera.h"

#include <limits>

namespace mapautocam {

std::vector<int> annosAroundSelection(const std::vector<MapPoint>& pins, int index, MapPoint start, int64_t count,
                                      double spanMeters) {
    std::vector<int> result;
    if (pins.size() <= 2) {
        // Too few to walk: they are framed together when the selected pin is one of them, else not at all.
        if (index >= 0) {
            for (int i = 0; i < static_cast<int>(pins.size()); ++i) {
                result.push_back(i);
            }
        }
        return result;
    }
    if (count < 0) {
        return result;
    }
    struct Walk {
        int direction;
        MapPoint previous;
        double g;
        double h = std::numeric_limits<double>::max();
        bool stopped = false;
    };
    Walk walks[2] = {{1, start, spanMeters}, {-1, start, spanMeters}};
    const int n = static_cast<int>(pins.size());
    for (int64_t k = 0; k <= count; ++k) {
        for (Walk& walk : walks) {
            const int64_t position = index + walk.direction * k;
            if (walk.stopped || position < 0 || position >= n) {
                continue;
            }
            const MapPoint point = pins[static_cast<size_t>(position)];
            const double d = mapgeo::metersBetweenMapPoints(walk.previous, point);
            walk.previous = point;
            const bool accepted = k <= 1 || (d <= 15.0 * walk.g && d <= 5.0 * (walk.h + walk.g) / 2.0);
            if (walk.g != 0.0) {
                walk.h = walk.g;
            }
            if (accepted) {
                // Both walks start on the pin itself; it is listed once.
                if (k != 0 || walk.direction > 0) {
                    result.push_back(static_cast<int>(position));
                }
                walk.g = d;
            } else {
                walk.stopped = true;
            }
        }
    }
    return result;
}

QPointF centerPointShowingInPaddedArea(QSizeF viewSize, const MapEdgeInsets& padding, QPointF target) {
    const double w = viewSize.width();
    const double h = viewSize.height();
    const QPointF padded(padding.left + (w - padding.left - padding.right) * 0.5,
                         padding.top + (h - padding.top - padding.bottom) * 0.5);
    const QPointF offset = QPointF(w / 2, h / 2) - padded;
    return target + offset;
}

BackupOutcome restoreFromBackupCam(const BackupInputs& in) {
    int64_t mode = in.mode;
    if (in.mainHasLocation) {
        if ((mode == kModeFrameFiltered && in.filteredPinCount > 0) || mode == kModeFrameNeighbours) {
            return BackupOutcome::Dropped;
        }
        if (mode == kModeFrameFiltered) {
            mode = kModeKeepVisible;
        }
    } else if (mode >= -1) {
        mode = -1;
    }
    if (!in.hasBackup) {
        return BackupOutcome::AutoCamera;
    }
    if (in.mainHasLocation && mode >= 0 && in.mainPinExists && in.mainPinOutsideVisibility) {
        return BackupOutcome::RestoredAndRecentred;
    }
    return BackupOutcome::Restored;
}

}   // namespace mapautocam

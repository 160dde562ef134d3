#pragma once

#include "map/MapGeometry.h"

#include <QtCore/QPointF>
#include <QtCore/QSizeF>

#include <cstdint>
#include <optional>
#include <vector>

// The map's automatic camera without the view: which pins around the selected one to frame, where the centre goes
// so that a coordinate stands in the middle of the free part of the map, and what becomes of the camera kept
// while another view covered the map.
namespace mapautocam {

// Automatic camera modes ("locationAutoCam").
inline constexpr int64_t kModeKeepVisible = 0;
inline constexpr int64_t kModeFrameFiltered = 1;
inline constexpr int64_t kModeFrameNeighbours = 2;
inline constexpr int kNeighbourCount = 10;

// The pins around the pin at `index` of the ordered `pins` (−1: not among them; `start` is then its own point),
// walking forward and backward k = 0…count steps while each step is at most 15 times the step before and 5 times
// the mean of the two before. `spanMeters` is the diagonal of the visible rectangle (the first step's "before").
// Answers indexes into `pins`, in the order they were accepted. Two pins or fewer are not walked: all of them when
// the selected pin is among them, else none.
std::vector<int> annosAroundSelection(const std::vector<MapPoint>& pins, int index, MapPoint start, int64_t count,
                                      double spanMeters);

// The view point that becomes the centre so that `target` (a view point) stands at the centre of the area inside
// the paddings.
QPointF centerPointShowingInPaddedArea(QSizeF viewSize, const MapEdgeInsets& padding, QPointF target);

// What a restore of the kept camera does.
enum class BackupOutcome {
    Dropped,   // the automatic camera takes over (the answer is NO)
    Restored,   // the kept camera is back
    RestoredAndRecentred,   // ...and moved (animated) onto the main pin, which it would hide
    AutoCamera,   // no camera was kept: the automatic camera runs
};

struct BackupInputs {
    int64_t mode = 1;   // "locationAutoCam"
    bool mainHasLocation = false;
    int64_t filteredPinCount = 0;
    bool hasBackup = false;
    bool mainPinExists = false;
    bool mainPinOutsideVisibility = false;
};

BackupOutcome restoreFromBackupCam(const BackupInputs& in);

}   // namespace mapautocam

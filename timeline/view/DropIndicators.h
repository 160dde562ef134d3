#pragma once

#include <QtCore/QRectF>

#include <cstdint>
#include <functional>
#include <vector>

class MySinglePic;

// Which brackets and pointers show where a drop would land: per item next to the target an arrow type (0 opening
// bracket, 1 closing bracket, 2 and 3 the small one-second brackets after and before, 4 an opening bracket with
// pointers towards smaller x, 5 a closing bracket with pointers towards larger x), a mode (1 normal, 2 warning: the
// neighbours' whole-second dates leave no room) and the frame it is drawn in (upward y).
namespace drop_indicators {

struct Arrow {
    int64_t index = -1;
    int type = 0;
    int mode = 1;
    QRectF frame;
    bool operator==(const Arrow&) const = default;
};

struct Input {
    int64_t target = -1;   // the hovering target's index
    int type = -1;   // the hovering type 1 to 6
    const std::vector<MySinglePic*>* source = nullptr;
    int64_t multiSelectionCount = 0;   // of the drag's origin (0 for a single item)
    bool isDragAdjacentInMulti = false;
    bool isArrowsLiveMoveEnabled = false;
    double spacing = 16.0;   // the gap between thumbs
    std::function<QRectF(int64_t)> frameOf;   // the item's drop indicator frame
};

// The arrows of the items t − 1, t and t + 1; none without a drop position.
std::vector<Arrow> plan(const Input& in);

}   // namespace drop_indicators

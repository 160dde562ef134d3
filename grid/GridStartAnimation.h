#pragma once

#include <QtCore/QRectF>

// The grid's opening animation: the main item's thumb grows from a smaller square in the middle of its cell to the
// whole cell while it fades in, slowing down towards the end.
class GridStartAnimation {
public:
    static constexpr int kDurationMs = 300;
    // The thumb's size at the start, as a part of its cell's.
    static constexpr double kStartScale = 0.6;

    struct Frame {
        QRectF rect;
        double opacity = 1.0;
    };
    // The thumb at a progress from 0 (start) to 1 (end; values beyond are taken as the nearer end) of the animation
    // into the cell.
    [[nodiscard]] static Frame at(const QRectF& cell, double progress);
};

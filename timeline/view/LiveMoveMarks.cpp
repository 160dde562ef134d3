#include "timeline/view/LiveMoveMarks.h"

#include "platform/Easing.h"

#include <QtCore/QEasingCurve>

#include <cmath>

namespace live_move_marks {

double blinkOpacity(int64_t elapsedMs) {
    const int64_t period = 2 * kBlinkHalfPeriodMs;
    const int64_t at = ((elapsedMs % period) + period) % period;
    // Forward from 0 to 0.5, then the same way back.
    const double progress = at < kBlinkHalfPeriodMs ? static_cast<double>(at) / kBlinkHalfPeriodMs
                                                    : static_cast<double>(period - at) / kBlinkHalfPeriodMs;
    return 0.5 * platform::easeInCurve().valueForProgress(progress);
}

QRectF highlightFrame(const QRectF& thumb, bool multiSelection, double addBorderSelection,
                      double addBorderMultiSelection) {
    if (!multiSelection) {
        return thumb;
    }
    const double grow = addBorderSelection - addBorderMultiSelection - 1.0;
    return thumb.adjusted(-grow, -grow, grow, grow);
}

std::vector<Mark> marksFor(const Cell& c, int dragType, bool isA, bool isB) {
    std::vector<Mark> marks;
    const double t = c.thumbSize;
    const double s = c.spacing;
    const double x0 = std::floor((t + s) * static_cast<double>(c.index) + c.borderHorizontal - s / 2.0 - 1.0);
    const double y0 = std::floor(c.borderVertical - 1.0 + c.raise - t / 2.0);
    const double w = t + s + 2.0;
    const double h = 2.0 * t + 2.0;
    if (dragType == 2 && isA) {
        marks.push_back({Mark::Kind::Bracket, 3, QRectF(x0 + s / 2.0 - 1.0, y0 + t / 2.0, 2.0, t + 2.0), {}, false});
        return marks;
    }
    if (dragType == 3 && isB) {
        marks.push_back(
            {Mark::Kind::Bracket, 2, QRectF(x0 + w - s / 2.0 - 1.0, y0 + t / 2.0, 2.0, t + 2.0), {}, false});
        return marks;
    }
    if ((dragType != 1 && dragType != 4 && dragType != 5) || (!isA && !isB)) {
        return marks;
    }
    // A gets pointers towards the gap on its right, B on its left; two pairs, three in a tall cell.
    const bool tall = h > 150.0;
    const double q = tall ? h / 3.0 : h / 2.5;
    std::vector<double> ys{y0 + h - q, y0 + q};
    if (tall) {
        ys.push_back(y0 + h / 2.0);
    }
    const int type = isA ? 1 : 2;
    for (const bool inner : {false, true}) {
        const double x = isA ? (inner ? x0 + w - 8.0 : x0 + w - 3.0) : (inner ? x0 + 10.0 : x0 + 5.0);
        for (const double y : ys) {
            marks.push_back({Mark::Kind::Pointer, type, {}, QPointF(x, y), inner});
        }
    }
    return marks;
}

}   // namespace live_move_marks

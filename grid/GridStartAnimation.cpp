#include "grid/GridStartAnimation.h"

#include <algorithm>

GridStartAnimation::Frame GridStartAnimation::at(const QRectF& cell, double progress) {
    const double p = std::clamp(progress, 0.0, 1.0);
    const double eased = 1.0 - (1.0 - p) * (1.0 - p) * (1.0 - p);
    const double scale = kStartScale + (1.0 - kStartScale) * eased;
    QRectF rect(0, 0, cell.width() * scale, cell.height() * scale);
    rect.moveCenter(cell.center());
    return {rect, eased};
}

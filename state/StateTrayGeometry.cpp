#include "state/StateTrayGeometry.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>

namespace StateTrayGeometry {

QSize imageViewSize(int rowHeight) {
    const int height = std::max(0, rowHeight - 20);
    return {static_cast<int>(std::floor(height / 234.0 * 244.0)), height};
}

QRect targetRectSmall(int width, int height) {
    const int x1 = static_cast<int>(std::floor(width * 4.0 / 244.0));
    const int x2 = static_cast<int>(std::floor(width * 241.0 / 244.0));
    const int y1 = static_cast<int>(std::floor(height * 4.0 / 234.0));
    const int y2 = static_cast<int>(std::floor(height * 213.0 / 234.0));
    return {std::min(x1, x2) + 1, std::min(y1, y2) + 1, std::abs(x1 - x2) - 1, std::abs(y1 - y2) - 1};
}

QRect pictureRect(int width, int height) {
    const QRect rect = targetRectSmall(width, height);
    return {rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height()};
}

QPainterPath folderOutline(double width, double height) {
    // The design grid has y upwards; the widgets draw with y downwards.
    const auto end = [&](double x, double y) {
        return QPointF(std::floor(width * x / 244.0) + 0.5, std::floor(height * (117.0 - y) / 117.0) + 0.5);
    };
    const auto control = [&](double x, double y) { return QPointF(width * x / 244.0, height * (117.0 - y) / 117.0); };
    QPainterPath path(end(15, 115.5));
    path.lineTo(end(74, 115.5));
    path.cubicTo(control(80, 115.5), control(86.19, 106.5), end(92, 106.5));
    path.lineTo(end(230, 106.5));
    path.cubicTo(control(236.08, 106.5), control(241, 104.04), end(241, 101));
    path.lineTo(end(241, 5));
    path.cubicTo(control(241, 3.345), control(238.31, 2), end(235, 2));
    path.lineTo(end(10, 2));
    path.cubicTo(control(6.69, 2), control(4, 3.345), end(4, 5));
    path.lineTo(end(4, 110));
    path.cubicTo(control(4, 113.04), control(8.91, 115.5), end(15, 115.5));
    path.closeSubpath();
    return path;
}

int pageScrollTarget(int offset, int visibleHeight, int maximum, bool down) {
    const int page = std::max(1, visibleHeight - 34);
    return std::clamp(down ? offset + page : offset - page, 0, std::max(0, maximum));
}

}   // namespace StateTrayGeometry

#include "timeline/drawing/DrawingHelpers.h"

namespace DrawingHelpers {

QPolygonF dropBracketOfTypeWithSize(int type, double size, QRectF rect) {
    const auto [a, b] = bracketSizeFor(size);
    if (type == 2) {
        rect.translate(2.0, 0.0);
    } else if (type == 3) {
        rect.translate(-2.0, 0.0);
    }
    const double x = rect.x();
    const double y = rect.y();
    const double right = rect.x() + rect.width();
    const double top = rect.y() + rect.height();
    switch (type) {
    case 0:
        return QPolygonF({{x, y - 2},
                          {x, top + 2},
                          {x, top + 2 + a},
                          {right + a, top + 2 + a},
                          {right, top + 2},
                          {right, y - 2},
                          {right + a, y - 2 - a},
                          {x, y - 2 - a}});
    case 1:
        return QPolygonF({{x, y - 2},
                          {x, top + 2},
                          {x - a, top + 2 + a},
                          {right, top + 2 + a},
                          {right, top + 2},
                          {right, y - 2},
                          {right, y - 2 - a},
                          {x - a, y - 2 - a}});
    case 2:
        return QPolygonF({{x, y - b}, {x, top + b}, {x + b, top}, {right, top}, {right, y}, {x + b, y}});
    case 3:
        return QPolygonF({{right, y - b}, {right, top + b}, {right - b, top}, {x, top}, {x, y}, {right - b, y}});
    default:
        return {};
    }
}

}   // namespace DrawingHelpers

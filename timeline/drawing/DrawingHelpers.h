#pragma once

#include "platform/Date.h"

#include <QtCore/QRectF>
#include <QtGui/QPolygonF>

#include <cmath>

// Small pieces the timeline and the grid draw with: whole-second date comparisons and the drop brackets' outlines.
namespace DrawingHelpers {

// Both dates cut down to a whole second (also before 1970) and subtracted.
inline double wholeSecondsBetweenDates(platform::Date a, platform::Date b) {
    return std::fabs(std::floor(a.secondsSince1970()) - std::floor(b.secondsSince1970()));
}
inline bool datesDifferByMoreThanOneSecond(platform::Date a, platform::Date b) {
    return wholeSecondsBetweenDates(a, b) > 1.0;
}

// Cap and arm of the drop brackets for a size: (4, 7) below 68, (5, 8) below 95, else (6, 9).
struct BracketSize {
    double cap = 4.0;
    double arm = 7.0;
};
inline BracketSize bracketSizeFor(double size) {
    return size < 68.0 ? BracketSize{4.0, 7.0} : size < 95.0 ? BracketSize{5.0, 8.0} : BracketSize{6.0, 9.0};
}

// The outline of a drop bracket of type 0 (opening), 1 (closing), 2 or 3 (bars pointed to the left or right) around a
// rectangle of upward y; empty for other types.
QPolygonF dropBracketOfTypeWithSize(int type, double size, QRectF rect);

}   // namespace DrawingHelpers

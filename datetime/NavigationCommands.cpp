#include "datetime/NavigationCommands.h"

#include <algorithm>

namespace navigation {

ExtraSpaceScroll displayWithExtraSpaceRow(const OutlineGeometry& g) {
    if (g.rowCount < 9) {
        return {};
    }
    const double shownTop = std::max(g.rowTop, g.visibleTop);
    const double shownBottom = std::min(g.rowTop + g.rowHeight, g.visibleTop + g.visibleHeight);
    if (shownBottom - shownTop >= 10.0) {
        return {ExtraSpaceScroll::Kind::RowToVisible, 0.0};
    }
    const double half = g.visibleHeight / 2.0;
    if (g.rowTop > g.documentHeight - half) {
        return {ExtraSpaceScroll::Kind::ToEnd, 0.0};
    }
    double y = g.rowTop + g.rowHeight - half;
    y = std::clamp(y, 0.0, std::max(0.0, g.documentHeight - g.visibleHeight));
    const double top = g.topOfRowAt ? g.topOfRowAt(y) : y;
    return {ExtraSpaceScroll::Kind::ToOffset, top - g.topInset};
}

} // namespace navigation

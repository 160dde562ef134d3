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

void selectAll(SelectAllTarget& target, const std::optional<std::vector<MySinglePic*>>& given) {
    MySinglePic* const mainBefore = target.picSelection();
    const size_t multiBefore = target.multiSelectionCount();
    const auto finish = [&] {
        if (target.picSelection() == mainBefore && target.multiSelectionCount() > multiBefore) {
            target.clearPreFilterValues();
        }
    };
    if (target.isMapActive()) {
        const std::vector<MySinglePic*> located = target.mapSelectAllSet();
        if (located.empty()) {
            return;
        }
        target.setSelectionFromSet(located);
        if (target.picSelection() == mainBefore) {
            finish();
        }
        return;
    }
    std::vector<MySinglePic*> list = target.sortedVisibleThumbsFromSelectedFolder();
    std::optional<std::vector<MySinglePic*>> replacing;
    if (given && given->size() < list.size()) {
        list = *given;
        if (list.size() >= 2) {
            target.multiSelectionReplaceAll(list);
            replacing = list;
        }
    } else {
        if (given) {
            list = *given;
        }
        if (list.size() >= 2) {
            target.multiSelectionAddFromArray(list);
        }
    }
    MySinglePic* main = target.picSelection();
    const bool keepsMain = main && target.isSelectionFromActiveFolder() &&
                           (!replacing || std::find(replacing->begin(), replacing->end(), main) != replacing->end());
    if (keepsMain) {
        target.showUnchangedMainSelection();
    } else if (!list.empty()) {
        target.selectThumbPossiblyKeepingMultiSelection(list.front());
    }
    finish();
}

}   // namespace navigation

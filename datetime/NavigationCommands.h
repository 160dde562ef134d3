#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class MySinglePic;

// Small decisions of the folder selection and single-item navigation commands, without widgets.
namespace navigation {

// Scrolling a sidebar row into view with room around it. Rows of fewer than 9 are never scrolled; a row of which
// 10 points or more show is only made fully visible; a row in the last half view height of the list scrolls the
// list to its end; any other row comes to about the middle of the view, on a row boundary.
struct ExtraSpaceScroll {
    enum class Kind { None, RowToVisible, ToEnd, ToOffset };
    Kind kind = Kind::None;
    double offset = 0.0;   // ToOffset: the new top of the visible area
    bool operator==(const ExtraSpaceScroll&) const = default;
};

struct OutlineGeometry {
    int rowCount = 0;
    double rowTop = 0.0;
    double rowHeight = 0.0;
    double visibleTop = 0.0;
    double visibleHeight = 0.0;
    double documentHeight = 0.0;
    double topInset = 0.0;
    std::function<double(double y)> topOfRowAt;   // the top of the row at a y of the document
};

[[nodiscard]] ExtraSpaceScroll displayWithExtraSpaceRow(const OutlineGeometry& geometry);

// The single-mode stepping buttons: allowed without a main item in the shown source (index below 0), otherwise
// only towards the first and last changed position.
[[nodiscard]] inline bool isNextAllowed(int64_t current, int64_t lastChanged) {
    return current < 0 || current < lastChanged;
}
[[nodiscard]] inline bool isPrevAllowed(int64_t current, int64_t firstChanged) {
    return current < 0 || current > firstChanged;
}

// What "select all" needs of the preview-origin timeline and its neighbours.
class SelectAllTarget {
public:
    virtual ~SelectAllTarget() = default;
    [[nodiscard]] virtual MySinglePic* picSelection() const = 0;
    [[nodiscard]] virtual size_t multiSelectionCount() const = 0;
    [[nodiscard]] virtual bool multiSelectionContains(MySinglePic* pic) const = 0;
    // The shown items of the selected folder in source order.
    [[nodiscard]] virtual std::vector<MySinglePic*> sortedVisibleThumbsFromSelectedFolder() const = 0;
    virtual void multiSelectionReplaceAll(const std::vector<MySinglePic*>& pics) = 0;
    virtual void multiSelectionAddFromArray(const std::vector<MySinglePic*>& pics) = 0;
    // The main item is in the shown source and belongs to the selected folder.
    [[nodiscard]] virtual bool isSelectionFromActiveFolder() const = 0;
    // The main item stays: the selection display, the timelines and the grid follow it.
    virtual void showUnchangedMainSelection() = 0;
    virtual void selectThumbPossiblyKeepingMultiSelection(MySinglePic* pic) = 0;
    virtual void clearPreFilterValues() = 0;
    // The map as the active pane: all its items to select, made the application-wide selection.
    [[nodiscard]] virtual bool isMapActive() const = 0;
    [[nodiscard]] virtual std::vector<MySinglePic*> mapSelectAllSet() const = 0;
    virtual void setSelectionFromSet(const std::vector<MySinglePic*>& pics) = 0;
};

// Selects all shown items of the selected folder (or of the map when it is the active pane). `given`: the items a
// caller asks for instead (an import's new items); fewer than the folder shows, they replace the multi-selection.
void selectAll(SelectAllTarget& target, const std::optional<std::vector<MySinglePic*>>& given = std::nullopt);

}   // namespace navigation

#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <cstdint>
#include <vector>

// What the strip shows of a keyboard move: the blinking highlight over the main item while the move is armed and
// no step was made, and after each step the marks at the two items the step placed the moved items between (a
// bracket one second before or after an item, or pairs of pointers towards the gap). Geometry in the strip's
// upward-y coordinates; no widget is involved.
namespace live_move_marks {

// The highlight's opacity: 0 to 0.5 in 0.5 s with an ease-in, then back, over and over.
inline constexpr int kBlinkHalfPeriodMs = 500;
[[nodiscard]] double blinkOpacity(int64_t elapsedMs);
// The highlight's frame: the item's thumb grown, with a multi-selection, by the frame the selected items wear.
[[nodiscard]] QRectF highlightFrame(const QRectF& thumb, bool multiSelection, double addBorderSelection,
                                    double addBorderMultiSelection);

struct Cell {
    int64_t index = 0;   // the item's place in the strip
    double thumbSize = 0.0;   // T
    double spacing = 0.0;   // S
    double borderHorizontal = 0.0;
    double borderVertical = 0.0;
    double raise = 0.0;   // the item's row above the strip's bottom
};
struct Mark {
    enum class Kind { Bracket, Pointer };
    Kind kind = Kind::Bracket;
    int type = 0;   // bracket 2 or 3; pointer 1 (towards larger x) or 2 (towards smaller x)
    QRectF frame;   // a bracket's rectangle
    QPointF tip;   // a pointer's tip
    bool inner = false;   // the inner (second) set of pointers
    bool operator==(const Mark&) const = default;
};
// The marks of one item: `isA` the item before the place the step chose, `isB` the one after it; `dragType` the
// step's type (2 one second before B... as the drop types: 1 before, 2 one second before, 3 one second after,
// 4 after, 5 between). Outer pointers come first. None for other types or items.
[[nodiscard]] std::vector<Mark> marksFor(const Cell& cell, int dragType, bool isA, bool isB);

}   // namespace live_move_marks

#pragma once

#include "media/EditMode.h"
#include "timeline/controller/DropDateChange.h"
#include "timeline/view/DropPosition.h"

#include "platform/Date.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class MySinglePic;

// The dates a drop gives: the move of the main item for a drop type (one second beside the target, halfway into a
// gap rounded to the later second, or the outer-edge gap before the first and after the last item), the record a
// committed drop hands to the date correction, and the outer-edge gap setting. Every date is cut down to its whole
// second before any arithmetic.
namespace drop_dates {

// The outer-edge gaps in seconds; the setting "dragGapOuterEdges" is an index into them.
inline constexpr std::array<double, 15> kOuterEdgeGaps{5,    10,   15,   30,    60,    300,   600,  900,
                                                       1800, 3600, 7200, 10800, 21600, 43200, 86400};
// The stored index as read: an integer held to 0..14; anything else (a hand-edited value) counts as 0.
int outerEdgeGapIndex(const QVariant& stored);
double outerEdgeGap(int index);
// One step up or down, held to 0..14.
int steppedGapIndex(int index, bool up);
// The gap as the status line shows it: "dragGap: 5 seconds", "… 1 minute", "… 2 hours" (localized keys).
QString outerEdgeGapText(double seconds);

// Seconds since 1970 cut down to the whole second; none for no date.
std::optional<double> wholeSeconds(const platform::OptionalDate& date);

// The move d of the main item whose reference date is `reference` onto a target dated `target`, for a committed
// type 1 to 4: a type 1 with no item before the target and a type 4 with none after it use the outer-edge gap.
double moveFor(int type, double target, double reference, std::optional<double> previous, std::optional<double> next,
               double outerGap);

// The spread dates of n items between two whole-second dates: item j (1-based) at a + j × (b − a) / (n + 1),
// rounded to the nearest second (halves away from zero).
std::vector<double> spreadSeconds(double a, double b, int64_t n);

struct CommitInput {
    timeline_drop::Committed drop;
    const std::vector<MySinglePic*>* source = nullptr;   // the list the target index points into
    MySinglePic* main = nullptr;   // the drag's main item
    std::vector<MySinglePic*> sortedMultiSelection;   // the drag origin's multi-selection in source order
    EditMode selectedFolderMode = EditMode::None;
    double outerGap = 5.0;
    // The keyboard move's neighbours of the target place, standing in for the list's.
    bool keyboard = false;
    MySinglePic* keyA = nullptr;
    MySinglePic* keyB = nullptr;
};
// The date change a committed drop makes; Kind::None when it makes none (no target, an item without a date, a
// spread in folder mode).
DropDateChange commitDrop(const CommitInput& in);

}   // namespace drop_dates

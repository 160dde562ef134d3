#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace sidebar {

// Where the search text lies in a title, ignoring case: its start and length; none for an empty text or no match.
[[nodiscard]] std::optional<std::pair<qsizetype, qsizetype>> searchMarkRange(const QString& title,
                                                                             const QString& search);

// The items of the hour, minute and second pop-ups of the folder control's shift fields: a disabled label item
// (tag -1) whose title is the unit's name, then one item per value ("0" to "23", or to "59") tagged with it.
enum class ShiftUnit { Hours, Minutes, Seconds };
struct ShiftPopUpItem {
    QString title;
    int tag = 0;
    bool enabled = true;
};
[[nodiscard]] std::vector<ShiftPopUpItem> shiftPopUpItems(ShiftUnit unit);

}   // namespace sidebar

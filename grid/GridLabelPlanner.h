#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Which rows of a grid get a date label and what it says: a row whose first item starts a new day (its day differs
// from the item before it) shows that day; the topmost visible row always shows the day of its first item, so the
// viewer never loses where it is. Items without a date (a folder that ignores metadata) start no label. Pure: the
// view passes the days and the texts.
class GridLabelPlanner {
public:
    struct Label {
        int64_t row = 0;
        int64_t index = 0;   // the row's first item
        QString text;
        bool isSticky = false;   // the topmost row's label, shown whatever came before
        bool operator==(const Label&) const = default;
    };
    struct Inputs {
        int64_t firstRow = 0;
        int64_t lastRow = -1;   // inclusive
        int64_t columns = 1;
        int64_t count = 0;
        // A day number of item i (equal for items of one day), none without a date.
        std::function<std::optional<int64_t>(int64_t)> dayOf;
        std::function<QString(int64_t)> textOf;
    };

    [[nodiscard]] static std::vector<Label> plan(const Inputs& in);
};

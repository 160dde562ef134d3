#pragma once

#include "map/filter/MapFilter.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class UserDefaults;
}

// The rows of the sidebar's map filter tab without a display: a title row (the filter off), the filter types with
// dividers between them and, with a tracks list, the track option row; which row stands for the stored filter, what
// a choice of the user stores, the row that holds the slider, the rows' heights and the texts that describe a value.
namespace mapfilter {

struct FilterRow {
    QString titleKey;   // the string-table key of its title (empty: the title row and dividers)
    QString symbol;   // the icon's name (empty: none)
    std::optional<FilterType> type;   // the filter type the row stands for
    bool isTopRow = false;
    bool isDivider = false;
    bool isActiveTrack = false;
};

class MapFilterRows {
public:
    explicit MapFilterRows(platform::UserDefaults& defaults);

    // Builds the rows (seven, or nine with a tracks list) and selects the stored filter's row, which may switch the
    // filter on or off (a stored track filter without a tracks list goes off).
    void refreshSource(bool hasTracksList);
    [[nodiscard]] const std::vector<FilterRow>& rows() const { return m_rows; }
    [[nodiscard]] int selectedRow() const { return m_selected; }
    // The row that shows the slider, -1 for none.
    [[nodiscard]] int editRow() const { return m_editRow; }

    [[nodiscard]] bool isSelectable(int row) const;
    // The rows a proposed selection gives: none proposed is the title row; a proposal that begins with a divider
    // or the track row keeps the selection.
    [[nodiscard]] int allowedSelection(const std::vector<int>& proposed) const;
    // The user chose a row: the filter switches on with its type, or for the title row off (or to the track filter
    // while a track option is chosen); the slider moves to it.
    void userSelected(int row);
    // The track row's option (0 none, 1 narrow to the main item's track, 2 the track filter).
    void trackOptionChosen(int64_t tag);
    // The option the track row's pop-up shows (0 for stored values of 3 and more).
    [[nodiscard]] int64_t shownTrackOption() const;

    // The slider of the edit row: its range for the current type and the stored value, and a move that stores it.
    struct SliderSetup {
        int64_t maximum = 0;
        int64_t value = 0;
    };
    [[nodiscard]] std::optional<SliderSetup> sliderSetup() const;
    void sliderMoved(double value);

    // The description of a type's value (a negative value: the stored one), in the current units.
    [[nodiscard]] QString description(FilterType type, int64_t value, bool metric) const;
    // The small text at the right of a row: the stored value's description for the selected typed row.
    [[nodiscard]] QString subText(int row, bool metric) const;

    [[nodiscard]] double rowHeight(int row, bool doubleTopRow) const;

private:
    void selectActiveFilteredRow();
    void setEnabled(bool on);
    void setType(FilterType type);
    [[nodiscard]] FilterType storedType() const;

    platform::UserDefaults& m_defaults;
    std::vector<FilterRow> m_rows;
    bool m_hasTracksList = false;
    int m_selected = 0;
    int m_editRow = -1;
};

}   // namespace mapfilter

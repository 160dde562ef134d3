#pragma once

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The selection list's columns: their identifiers (stored in the list settings, so never renamed), what each shows,
// its first width and the sort prototype its header click uses.
namespace list_columns {

enum class Col : uint8_t {
    Idx,
    State,
    Thumb,
    Name,
    Folder,
    Rating,
    New,
    Old,
    DataSource,
    Location,
    Model,
    Make,
    LensModel,
    LensMake,
    FNumber,
    Iso,
    FocalLength,
    ExposureBias,
    DigiZoom,
    ExposureTime,
    FileSize,
    MediaSize,
    Duration,
    MediaType,
};
inline constexpr int kColumnCount = 24;

struct ColumnTraits {
    Col col;
    const char* id;   // the identifier
    double width;   // points, before any settings
    double minWidth;
    double maxWidth;
    bool hiddenAtFirst;
    const char* sortKey;   // the prototype's key
    bool sortAscending;   // the prototype's first direction
    bool localizedCompare;   // names in the file browser's order, else values as they are
};

[[nodiscard]] const std::array<ColumnTraits, kColumnCount>& allColumnTraits();
[[nodiscard]] const ColumnTraits& traitsOf(Col col);
[[nodiscard]] std::optional<Col> colForId(const QString& id);
[[nodiscard]] QString idOf(Col col);
// The string table's key of the column's title.
[[nodiscard]] QString titleKeyOf(Col col);
// The key of the column's sort prototype ("dataSourceSort" for the date source, the identifier for the others).
[[nodiscard]] QString sortKeyOf(Col col);
// The columns that can never be hidden from the menus or the chooser.
[[nodiscard]] bool isAlwaysShown(Col col);

}   // namespace list_columns

// The table's columns in table order with their visibility and widths: what the header shows and the settings
// store. Widths are kept within each column's limits.
class ListColumnModel {
public:
    struct Column {
        list_columns::Col col;
        bool hidden = false;
        double width = 0.0;
    };

    ListColumnModel();

    [[nodiscard]] int count() const { return static_cast<int>(m_columns.size()); }
    [[nodiscard]] const Column& at(int position) const { return m_columns.at(static_cast<size_t>(position)); }
    [[nodiscard]] int positionOf(list_columns::Col col) const;
    [[nodiscard]] bool isShown(list_columns::Col col) const { return !at(positionOf(col)).hidden; }
    void setHidden(int position, bool hidden);
    void setWidth(int position, double width);
    // The column at `from` moves so that it stands at `to`; the others keep their order. Positions outside the
    // table change nothing.
    void move(int from, int to);
    [[nodiscard]] std::vector<list_columns::Col> order() const;

private:
    std::vector<Column> m_columns;
};

// The table's sort descriptors: the first one is the column the user chose.
struct ListSortDescriptor {
    QString key;
    bool ascending = true;
    bool operator==(const ListSortDescriptor&) const = default;
};

// The header's clicks on the sort descriptor list: a click on the column of the first descriptor reverses it, any
// other column's prototype goes first (its older descriptor leaves the list).
[[nodiscard]] std::vector<ListSortDescriptor> sortDescriptorsAfterHeaderClick(std::vector<ListSortDescriptor> current,
                                                                              list_columns::Col col);

// The column chooser's drop of the row `from` between rows (before `dropRow`, 0 to count): the position the column
// moves to; none for an index outside the columns.
[[nodiscard]] std::optional<int> chooserDropTarget(int from, int dropRow, int count);

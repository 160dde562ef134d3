#include "lists/ListColumns.h"

#include <algorithm>
#include <cmath>

namespace list_columns {

namespace {
using C = Col;
// clang-format off
constexpr std::array<ColumnTraits, kColumnCount> kListColumnTraits = {{
    //  col               id              width  min    max     hidden  sort key          asc    localized
    {C::Idx,          "idx",          44,   30,   150,    false, "idx",            true,  false},
    {C::State,        "state",        34,   24,   60,     false, "state",          true,  false},
    {C::Thumb,        "thumb",        60,   30,   120,    false, "thumb",          true,  false},
    {C::Name,         "name",         220,  100,  2000,   false, "name",           true,  true},
    {C::Folder,       "folder",       140,  40,   1000,   true,  "folder",         true,  true},
    {C::Rating,       "rating",       40,   24,   80,     false, "rating",         false, false},
    {C::New,          "new",          170,  60,   400,    false, "new",            true,  false},
    {C::Old,          "old",          170,  60,   400,    false, "old",            true,  false},
    {C::DataSource,   "dataSource",   130,  40,   400,    false, "dataSourceSort", true,  false},
    {C::Location,     "location",     40,   24,   80,     false, "location",       true,  false},
    {C::Model,        "model",        140,  40,   600,    false, "model",          true,  false},
    {C::Make,         "make",         100,  40,   600,    true,  "make",           true,  false},
    {C::LensModel,    "lensModel",    160,  40,   600,    false, "lensModel",      true,  false},
    {C::LensMake,     "lensMake",     100,  40,   600,    true,  "lensMake",       true,  false},
    {C::FNumber,      "fNumber",      60,   30,   200,    false, "fNumber",        true,  false},
    {C::Iso,          "iso",          80,   30,   200,    false, "iso",            true,  false},
    {C::FocalLength,  "focalLength",  70,   30,   200,    false, "focalLength",    true,  false},
    {C::ExposureBias, "exposureBias", 70,   30,   200,    true,  "exposureBias",   true,  false},
    {C::DigiZoom,     "digiZoom",     60,   30,   200,    true,  "digiZoom",       true,  false},
    {C::ExposureTime, "exposureTime", 70,   30,   200,    false, "exposureTime",   true,  false},
    {C::FileSize,     "fileSize",     80,   40,   300,    false, "fileSize",       true,  false},
    {C::MediaSize,    "mediaSize",    110,  40,   300,    false, "mediaSize",      true,  false},
    {C::Duration,     "duration",     70,   40,   200,    false, "duration",       true,  false},
    {C::MediaType,    "mediaType",    130,  40,   400,    false, "mediaType",      true,  false},
}};
// clang-format on
}   // namespace

const std::array<ColumnTraits, kColumnCount>& allColumnTraits() { return kListColumnTraits; }

const ColumnTraits& traitsOf(Col col) { return kListColumnTraits[static_cast<size_t>(col)]; }

std::optional<Col> colForId(const QString& id) {
    for (const ColumnTraits& s : kListColumnTraits) {
        if (id == QLatin1String(s.id)) {
            return s.col;
        }
    }
    return std::nullopt;
}

QString idOf(Col col) { return QString::fromLatin1(traitsOf(col).id); }

QString titleKeyOf(Col col) {
    return QStringLiteral("selectionList_colTitle_") + (col == Col::State ? QStringLiteral("status") : idOf(col));
}

QString sortKeyOf(Col col) { return QString::fromLatin1(traitsOf(col).sortKey); }

bool isAlwaysShown(Col col) { return col == Col::Idx || col == Col::Name || col == Col::Thumb; }

}   // namespace list_columns

ListColumnModel::ListColumnModel() {
    for (const list_columns::ColumnTraits& s : list_columns::allColumnTraits()) {
        m_columns.push_back({s.col, s.hiddenAtFirst, s.width});
    }
}

int ListColumnModel::positionOf(list_columns::Col col) const {
    const auto found =
        std::find_if(m_columns.cbegin(), m_columns.cend(), [col](const Column& c) { return c.col == col; });
    return static_cast<int>(found - m_columns.cbegin());
}

void ListColumnModel::setHidden(int position, bool hidden) {
    if (position >= 0 && position < count()) {
        m_columns[static_cast<size_t>(position)].hidden = hidden;
    }
}

void ListColumnModel::setWidth(int position, double width) {
    if (position < 0 || position >= count()) {
        return;
    }
    Column& column = m_columns[static_cast<size_t>(position)];
    const list_columns::ColumnTraits& s = list_columns::traitsOf(column.col);
    // A stored width that is no number keeps the column's present width.
    if (std::isfinite(width)) {
        column.width = std::clamp(width, s.minWidth, s.maxWidth);
    }
}

void ListColumnModel::move(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) {
        return;
    }
    const Column moving = m_columns[static_cast<size_t>(from)];
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + to, moving);
}

std::vector<list_columns::Col> ListColumnModel::order() const {
    std::vector<list_columns::Col> cols;
    cols.reserve(m_columns.size());
    for (const Column& c : m_columns) {
        cols.push_back(c.col);
    }
    return cols;
}

std::vector<ListSortDescriptor> sortDescriptorsAfterHeaderClick(std::vector<ListSortDescriptor> current,
                                                                list_columns::Col col) {
    const QString key = list_columns::sortKeyOf(col);
    if (!current.empty() && current.front().key == key) {
        current.front().ascending = !current.front().ascending;
        return current;
    }
    std::erase_if(current, [&key](const ListSortDescriptor& d) { return d.key == key; });
    current.insert(current.begin(), ListSortDescriptor{key, list_columns::traitsOf(col).sortAscending});
    return current;
}

std::optional<int> chooserDropTarget(int from, int dropRow, int count) {
    if (from < 0 || from >= count || dropRow < 0 || dropRow > count) {
        return std::nullopt;
    }
    return from < dropRow ? dropRow - 1 : dropRow;
}

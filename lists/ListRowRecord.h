#pragma once

#include "lists/ListColumns.h"

#include "platform/Date.h"

#include <QtCore/QString>

#include <bitset>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

class MySinglePic;

// A number of a row that may be absent, in eight bytes: NaN stands for none (the row builder never keeps a NaN).
class ListNumber {
public:
    constexpr ListNumber() = default;
    constexpr ListNumber(std::nullopt_t) {}   // NOLINT: reads like std::optional
    constexpr ListNumber(double value) : m_value(value) {}   // NOLINT
    ListNumber(const std::optional<double>& value)   // NOLINT
        : m_value(value ? *value : std::numeric_limits<double>::quiet_NaN()) {}
    [[nodiscard]] bool has_value() const { return !std::isnan(m_value); }
    explicit operator bool() const { return has_value(); }
    [[nodiscard]] double operator*() const { return m_value; }
    [[nodiscard]] double value_or(double fallback) const { return has_value() ? m_value : fallback; }
    friend bool operator==(const ListNumber& a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const ListNumber& a, double b) { return a.has_value() && a.m_value == b; }
    friend bool operator==(const ListNumber& a, const ListNumber& b) {
        return a.has_value() == b.has_value() && (!a.has_value() || a.m_value == b.m_value);
    }

private:
    double m_value = std::numeric_limits<double>::quiet_NaN();
};

// A text of a row that may be absent, in eight bytes. Camera, lens, folder and type texts repeat over many rows:
// each distinct text is kept once for the whole process (they are few) and the rows point at it. Made on the main
// thread or under the table's lock.
class ListText {
public:
    constexpr ListText() = default;
    constexpr ListText(std::nullopt_t) {}   // NOLINT: reads like std::optional
    ListText(const QString& text) : m_text(&interned(text)) {}   // NOLINT
    ListText(const std::optional<QString>& text)   // NOLINT
        : m_text(text ? &interned(*text) : nullptr) {}
    [[nodiscard]] bool has_value() const { return m_text != nullptr; }
    explicit operator bool() const { return has_value(); }
    [[nodiscard]] const QString& operator*() const { return *m_text; }
    [[nodiscard]] const QString* operator->() const { return m_text; }
    // The shared text itself: equal texts have one address.
    [[nodiscard]] const QString* address() const { return m_text; }
    [[nodiscard]] QString value_or(const QString& fallback) const { return m_text ? *m_text : fallback; }
    friend bool operator==(const ListText& a, std::nullopt_t) { return !a.m_text; }
    friend bool operator==(const ListText& a, const QString& b) { return a.m_text && *a.m_text == b; }
    friend bool operator==(const ListText& a, const ListText& b) { return a.m_text == b.m_text; }

private:
    static const QString& interned(const QString& text);
    const QString* m_text = nullptr;
};

// One row of the selection list, computed once from an item and its group partner and then read by the cells, the
// sort and the table. A value tied to a column exists only while that column is shown (hidden columns cost
// nothing); an absent value is an absent key. Rows are many (one per item of a large folder) and are built in one
// block: they stay small, with repeated texts shared and numbers without a separate flag.
struct ListRowRecord {
    MySinglePic* pic = nullptr;
    int64_t idx = 0;   // 1 + the item's position in the full source (or its live position during a drag)
    QString name;
    QString nameSearch;
    platform::OptionalDate old;
    platform::OptionalDate old_sort;
    platform::OptionalDate newDate;   // "new"
    platform::OptionalDate new_sort;
    ListText folder;
    ListText dataSourceSort;
    ListText model;
    ListText make;
    ListText lensModel;
    ListText lensMake;
    ListText mediaTypeString;
    ListText mediaTypeString2;
    ListNumber fNumber;
    ListNumber iso;
    ListNumber focalLength;
    ListNumber exposureBias;
    ListNumber exposureTime;
    ListNumber digiZoom;
    ListNumber mediaSize;   // megapixels
    ListNumber duration;
    std::optional<uint64_t> fileSize;
    int shownIndex = -1;   // the row's place in the shown rows, -1 when it is not shown
    int modelLength = 0;
    int lensModelLength = 0;
    int mediaSize_x = 0;
    int mediaSize_y = 0;
    std::optional<int8_t> rating;   // 2 keeper, 1 neutral, 0 rejected
    std::optional<int16_t> dataSource;
    std::optional<int8_t> mediaType;   // 0 still, 1 with a movie partner, 2 with a still partner, 3 movie
    int8_t dot = 0;
    int8_t alert = 0;
    bool isMainRow = false;
    bool isDeactivated = false;
    bool isRemoved = false;   // taken out by a live update until the next build
    bool isThumbSuppressed = false;
    bool hasTempNew = false;
    bool doesDepDateDiffer = false;
    bool location = false;
    bool mediaSize_isJustDep = false;
};

// The set of shown columns, by column.
using ListShownColumns = std::bitset<list_columns::kColumnCount>;
[[nodiscard]] inline bool isShown(const ListShownColumns& shown, list_columns::Col col) {
    return shown.test(static_cast<size_t>(col));
}

// What a build reads once for all rows.
struct ListRowContext {
    ListShownColumns shown;
    bool twoRows = false;
    bool hideExtensions = false;
    bool diffLensesBySerial = false;
    bool diffCamerasBySerial = false;
    bool selectedFolderIsCompound = false;
    MySinglePic* main = nullptr;
    size_t multiSelectionCount = 0;
    // A drag shows the items in their would-be order (not a move into an empty shelf).
    bool liveDrag = false;
    // A keyboard move of the selection is armed: the items it moves show their live dates.
    bool arrowsLiveMoveEnabled = false;
    std::function<bool(const MySinglePic&)> isPicEffectedByLiveMove;
    // The state column's dot: 1 unsaved, 2 specially highlighted as unsaved, else 0.
    std::function<int(const MySinglePic&)> unsavedDot;
    // A per-item warning of the hub.
    std::function<bool(const MySinglePic&)> hasStaticAlert;
    // The live-drag state of the timeline for the dot: a drag with a temporary source, the timeline without one.
    bool dragWithoutTimelineTempSource = false;
    // The localized description of a MIME type, none when the system has none.
    std::function<std::optional<QString>(const QString&)> typeDescription;
};

namespace list_rows {

// The row of one item.
[[nodiscard]] ListRowRecord buildRow(MySinglePic& pic, const ListRowContext& context);
// The state column's values (dot and alert) of the row.
void refreshStateValues(ListRowRecord& row, const MySinglePic& pic, const ListRowContext& context);
// The date-source sort text ("1", "1x", "1_add", "1x_add") of the item whose date orders its group.
[[nodiscard]] QString dataSourceSortText(const MySinglePic& sortPic);
// The live date of a Live Photo still sorted by its movie is shown at the still's own time.
[[nodiscard]] platform::Date liveDateShown(const MySinglePic& pic, platform::Date live);
// A type description as the German table wants it ("HEIF-Image" → "HEIF-Bild", "… raw image" → "…Raw-Bild").
[[nodiscard]] QString germanTypeDescription(const QString& description);

}   // namespace list_rows

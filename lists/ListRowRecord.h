#pragma once

#include "lists/ListColumns.h"

#include "platform/Date.h"

#include <QtCore/QString>

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

class MySinglePic;

// One row of the selection list, computed once from an item and its group partner and then read by the cells, the
// sort and the table. A value tied to a column exists only while that column is shown (hidden columns cost
// nothing); an absent optional is an absent key.
struct ListRowRecord {
    MySinglePic* pic = nullptr;
    int64_t idx = 0;   // 1 + the item's position in the full source (or its live position during a drag)
    bool isMainRow = false;
    bool isDeactivated = false;
    bool isThumbSuppressed = false;
    QString name;
    QString nameSearch;
    platform::OptionalDate old;
    platform::OptionalDate old_sort;
    platform::OptionalDate newDate;   // "new"
    platform::OptionalDate new_sort;
    bool hasTempNew = false;
    bool doesDepDateDiffer = false;
    std::optional<int> rating;   // 2 keeper, 1 neutral, 0 rejected
    std::optional<QString> folder;
    std::optional<int> dataSource;
    QString dataSourceSort;
    std::optional<QString> model;
    int modelLength = 0;
    std::optional<QString> make;
    std::optional<QString> lensModel;
    int lensModelLength = 0;
    std::optional<QString> lensMake;
    std::optional<double> fNumber;
    std::optional<double> iso;
    std::optional<double> focalLength;
    std::optional<double> exposureBias;
    std::optional<double> exposureTime;
    std::optional<double> digiZoom;
    bool location = false;
    std::optional<uint64_t> fileSize;
    int mediaSize_x = 0;
    int mediaSize_y = 0;
    std::optional<double> mediaSize;   // megapixels
    bool mediaSize_isJustDep = false;
    std::optional<double> duration;
    int dot = 0;
    int alert = 0;
    std::optional<int> mediaType;   // 0 still, 1 with a movie partner, 2 with a still partner, 3 movie
    std::optional<QString> mediaTypeString;
    std::optional<QString> mediaTypeString2;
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

} // namespace list_rows

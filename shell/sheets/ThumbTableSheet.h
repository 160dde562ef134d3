#pragma once

#include "datetime/TimeZoneLivePreview.h"
#include "datetime/TimeZoneRowThumbs.h"

#include <QtCore/Qt>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class MySinglePic;
class QTableView;
class ThumbsController;
class ThumbsFinishController;

// What the time-zone sheet and the pre-save alert share: both list items in a table with a thumbnail a row, and both
// show a live preview of the row under the pointer while a combination of modifier keys is held.
namespace thumbtablesheet {

// The held keys as the live preview reads them.
[[nodiscard]] tzlivepreview::Modifiers livePreviewModifiers(Qt::KeyboardModifiers held);

// The rows whose thumbnails are built whatever the mode: the hovered row while the live preview runs (none when the
// pointer is off the rows), else the selected rows.
template <typename Rows>
[[nodiscard]] std::set<int64_t> forcedRows(bool livePreviewRunning, int livePreviewRow, const Rows& selected) {
    std::set<int64_t> forced;
    if (livePreviewRunning) {
        if (livePreviewRow >= 0) {
            forced.insert(livePreviewRow);
        }
    } else {
        for (const auto row : selected) {
            forced.insert(static_cast<int64_t>(row));
        }
    }
    return forced;
}

// One run of the table's thumbnails: reads what `table` shows of `pics` (one a row), asks `rowThumbs` whether that
// wants a request, and passes the request to the thumbnail service `thumbs`, which reports to `finish`. Nothing is
// asked for without `finish`.
void runThumbs(ThumbsController& thumbs, TimeZoneRowThumbs& rowThumbs, const QTableView& table,
               const std::vector<MySinglePic*>& pics, std::set<int64_t> forced,
               const std::shared_ptr<ThumbsFinishController>& finish);

}   // namespace thumbtablesheet

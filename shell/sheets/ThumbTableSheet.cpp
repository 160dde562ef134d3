#include "shell/sheets/ThumbTableSheet.h"

#include "media/item/ItemThumbs.h"
#include "media/item/ItemParts.h"
#include "media/thumbs/ThumbsController.h"
#include "media/thumbs/ThumbsHost.h"

#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>

#include <unordered_set>

namespace thumbtablesheet {

tzlivepreview::Modifiers livePreviewModifiers(Qt::KeyboardModifiers held) {
    tzlivepreview::Modifiers modifiers;
    modifiers.shift = held & Qt::ShiftModifier;
    modifiers.ctrl = held & Qt::ControlModifier;
    modifiers.meta = held & Qt::MetaModifier;
    modifiers.alt = held & Qt::AltModifier;
    return modifiers;
}

void runThumbs(ThumbsController& thumbs, TimeZoneRowThumbs& rowThumbs, const QTableView& table,
               const std::vector<MySinglePic*>& pics, std::set<int64_t> forced,
               const std::shared_ptr<ThumbsFinishController>& finish) {
    TimeZoneRowThumbs::View view;
    view.rowCount = static_cast<int64_t>(pics.size());
    const int first = table.rowAt(0);
    if (first >= 0) {
        int last = table.rowAt(table.viewport()->height() - 1);
        if (last < 0) {
            last = static_cast<int>(pics.size()) - 1;
        }
        view.first = first;
        view.length = last - first + 1;
    }
    view.forced = std::move(forced);
    view.autoBG = thumbs.isAutoBGThumbGenerationOn();
    view.scrollY = table.verticalScrollBar()->value();
    for (int64_t row = view.first; row < view.first + view.length && row < view.rowCount; ++row) {
        const MySinglePic* pic = pics[static_cast<size_t>(row)];
        if (pic && mediaItem::thumbs(*pic).isThumbSuppressed()) {
            view.visibleRowLacksThumb = true;
            break;
        }
    }
    const std::optional<TimeZoneRowThumbs::Request> request = rowThumbs.runThumbs(view);
    if (!request || !finish) {
        return;
    }
    const std::unordered_set<int64_t> forcedRows(request->forced.cbegin(), request->forced.cend());
    thumbs.checkForIgnoredThumbsInLimitedSourceObjects(pics, request->location, request->length, forcedRows,
                                                       request->isAltDirection, finish);
}

}   // namespace thumbtablesheet

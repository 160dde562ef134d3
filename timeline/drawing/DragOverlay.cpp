#include "timeline/drawing/DragOverlay.h"

#include "timeline/drawing/CountBadge.h"

#include "media/item/MySinglePic.h"
#include "media/thumbs/MyThumbLayer.h"
#include "media/thumbs/MyThumbLayerCache.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace drag_overlay {

QImage pictureOf(MySinglePic& pic, int64_t slot) {
    const MyThumbLayerCache& record = pic.thumbLayerCache(static_cast<std::size_t>(slot));
    if (const auto& layer = record.cacheLayer(); layer && !layer->upcomingContents().isNull()) {
        return layer->upcomingContents();
    }
    return {};
}

double draggedPictureSide(double thumbSize) { return std::min(thumbSize, 80.0); }

void paintDraggedPictures(QPainter& painter, QPointF p, const std::vector<MySinglePic*>& presented,
                          size_t draggedCount, double thumbSize, int64_t slot, const QColor& accent, double scale) {
    painter.save();
    const double side = draggedPictureSide(thumbSize);
    const size_t shown = std::min<size_t>(presented.size(), 5);
    for (size_t i = shown; i-- > 0;) {
        const double offset = 3.0 * static_cast<double>(i);
        const QRectF frame(p.x() - side / 2.0 + offset, p.y() - side / 2.0 + offset, side, side);
        painter.setOpacity(0.75);
        const QImage picture = pictureOf(*presented[i], slot);
        if (picture.isNull()) {
            painter.fillRect(frame, QColor(128, 128, 128));
        } else {
            painter.drawImage(frame, picture);
        }
        painter.setOpacity(1.0);
        painter.setPen(QPen(i == 0 ? accent : QColor(Qt::white), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
    }
    if (draggedCount > 1) {
        const QImage badge = CountBadge::image(static_cast<int64_t>(draggedCount), accent, scale);
        const QSizeF size = QSizeF(badge.size()) / scale;
        painter.drawImage(QRectF(QPointF(p.x() + side / 2.0 - size.width() / 2.0, p.y() - side / 2.0 - size.height() / 2.0),
                                 size),
                          badge);
    }
    painter.restore();
}

void paintPreviewRow(QPainter& painter, double centreX, double top, double side, const drag_preview::Record& preview,
                     int64_t slot, const QColor& accent) {
    if (preview.items.empty()) {
        return;
    }
    painter.save();
    const double step = side + 4.0;
    const double width = step * static_cast<double>(preview.items.size()) - 4.0;
    double x = centreX - width / 2.0;
    for (size_t i = 0; i < preview.items.size(); ++i, x += step) {
        const QRectF frame(x, top, side, side);
        const QImage picture = pictureOf(*preview.items[i], slot);
        if (picture.isNull()) {
            painter.fillRect(frame, QColor(128, 128, 128, 180));
        } else {
            painter.drawImage(frame, picture);
        }
        const bool moved = preview.items[i]->tempMoveDateByDuringLiveMod() != 0.0 ||
                           static_cast<int64_t>(i) == preview.mainPosition;
        painter.setPen(QPen(moved ? accent : QColor(Qt::gray), moved ? 2.0 : 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
    }
    painter.restore();
}

} // namespace drag_overlay

#include "timeline/drawing/DragOverlay.h"

#include "folders/MySingleFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "media/thumbs/MyThumbLayer.h"
#include "media/thumbs/MyThumbLayerCache.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace drag_overlay {

QImage pictureOf(MySinglePic& pic, int64_t slot) {
    const MyThumbLayerCache& record = mediaItem::thumbs(pic).thumbLayerCache(static_cast<std::size_t>(slot));
    if (const auto& layer = record.cacheLayer(); layer && !layer->upcomingContents().isNull()) {
        return layer->upcomingContents();
    }
    return {};
}

double draggedPictureSide(double thumbSize) { return std::min(thumbSize, 80.0); }

QImage dragImage(MySinglePic& pic, int64_t slot, QSizeF size, bool isMain, const QColor& accent, double scale) {
    const QSize pixels = (size * scale).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF frame(QPointF(0.0, 0.0), size);
    const QImage picture = pictureOf(pic, slot);
    if (!picture.isNull()) {
        painter.drawImage(frame, picture);
    }
    painter.setPen(QPen(isMain ? accent : QColor(Qt::white), isMain ? 2.0 : 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    return image;
}

int64_t draggedCount(const MySinglePic& main, size_t multiSelectionCount) {
    if (const auto* folder = singleFolderOf(mediaItem::spSingleFolder(main));
        folder && folder->sfEditMode() == EditMode::Folder) {
        return folder->sfPics();
    }
    return static_cast<int64_t>(multiSelectionCount);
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
        const bool moved = mediaItem::dates(*preview.items[i]).tempMoveDateByDuringLiveMod() != 0.0 ||
                           static_cast<int64_t>(i) == preview.mainPosition;
        painter.setPen(QPen(moved ? accent : QColor(Qt::gray), moved ? 2.0 : 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
    }
    painter.restore();
}

}   // namespace drag_overlay

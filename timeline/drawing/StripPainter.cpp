#include "timeline/drawing/StripPainter.h"

#include "media/MediaFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/thumbs/MyThumbLayer.h"
#include "media/thumbs/MyThumbLayerCache.h"
#include "timeline/drawing/CountBadge.h"
#include "timeline/drawing/GapBands.h"
#include "timeline/drawing/MediaTypeIcons.h"
#include "timeline/drawing/StripItemLook.h"
#include "timeline/drawing/TimelineColors.h"
#include "timeline/drawing/UIValues.h"
#include "timeline/view/LivePhotoPairing.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// A dirty rectangle narrower and lower than this draws nothing.
constexpr double kMinDirtySide = 5.0;
// The drawn range reaches this far beyond the dirty rectangle on each side.
constexpr double kDirtyReach = 20.0;
constexpr int64_t kRangeReserve = 3;

double roundHalfAway(double x) { return std::round(x); }

bool inDrawer(const StripScene& scene, const MySinglePic& pic) {
    return scene.drawerSelection >= 0 && mediaItem::spCategory(pic) == scene.drawerSelection;
}

int64_t colorIndexOf(const MySinglePic& pic) {
    const MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
    return folder ? folder->cacheableColorIndex() : -1;
}

bool isFolderMode(const MySinglePic& pic) {
    const MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
    return folder && folder->sfEditMode() == EditMode::Folder;
}

bool isEXIFIgnored(const MySinglePic& pic) {
    const MediaFolder* folder = mediaItem::spSingleFolder(pic);
    return folder && folder->isEXIFIgnored();
}

StripItemLook lookOf(const StripScene& scene, const MySinglePic& pic) {
    StripItemLook::Inputs in;
    in.isImporting = scene.isImporting;
    in.dateView = scene.dateView;
    in.inDrawerSelection = inDrawer(scene, pic);
    in.isFolderMode = isFolderMode(pic);
    in.isMain = &pic == scene.picSelection;
    in.multiSelectionCount = scene.multiSelection ? static_cast<int64_t>(scene.multiSelection->size()) : 0;
    in.inMultiSelection = scene.multiSelection && scene.multiSelection->count(const_cast<MySinglePic*>(&pic)) != 0;
    in.isDark = scene.isDark;
    in.monoFolderColors = scene.monoFolderColors;
    return StripItemLook::of(in);
}

QRectF upToWidget(const QRectF& rect, double height) { return StripGeometry::flipped(rect, height); }

// Qt's raster engine hands an image of 96 or more lines to its thread pool in parts and waits for them: for a cell
// the hand-over costs more than the blending, so cells are drawn in bands below that height.
constexpr int kBandLines = 90;

void drawInBands(QPainter& painter, const QPointF& at, const QImage& image) {
    const double scale = image.devicePixelRatio();
    for (int y = 0; y < image.height(); y += kBandLines) {
        const int lines = std::min(kBandLines, image.height() - y);
        painter.drawImage(at + QPointF(0.0, y / scale), image, QRectF(0, y, image.width(), lines));
    }
}

// Most of a cell's canvas is the transparent room around its frame: only the visible part is kept, so that every
// drawing of the cell blends a fraction of the pixels.
StripPainter::CachedCell trimmedToVisible(QImage image) {
    const int w = image.width();
    const int h = image.height();
    int left = w;
    int right = -1;
    int top = h;
    int bottom = -1;
    if (image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32) {
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                if (qAlpha(line[x]) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
    } else {
        left = 0;
        right = w - 1;
        top = 0;
        bottom = h - 1;
    }
    if (right < left || bottom < top) {
        return {QImage(), QPointF()};
    }
    const double scale = image.devicePixelRatio();
    QImage part = image.copy(left, top, right - left + 1, bottom - top + 1);
    part.setDevicePixelRatio(scale);
    return {std::move(part), QPointF(left / scale, top / scale)};
}

// The width a label's lines take, a date label held to its room.
double labelWidth(const QFontMetricsF& metrics, const TimelineLabelPlanner::Label& label, const QStringList& lines) {
    double width = 0.0;
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line) + 4.0);
    }
    if (label.isDate && label.maxWidth > 0.0) {
        width = std::min(width, label.maxWidth);
    }
    return width;
}

}   // namespace

QFont StripPainter::labelFont(double thumbSize) {
    QFont font;
    font.setPointSizeF(thumbSize < 50.0 ? 10.0 : thumbSize < 95.0 ? 12.0 : 14.0);
    return font;
}

double StripPainter::dateRowY(const StripScene& scene) {
    const double m = std::min(30.0, std::floor((scene.rows.activeMoveBot - 42.0) / 2.0));
    const double yUp = scene.height - m - 27.0;
    const double rowHeight = QFontMetricsF(labelFont(scene.geometry.thumbSize)).height();
    return scene.height - yUp - rowHeight;
}

double StripPainter::timeRowY(const StripScene& scene) {
    const double m = std::min(30.0, std::floor((scene.rows.activeMoveBot - 42.0) / 2.0));
    const double yUp = m + 10.0;
    const double rowHeight = QFontMetricsF(labelFont(scene.geometry.thumbSize)).height();
    return scene.height - yUp - rowHeight;
}

int64_t StripPainter::picAt(const StripScene& scene, const QPointF& point) {
    if (!scene.source || scene.source->empty()) {
        return -1;
    }
    const std::vector<MySinglePic*>& items = *scene.source;
    const auto count = static_cast<int64_t>(items.size());
    const auto item = [&](int64_t i) { return items[static_cast<size_t>(i)]; };
    const std::optional<int64_t> hit = scene.geometry.optimizedPicAtLocation(
        point.x(), scene.height - point.y(), count, false,
        [&](int64_t i) { return inDrawer(scene, *item(i)) ? scene.rows.activeMoveTop : scene.rows.activeMoveBot; },
        [&](int64_t i) {
            MySinglePic* pic = item(i);
            return scene.geometry.extraSelectionMargin(pic == scene.picSelection,
                                                       scene.multiSelection && scene.multiSelection->contains(pic));
        });
    return hit.value_or(-1);
}

const TimelineLabelPlanner::Label* StripPainter::labelAt(const StripScene& scene, const QPointF& point) {
    if (!scene.displayLabels) {
        return nullptr;
    }
    const QFontMetricsF metrics(labelFont(scene.geometry.thumbSize));
    const double dateY = dateRowY(scene);
    const double timeY = timeRowY(scene);
    for (const TimelineLabelPlanner::Label& label : scene.labels) {
        const QStringList lines = label.text.split(QLatin1Char('\n'));
        const double width = labelWidth(metrics, label, lines);
        const double lineHeight = metrics.height();
        const double top = (label.isDate ? dateY : timeY) - lineHeight * static_cast<double>(lines.size() - 1);
        if (QRectF(label.x - 2.0, top, std::max(width, 1.0), lineHeight * static_cast<double>(lines.size()))
                .contains(point)) {
            return &label;
        }
    }
    return nullptr;
}

namespace {

// The inner square of a cell's frame, where the picture sits.
QRectF innerSquare(const StripGeometry& g, QRectF frame) {
    const double t = g.thumbSize;
    if (frame.width() > t + 2.0) {
        const double d = (frame.width() - (2.0 * g.theThumbExtention + t + 2.0)) / 2.0;
        frame.adjust(d, d, -d, -d);
    }
    return frame;
}

// The y of the Live Photo composition bar under a cell's picture.
double compositionBarY(const StripGeometry& g, const QRectF& inner) {
    return inner.center().y() + g.thumbSize / 2.0 + 25.0;
}

}   // namespace

int64_t StripPainter::livePhotoCompositionAt(const StripScene& scene, const QPointF& point) {
    if (!scene.source || scene.source->empty()) {
        return -1;
    }
    const StripGeometry& g = scene.geometry;
    const double reach = 2.0 * (g.thumbSize + g.theThumbMargin);
    const StripGeometry::Range range = drawRange(scene, QRectF(point.x() - reach, 0.0, 2.0 * reach, scene.height));
    for (int64_t i = range.location; i < range.end(); ++i) {
        MySinglePic& pic = *(*scene.source)[static_cast<size_t>(i)];
        if (!mediaItem::compoundLivePhotoPrev(pic) && !mediaItem::compoundLivePhotoNext(pic)) {
            continue;
        }
        // The bar with its tick, and a few points around it to hit.
        const QRectF inner = innerSquare(g, placeCell(scene, pic, i).frame);
        const double y = compositionBarY(g, inner);
        if (QRectF(inner.x(), y - 10.0, inner.width(), 15.0).contains(point)) {
            return i;
        }
    }
    return -1;
}

StripGeometry::Range StripPainter::drawRange(const StripScene& scene, const QRectF& dirty) {
    const auto n = scene.source ? static_cast<int64_t>(scene.source->size()) : 0;
    const float p = scene.geometry.pitch();
    if (n == 0 || !(p > 0.0f)) {
        return {0, 0};
    }
    const double x0 = dirty.x() - kDirtyReach;
    const double w = dirty.width() + 2.0 * kDirtyReach;
    const auto a = static_cast<int64_t>(x0 - scene.geometry.borderMarginHorizontal);
    const int64_t first = (a < 1 ? 0 : a) / static_cast<int64_t>(std::max(1.0f, std::floor(p)));
    const auto count = static_cast<int64_t>(w / p);
    const int64_t begin = std::max<int64_t>(1, first) - 1;
    const int64_t end = std::min(n, first + count + kRangeReserve);
    return {begin, std::max<int64_t>(0, end - begin)};
}

StripPainter::CellPlacement StripPainter::placeCell(const StripScene& scene, MySinglePic& pic, int64_t index) {
    const StripGeometry& g = scene.geometry;
    const StripItemLook look = lookOf(scene, pic);
    CellPlacement place;
    place.selection = scene.monoFolderColors && look.selectionBits == 1 ? 3 : look.selectionBits;
    const QSizeF pictureSize = mediaItem::thumbs(pic).validatedThumbSize();
    place.cell = ThumbCellGeometry::forStripCell(g, place.selection, ThumbCellGeometry::kNone, pictureSize,
                                                 mediaItem::thumbs(pic).isThumbSuppressed(), scene.monoFolderColors);
    const float raise = inDrawer(scene, pic) ? scene.rows.activeMoveTop : scene.rows.activeMoveBot;
    const double p = g.pitch();
    const double c = place.cell.canvas.width();
    const double x = p * static_cast<double>(index) + g.borderMarginHorizontal - g.theThumbMargin / 2.0 - (c - p) / 2.0;
    const QRectF frame = place.cell.resultRect;
    const double yUp = roundHalfAway(g.thumbSize / 2.0) + raise - frame.y() - roundHalfAway(frame.height() / 2.0);
    place.frame = upToWidget(frame.translated(x, yUp), scene.height);
    place.layerRect = upToWidget(place.cell.layerRect.translated(x, yUp), scene.height);
    place.origin = QPointF(x, scene.height - yUp - place.cell.canvas.height());
    return place;
}

const StripPainter::CachedCell& StripPainter::cellImage(const StripScene& scene, const CellPlacement& placement,
                                                        MySinglePic& pic, const QColor& frameColor, bool silhouette,
                                                        bool hidePicture, bool xtraStrongLine) {
    const bool folderMode = isFolderMode(pic);
    const bool selectedFolder = scene.colors && mediaItem::spSingleRealFolder(pic) && scene.colors->selectedFolder() &&
                                scene.colors->selectedFolder()->isOrContains(mediaItem::spSingleRealFolder(pic));
    const std::string key =
        std::to_string(placement.selection) + '_' + std::to_string(placement.cell.canvas.width()) + '_' +
        std::to_string(scene.scale) + '_' + std::to_string(frameColor.rgba()) + '_' + std::to_string(scene.isDark) +
        std::to_string(scene.monoFolderColors) + std::to_string(folderMode) + std::to_string(selectedFolder) +
        std::to_string(silhouette) + std::to_string(hidePicture) + std::to_string(xtraStrongLine) + '_' +
        std::to_string(placement.cell.layerRect.width()) + 'x' + std::to_string(placement.cell.layerRect.height());
    if (const auto found = m_cells.find(key); found != m_cells.end()) {
        return found->second;
    }
    const UIValues ui = UIValues::forAppearance(scene.isDark, scene.monoFolderColors);
    ThumbCellRenderer::Inputs in;
    in.cell = placement.cell;
    in.selection = placement.selection;
    in.frameColor = TimelineColors::blended(frameColor, Qt::black, ui.UI8);
    if (placement.selection >= 2 && scene.colors) {
        in.haloColor =
            scene.colors->complementaryColorFor(in.frameColor, ui.UI4 + 0.2, scene.isDark, true, scene.accentColor);
    }
    in.ui = ui;
    in.mono = scene.monoFolderColors;
    in.plainColors = !scene.isDark;
    in.folderMode = folderMode;
    in.isSelectedFolder = selectedFolder;
    in.xtraStrongTogetherLine = xtraStrongLine;
    in.cornerRadius = scene.geometry.roundValue;
    in.spacing = scene.geometry.theThumbMargin;
    in.scale = scene.scale;
    in.hidePicture = hidePicture;
    QImage image = ThumbCellRenderer::render(in);
    if (silhouette) {
        // Only the cell's opaque pixels turn into a solid grey shape, the picture's place included.
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.fillRect(upToWidget(placement.cell.layerRect, placement.cell.canvas.height()), Qt::black);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(QRectF(QPointF(0, 0), placement.cell.canvas), TimelineColors::white(scene.isDark ? 0.1 : 0.9));
    }
    if (m_order.size() >= kMaxCells) {
        m_cells.erase(m_order.front());
        m_order.pop_front();
    }
    m_order.push_back(key);
    return m_cells.emplace(key, trimmedToVisible(std::move(image))).first->second;
}

const QImage& StripPainter::typeIcon(const StripScene& scene, MySinglePic& pic, const QColor& color) {
    const MySinglePic* dependent = mediaItem::bundleDependentImage(pic);
    const int kind = mediaItem::isMovie(pic) ? 1 : dependent ? (mediaItem::isMovie(*dependent) ? 3 : 2) : 0;
    const bool location = scene.showLocationIcons && mediaItem::hasBundleLocation(pic);
    const int track = mediaItem::isLinkedToFolderTracks(pic) ? 2 : 0;
    // Keyed by scale and appearance too, so a new screen or a switch to dark mode never shows stale icons.
    const std::string key = std::to_string(kind + (location ? 10 : 0)) + '_' + std::to_string(colorIndexOf(pic)) + '_' +
                            std::to_string(track) + '_' + std::to_string(scene.scale) + '_' +
                            std::to_string(scene.isDark);
    if (const auto found = m_icons.find(key); found != m_icons.end()) {
        return found->second;
    }
    return m_icons.emplace(key, typeIconImage(pic, color, scene.scale, scene.showLocationIcons)).first->second;
}

bool StripPainter::hasTypeIcon(const MySinglePic& pic, bool showLocationIcons) {
    return mediaItem::isMovie(pic) || mediaItem::bundleDependentImage(pic) ||
           (showLocationIcons && mediaItem::hasBundleLocation(pic));
}

QImage StripPainter::typeIconImage(const MySinglePic& pic, const QColor& color, double scale, bool showLocationIcons) {
    const MySinglePic* dependent = mediaItem::bundleDependentImage(pic);
    const int kind = mediaItem::isMovie(pic) ? 1 : dependent ? (mediaItem::isMovie(*dependent) ? 3 : 2) : 0;
    const bool location = showLocationIcons && mediaItem::hasBundleLocation(pic);
    const bool both = location && kind != 0;
    const QSizeF size(both ? 26.0 : 14.0, 12.0);
    QImage icon(static_cast<int>(size.width() * scale), static_cast<int>(size.height() * scale),
                QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    icon.setDevicePixelRatio(scale);
    QPainter p(&icon);
    p.fillRect(QRectF(QPointF(0, 0), size), QColor::fromRgbF(0, 0, 0, 0.6));
    const QColor symbol = TimelineColors::blended(Qt::white, color, 0.15);
    p.setPen(QPen(symbol, 1.0));
    p.setBrush(Qt::NoBrush);
    // The shapes sit on device pixels: at a backing scale of 2 their lines move half a point.
    const bool doubleResolution = scale == 2.0;
    if (kind == 1) {
        media_type_icons::drawTypeIconShape(p, doubleResolution, symbol, QRectF(QPointF(0, 0), size));
    } else if (kind == 2) {
        media_type_icons::drawTimelineTypeIconFrame(p, doubleResolution, symbol, QRectF(QPointF(0, 0), size));
    } else if (kind == 3) {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawEllipse(QRectF(2.5, 1.5, 9, 9));   // the rings of a Live Photo
        p.drawEllipse(QRectF(5, 4, 4, 4));
    }
    if (location) {
        p.setRenderHint(QPainter::Antialiasing);
        const double x = kind != 0 ? 12.0 : 0.0;
        p.setBrush(mediaItem::isLinkedToFolderTracks(pic) ? QColor(Qt::red) : symbol);
        p.setPen(Qt::NoPen);
        QPainterPath pin;
        pin.addEllipse(QRectF(x + 4, 2, 6, 6));
        pin.moveTo(x + 5, 7);
        pin.lineTo(x + 7, 11);
        pin.lineTo(x + 9, 7);
        p.drawPath(pin);
    }
    p.end();
    return icon;
}

void StripPainter::paintPlaceholders(QPainter& painter, const QRectF& dirty, const StripScene& scene) {
    const StripGeometry& g = scene.geometry;
    const double p = g.pitch();
    if (!(p > 0.0)) {
        return;
    }
    const auto m = static_cast<int64_t>((dirty.width() + 40.0) / p);
    const int64_t half = (m + 2) / 2;
    const int64_t count = std::max<int64_t>(1, 2 * half + 1);
    const double gb = g.addBorderSelection - 2.0;
    const double ext = g.theThumbExtention;
    const double side = g.thumbSize + 2.0 * gb + 2.0 * ext;
    const double inset = 2.0 * ext - 4.0;
    const auto rectAt = [&](int64_t k) {
        const double raise = k < half ? scene.rows.activeMoveBot : scene.rows.activeMoveTop;
        const QRectF up(p * static_cast<double>(k) + g.borderMarginHorizontal - gb - ext,
                        g.borderMarginVertical - gb - ext + raise, side, side);
        return up.adjusted(inset, inset, -inset, -inset);
    };
    const double shift =
        roundHalfAway(rectAt(half).x() - (scene.visible.x() + scene.visible.width() / 2.0) - g.theThumbMargin / 2.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(scene.lineColorEmptyTl, 1.0));
    painter.setBrush(Qt::NoBrush);
    for (int64_t k = 0; k < count; ++k) {
        const QRectF rect = upToWidget(rectAt(k).translated(-shift + 0.5, 0.5), scene.height);
        if (rect.intersects(dirty)) {
            painter.drawRoundedRect(rect, g.roundValue + 1.0, g.roundValue + 1.0);
        }
    }
    painter.restore();
}

void StripPainter::paintGap(QPainter& painter, const StripScene& scene, MySinglePic& pic, MySinglePic& next,
                            int64_t index) {
    const StripGeometry& g = scene.geometry;
    const double t = g.thumbSize;
    const double s = g.theThumbMargin;
    const double gapX = g.borderMarginHorizontal + g.pitch() * static_cast<double>(index) + t + s / 2.0 - 1.0;
    const double h = scene.height;
    const platform::OptionalDate a = mediaItem::dates(pic).spDateTimeModified_sort();
    const platform::OptionalDate b = mediaItem::dates(next).spDateTimeModified_sort();
    if (scene.displayGaps && scene.displayLabels && a && b && scene.calendar) {
        // The boundaries where the labels find them: each date on the clock its item is shown on.
        if (const auto percent = GapBands::gapPercent(scene.calendar->components(*a, mediaItem::targetTimeZone(pic)),
                                                      scene.calendar->components(*b, mediaItem::targetTimeZone(next)),
                                                      scene.dateDisplayMode)) {
            const int width = GapBands::bandWidth(t, s, *percent);
            painter.fillRect(QRectF(gapX - (width / 2.0 - 1.0), 0.0, width, h),
                             TimelineColors::white(0.5, scene.isDark ? 0.07 : 0.1));
        }
    }
    if (scene.displayDstMarkers && a && b) {
        const int64_t state = mediaItem::changeStates(pic).validatedDSTOffsetStateWithNext(next);
        if (state == 1 || state == 2) {
            const int width = GapBands::dstMarkerWidth(t);
            const double x = gapX - (width / 2.0 - 1.0);
            const QColor red = QColor::fromRgbF(0.83, 0.19, 0.23, scene.isDark ? 0.3 : 0.2);
            painter.fillRect(QRectF(x, 0.0, width, h), red);
            const QColor sign = QColor::fromRgbF(0.83, 0.19, 0.23, 1.0);
            const double centre = x + width / 2.0;
            painter.fillRect(QRectF(centre - 3.0, 13.0, 6.0, 2.0), sign);   // bottom at V - 15 (upward)
            if (state == 1) {
                painter.fillRect(QRectF(centre - 1.0, 11.0, 2.0, 6.0), sign);
            }
        }
    }
}

void StripPainter::paintLabels(QPainter& painter, const StripScene& scene) {
    if (!scene.displayLabels || scene.labels.empty()) {
        return;
    }
    const QFont font = labelFont(scene.geometry.thumbSize);
    painter.save();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double dateY = dateRowY(scene);
    const double timeY = timeRowY(scene);
    for (const TimelineLabelPlanner::Label& label : scene.labels) {
        const bool secondary = !label.isDate || label.isSecondary;
        painter.setPen(secondary ? scene.secondaryLabelColor : scene.labelColor);
        // A short time may hold its AM/PM marker on a second line: the lines grow upwards from the row.
        const QStringList lines = label.text.split(QLatin1Char('\n'));
        const double width = labelWidth(metrics, label, lines);
        const double lineHeight = metrics.height();
        double y = (label.isDate ? dateY : timeY) - lineHeight * static_cast<double>(lines.size() - 1);
        for (const QString& line : lines) {
            const QString text = metrics.elidedText(line, Qt::ElideRight, std::max(1.0, width));
            painter.drawText(QRectF(label.x - 2.0, y, std::max(width, 1.0), lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
            y += lineHeight;
        }
    }
    painter.restore();
}

void StripPainter::paintBackground(QPainter& painter, const QRectF& bounds, const StripScene& scene) {
    const double h = bounds.height();
    // The lower band: from the bottom up to a little past the middle (less with overlay scrollers).
    const double e = scene.overlayScrollers ? -2.0 : 4.0;
    const double bandHeight = h - std::round(h / 2.0) + e;
    const QRectF band(bounds.x(), h - bandHeight, bounds.width(), bandHeight);
    const QColor tint =
        scene.monoFolderColors || !scene.colors
            ? QColor::fromRgbF(scene.accentColor.redF(), scene.accentColor.greenF(), scene.accentColor.blueF(), 0.07)
            : TimelineColors::backgroundTint(scene.colors->colorForCurrentFolder());
    if (scene.isDark) {
        painter.fillRect(band, TimelineColors::white(0.5, 0.1));
        if (scene.isHighlighted && scene.hasActiveHighlighting) {
            painter.fillRect(bounds, tint);
        }
        return;
    }
    if (!scene.isHighlighted) {
        painter.fillRect(band, QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3, 0.15));
        return;
    }
    if (scene.hasActiveHighlighting) {
        QColor strong = tint;
        strong.setAlphaF(0.045);
        painter.fillRect(bounds, strong);
    } else {
        painter.fillRect(bounds, QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3, 0.125));
    }
    painter.fillRect(band, QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3, 0.06));
}

void StripPainter::paint(QPainter& painter, const QRectF& dirty, const StripScene& scene) {
    if (scene.isInvisible || (dirty.width() < kMinDirtySide && dirty.height() < kMinDirtySide)) {
        return;
    }
    painter.save();
    if (scene.isFullSourceEmpty || !scene.source) {
        paintPlaceholders(painter, dirty, scene);
        painter.restore();
        return;
    }
    const std::vector<MySinglePic*>& source = *scene.source;
    const StripGeometry& g = scene.geometry;
    const StripGeometry::Range range = drawRange(scene, dirty);
    const double t = g.thumbSize;
    for (int64_t i = range.location; i < range.end(); ++i) {
        MySinglePic& pic = *source[static_cast<size_t>(i)];
        // a. Bands first: the thumbnails cover them.
        if (i + 1 < range.end() && (scene.displayGaps || scene.displayDstMarkers) && !isEXIFIgnored(pic)) {
            paintGap(painter, scene, pic, *source[static_cast<size_t>(i + 1)], i);
        }
        const StripItemLook look = lookOf(scene, pic);
        const CellPlacement place = placeCell(scene, pic, i);
        const QColor folderColor =
            scene.colors ? (scene.isDark ? scene.colors->lightColorForPic(pic) : scene.colors->colorForPic(pic))
                         : QColor(Qt::gray);
        // A folder shifted as a whole keeps its items visibly tied while the date view or an import dims them.
        const bool xtraStrongLine = !look.active && isFolderMode(pic) &&
                                    (scene.isImporting || scene.dateView != StripItemLook::DateView::Closed);
        // f. The cell (frame, halo, mat), over a silhouette when the item is inactive.
        if (!look.active) {
            const CachedCell& silhouette =
                cellImage(scene, place, pic, folderColor, true, look.marksHidden, xtraStrongLine);
            drawInBands(painter, place.origin + silhouette.offset, silhouette.image);
        }
        painter.setOpacity(look.alpha);
        const CachedCell& background =
            cellImage(scene, place, pic, folderColor, false, look.marksHidden, xtraStrongLine);
        drawInBands(painter, place.origin + background.offset, background.image);
        // The picture the item's layer holds (rendered on the view's queue).
        const MyThumbLayerCache& record =
            mediaItem::thumbs(pic).thumbLayerCache(static_cast<std::size_t>(scene.thumbCacheIndex));
        if (const auto& layer = record.cacheLayer(); layer && !layer->upcomingContents().isNull() && !look.hidden) {
            const QImage& picture = layer->upcomingContents();
            if (picture.deviceIndependentSize() == place.layerRect.size()) {
                drawInBands(painter, place.layerRect.topLeft(), picture);
            } else {
                painter.drawImage(place.layerRect, picture);
            }
        }
        painter.setOpacity(1.0);
        // g. Type icon.
        if (!look.marksHidden && (mediaItem::isMovie(pic) || mediaItem::bundleDependentImage(pic) ||
                                  (scene.showLocationIcons && mediaItem::hasBundleLocation(pic)))) {
            painter.setOpacity(look.alpha);
            // The icon sits at the picture's lower left corner (its origin in upward coordinates).
            const QImage& icon = typeIcon(scene, pic, folderColor);
            painter.drawImage(
                QPointF(place.layerRect.left(), place.layerRect.bottom() - icon.deviceIndependentSize().height()),
                icon);
            painter.setOpacity(1.0);
        }
        // h. The item's colour for its marks.
        QColor itemColor;
        if (scene.monoFolderColors) {
            itemColor = scene.isDark ? QColor::fromRgbF(2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0) : QColor(Qt::gray);
            if (look.alpha != 1.0) {
                itemColor = scene.isDark ? TimelineColors::blended(itemColor, Qt::black, 0.4)
                                         : TimelineColors::blended(itemColor, Qt::white, 0.5);
            }
        } else {
            itemColor = folderColor;
            if (look.alpha != 1.0) {
                if (scene.isDark) {
                    itemColor = TimelineColors::blended(itemColor, Qt::black, 0.5);
                } else {
                    itemColor.setAlphaF(look.alpha);
                }
            }
        }
        if (scene.badgeCount > 0 && &pic == scene.picSelection) {
            const QImage badge =
                CountBadge::image(scene.badgeCount, scene.monoFolderColors ? QColor(Qt::red) : itemColor, scene.scale);
            painter.setOpacity(look.alpha);
            painter.drawImage(QPointF(place.frame.x() + 3.0, place.frame.y() + 1.0), badge);
            painter.setOpacity(1.0);
        }
        // i. The reference frame: a selected frame's inner square.
        const QRectF f = innerSquare(g, place.frame);
        // j. Highlight and warning colours (drawn in l; the pairing bars make room for them).
        std::optional<QColor> highlight;
        if (mediaItem::changeStates(pic).isUnsaved()) {
            highlight = scene.isDark ? TimelineColors::white(0.75) : QColor(Qt::darkGray);
        }
        std::optional<QColor> warning;
        if (mediaItem::changeStates(pic).hasBundleSaveError() || mediaItem::hasRenameError(pic) != 0 ||
            mediaItem::changeStates(pic).isMetaLessWith70Problem()) {
            warning = QColor(Qt::red);
        } else if (scene.hasStaticAlert && scene.hasStaticAlert(pic)) {
            warning = TimelineColors::white(0.6);
        }
        // k. Live Photo pairing bars.
        MySinglePic* prevPartner = mediaItem::compoundLivePhotoPrev(pic);
        MySinglePic* nextPartner = mediaItem::compoundLivePhotoNext(pic);
        if (prevPartner || nextPartner) {
            const int before = LivePhotoPairing::compoundLivePhotoStatePrevFor(pic, source);
            const int after = LivePhotoPairing::compoundLivePhotoStateNextFor(pic, source);
            const auto problemColor = [&scene](int state) {
                const QColor base = state == 1 ? QColor(255, 149, 0) : QColor(255, 59, 48);
                return scene.isDark ? TimelineColors::blended(base, Qt::black, 0.5)
                                    : TimelineColors::blended(base, Qt::white, state == 1 ? 0.2 : 0.3);
            };
            const bool beforeProblem = before == 1 || before == 2;
            const bool afterProblem = after == 1 || after == 2;
            const double d = roundHalfAway(g.theThumbMargin / 2.0);
            const double barY = compositionBarY(g, f);
            double x = f.x();
            double w = f.width();
            const bool oneSided = !(prevPartner && nextPartner);
            if (!prevPartner) {
                x += roundHalfAway(w / 2.0);
                w -= roundHalfAway(w / 2.0);
                if (highlight || warning) {
                    x -= 10.0;
                    w += 10.0;
                }
            } else if (!nextPartner) {
                w = roundHalfAway(w / 2.0);
                if (highlight || warning) {
                    w += 10.0;
                }
            }
            if (prevPartner && i > 0 && source[static_cast<size_t>(i - 1)] == prevPartner) {
                x -= d;
                w += d;
            }
            if (nextPartner && i + 1 < static_cast<int64_t>(source.size()) &&
                source[static_cast<size_t>(i + 1)] == nextPartner) {
                w += d;
            }
            QColor bar = scene.isDark ? QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3, 0.8)
                                      : QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3, 0.8);
            if (beforeProblem && afterProblem) {
                bar = problemColor(after);
            } else if (oneSided && (beforeProblem || afterProblem)) {
                bar = problemColor(beforeProblem ? before : after);
            }
            MediaFolder* selected = scene.colors ? scene.colors->selectedFolder() : nullptr;
            const bool faint = !look.active || !selected || !selected->isOrContains(mediaItem::spSingleRealFolder(pic));
            const auto faded = [faint](QColor c) {
                if (faint) {
                    c.setAlphaF(0.4);
                }
                return c;
            };
            painter.fillRect(QRectF(x, barY, w, 1.0), faded(bar));
            if (oneSided) {
                // A tick rises from the bar's open end.
                const double tickX = !prevPartner ? x - 1.0 : x + w - 1.0;
                painter.fillRect(QRectF(tickX, barY - 9.0, 1.0, 10.0), faded(bar));
            } else if (beforeProblem != afterProblem) {
                const double cut = roundHalfAway((w - d) / 2.0) + d;
                const QRectF part = beforeProblem ? QRectF(x, barY, w - cut, 1.0) : QRectF(x + cut, barY, w - cut, 1.0);
                painter.fillRect(part, faded(problemColor(beforeProblem ? before : after)));
            }
        }
        if (look.marksHidden) {
            continue;
        }
        // l. Jump markers, keeper or rejected mark, highlight dot, warning mark, target ring.
        painter.setRenderHint(QPainter::Antialiasing, false);
        const int64_t markers = std::clamp<int64_t>(mediaItem::marker(pic), 0, 5);
        for (int64_t k = 0; k < markers; ++k) {
            painter.fillRect(QRectF(f.x() + 2.0 + 4.0 * static_cast<double>(k), f.y() - 3.0 - 2.0, 2.0, 2.0),
                             itemColor);
        }
        if (mediaItem::isKeeper(pic) || mediaItem::isRejected(pic)) {
            double markX = f.right() - 8.0;
            if (markers > 0) {
                markX = std::max(markX, f.x() + 2.0 + 4.0 * static_cast<double>(markers - 1) + 5.0);
            }
            const QRectF mark(markX, f.y() - 1.0 - 6.0, 8.0, 6.0);
            painter.setRenderHint(QPainter::Antialiasing);
            if (mediaItem::isKeeper(pic)) {
                QPainterPath check;
                check.moveTo(mark.left(), mark.center().y());
                check.lineTo(mark.left() + 3.0, mark.bottom());
                check.lineTo(mark.right(), mark.top());
                painter.strokePath(check, QPen(itemColor, 1.5));
            } else {
                const QColor rejected = scene.monoFolderColors
                                            ? (scene.isDark ? QColor(Qt::gray) : QColor(Qt::lightGray))
                                            : (scene.isDark ? QColor(Qt::lightGray) : QColor(Qt::darkGray));
                painter.setPen(QPen(rejected, 1.5));
                painter.drawLine(mark.topLeft() + QPointF(1, 0), mark.bottomRight() - QPointF(1, 0));
                painter.drawLine(mark.bottomLeft() + QPointF(1, 0), mark.topRight() - QPointF(1, 0));
                painter.setPen(Qt::NoPen);
            }
        }
        if (highlight) {
            QColor dot = *highlight;
            if (look.alpha != 1.0) {
                dot.setAlphaF(look.alpha);
            }
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot);
            const double mw = g.markerWidth;
            painter.drawEllipse(QRectF(f.center().x() - mw / 2.0, f.bottom() + g.markerBorder - mw, mw, mw));
        }
        if (warning) {
            const double shiftLeft = highlight ? t / 2.0 - 5.0 : 0.0;
            const QRectF mark(std::round(f.center().x() - 5.0 - shiftLeft),
                              std::round(f.bottom() + g.theThumbExtention + 5.0 - 10.0), 11.0, 10.0);
            QPainterPath triangle;
            triangle.moveTo(mark.center().x(), mark.top());
            triangle.lineTo(mark.right(), mark.bottom());
            triangle.lineTo(mark.left(), mark.bottom());
            triangle.closeSubpath();
            QColor w = *warning;
            w.setAlphaF(look.alpha);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(triangle, w);
        }
        if (&pic == scene.selectionTarget) {
            const double grow = roundHalfAway((g.theThumbMargin + 2.0) / 2.0);
            const QRectF r = place.frame.adjusted(-grow, -grow, grow, grow);
            const double corner = StripGeometry::cornerValueForThumbSize(g.theThumbMargin + place.frame.width() + 2.0);
            QPainterPath ring;
            ring.setFillRule(Qt::OddEvenFill);
            ring.addRoundedRect(r.adjusted(2, 2, -2, -2), corner + 3.0, corner + 3.0);
            ring.addRoundedRect(r.adjusted(3, 3, -3, -3), corner + 2.0, corner + 2.0);
            QColor ringColor = TimelineColors::white(0.1);
            if (scene.colors && scene.colors->selectedFolder()) {
                ringColor = scene.isDark ? scene.colors->lightColorForFolder(scene.colors->selectedFolder())
                                         : scene.colors->colorForFolder(scene.colors->selectedFolder());
            } else if (scene.isDark) {
                ringColor = TimelineColors::lightColorFromColor(ringColor);
            }
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(ring, ringColor);
        }
    }
    paintLabels(painter, scene);
    painter.restore();
}

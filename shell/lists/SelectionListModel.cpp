#include "shell/lists/SelectionListModel.h"

#include "lists/ListFormats.h"
#include "lists/MySelectionListController.h"

#include "media/MediaFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemDisplayStrings.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "media/thumbs/ThumbsController.h"
#include "shell/datetime/UserDateFormatter.h"
#include "timeline/view/ShownDateZones.h"

#include "platform/Localized.h"

#include <QtCore/QPoint>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace {

using list_columns::Col;

Col listColumnOf(const QModelIndex& index) { return static_cast<Col>(index.column()); }

// The date in the user's format in `zone`; a missing date as the null string shaped like the other date.
QString listDateText(const UserDateFormatter& formatter, const platform::OptionalDate& date,
                     const platform::OptionalDate& shapeOf, const platform::TimeZone& zone) {
    if (!date) {
        return QStringLiteral("\u2013");
    }
    if (date->isDistantPast()) {
        return formatter.nullDateStringFromDate(shapeOf && !shapeOf->isDistantPast() ? *shapeOf : platform::Date::now(),
                                                zone);
    }
    return formatter.stringFromDate(*date, zone);
}

QString listCapitalized(const QString& text) {
    QString result = text;
    bool start = true;
    for (QChar& c : result) {
        c = start ? c.toUpper() : c.toLower();
        start = c.isSpace();
    }
    return result;
}

QColor listDeactivatedColor() { return QApplication::palette().color(QPalette::Disabled, QPalette::Text); }
QColor listDimmedColor() { return QApplication::palette().color(QPalette::PlaceholderText); }

}   // namespace

SelectionListModel::SelectionListModel(MySelectionListController& controller, ThumbsController& thumbs, QObject* parent)
    : QAbstractTableModel(parent), m_controller(controller), m_thumbs(thumbs) {}

const UserDateFormatter& SelectionListModel::dates() const {
    if (!m_formatter) {
        static const UserDateFormatter fallback;
        return fallback;
    }
    return *m_formatter;
}

bool SelectionListModel::oldReadsAsNew(const ListRowRecord& r) const {
    if (!r.old_sort || !r.new_sort) {
        return r.old_sort == r.new_sort;
    }
    // Each on its clock: a new target zone alone is a change.
    const ShownDateZones zones = ShownDateZones::of(mediaItem::dates(*r.pic).sortPic());
    return dates().stringFromDate(*r.old_sort, zones.oldDates) == dates().stringFromDate(*r.new_sort, zones.newDates);
}

int SelectionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_controller.rowCount();
}

int SelectionListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_columns::kColumnCount;
}

QVariant SelectionListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= list_columns::kColumnCount) {
        return {};
    }
    const Col col = static_cast<Col>(section);
    if (role == Qt::DisplayRole) {
        if (col == Col::Thumb || col == Col::State) {
            return QString();   // the menus name them; the header stays narrow
        }
        return platform::localized(list_columns::titleKeyOf(col));
    }
    if (role == Qt::ToolTipRole) {
        return platform::localized(list_columns::titleKeyOf(col));
    }
    return {};
}

void SelectionListModel::reset() {
    beginResetModel();
    endResetModel();
}

void SelectionListModel::reloadColumn(Col col, const std::vector<int>& rows) {
    const int column = static_cast<int>(col);
    if (rows.empty()) {
        if (rowCount() > 0) {
            Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
        }
        return;
    }
    for (int row : rows) {
        if (row >= 0 && row < rowCount()) {
            Q_EMIT dataChanged(index(row, column), index(row, column));
        }
    }
}

bool SelectionListModel::setSearchTexts(const QString& images, const QString& folders) {
    if (images == m_imageSearch && folders == m_folderSearch) {
        return false;
    }
    m_imageSearch = images;
    m_folderSearch = folders;
    if (rowCount() > 0) {
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole, SearchMatchRole});
    }
    return true;
}

QVariant SelectionListModel::text(const QModelIndex& index) const {
    const ListRowRecord& r = *m_controller.rowAt(index.row());
    const MySinglePic& pic = *r.pic;
    const MySinglePic* partner = mediaItem::bundleDependentImage(pic);
    const bool twoRows = m_controller.shouldShowGroupsAsTwoRows() && partner;
    switch (listColumnOf(index)) {
    case Col::Idx:
        return list_formats::idxText(r.idx, r.isMainRow);
    case Col::State:
        return list_formats::stateText(r.alert, r.dot).joined();
    case Col::Thumb:
        return {};
    case Col::Name: {
        list_formats::NameInputs in;
        in.displayName = r.name;
        in.nameComplete = mediaItem::displayStrings(pic).spNameComplete();
        in.nameCompleteJustMain = mediaItem::displayStrings(pic).spNameCompleteJustMain();
        in.sidecarCount = static_cast<int>(mediaItem::spSidecarPaths(pic).size());
        in.hideExtensions = m_controller.shouldHideFileExtensions();
        in.twoRowGroup = twoRows;
        in.imageSearch = m_imageSearch;
        const MediaFolder* folder = m_controller.selectedFolder();
        if (folder && folder->isCompound() && !m_controller.isShown(Col::Folder) && r.folder) {
            in.folderSuffix = *r.folder;
        }
        return list_formats::nameText(in).text;
    }
    case Col::Folder:
        return r.folder.value_or(QString());
    case Col::Rating:
        return r.rating == 2 ? QStringLiteral("\u2713") : r.rating == 0 ? QStringLiteral("\u2717") : QString();
    case Col::New: {
        const ShownDateZones zones = ShownDateZones::of(twoRows ? pic : mediaItem::dates(pic).sortPic());
        return listDateText(dates(), twoRows ? r.newDate : r.new_sort, r.new_sort, zones.newDates);
    }
    case Col::Old: {
        const ShownDateZones zones = ShownDateZones::of(twoRows ? pic : mediaItem::dates(pic).sortPic());
        return listDateText(dates(), twoRows ? r.old : r.old_sort, twoRows ? r.newDate : r.new_sort, zones.oldDates);
    }
    case Col::DataSource:
        return r.dataSource ? list_formats::dateSourceText(mediaItem::dates(pic).sortPic()) : QString();
    case Col::Location:
        return r.location ? QStringLiteral("\u25C9") : QString();
    case Col::Model:
        return r.model.value_or(QString());
    case Col::Make:
        return listCapitalized(r.make.value_or(QString()));
    case Col::LensModel:
        return r.lensModel.value_or(QString());
    case Col::LensMake:
        return listCapitalized(r.lensMake.value_or(QString()));
    case Col::FNumber:
        return r.fNumber ? list_formats::fNumberText(*r.fNumber) : QString();
    case Col::Iso:
        return r.iso ? list_formats::isoText(*r.iso) : QString();
    case Col::FocalLength:
        return r.focalLength ? list_formats::focalLengthText(*r.focalLength) : QString();
    case Col::ExposureBias:
        return r.exposureBias ? list_formats::exposureBiasText(*r.exposureBias) : QString();
    case Col::DigiZoom:
        return r.digiZoom ? list_formats::digiZoomText(*r.digiZoom) : QString();
    case Col::ExposureTime:
        return r.exposureTime ? list_formats::exposureTimeText(*r.exposureTime) : QString();
    case Col::FileSize:
        if (!r.fileSize) {
            return QString();
        }
        return twoRows ? ItemDisplayStrings::byteCountText(mediaItem::fileSize(pic))
                       : list_formats::fileSizeText(*r.fileSize, partner != nullptr);
    case Col::MediaSize:
        if (twoRows && r.mediaSize_isJustDep) {
            return QString();
        }
        return list_formats::mediaSizeText(r.mediaSize_x, r.mediaSize_y, m_controller.shouldShowMediaSizeAlternative());
    case Col::Duration:
        return r.duration && !twoRows ? list_formats::durationText(*r.duration) : QString();
    case Col::MediaType:
        if (r.mediaTypeString) {
            return *r.mediaTypeString;
        }
        return r.mediaType ? list_formats::mediaTypeFallbackText(*r.mediaType) : QString();
    }
    return {};
}

QString SelectionListModel::secondLine(const QModelIndex& index) const {
    const ListRowRecord& r = *m_controller.rowAt(index.row());
    const MySinglePic& pic = *r.pic;
    const MySinglePic* partner = mediaItem::bundleDependentImage(pic);
    if (!partner || !m_controller.shouldShowGroupsAsTwoRows()) {
        return {};
    }
    switch (listColumnOf(index)) {
    case Col::Name:
        return m_controller.shouldHideFileExtensions() ? QString()
                                                       : mediaItem::displayStrings(pic).spNameDependentList();
    case Col::New:
        return r.doesDepDateDiffer ? listDateText(dates(), mediaItem::dates(*partner).spDateTimeModified(), {},
                                                  ShownDateZones::of(*partner).newDates)
                                   : QString();
    case Col::Old:
        return r.doesDepDateDiffer ? listDateText(dates(), mediaItem::dates(*partner).spDateTimeOriginal(), {},
                                                  ShownDateZones::of(*partner).oldDates)
                                   : QString();
    case Col::DataSource: {
        const QString own = list_formats::dateSourceText(pic);
        const QString dependent = list_formats::dateSourceText(*partner);
        return r.dataSource && own != dependent ? dependent : QString();
    }
    case Col::FileSize:
        return r.fileSize ? ItemDisplayStrings::byteCountText(mediaItem::fileSize(*partner)) : QString();
    case Col::MediaSize: {
        if (r.mediaSize_isJustDep) {
            return list_formats::mediaSizeText(r.mediaSize_x, r.mediaSize_y,
                                               m_controller.shouldShowMediaSizeAlternative());
        }
        const int w = mediaItem::pivExifWidth(*partner) != 0 ? mediaItem::pivExifWidth(*partner)
                                                             : mediaItem::pivImageWidth(*partner);
        const int h = mediaItem::pivExifHeight(*partner) != 0 ? mediaItem::pivExifHeight(*partner)
                                                              : mediaItem::pivImageHeight(*partner);
        return list_formats::mediaSizeText(w, h, m_controller.shouldShowMediaSizeAlternative());
    }
    case Col::Duration:
        return r.duration ? list_formats::durationText(*r.duration) : QString();
    case Col::MediaType:
        return r.mediaTypeString2.value_or(QString());
    default:
        return {};
    }
}

QVariant SelectionListModel::data(const QModelIndex& index, int role) const {
    const ListRowRecord* r = m_controller.rowAt(index.row());
    if (!r || !index.isValid()) {
        return {};
    }
    const Col col = listColumnOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return text(index);
    case SecondLineRole:
        return secondLine(index);
    case DeactivatedRole:
        return r->isDeactivated;
    case StateRole:
        return col == Col::State ? QVariant(QPoint(r->alert, r->dot)) : QVariant();
    case SearchMatchRole: {
        const QString& search = col == Col::Name ? m_imageSearch : col == Col::Folder ? m_folderSearch : QString();
        return !search.isEmpty() && text(index).toString().contains(search, Qt::CaseInsensitive) &&
                       (col != Col::Name || mediaItem::spDisplayName(*r->pic).contains(search, Qt::CaseInsensitive))
                   ? search
                   : QString();
    }
    case DimmedFromRole: {
        if (col != Col::Name || m_controller.shouldHideFileExtensions()) {
            return -1;
        }
        return static_cast<int>(r->name.size());
    }
    case ThumbRole: {
        if (col != Col::Thumb || mediaItem::thumbs(*r->pic).isThumbSuppressed()) {
            return {};
        }
        QImage image = mediaItem::thumbs(*r->pic).spThumb();
        if (image.isNull() || m_thumbs.isUnsupportedThumb(image)) {
            return {};
        }
        return image;
    }
    case Qt::ForegroundRole:
        if (r->isDeactivated || col == Col::Idx) {
            return listDeactivatedColor();
        }
        if (col == Col::New && r->hasTempNew) {
            return QColor(255, 149, 0);
        }
        if (col == Col::Old &&
            ((r->old_sort && r->old_sort->isDistantPast()) || (m_controller.isShown(Col::New) && oldReadsAsNew(*r)))) {
            return listDimmedColor();
        }
        if (col == Col::Location) {
            return QColor(0, 122, 255);
        }
        return {};
    case Qt::TextAlignmentRole:
        switch (col) {
        case Col::Idx:
        case Col::FileSize:
        case Col::Duration:
        case Col::Iso:
        case Col::FNumber:
        case Col::FocalLength:
        case Col::ExposureBias:
        case Col::ExposureTime:
        case Col::DigiZoom:
        case Col::MediaSize:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case Col::State:
        case Col::Rating:
        case Col::Location:
            return QVariant::fromValue(Qt::AlignCenter);
        default:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case Qt::ToolTipRole:
        return col == Col::Name ? QVariant(mediaItem::spName(*r->pic)) : QVariant();
    case Qt::DecorationRole: {
        if (col != Col::MediaType || !r->mediaType) {
            return {};
        }
        // The kind's icon before the type's name, in the text's colour.
        const QPalette palette = QApplication::palette();
        const bool dark = palette.color(QPalette::Window).lightness() < 128;
        const int scale = qApp->devicePixelRatio() >= 1.5 ? 2 : 1;
        const QColor color = palette.color(QPalette::Text);
        const int type = static_cast<int>(*r->mediaType);
        const QString key =
            QStringLiteral("%1/%2/%3/%4/%5").arg(type).arg(r->isDeactivated).arg(dark).arg(scale).arg(color.rgba());
        if (const auto found = m_typeIcons.constFind(key); found != m_typeIcons.constEnd()) {
            return *found;
        }
        const QImage icon = list_formats::mediaTypeIcon(type, scale, color);
        QImage shown(icon.size(), QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(scale);
        shown.fill(Qt::transparent);
        QPainter painter(&shown);
        painter.setOpacity(list_formats::mediaTypeIconOpacity(type, r->isDeactivated, dark));
        painter.drawImage(QPointF(0, 0), icon);
        painter.end();
        const QPixmap pixmap = QPixmap::fromImage(shown);
        m_typeIcons.insert(key, pixmap);
        return pixmap;
    }
    default:
        return {};
    }
}

// --- Delegate ----------------------------------------------------------------------------------------------------

void SelectionListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const bool deactivated = index.data(SelectionListModel::DeactivatedRole).toBool();
    if (index.column() == static_cast<int>(Col::Thumb)) {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
        const QImage image = index.data(SelectionListModel::ThumbRole).value<QImage>();
        if (!image.isNull()) {
            const QRectF cell = QRectF(option.rect).adjusted(2, 2, -2, -2);
            const QRectF target = list_formats::thumbRectInCell(cell, QSizeF(image.size()));
            painter->save();
            painter->setOpacity(deactivated ? 0.25 : 1.0);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(target, image);
            painter->restore();
        }
        return;
    }
    if (index.column() == static_cast<int>(Col::State)) {
        paintState(painter, option, index);
        return;
    }
    if (index.column() == static_cast<int>(Col::MediaType)) {
        QStyleOptionViewItem type = option;
        initStyleOption(&type, index);
        const int icon = (type.features & QStyleOptionViewItem::HasDecoration) ? type.decorationSize.width() : 0;
        if (!list_formats::showsTypeText(option.rect.width(), icon)) {
            // Too narrow for the name: the icon alone, not a name cut short.
            type.text.clear();
            QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &type, painter, option.widget);
            return;
        }
    }
    const QString second = index.data(SelectionListModel::SecondLineRole).toString();
    const int dimmedFrom = index.data(SelectionListModel::DimmedFromRole).toInt();
    const QString first = index.data(Qt::DisplayRole).toString();
    const QString match = index.data(SelectionListModel::SearchMatchRole).toString();
    if (second.isEmpty() && (dimmedFrom <= 0 || dimmedFrom >= first.size()) && match.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, option.widget);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QColor normal = selected ? option.palette.color(QPalette::HighlightedText)
                          : index.data(Qt::ForegroundRole).value<QColor>().isValid()
                              ? index.data(Qt::ForegroundRole).value<QColor>()
                              : option.palette.color(QPalette::Text);
    const QColor dimmed = selected ? normal : option.palette.color(QPalette::PlaceholderText);
    QRect area = option.rect.adjusted(4, 0, -4, 0);
    if (opt.features & QStyleOptionViewItem::HasDecoration) {
        area.setLeft(area.left() + opt.decorationSize.width() + 4);   // the type icon stands before the texts
    }
    const QFontMetrics metrics(option.font);
    const int lineHeight = metrics.height();
    QRect firstLine = area;
    QRect secondLine;
    if (!second.isEmpty()) {
        firstLine = QRect(area.x(), area.center().y() - lineHeight, area.width(), lineHeight);
        secondLine = QRect(area.x(), area.center().y(), area.width(), lineHeight);
    }
    const int align = index.data(Qt::TextAlignmentRole).toInt();
    const Qt::Alignment horizontal = static_cast<Qt::Alignment>(align) & Qt::AlignHorizontal_Mask;
    painter->save();
    if (!match.isEmpty()) {
        // The first match on yellow in black, the rest in the cell's colour; a name keeps its end in view.
        const QString shown = metrics.elidedText(first, Qt::ElideMiddle, firstLine.width());
        const qsizetype at = shown.indexOf(match, 0, Qt::CaseInsensitive);
        const qsizetype end = at < 0 ? shown.size() : at + match.size();
        const int width = metrics.horizontalAdvance(shown);
        int x = horizontal & Qt::AlignRight ? firstLine.right() - width : firstLine.left();
        const QString runs[] = {shown.left(at < 0 ? shown.size() : at),
                                at < 0 ? QString() : shown.mid(at, match.size()), shown.mid(end)};
        for (int run = 0; run < 3; ++run) {
            const int advance = metrics.horizontalAdvance(runs[run]);
            if (run == 1 && advance > 0) {
                painter->fillRect(QRect(x, firstLine.center().y() - metrics.height() / 2, advance, metrics.height()),
                                  QColor(255, 255, 0));
            }
            painter->setPen(run == 1 ? QColor(Qt::black) : normal);
            painter->drawText(QRect(x, firstLine.top(), advance + 1, firstLine.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, runs[run]);
            x += advance;
        }
    } else if (dimmedFrom > 0 && dimmedFrom < first.size()) {
        const QString head = metrics.elidedText(first.left(dimmedFrom), Qt::ElideRight, firstLine.width());
        painter->setPen(normal);
        painter->drawText(firstLine, Qt::AlignLeft | Qt::AlignVCenter, head);
        const int used = metrics.horizontalAdvance(head);
        painter->setPen(dimmed);
        painter->drawText(firstLine.adjusted(used, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(first.mid(dimmedFrom), Qt::ElideRight, firstLine.width() - used));
    } else {
        painter->setPen(normal);
        painter->drawText(firstLine, horizontal | Qt::AlignVCenter,
                          metrics.elidedText(first, Qt::ElideLeft, firstLine.width()));
    }
    if (!second.isEmpty()) {
        painter->setPen(deactivated || selected ? normal : option.palette.color(QPalette::PlaceholderText));
        painter->drawText(secondLine, horizontal | Qt::AlignVCenter,
                          metrics.elidedText(second, Qt::ElideLeft, secondLine.width()));
    }
    painter->restore();
}

void SelectionListDelegate::paintState(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    QStyleOptionViewItem background = option;
    background.text.clear();
    background.features &= ~QStyleOptionViewItem::HasDisplay;
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
    const QPoint values = index.data(SelectionListModel::StateRole).toPoint();
    const list_formats::StateText texts = list_formats::stateText(values.x(), values.y());
    if (texts.alert.isEmpty() && texts.dot.isEmpty()) {
        return;
    }
    const bool dark = option.palette.color(QPalette::Window).lightness() < 128;
    const list_formats::StateColors colors =
        list_formats::stateColors(values.x(), values.y(), dark, option.palette.color(QPalette::WindowText));
    const QString alert =
        texts.dot.isEmpty() || texts.alert.isEmpty() ? texts.alert : texts.alert + QStringLiteral("  ");
    QFont dotFont = option.font;
    dotFont.setPointSizeF(list_formats::kStateDotPointSize);
    const QFontMetricsF alertMetrics(option.font);
    const QFontMetricsF dotMetrics(dotFont);
    const double width = alertMetrics.horizontalAdvance(alert) + dotMetrics.horizontalAdvance(texts.dot);
    const QRectF cell(option.rect);
    const double left = cell.center().x() - width / 2.0;
    // Both on one baseline that centres the warning sign (or the dot alone); the dot raised beside the sign.
    const QFontMetricsF& lead = alert.isEmpty() ? dotMetrics : alertMetrics;
    const double baseline = cell.center().y() + (lead.ascent() - lead.descent()) / 2.0;
    const double dotBaseline = alert.isEmpty() ? baseline : baseline - list_formats::kStateDotRaise;
    const auto draw = [&](QPointF offset, const QColor& alertColor, const QColor& dotColor) {
        if (!alert.isEmpty()) {
            painter->setFont(option.font);
            painter->setPen(alertColor);
            painter->drawText(QPointF(left, baseline) + offset, alert);
        }
        if (!texts.dot.isEmpty()) {
            painter->setFont(dotFont);
            painter->setPen(dotColor);
            painter->drawText(QPointF(left + alertMetrics.horizontalAdvance(alert), dotBaseline) + offset, texts.dot);
        }
    };
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    if (option.state & QStyle::State_Selected) {
        // A soft shadow half a point down and to the right keeps the colours readable on the selection.
        const QColor shadow(0, 0, 0, 110);
        for (const QPointF offset : {QPointF(0.5, 0.5), QPointF(1.0, 1.0), QPointF(1.0, 0.5), QPointF(0.5, 1.0)}) {
            draw(offset, shadow, shadow);
        }
    }
    draw(QPointF(), colors.alert, colors.dot);
    painter->restore();
}

#include "shell/sidebar/FolderOutlineDelegate.h"

#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderSelectionTitles.h"

#include <QtGui/QPainter>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>

namespace {

constexpr int kMarkWidth = 8;   // the unsaved mark's place before the icon

QRect firstLineRect(const QRect& r, bool twoLines) {
    return twoLines ? QRect(r.left(), r.top() + 4, r.width(), r.height() / 2 - 2) : r;
}

}   // namespace

QRect FolderOutlineDelegate::iconRect(const QRect& r, bool twoLines) {
    return {r.left() + kMarkWidth + 2, firstLineRect(r, twoLines).center().y() - 7, 30, 15};
}

QRect FolderOutlineDelegate::unsavedMarkRect(const QRect& r, bool twoLines) {
    return {r.left() + 2, firstLineRect(r, twoLines).center().y() - 3, 6, 6};
}

QRect FolderOutlineDelegate::secondLineRect(const QRect& r) {
    const int textLeft = iconRect(r, true).right() + 7;
    return {textLeft, r.top() + r.height() / 2, r.right() - textLeft - 2, r.height() / 2 - 4};
}

bool FolderOutlineDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (!event || event->type() != QEvent::ToolTip || index.column() != 0 ||
        index.data(sidebar::FolderOutlineModel::IsGroupRole).toBool()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const bool twoLines = !index.data(sidebar::FolderOutlineModel::SecondLineRole).toString().isEmpty();
    QString text;
    if (iconRect(option.rect, twoLines).contains(event->pos())) {
        text = index.data(Qt::ToolTipRole).toString();
    } else if (twoLines && secondLineRect(option.rect).contains(event->pos())) {
        text = index.data(sidebar::FolderOutlineModel::SecondLineToolTipRole).toString();
    }
    if (text.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event->globalPos(), text, view);
    }
    return true;
}

void FolderOutlineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    if (index.column() != 0 || index.data(sidebar::FolderOutlineModel::IsGroupRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The row's background and selection, without the default text and icon.
    opt.text.clear();
    opt.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect r = option.rect;
    const QString second = index.data(sidebar::FolderOutlineModel::SecondLineRole).toString();
    const bool twoLines = !second.isEmpty();
    const QRect firstLine = firstLineRect(r, twoLines);
    const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    if (!icon.isNull()) {
        icon.paint(painter, iconRect(r, twoLines), Qt::AlignCenter,
                   index.data(sidebar::FolderOutlineModel::IsLoadedRole).toBool() ? QIcon::Normal : QIcon::Disabled);
    }
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        opt.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const int textLeft = iconRect(r, twoLines).right() + 7;
    painter->save();
    if (index.data(sidebar::FolderOutlineModel::IsUnsavedRole).toBool()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawEllipse(unsavedMarkRect(r, twoLines));
        painter->setBrush(Qt::NoBrush);
    }
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    const QRect titleRect(textLeft, firstLine.top(), r.right() - textLeft - 2, firstLine.height());
    const QString title =
        opt.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, titleRect.width());
    // The folder search's match, black on yellow, where it shows in the (elided) title.
    if (const auto mark = sidebar::searchMarkRange(title, m_searchText ? m_searchText() : QString())) {
        const int x = titleRect.left() + opt.fontMetrics.horizontalAdvance(title.left(mark->first));
        const QString marked = title.mid(mark->first, mark->second);
        const QRect markRect(x, titleRect.center().y() - opt.fontMetrics.height() / 2,
                             opt.fontMetrics.horizontalAdvance(marked), opt.fontMetrics.height());
        painter->fillRect(markRect, QColor(255, 230, 0));
        painter->drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft, title.left(mark->first));
        painter->save();
        painter->setPen(Qt::black);
        painter->drawText(markRect, Qt::AlignVCenter | Qt::AlignLeft, marked);
        painter->restore();
        painter->drawText(titleRect.adjusted(x + markRect.width() - titleRect.left(), 0, 0, 0),
                          Qt::AlignVCenter | Qt::AlignLeft, title.mid(mark->first + mark->second));
    } else {
        painter->drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft, title);
    }
    if (twoLines) {
        QFont small = opt.font;
        small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1.5));
        painter->setFont(small);
        QColor grey = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        grey.setAlphaF(0.6f);
        painter->setPen(grey);
        const QRect secondRect = secondLineRect(r);
        painter->drawText(secondRect, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(small).elidedText(second, Qt::ElideRight, secondRect.width()));
    }
    painter->restore();
}

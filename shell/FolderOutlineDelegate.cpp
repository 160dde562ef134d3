#include "shell/FolderOutlineDelegate.h"

#include "sidebar/FolderOutlineModel.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

QRect FolderOutlineDelegate::iconRect(const QRect& r, bool twoLines) {
    const QRect firstLine = twoLines ? QRect(r.left(), r.top() + 4, r.width(), r.height() / 2 - 2) : r;
    return {r.left() + 4, firstLine.center().y() - 7, 30, 15};
}

void FolderOutlineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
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
    const QRect firstLine = twoLines ? QRect(r.left(), r.top() + 4, r.width(), r.height() / 2 - 2) : r;
    const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    constexpr int kIconWidth = 30;
    if (!icon.isNull()) {
        icon.paint(painter, iconRect(r, twoLines), Qt::AlignCenter, index.data(sidebar::FolderOutlineModel::IsLoadedRole).toBool()
                                                            ? QIcon::Normal
                                                            : QIcon::Disabled);
    }
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group = opt.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const int textLeft = r.left() + 4 + kIconWidth + 6;
    painter->save();
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    const QRect titleRect(textLeft, firstLine.top(), r.right() - textLeft - 2, firstLine.height());
    painter->drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                      opt.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, titleRect.width()));
    if (twoLines) {
        QFont small = opt.font;
        small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1.5));
        painter->setFont(small);
        QColor grey = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        grey.setAlphaF(0.6f);
        painter->setPen(grey);
        const QRect secondRect(textLeft, r.top() + r.height() / 2, r.right() - textLeft - 2, r.height() / 2 - 4);
        painter->drawText(secondRect, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(small).elidedText(second, Qt::ElideRight, secondRect.width()));
    }
    painter->restore();
}

#include "shell/saving/NameSpanText.h"

#include "saving/RenameNamesModel.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QPainter>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>

namespace NameSpanText {

QColor tokenColour(int tag) {
    const auto rgb = [](double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b), 0.7F); };
    if (tag >= 0 && tag <= 5) {
        return rgb(0.78, 0.86, 1.0);
    }
    switch (tag) {
    case 6:
        return rgb(1.0, 0.86, 0.78);
    case 7:
    case 9:
        return rgb(0.82, 1.0, 0.78);
    case 8:
        return rgb(0.98, 0.80, 0.99);
    default:
        return QColor(Qt::transparent);
    }
}

void fill(QTextDocument& document, const FileNameBuilder::AttributedName& name, const Look& look, const QFont& font) {
    document.clear();
    document.setDefaultFont(font);
    document.setDocumentMargin(1);
    QTextCursor cursor(&document);
    const QColor label = look.dark ? QColor(Qt::white) : QColor(Qt::black);
    if (name.isEmptyName) {
        QTextCharFormat format;
        format.setForeground(QColor(Qt::red));
        cursor.insertText(QStringLiteral("_"), format);
        return;
    }
    for (const FileNameBuilder::Span& span : name.spans) {
        QTextCharFormat format;
        format.setForeground(label);
        using Style = FileNameBuilder::Span::Style;
        switch (span.style) {
        case Style::Extension:
            format.setForeground(look.dark ? QColor(255, 255, 255, 110) : QColor(0, 0, 0, 110));
            break;
        case Style::CompanionRest:
            format.setForeground(QColor(160, 160, 160));
            break;
        default: {
            QColor background = tokenColour(span.tag);
            if (span.tag >= 0 && !look.hideHighlighting) {
                if (look.dimmed) {
                    background = look.dark ? QColor(128, 128, 128) : QColor::fromRgbF(0.8F, 0.8F, 0.8F);
                } else if (span.halfStrength) {
                    background.setAlphaF(0.5F * background.alphaF());
                }
                format.setBackground(background);
                format.setForeground(span.style == Style::FileDateToken ? QColor::fromRgbF(0.7F, 0.09F, 0.13F)
                                                                        : QColor(Qt::black));
            }
            break;
        }
        }
        if (span.redFirstCharacter && !span.text.isEmpty()) {
            QTextCharFormat red = format;
            red.setForeground(QColor(Qt::red));
            cursor.insertText(span.text.left(1), red);
            cursor.insertText(span.text.mid(1), format);
        } else {
            cursor.insertText(span.text, format);
        }
    }
}

}   // namespace NameSpanText

void NameSpanDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QVariant spans = index.data(RenameNamesModel::AttributedNameRole);
    if (!spans.isValid()) {
        QStyleOptionViewItem dimmed = option;
        if (index.data(RenameNamesModel::OutsideRestrictionRole).toBool()) {
            dimmed.palette.setColor(QPalette::Text, option.palette.color(QPalette::PlaceholderText));
        } else if (index.data(RenameNamesModel::HasRenameErrorRole).toBool()) {
            dimmed.palette.setColor(QPalette::Text, QColor(Qt::red));
        }
        QStyledItemDelegate::paint(painter, dimmed, index);
        return;
    }
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
    QTextDocument document;
    NameSpanText::fill(document, spans.value<FileNameBuilder::AttributedName>(), m_look, option.font);
    painter->save();
    const QRect rect = option.rect.adjusted(2, 0, -2, 0);
    painter->translate(rect.left(), rect.top() + (rect.height() - document.size().height()) / 2);
    painter->setClipRect(QRect(0, 0, rect.width(), rect.height()));
    document.drawContents(painter);
    painter->restore();
}

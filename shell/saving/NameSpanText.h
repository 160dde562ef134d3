#pragma once

#include "saving/FileNameBuilder.h"

#include <QtWidgets/QStyledItemDelegate>

class QTextDocument;

// How the sheet draws names made of spans: every part of a name in its token's colour (the date fields light blue,
// the counter light orange, folder and file name light green, the add-ons light violet), neighbours of one colour
// alternating with half strength, file dates in dark red, the extension and the companions' extensions dimmed.
namespace NameSpanText {

struct Look {
    bool dark = false;
    bool dimmed = false;   // the template menu or editor is open: token colours become grey
    bool hideHighlighting = false;   // "rename_hideElementHighlighting": no backgrounds
};

// Fills the document with the name.
void fill(QTextDocument& document, const FileNameBuilder::AttributedName& name, const Look& look, const QFont& font);
// The background colour of a token tag (token number - 1; -1 for none).
[[nodiscard]] QColor tokenColour(int tag);

}   // namespace NameSpanText

// The names list's new-name cells: the spans of RenameNamesModel::AttributedNameRole; the rest as text.
class NameSpanDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setLook(const NameSpanText::Look& look) { m_look = look; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    NameSpanText::Look m_look;
};

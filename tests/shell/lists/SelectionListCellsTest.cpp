#include "shell/lists/SelectionListModel.h"

#include "lists/ListColumns.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The state cell of one row drawn by the list's delegate on a light look, selected or not.
QImage paintStateCell(QPoint values, bool selected) {
    QStandardItemModel model(1, list_columns::kColumnCount);
    const QModelIndex index = model.index(0, static_cast<int>(list_columns::Col::State));
    model.setData(index, QStringLiteral("\u26A0\uFE0E  \u25CF"));
    model.setData(index, values, SelectionListModel::StateRole);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0, 99, 225));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    QFont font = QApplication::font();
    font.setPointSizeF(13);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 64, 28);
    option.palette = palette;
    option.font = font;
    option.showDecorationSelected = true;
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    if (selected) {
        option.state |= QStyle::State_Selected;
    }
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    SelectionListDelegate delegate;
    delegate.paint(&painter, option, index);
    painter.end();
    return image;
}

bool anyPixel(const QImage& image, const std::function<bool(QColor)>& test) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (test(image.pixelColor(x, y))) {
                return true;
            }
        }
    }
    return false;
}

bool red(QColor c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; }
// Darker than the selection, the warning sign and the light look's dots: only a shadow is.
bool shadowDark(QColor c) { return c.lightness() < 45; }

}   // namespace

// A failed save's warning stays red on a selected row too, where a shadow sets it (and the dot) off the selection;
// an unselected row has no shadow and no black glyphs: the dot has its own grey.
TEST(SelectionListCells, TheStateCellKeepsItsColoursAndTakesAShadowWhenSelected) {
    struct Case {
        bool selected;
        bool shadow;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        const QImage image = paintStateCell(QPoint(1, 1), c.selected);
        EXPECT_TRUE(anyPixel(image, red)) << "selected " << c.selected;
        EXPECT_EQ(anyPixel(image, shadowDark), c.shadow) << "selected " << c.selected;
    }
    // A warning that is no failed save is grey, not red, selected or not.
    for (const bool selected : {false, true}) {
        EXPECT_FALSE(anyPixel(paintStateCell(QPoint(2, 0), selected), red)) << "selected " << selected;
    }
}

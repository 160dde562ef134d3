#include "shell/sidebar/FolderSelectionPullDown.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionToolButton>
#include <QtWidgets/QStylePainter>

FolderSelectionPullDown::FolderSelectionPullDown(QWidget* parent) : QToolButton(parent) {}

void FolderSelectionPullDown::setMarkedRange(std::optional<std::pair<qsizetype, qsizetype>> range) {
    if (range && (range->first < 0 || range->second <= 0 || range->first + range->second > text().size())) {
        range.reset();
    }
    if (range != m_marked) {
        m_marked = range;
        update();
    }
}

void FolderSelectionPullDown::paintEvent(QPaintEvent* event) {
    if (!m_marked) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QString title = option.text;
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    const QRect area = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
    const QFontMetrics metrics(font());
    const QString before = title.left(m_marked->first);
    const QString marked = title.mid(m_marked->first, m_marked->second);
    const QString after = title.mid(m_marked->first + m_marked->second);
    const int width = metrics.horizontalAdvance(title);
    int x = area.left() + std::max(0, (area.width() - width) / 2);
    const int top = area.top() + (area.height() - metrics.height()) / 2 + 1;   // a point lower, as a marked title is
    const QColor text = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(text);
    painter.drawText(QPoint(x, top + metrics.ascent()), before);
    x += metrics.horizontalAdvance(before);
    const int markedWidth = metrics.horizontalAdvance(marked);
    painter.fillRect(QRect(x, top, markedWidth, metrics.height()), Qt::yellow);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(x, top + metrics.ascent()), marked);
    x += markedWidth;
    painter.setPen(text);
    painter.drawText(QPoint(x, top + metrics.ascent()), after);
}

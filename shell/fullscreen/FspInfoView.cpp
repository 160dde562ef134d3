#include "shell/fullscreen/FspInfoView.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QPainter>
#include <QtGui/QTextCursor>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kInfoFontSize = 13.0;
constexpr double kInfoPadding = 20.0;
constexpr double kInfoCounterHeight = 17.0;

QTextCharFormat infoFormat(FspInfoText::Style style) {
    QTextCharFormat format;
    QFont font;
    font.setBold(true);
    font.setPointSizeF(kInfoFontSize);
    const QColor secondary(235, 235, 235, 190);
    const QColor tertiary(235, 235, 235, 110);
    switch (style) {
    case FspInfoText::Style::Header:
        format.setForeground(secondary);
        break;
    case FspInfoText::Style::Camera:
        format.setForeground(tertiary);
        break;
    case FspInfoText::Style::Date:
    case FspInfoText::Style::FaintDate:
    case FspInfoText::Style::Spacer:
        format.setForeground(style == FspInfoText::Style::Date        ? secondary
                             : style == FspInfoText::Style::FaintDate ? tertiary
                                                                      : QColor(Qt::transparent));
        break;
    }
    format.setFont(font);
    return format;
}

}   // namespace

FspInfoView::FspInfoView(QWidget& parent) : QWidget(&parent) {
    setObjectName(QStringLiteral("fspInfoOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_document.setDocumentMargin(0);
    QTextOption option = m_document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(option);
    hide();
}

void FspInfoView::showInfo(const FspInfoText::Overlay& overlay, const QString& counterLine) {
    m_document.clear();
    QTextCursor cursor(&m_document);
    for (const FspInfoText::Run& run : overlay.runs) {
        cursor.insertText(run.text, infoFormat(run.style));
    }
    m_counter = counterLine;
    m_measuring = overlay.measuringLine;
    layOut();
    show();
    raise();
    update();
}

void FspInfoView::layOut() {
    const QWidget* preview = parentWidget();
    const double W = preview->width();
    const double H = preview->height();
    m_document.setTextWidth(-1);
    double width = std::min(m_document.idealWidth(), 2.0 * W / 3.0);
    m_document.setTextWidth(width);
    if (m_document.size().height() > H - 80.0) {
        width = W - 60.0;
        m_document.setTextWidth(width);
    }
    const QFontMetricsF metrics(infoFormat(FspInfoText::Style::Header).font());
    const double counterWidth = std::max(metrics.horizontalAdvance(m_measuring + QStringLiteral("\t\t") + m_counter),
                                         metrics.horizontalAdvance(m_counter));
    const double w = std::ceil(std::max(std::ceil(m_document.idealWidth()) + 1.0, std::ceil(counterWidth) + 1.0));
    const double h = std::min(std::ceil(m_document.size().height()) + 1.0, std::max(0.0, H - 200.0));
    const double top = m_counter.contains(QLatin1Char(':')) ? 35.0 : 25.0;
    const QSize size(static_cast<int>(w + 2 * kInfoPadding), static_cast<int>(h + top + 15.0));
    setGeometry(
        QRect(QPoint(static_cast<int>((W - size.width()) / 2), static_cast<int>((H - size.height()) / 2)), size));
}

void FspInfoView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 128, 102), 2.0));
    painter.setBrush(QColor(25, 25, 25, 215));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    // The counter line on top, the text below it.
    QFont font;
    font.setBold(true);
    font.setPointSizeF(kInfoFontSize);
    painter.setFont(font);
    painter.setPen(QColor(235, 235, 235, 150));
    painter.drawText(QRectF(kInfoPadding, 10, width() - 2 * kInfoPadding, kInfoCounterHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, m_counter);
    const double top = m_counter.contains(QLatin1Char(':')) ? 35.0 : 25.0;
    painter.translate(kInfoPadding, top);
    const QRectF clip(0, 0, width() - 2 * kInfoPadding, height() - top - 15.0);
    m_document.drawContents(&painter, clip);
}

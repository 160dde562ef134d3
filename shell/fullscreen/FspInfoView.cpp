#include "shell/fullscreen/FspInfoView.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QPainter>
#include <QtGui/QFontMetricsF>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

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

void fillDocument(QTextDocument& document, const FspInfoText::Overlay& overlay) {
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    QTextCursor cursor(&document);
    for (const FspInfoText::Run& run : overlay.runs) {
        cursor.insertText(run.text, infoFormat(run.style));
    }
}

double topInset(const QString& counterLine) { return counterLine.contains(QLatin1Char(':')) ? 35.0 : 25.0; }

// Lays the text out for the preview's size and answers the box's size.
QSizeF layOut(QTextDocument& document, const QString& measuring, const QString& counterLine, QSizeF view) {
    const double W = view.width();
    const double H = view.height();
    document.setTextWidth(-1);
    double width = std::min(document.idealWidth(), 2.0 * W / 3.0);
    document.setTextWidth(width);
    if (document.size().height() > H - 80.0) {
        width = W - 60.0;
        document.setTextWidth(width);
    }
    const QFontMetricsF metrics(infoFormat(FspInfoText::Style::Header).font());
    const double counterWidth = std::max(metrics.horizontalAdvance(measuring + QStringLiteral("\t\t") + counterLine),
                                         metrics.horizontalAdvance(counterLine));
    const double w = std::ceil(std::max(std::ceil(document.idealWidth()) + 1.0, std::ceil(counterWidth) + 1.0));
    const double h = std::min(std::ceil(document.size().height()) + 1.0, std::max(0.0, H - 200.0));
    return {w + 2 * kInfoPadding, h + topInset(counterLine) + 15.0};
}

}   // namespace

QSizeF FspInfoView::boxSize(const FspInfoText::Overlay& overlay, const QString& counterLine, QSizeF view) {
    QTextDocument document;
    fillDocument(document, overlay);
    return layOut(document, overlay.measuringLine, counterLine, view);
}

QImage FspInfoView::render(const FspInfoText::Overlay& overlay, const QString& counterLine, QSizeF view,
                           double devicePixelRatio) {
    QTextDocument document;
    fillDocument(document, overlay);
    const QSizeF box = layOut(document, overlay.measuringLine, counterLine, view);
    const double ratio = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    QImage image((box * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return image;
    }
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(QPointF(0, 0), box);
    painter.setPen(QPen(QColor(128, 128, 128, 102), 2.0));
    painter.setBrush(QColor(25, 25, 25, 215));
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 10, 10);
    // The counter line on top, the text below it.
    QFont font;
    font.setBold(true);
    font.setPointSizeF(kInfoFontSize);
    painter.setFont(font);
    painter.setPen(QColor(235, 235, 235, 150));
    painter.drawText(QRectF(kInfoPadding, 10, box.width() - 2 * kInfoPadding, kInfoCounterHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, counterLine);
    const double top = topInset(counterLine);
    painter.translate(kInfoPadding, top);
    document.drawContents(&painter, QRectF(0, 0, box.width() - 2 * kInfoPadding, box.height() - top - 15.0));
    return image;
}

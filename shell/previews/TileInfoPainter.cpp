#include "shell/previews/TileInfoPainter.h"

#include "previews/PreviewsBarController.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <algorithm>
#include <vector>

namespace {

using tile_texts::Tone;

// The advances of a text's characters, digits in cells of the widest digit's width.
std::vector<double> tileInfoAdvances(const QFontMetricsF& metrics, double digitCell, const QString& text) {
    std::vector<double> advances;
    advances.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        advances.push_back(c.isDigit() ? digitCell : metrics.horizontalAdvance(c));
    }
    return advances;
}

double tileInfoDigitCell(const QFontMetricsF& metrics) {
    double cell = 0;
    for (char d = '0'; d <= '9'; ++d) {
        cell = std::max(cell, metrics.horizontalAdvance(QLatin1Char(d)));
    }
    return cell;
}

}   // namespace

TileInfoPainter::TileInfoPainter(const QFont& base) : m_small(base), m_large(base), m_huge(base) {
    m_small.setPointSizeF(9);
    m_large.setPointSizeF(10);
    m_huge.setPointSizeF(11);
}

const QFont& TileInfoPainter::fontFor(int displaySize, bool hasItem) const {
    const double points = tile_texts::fontPointSize(displaySize, hasItem);
    return points <= 9 ? m_small : points <= 10 ? m_large : m_huge;
}

void TileInfoPainter::setCaptions(std::array<QString, 4> captions) {
    m_captions = std::move(captions);
    double widest = 0;
    for (const QString& caption : m_captions) {
        widest = std::max(widest, textWidth(m_large, caption));
    }
    m_captionWidth = std::ceil(widest) + 2;
}

double TileInfoPainter::textWidth(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    const std::vector<double> advances = tileInfoAdvances(metrics, tileInfoDigitCell(metrics), text);
    double sum = 0;
    for (const double a : advances) {
        sum += a;
    }
    return sum;
}

void TileInfoPainter::drawLine(QPainter& painter, const QRectF& rect, const QFont& font, const tile_texts::Field& field,
                               const QString& text, const tile_texts::Palette& palette, bool elideMiddle,
                               bool rightEdge) {
    if (text.isEmpty() || rect.width() <= 0) {
        return;
    }
    const QFontMetricsF metrics(font);
    const double cell = tileInfoDigitCell(metrics);
    QString shown = text;
    std::vector<double> advances = tileInfoAdvances(metrics, cell, shown);
    double total = 0;
    for (const double a : advances) {
        total += a;
    }
    // Which character of `shown` stands for which of `text` (for the tones and the mark).
    std::vector<qsizetype> source(static_cast<size_t>(shown.size()));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        source[static_cast<size_t>(i)] = i;
    }
    const QString ellipsis(QChar(0x2026));
    const double ellipsisWidth = metrics.horizontalAdvance(ellipsis);
    if (total > rect.width()) {
        // Characters go from the end (or from the middle, half on either side) until the rest and the ellipsis fit.
        const double room = rect.width() - ellipsisWidth;
        qsizetype keepHead = 0;
        qsizetype keepTail = 0;
        double head = 0;
        double tail = 0;
        while (keepHead + keepTail < shown.size()) {
            const bool takeHead = !elideMiddle || head <= tail;
            const double next = takeHead ? advances[static_cast<size_t>(keepHead)]
                                         : advances[static_cast<size_t>(shown.size() - keepTail - 1)];
            if (head + tail + next > room) {
                break;
            }
            if (takeHead) {
                head += next;
                ++keepHead;
            } else {
                tail += next;
                ++keepTail;
            }
        }
        QString cut = shown.left(keepHead) + ellipsis + shown.right(keepTail);
        std::vector<qsizetype> cutSource;
        std::vector<double> cutAdvances;
        for (qsizetype i = 0; i < keepHead; ++i) {
            cutSource.push_back(i);
            cutAdvances.push_back(advances[static_cast<size_t>(i)]);
        }
        cutSource.push_back(-1);
        cutAdvances.push_back(ellipsisWidth);
        for (qsizetype i = shown.size() - keepTail; i < shown.size(); ++i) {
            cutSource.push_back(i);
            cutAdvances.push_back(advances[static_cast<size_t>(i)]);
        }
        shown = cut;
        source = std::move(cutSource);
        advances = std::move(cutAdvances);
        total = 0;
        for (const double a : advances) {
            total += a;
        }
    }
    const auto toneAt = [&field](qsizetype i) {
        if (i >= 0 && field.partLength > 0 && i >= field.partStart && i < field.partStart + field.partLength) {
            return field.partTone;
        }
        return field.tone;
    };
    const auto marked = [&field](qsizetype i) {
        return i >= 0 && field.markLength > 0 && i >= field.markStart && i < field.markStart + field.markLength;
    };
    double x = rightEdge ? rect.right() - total : rect.x();
    const double baseline = rect.y() + (rect.height() + metrics.ascent() - metrics.descent()) / 2;
    painter.setFont(font);
    // Runs of characters of one tone and mark are drawn together; digits each in its cell.
    qsizetype i = 0;
    while (i < shown.size()) {
        const qsizetype from = source[static_cast<size_t>(i)];
        const Tone tone = toneAt(from);
        const bool mark = marked(from);
        if (shown.at(i).isDigit()) {
            const double a = advances[static_cast<size_t>(i)];
            if (mark) {
                painter.fillRect(QRectF(x, rect.y() + 1, a, rect.height() - 2), QColor(255, 255, 0));
            }
            const double w = metrics.horizontalAdvance(shown.at(i));
            painter.setPen(mark ? QColor(Qt::black) : palette.color(tone));
            painter.drawText(QPointF(x + (a - w) / 2, baseline), QString(shown.at(i)));
            x += a;
            ++i;
            continue;
        }
        qsizetype j = i;
        double width = 0;
        while (j < shown.size() && !shown.at(j).isDigit() && toneAt(source[static_cast<size_t>(j)]) == tone &&
               marked(source[static_cast<size_t>(j)]) == mark) {
            width += advances[static_cast<size_t>(j)];
            ++j;
        }
        if (mark) {
            painter.fillRect(QRectF(x, rect.y() + 1, width, rect.height() - 2), QColor(255, 255, 0));
        }
        painter.setPen(mark ? QColor(Qt::black) : palette.color(tone));
        painter.drawText(QPointF(x, baseline), shown.mid(i, j - i));
        x += width;
        i = j;
    }
}

void TileInfoPainter::paintBox(QPainter& painter, const PreviewTile& tile, const tile_texts::Palette& palette) const {
    if (tile.infoBoxRect.isEmpty()) {
        return;
    }
    const tile_texts::Texts& texts = tile.texts;
    const bool hasItem = !texts.empty;
    const QFont& font = fontFor(tile.displaySize, hasItem);
    const tile_texts::BoxFrames frames =
        tile_texts::boxFrames(tile.displaySize, tile.infoBoxRect.width(), m_captionWidth);
    const QPointF origin = tile.infoBoxRect.topLeft();
    painter.save();
    painter.setOpacity(painter.opacity() * texts.boxOpacity);
    if (frames.captionsShown) {
        tile_texts::Field caption;
        caption.tone = Tone::Label;
        for (size_t row = 0; row < 4; ++row) {
            caption.text = m_captions[row];
            const QRectF r = frames.captions[row].translated(origin);
            // Captions stand right-aligned against the values.
            drawLine(painter, r, m_large, caption, caption.text, palette, false, true);
        }
    }
    const std::array<const tile_texts::Field*, 3> plain{&texts.filename, &texts.dateSource, &texts.dateOld};
    for (size_t row = 0; row < 3; ++row) {
        const QRectF r = frames.values[row].translated(origin);
        drawLine(painter, r, font, *plain[row], plain[row]->text, palette, row == tile_texts::NameRow, false);
    }
    // The new date keeps the place of its whole text; the part shown stands where it stands in it.
    const tile_texts::NewDateField& next = texts.dateNew;
    QRectF r = frames.values[tile_texts::NewRow].translated(origin);
    if (next.leaveOutLength > 0) {
        r.setWidth(std::min(r.width(), textWidth(font, next.text)));
    }
    drawLine(painter, r, font, next, next.shownText(), palette, false, next.alignsRight());
    painter.restore();
}

QString TileInfoPainter::toolTipAt(const PreviewTile& tile, QPointF point) const {
    if (tile.infoBoxRect.isEmpty() || !tile.infoBoxRect.contains(point)) {
        return {};
    }
    const tile_texts::BoxFrames frames =
        tile_texts::boxFrames(tile.displaySize, tile.infoBoxRect.width(), m_captionWidth);
    const QPointF local = point - tile.infoBoxRect.topLeft();
    const std::array<const tile_texts::Field*, 4> fields{&tile.texts.filename, &tile.texts.dateSource,
                                                         &tile.texts.dateOld, &tile.texts.dateNew};
    for (size_t row = 0; row < 4; ++row) {
        if (frames.values[row].contains(local)) {
            return fields[row]->toolTip;
        }
    }
    return {};
}

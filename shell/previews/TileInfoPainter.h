#pragma once

#include "previews/PreviewTileTexts.h"

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QFont>

#include <array>

class QPainter;
struct PreviewTile;

// Draws a tile's information box (captions and values) and its movie bar's text. Digits stand in cells of one width,
// the widest digit's, so that the dates of neighbouring lines and tiles line up whatever the font's digits are.
class TileInfoPainter {
public:
    // The box's fonts: the application's font at 9, 10 and 11 points.
    explicit TileInfoPainter(const QFont& base);

    [[nodiscard]] const QFont& fontFor(int displaySize, bool hasItem) const;
    // The captions' texts ("Name", "Source", "Old", "New") and the width of the widest in the large font.
    void setCaptions(std::array<QString, 4> captions);
    [[nodiscard]] double captionWidth() const { return m_captionWidth; }
    // The width of a text in a font, digits in their cells.
    [[nodiscard]] static double textWidth(const QFont& font, const QString& text);

    void paintBox(QPainter& painter, const PreviewTile& tile, const tile_texts::Palette& palette) const;
    // The tool tip of the field under a point of the view, or none.
    [[nodiscard]] QString toolTipAt(const PreviewTile& tile, QPointF point) const;

    // One line of text in a rectangle, its tones by character, the marked range black on yellow, cut at its end (or
    // in its middle) with an ellipsis when too long; `rightEdge`: the text ends at the rectangle's right edge.
    static void drawLine(QPainter& painter, const QRectF& rect, const QFont& font, const tile_texts::Field& field,
                         const QString& text, const tile_texts::Palette& palette, bool elideMiddle, bool rightEdge);

private:
    QFont m_small;
    QFont m_large;
    QFont m_huge;
    std::array<QString, 4> m_captions;
    double m_captionWidth = 40;
};

#pragma once

#include "fullscreen/layers/FspMarkers.h"

#include <QtGui/QImage>

// The pictures of the preview's markers, drawn without a display at twice their size in points: the rating badges
// in their translucent rounded boxes, the type icon with its overlap marks, the status symbols.
namespace FspMarkerImages {

// A badge box (40 × 40 points): the keeper's check, the rejected cross, or nothing (the blank badge).
[[nodiscard]] QImage badge(FspMarkers::Rating rating, bool blank);
// The type icon container as laid out.
[[nodiscard]] QImage typeIcon(const FspMarkers::TypeIconLayout& layout);
// A status box (78 × 78 points) with the symbol of types 1 to 5.
[[nodiscard]] QImage status(int64_t type);
// The slideshow's duration: the number of seconds in a 100 × 100 box.
[[nodiscard]] QImage duration(int64_t seconds);
// A text (bold, `fontSize` points) in a box fitted to it; the symbol of a status type beside a text (78 high).
[[nodiscard]] QImage text(const QString& text, double fontSize);
[[nodiscard]] QImage symbolAndText(int64_t type, const QString& text);
// The placeholders, 400 × 400: a missing file's picture (a document with a question mark, light on a dark
// appearance and dark otherwise), and the text of a movie that cannot be played.
[[nodiscard]] QImage fileMissing(bool dark);
[[nodiscard]] QImage movieNotPlayable(const QString& text, bool dark);
// The box drawn around a content of its size.
[[nodiscard]] QImage boxed(const QImage& content);

}   // namespace FspMarkerImages

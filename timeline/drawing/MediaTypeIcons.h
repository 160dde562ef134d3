#pragma once

#include <QtCore/QRectF>
#include <QtGui/QColor>

class QPainter;

// The small media-type shapes drawn over thumbnails and in lists, each stroked with a line of width 1 in the given
// colour from the rectangle's integral origin. With `doubleResolution` (a backing scale of 2) the lines move half a
// point to sit on device pixels. The callers draw without antialiasing; a Live Photo has its own symbol and a single
// still in the timelines none.
namespace media_type_icons {

// A film strip: a movie.
void drawTypeIconShape(QPainter& painter, bool doubleResolution, const QColor& color, const QRectF& rect);
void drawTypeIconShapeWhite(QPainter& painter, bool doubleResolution, const QRectF& rect);
// Two files, one behind the other: a pair. For a context whose y axis points up (the list's icon bitmaps).
void drawListTypeIconFrame(QPainter& painter, bool doubleResolution, const QColor& color, const QRectF& rect);
void drawListTypeIconFrameWhite(QPainter& painter, bool doubleResolution, const QRectF& rect);
// The same pair for a context whose y axis points down (the timelines).
void drawTimelineTypeIconFrame(QPainter& painter, bool doubleResolution, const QColor& color, const QRectF& rect);
// One file.
void drawListTypeIconMark(QPainter& painter, bool doubleResolution, const QColor& color, const QRectF& rect);

}   // namespace media_type_icons

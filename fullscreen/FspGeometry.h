#pragma once

#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <cstdint>

// The full-screen preview's arithmetic without a display: the toolbar's place, the picture fitted into the view,
// the start rectangle fitted into an item's thumbnail place, the inset of a shrunk Live Photo layer. Frames given
// "from the bottom" have their origin at the lower left corner of the window, as the design measures them; the
// widgets turn them over.
namespace FspGeometry {

// The outer toolbar's heights: the still layout and the movie layout.
inline constexpr double kToolbarStillHeight = 65.0;
inline constexpr double kToolbarMovieHeight = 95.0;
// The title strip above the preview's content outside full screen.
inline constexpr double kBorderTopFsp = 29.0;

// Rounded to the nearest integer, halves away from zero, in single precision.
[[nodiscard]] double roundedSingle(double value);

// The outer toolbar of size `toolbar` in a window of size `window`, from the bottom: centred, a quarter of the
// height up (30 points lower for the movie layout), both coordinates even.
[[nodiscard]] QRectF toolbarFrame(QSizeF window, QSizeF toolbar);

// `size` scaled proportionally to fit `into` (larger or smaller); the zero size for an empty size.
[[nodiscard]] QSizeF sizeByScaling(QSizeF size, QSizeF into);

// A picture of `size` fitted into `place` and centred there (offsets rounded half away from zero).
[[nodiscard]] QRectF fittedAndCentred(QSizeF size, QRectF place);

// The rectangle a picture of `pixels` fills in a view of `view` points: fitted, scaled up only with `upscale`,
// centred; an odd pixel dimension moves the centre by a quarter point on a high-density display (half a point
// otherwise).
[[nodiscard]] QRectF largeTargetRect(QSizeF pixels, QSizeF view, bool upscale, double devicePixelRatio);

// The insets that leave a layer of `size` covering 90 % of its frame, centred: round((w - 0.9 w) / 2) and
// round((h - 0.9 h) / 2).
[[nodiscard]] QSizeF compensationInset(QSizeF size);

// A rectangle of the main window's content turned over (y counted from the other edge) in a height.
[[nodiscard]] QRectF flipped(QRectF rect, double height);

}   // namespace FspGeometry

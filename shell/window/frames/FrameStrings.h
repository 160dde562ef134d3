#pragma once

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

// Window frames and sizes as the settings store them.
namespace FrameStrings {

// Eight integers, each followed by one blank: the frame's x, y, width and height, then the screen's x, y,
// width and height minus 23 (the menu bar the frame was measured under); every value truncated toward zero.
[[nodiscard]] QString simpleFrameString(const QRectF& frame, const QRectF& screen);

// A rectangle written as "{{x, y}, {w, h}}", or the first four numbers of any text (a frame string "x y w h ...");
// none when the text holds fewer than four numbers.
[[nodiscard]] std::optional<QRectF> rectFromString(const QString& text);

// "{w, h}".
[[nodiscard]] QString stringFromSize(const QSizeF& size);

}   // namespace FrameStrings

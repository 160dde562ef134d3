#pragma once

#include <QtGui/QColor>
#include <QtGui/QImage>

// The thumb date view's button images, drawn here rather than loaded: OK a check mark in a ring (24 points), Cancel a
// cross (16 points), each in a dark and a light face. The OK images (and the pressed Cancel image) are tinted with the
// accent colour through their mask (source-atop), at the screen's backing scale. Needs no window.
namespace tdvbuttons {

enum class Kind { Ok, Cancel };

// type: 1 normal, 2 pressed (any other type: an empty image of the right size); mode: 1 dark, any other light.
[[nodiscard]] QImage buttonImage(Kind kind, int type, int mode, const QColor& accent, double scale);
// The edge length in points.
[[nodiscard]] constexpr int pointSize(Kind kind) { return kind == Kind::Ok ? 24 : 16; }

}   // namespace tdvbuttons

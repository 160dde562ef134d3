#pragma once

#include <QtGui/QPalette>

class QWidget;

// The dark look: the application's palette when the user asks for dark mode, and the look of the floating windows
// over the full-screen preview.
namespace floater_style {

[[nodiscard]] QPalette darkPalette();
// Gives the window the dark look, or lets it inherit the application's palette again.
void apply(QWidget& window, bool dark);

}   // namespace floater_style

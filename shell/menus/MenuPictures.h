#pragma once

#include <QtCore/QSize>
#include <QtGui/QImage>

class QMenu;

// Pictures of menu items drawn without a display.
namespace menu_pictures {

// An empty picture of `size` points with a grey one-point frame along its edge, stroked without antialiasing (the
// rectangle half a point inside the origin, one point smaller than the picture): a jump marker's free slot, a movie
// position whose thumbnail is not made yet.
[[nodiscard]] QImage emptyFrame(QSize size, double scale = 1.0);

// Makes a menu show its items' pictures at `size` points (the longer side across, rows tall enough for the
// shorter one), through a style the menu owns; a later call changes the size.
void showPicturesAt(QMenu& menu, QSize size);

}   // namespace menu_pictures

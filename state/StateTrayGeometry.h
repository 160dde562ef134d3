#pragma once

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QPainterPath>

// Measures of a state row's picture: the folder-shaped outline drawn behind the preview and the inner area the
// preview fills, both scaled from a 244 x 117 design grid to the picture's size.
namespace StateTrayGeometry {

// The picture's size in a row of the given height: 20 points less high than the row, as wide as the outline's
// proportions (244 : 234) allow.
[[nodiscard]] QSize imageViewSize(int rowHeight);

// The inner area of the outline in a picture of w x h, measured from the bottom left (y upwards, as the design
// measures it), and the same area for drawing (y downwards: below the folder's tab).
[[nodiscard]] QRect targetRectSmall(int width, int height);
[[nodiscard]] QRect pictureRect(int width, int height);

// The outline: a folder with its tab at the top left and rounded corners, end points on pixel centres.
[[nodiscard]] QPainterPath folderOutline(double width, double height);

// Where the page keys scroll the table to: a page is the visible height less one folder row (34 points), never
// before the top nor beyond the last row (`maximum`: the largest scroll offset).
[[nodiscard]] int pageScrollTarget(int offset, int visibleHeight, int maximum, bool down);

}   // namespace StateTrayGeometry

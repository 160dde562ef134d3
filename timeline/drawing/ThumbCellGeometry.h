#pragma once

#include "timeline/view/StripGeometry.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <cstdint>

// The geometry of one strip cell: the canvas of width C = floor(T + 2G) and height C + 50 holding the thumb's frame
// (resultRect) and the picture rectangle fitted into its mat (layerRect), in the canvas's upward y. The picture is
// rendered into layerRect; frame, mat and halo are drawn around it.
struct ThumbCellGeometry {
    // Selection type: 0 unselected, 1 main item, 2 member of the multi-selection, 3 main item in the multi-selection;
    // other values draw neither frame nor shadow.
    enum Selection : int64_t { kUnselected = 0, kMain = 1, kMulti = 2, kMainInMulti = 3 };
    // Modification: 1 and 2 narrow an unselected frame by 10 on its right or left; 4 darkens and keeps 0's geometry.
    enum Mod : int { kNone = 0, kNarrowRight = 1, kNarrowLeft = 2, kDarkened = 4 };

    QSizeF canvas;
    QRectF resultRect;   // the frame (for selected types the full square)
    QRectF frameRect;   // Rf: where the frame is filled
    QRectF squareRect;   // Rs: the frame's full square, the halo's base
    QRectF matRect;   // Q before fitting
    QRectF layerRect;   // Q fitted to the picture, integral
    double border = 0.0;   // B
    double inset = 0.0;   // N
    double width = 0.0;   // W

    // Picture size: the item's pixel size when known, else its thumbnail's.
    static ThumbCellGeometry forStripCell(const StripGeometry& g, int64_t selection, int mod, QSizeF pictureSize,
                                          bool isSuppressed = false, bool monoFolderColors = false);
    // A drag image (the thumb alone; in folder mode widened for the connecting line) or a fixed-size image of the
    // given width, without the strip cell's room for labels and without shadow.
    enum ImageType : int { kStripCell = 1, kDragImage = 2, kFixedSize = 3 };
    static ThumbCellGeometry forImage(const StripGeometry& g, int64_t selection, int imageType, double width,
                                      QSizeF pictureSize, bool folderMode, bool isSuppressed = false,
                                      bool monoFolderColors = false);

    // Narrows an unselected strip cell's rectangle for modifications 1 and 2.
    static QRectF modRect(QRectF rect, int64_t selection, int mod);
    // Fits the mat rectangle to a picture of that size scaled by k.
    static QRectF fitted(QRectF mat, double matSide, double k, QSizeF pictureSize);
};

#pragma once

#include "timeline/drawing/ThumbCellGeometry.h"
#include "timeline/drawing/UIValues.h"

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <optional>

// Renders one strip cell: drop shadow (blurred here), halo in the complementary colour for selected thumbs, the
// frame in the folder colour, the folder-mode connecting line and the mat, at a device pixel ratio. With
// `hidePicture` the picture area stays transparent: the picture is the item's layer, drawn over it by the strip.
class ThumbCellRenderer {
public:
    struct Shadow {
        double dx = 0.0;   // to the right
        double dy = 0.0;   // upwards (negative: below the frame)
        double blur = 0.0;
        double alpha = 0.0;
    };
    // The frame shadows after a height computation: unselected, main item, multi-selection, main item in it.
    static constexpr Shadow kSmallShadow{2.0, -2.0, 3.0, 0.3};
    static constexpr Shadow kMediumShadow{3.0, -6.0, 4.0, 0.25};
    static constexpr Shadow kFullShadow{3.0, -5.0, 4.0, 0.25};
    static constexpr Shadow kFullShadowXtra{3.0, -7.0, 4.0, 0.25};

    struct Inputs {
        ThumbCellGeometry cell;
        int64_t selection = 0;   // S' after the mono-colour promotion
        int mod = 0;
        QColor frameColor;   // Fc: the folder colour blended towards black by UI8
        std::optional<QColor> haloColor;   // Hc
        UIValues ui;
        bool mono = false;
        bool plainColors = true;   // L: light appearance
        bool folderMode = false;   // the item's folder is shifted as a whole
        bool isSelectedFolder = false;
        bool xtraStrongTogetherLine = false;
        double cornerRadius = 3.0;   // r
        double spacing = 26.0;   // G
        double scale = 1.0;   // K
        bool hidePicture = true;
        bool hasShadow = true;   // only strip cells have shadows
        int imageType = 1;   // ThumbCellGeometry::ImageType
        QImage picture;   // drawn into the layer rectangle unless hidePicture
        double pictureOpacity = 1.0;
        QImage typeIcon;   // drag and fixed-size images: drawn at the picture's lower left corner
    };

    static QImage render(const Inputs& in);
    // A rectangle of the canvas's upward y in the image's downward y.
    static QRectF toImage(const QRectF& rect, const QSizeF& canvas);
    // Alpha of `image` blurred by three box passes of the radius (device pixels), in place.
    static void blurAlpha(QImage& image, int radius);
};

#pragma once

#include "timeline/view/StripGeometry.h"

#include <QtCore/QSizeF>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <vector>

class MySinglePic;
class TimelineColors;

// An image of one point size with one bitmap per screen scale, so each screen gets sharp pixels.
struct ScaledThumbImage {
    QSizeF size;
    std::vector<QImage> representations;   // each with its scale as device pixel ratio

    // The bitmap for a scale: that scale's, else the nearest larger one, else the largest; none when empty.
    [[nodiscard]] const QImage* forScale(double scale) const;
};

// Thumbnails at a fixed size for other windows, drawn like a strip cell without its room for labels and without
// shadow: the larger picture of the grid's opening animation and the jump markers' pictures. Each comes with one
// bitmap per active screen scale.
class FixedSizeThumbs {
public:
    struct Inputs {
        StripGeometry geometry;   // border widths of the selection looks
        const TimelineColors* colors = nullptr;
        bool isDark = false;   // the window's appearance
        bool monoFolderColors = true;
        bool activeHighlighting = false;   // the view has the keyboard focus (mono halo in the accent colour)
        QColor accentColor = QColor(0, 122, 255);
        bool showLocationIcons = false;
        std::vector<double> scales{1.0};   // the screens' scales (distinct)
    };

    // Side of the grid animation's picture (points).
    static constexpr double kFullSize = 250.0;
    // Side of a jump marker's picture when no size is asked for (points).
    static constexpr double kJumpMarkerSize = 50.0;

    // The grid's opening animation: the main-item look at 250 × 250, darkened when asked; the animation's own
    // colours (the light folder colours) whatever the appearance.
    static ScaledThumbImage fullsizeFor(MySinglePic& pic, bool needsDimming, const Inputs& in);
    // A jump marker: the unselected look at the size's width.
    static ScaledThumbImage jumpMarkerImageForPic(MySinglePic& pic, QSizeF size, const Inputs& in);
    static ScaledThumbImage jumpMarkerImageForPic(MySinglePic& pic, const Inputs& in) {
        return jumpMarkerImageForPic(pic, QSizeF(kJumpMarkerSize, kJumpMarkerSize), in);
    }

    // One bitmap of a fixed-size image: width W, selection type, modification (4 darkens), at a scale.
    // `animationLook`: the grid animation's colours and the cached thumbnail in place of the current-size picture.
    static QImage thumbForSinglePic(MySinglePic& pic, double width, int64_t selection, int mod, double scale,
                                    bool animationLook, const Inputs& in);
};

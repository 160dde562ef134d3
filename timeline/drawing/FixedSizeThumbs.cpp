#include "timeline/drawing/FixedSizeThumbs.h"

#include "media/item/ItemThumbs.h"
#include "media/item/ItemParts.h"
#include "timeline/drawing/StripPainter.h"
#include "timeline/drawing/ThumbCellGeometry.h"
#include "timeline/drawing/ThumbCellRenderer.h"
#include "timeline/drawing/TimelineColors.h"
#include "timeline/drawing/UIValues.h"

#include <algorithm>

namespace {

// A picture drawn from a placeholder or a suppressed thumbnail is shown a little faded.
constexpr double kPlaceholderOpacity = 0.8;

ScaledThumbImage perScale(QSizeF size, const std::vector<double>& scales, const auto& render) {
    ScaledThumbImage image;
    image.size = size;
    std::vector<double> distinct;
    for (const double scale : scales) {
        if (scale > 0.0 && std::find(distinct.begin(), distinct.end(), scale) == distinct.end()) {
            distinct.push_back(scale);
        }
    }
    if (distinct.empty()) {
        distinct.push_back(1.0);
    }
    for (const double scale : distinct) {
        QImage bitmap = render(scale);
        if (!bitmap.isNull()) {
            image.representations.push_back(std::move(bitmap));
        }
    }
    return image;
}

}   // namespace

const QImage* ScaledThumbImage::forScale(double scale) const {
    // The nearest scale at or above the asked one shrinks cleanly; without one the largest comes closest.
    const QImage* atOrAbove = nullptr;
    const QImage* largest = nullptr;
    for (const QImage& bitmap : representations) {
        const double own = bitmap.devicePixelRatio();
        if (own >= scale && (!atOrAbove || own < atOrAbove->devicePixelRatio())) {
            atOrAbove = &bitmap;
        }
        if (!largest || own > largest->devicePixelRatio()) {
            largest = &bitmap;
        }
    }
    return atOrAbove ? atOrAbove : largest;
}

QImage FixedSizeThumbs::thumbForSinglePic(MySinglePic& pic, double width, int64_t selection, int mod, double scale,
                                          bool animationLook, const Inputs& in) {
    const bool mono = in.monoFolderColors;
    const int64_t s = mono && selection == ThumbCellGeometry::kMain ? ThumbCellGeometry::kMainInMulti : selection;
    const UIValues ui = UIValues::forAppearance(in.isDark, mono);
    // Plain colours only in a light window; the animation always takes the light folder colours.
    const bool plain = !in.isDark && !animationLook;
    QColor base = Qt::gray;
    if (in.colors) {
        base = plain ? in.colors->colorForPic(pic) : in.colors->lightColorForPic(pic);
    }
    ThumbCellRenderer::Inputs r;
    r.cell = ThumbCellGeometry::forImage(in.geometry, s, ThumbCellGeometry::kFixedSize, width,
                                         mediaItem::thumbs(pic).validatedThumbSize(), false,
                                         mediaItem::thumbs(pic).isThumbSuppressed(), mono);
    r.selection = s;
    r.mod = mod;
    r.frameColor = TimelineColors::blended(base, Qt::black, ui.UI8);
    if (s >= ThumbCellGeometry::kMulti && in.colors) {
        r.haloColor = in.colors->complementaryColorFor(r.frameColor, ui.UI4 + 0.2, in.isDark, in.activeHighlighting,
                                                       in.accentColor);
    }
    r.ui = ui;
    r.mono = mono;
    r.plainColors = plain;
    r.cornerRadius = StripGeometry::cornerValueForThumbSize(width);
    r.spacing = in.geometry.theThumbMargin;
    r.scale = scale;
    r.hidePicture = false;
    r.hasShadow = false;
    r.imageType = ThumbCellGeometry::kFixedSize;
    r.picture = animationLook ? mediaItem::thumbs(pic).spThumb() : mediaItem::thumbs(pic).currentSizeImage();
    r.pictureOpacity = mediaItem::thumbs(pic).isThumbSuppressed() || r.picture.isNull() ? kPlaceholderOpacity : 1.0;
    if (StripPainter::hasTypeIcon(pic, in.showLocationIcons)) {
        r.typeIcon = StripPainter::typeIconImage(pic, r.frameColor, scale, in.showLocationIcons);
    }
    return ThumbCellRenderer::render(r);
}

ScaledThumbImage FixedSizeThumbs::fullsizeFor(MySinglePic& pic, bool needsDimming, const Inputs& in) {
    const int mod = needsDimming ? ThumbCellGeometry::kDarkened : ThumbCellGeometry::kNone;
    return perScale(QSizeF(kFullSize, kFullSize), in.scales, [&](double scale) {
        return thumbForSinglePic(pic, kFullSize, ThumbCellGeometry::kMain, mod, scale, true, in);
    });
}

ScaledThumbImage FixedSizeThumbs::jumpMarkerImageForPic(MySinglePic& pic, QSizeF size, const Inputs& in) {
    return perScale(size, in.scales, [&](double scale) {
        return thumbForSinglePic(pic, size.width(), ThumbCellGeometry::kUnselected, ThumbCellGeometry::kNone, scale,
                                 false, in);
    });
}

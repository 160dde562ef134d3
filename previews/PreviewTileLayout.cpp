#include "previews/PreviewTileLayout.h"

#include "timeline/drawing/TimelineColors.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace preview_tile {

// --- The frame ------------------------------------------------------------------------------------------------------

QRectF veilFrame(const QRectF& frame) {
    constexpr double kMaxVeil = 400;
    QRectF veil = frame.width() > kMaxVeil ? QRectF(frame.topLeft(), QSizeF(kMaxVeil, kMaxVeil)) : frame;
    if (frame.width() > veil.width()) {
        veil.moveLeft(frame.x() + std::round((frame.width() - veil.width()) / 2));
    }
    if (frame.height() > veil.height()) {
        veil.moveTop(frame.y() + std::round((frame.height() - veil.height()) / 2));
    }
    return veil;
}

Radii radiiFor(double width, double borderWidth) {
    double r = 9;
    if (width < 200) {
        r = 4;
    } else if (width < 250) {
        r = 5;
    } else if (width < 300) {
        r = 6;
    } else if (width < 350) {
        r = 7;
    } else if (width < 400) {
        r = 8;
    }
    return {r, borderWidth > 2.0 ? r + 4.0 : r + 2.0};
}

Tint tintFor(const SelectionState& state, const UIValues& values) {
    UIValues u = values;
    const bool light = u.UI9;
    if (light) {
        u.UI1 += 0.23;
        u.UI2 += 0.15;
        u.UI3 += 0.1;
        u.UI5 -= 0.15;
        u.UI6 -= 0.12;
        u.UI7 -= 0.12;
    }
    if (state.isMainSelection && state.isMultiSelected) {
        return {u.UI5, u.UI1};
    }
    if (state.isMainSelection) {
        return light ? Tint{u.UI6 - 0.01, u.UI2 - 0.02} : Tint{u.UI6, u.UI2};
    }
    if (state.isSelection) {
        return {u.UI6, u.UI2};
    }
    return {u.UI7, u.UI3};
}

void paintFrame(QPainter& painter, const FrameLook& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Radii radii = radiiFor(look.bounds.width(), look.borderWidth);
    const double b = look.borderWidth;
    const QRectF inner = look.bounds.adjusted(b, b, -b, -b);
    const double rho = radii.inner;
    if (look.innerColor.isValid()) {
        QColor fill = look.innerColor;
        if (locationPreviewType::isOverStreetMap(look.altOpticType)) {
            fill = TimelineColors::blended(fill, Qt::white, 0.1);
            fill.setAlphaF(0.25F);
        }
        // An area no wider than its two corners is left empty.
        QPainterPath area;
        if (rho != 0 && inner.width() > 2 * rho) {
            area.addRoundedRect(inner, rho, rho);
        }
        painter.fillPath(area, fill);
        if (!locationPreviewType::isOverStreetMap(look.altOpticType)) {
            const Tint tint = tintFor(look.selection, look.values);
            const QColor tintColor = TimelineColors::white(tint.white, tint.alpha);
            painter.fillPath(area, tintColor);
            const bool ringed = look.selection.isMainSelection || look.selection.isMultiSelected;
            if (ringed && look.monoFolderColors) {
                const bool main = look.selection.isMainSelection;
                const double inset = main ? 1.0 : 0.5;
                const QRectF ring = inner.adjusted(inset, inset, -inset, -inset);
                if (ring.width() > 2 * rho && ring.height() > 2 * rho) {
                    QColor stroke = look.dark
                                        ? TimelineColors::blended(tintColor, Qt::black, 0.75)
                                        : TimelineColors::blended(tintColor, TimelineColors::white(0.8, 1.0), 0.65);
                    stroke.setAlphaF(look.dark ? stroke.alphaF() : 1.0F);
                    QPainterPath path;
                    path.addRoundedRect(ring, rho, rho);
                    painter.strokePath(path, QPen(stroke, main ? 2.0 : 1.0));
                }
            }
        }
    }
    if (b > 0 && look.borderColor.isValid() && look.borderColor.alpha() > 0) {
        // The border lies inside the frame, with the frame's own corners.
        QPainterPath outer;
        outer.addRoundedRect(look.bounds, radii.layer, radii.layer);
        QPainterPath hole;
        const double holeRadius = std::max(0.0, radii.layer - b);
        hole.addRoundedRect(inner, holeRadius, holeRadius);
        painter.fillPath(outer.subtracted(hole), look.borderColor);
    }
    painter.restore();
}

// --- The layers -----------------------------------------------------------------------------------------------------

std::optional<QRectF> imageFrame(const LayoutInput& in, int* squareOut, int* fittedOut) {
    const double b = in.passiveBorder;
    const double g = in.highlighted ? in.borderWidth - b : 0.0;
    const int square = static_cast<int>(in.layer.height() - 2 * g - 2 * b - in.extraToRemove);
    const int fitted = in.nearlySquare ? static_cast<int>(std::floor(square / 100.0 * 93.0)) : square;
    if (squareOut) {
        *squareOut = square;
    }
    if (fittedOut) {
        *fittedOut = fitted;
    }
    const double iw = in.imageSize.width();
    const double ih = in.imageSize.height();
    if (iw <= 0 || ih <= 0) {
        return std::nullopt;
    }
    const int h = square / 2;
    const bool landscape = iw > ih;
    double w = 0;
    double hgt = 0;
    if (in.keepImageSizeAtMax && std::max(iw, ih) == fitted) {
        w = iw;
        hgt = ih;
    } else if (landscape) {
        w = fitted;
        hgt = std::floor(ih * fitted / iw);
    } else {
        w = std::floor(iw * fitted / ih);
        hgt = fitted;
    }
    double x = std::ceil(h - w / 2 + b + g);
    double y = std::ceil(h - hgt / 2 + b + g);
    // Along the longer side the image never starts before the border.
    if (landscape) {
        x = std::max(x, b + g);
    } else {
        y = std::max(y, b + g);
    }
    w = std::max(w, 1.0);
    hgt = std::max(hgt, 1.0);
    x += in.extraToRemove / 2;
    y += in.extraToRemove / 2;
    return QRectF(x, y, w, hgt);
}

double movieBarInsetForWidth(double layerWidth) {
    const double w = std::min(std::max(layerWidth, 150.0), 700.0);
    return std::round((w - 150.0) / 550.0 * 8.0 + 2.0);
}

QRectF limitedMovieBarFrame(const QRectF& bar, const QRectF& layer, double referencedBorder,
                            const QRectF& currentMovieBar) {
    if (bar.width() < 1.0) {
        return currentMovieBar;
    }
    QRectF r = bar;
    const double s = layer.width() - 2 * referencedBorder;
    const double m = std::floor(s / 100.0 * 93.0);
    const double p = std::floor((s - m) * 0.5);
    const double yMin = layer.y() + referencedBorder + p;
    if (r.y() < yMin && m < r.width()) {
        r.setWidth(r.width() - 2 * p);
        r.moveLeft(r.x() + p);
        r.moveTop(yMin);
    }
    if (r.width() < 100) {
        r.moveLeft(r.x() - (100 - r.width()) / 2);
        r.setWidth(100);
    }
    return r;
}

QRectF infoBoxFrame(const QRectF& layer, double growth, int extraToRemove) {
    QRectF t(layer.x(), layer.y(), 2 * std::floor(layer.width() / 2), layer.height());
    t.adjust(growth, growth, -growth, -growth);
    // Computed in single precision, as the box's width rule is stated.
    const float shift = std::floor((static_cast<float>(t.width()) - 177.0F) / 100.0F * 12.0F);
    return {t.x() - 7 + shift + extraToRemove / 4, t.y() - 87 + extraToRemove / 2, t.width() + 10 - 2 * shift, 71};
}

Layout layoutTile(const LayoutInput& in) {
    Layout out;
    out.image = imageFrame(in, &out.square, &out.fitted);
    const double g = in.highlighted ? in.borderWidth - in.passiveBorder : 0.0;
    if (out.image) {
        const QRectF& r = *out.image;
        if (in.showsPin) {
            const double pw = in.pinSize.width();
            const double ph = in.pinSize.height();
            const double y0 = in.bar != Bar::None ? 25.0 : 7.0;
            double x = 7;
            double y = y0;
            if (in.locationTileActive) {
                x = mapPreviewState::isTopLeft(in.mapPreviewState) ? r.width() - pw - 5 : 7;
            } else if (in.barPosition == 0) {
                y = r.height() - ph - 5;
            } else if (in.barPosition == 2) {
                x = r.width() - pw - 5;
            }
            out.pin = QRectF(x, y, pw, ph);
        }
        if (in.bar != Bar::None) {
            QRectF bar(in.layer.x() + r.x(), in.layer.y() + r.y(), r.width(), 14.0);
            bar = limitedMovieBarFrame(bar, in.layer, in.referencedBorder, in.currentMovieBar);
            const double d = movieBarInsetForWidth(in.layer.width());
            out.movieBarInset = d;
            bar = QRectF(bar.x() + d, bar.y() + d, bar.width() - 2 * d, 15.0);
            if (in.bar == Bar::IconOnly) {
                bar.setWidth(20.0);
            }
            out.movieBar = bar;
        }
    }
    out.infoBox = infoBoxFrame(in.layer, g, in.extraToRemove);
    if (in.hasGuest) {
        const QRectF t = QRectF(in.layer).adjusted(g, g, -g, -g);
        const double gh = in.guestHeight;
        double y = t.y() - gh - 11;
        if (in.monoFolderColors && !in.hasItem) {
            y -= 2;
        }
        out.guest = QRectF(17, y, in.guestSuperviewWidth - 34, gh);
    }
    return out;
}

// --- The pin mark ---------------------------------------------------------------------------------------------------

QRectF pinFrame(const PinFrameInput& in) {
    const QRectF& base = in.base;
    if (in.positionKind == 0) {
        return {base.x() + 7, base.y() + base.height() - 18 - 7 + 2, 20, 18};
    }
    const double y = base.y() + 7 + (in.plainStill ? 0 : 18);
    const double x = in.positionKind == 1 ? base.x() + 7 : base.x() + base.width() - 20 - 7 + 2;
    return {x, y, 20, 18};
}

}   // namespace preview_tile

#include "map/pins/MapPinArt.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace mappins {

namespace {

// A rectangle of the head's design (origin at the bottom-left, y upwards) in an image of a height (y downwards).
QRectF pinArtRect(double x, double y, double w, double h, double canvasHeight) {
    return {x, canvasHeight - y - h, w, h};
}

QColor pinArtWhite(double level, double alpha = 1.0) { return QColor::fromRgbF(level, level, level, alpha); }

QColor pinArtAlpha(QColor c, double alpha) {
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

// The colour blended by a fraction towards another (0 itself, 1 the other), alpha included.
QColor pinArtBlend(const QColor& a, const QColor& b, double f) {
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    const auto mix = [f](float p, float q) { return static_cast<float>(p + (q - p) * f); };
    return QColor::fromRgbF(mix(x.redF(), y.redF()), mix(x.greenF(), y.greenF()), mix(x.blueF(), y.blueF()),
                            mix(x.alphaF(), y.alphaF()));
}

QColor pinArtDarkened(const QColor& c, double level) { return pinArtBlend(c, pinArtWhite(0.0, c.alphaF()), level); }

QImage pinArtCanvas(QSizeF points, double scale) {
    QImage image(static_cast<int>(std::trunc(points.width() * scale)),
                 static_cast<int>(std::trunc(points.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

void pinArtOval(QPainter& p, const QRectF& r, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(r);
}

// The needle: a dark pin from under the head down to its tip.
void drawPinNeedle(QPainter& p, const QColor& color) {
    const QPointF top(8.5, 15.0);
    QPen pen(color, 1.6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(top, kPinTipInImage);
    p.setPen(QPen(pinArtWhite(1.0, 0.35), 0.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top + QPointF(-0.5, 0), kPinTipInImage + QPointF(-0.4, -2.0));
}

void drawPinHead(QPainter& p, const PinState& state, const PinColors& colors, double h) {
    const QRectF ring = pinArtRect(0, 22, 17, 17, h);
    const QRectF disc = pinArtRect(1, 23, 15, 15, h);
    const QRectF core13 = pinArtRect(2, 24, 13, 13, h);
    const QRectF core11 = pinArtRect(3, 25, 11, 11, h);
    const QRectF core9 = pinArtRect(4, 26, 9, 9, h);
    const QRectF dot = pinArtRect(5, 30, 4, 4, h);
    const bool dark = colors.dark;
    switch (state.style) {
    case PinStyle::Main:
        pinArtOval(p, ring, colors.ring);
        pinArtOval(p, disc, pinArtDarkened(colors.fill, 0.5));
        if (dark) {
            pinArtOval(p, core11, colors.fill);
            pinArtOval(p, core11, pinArtWhite(1.0, 0.25));
        } else {
            pinArtOval(p, core11, pinArtDarkened(colors.fill, 0.25));
        }
        if (state.moveHandle) {
            p.setPen(Qt::NoPen);
            p.setBrush(dark ? pinArtWhite(0.0, 0.6) : pinArtWhite(1.0, 0.6));
            for (const double y : {28.0, 30.0, 32.0}) {
                p.drawRect(pinArtRect(6, y, 5, 1, h));
            }
        } else {
            pinArtOval(p, dot, Qt::white);
        }
        break;
    case PinStyle::Multi:
        pinArtOval(p, ring, colors.ring);
        pinArtOval(p, disc, colors.fill);
        pinArtOval(p, core9, dark ? pinArtWhite(0.0, 0.4) : pinArtWhite(1.0, 0.4));
        break;
    case PinStyle::Plain:
        pinArtOval(p, disc, colors.fill);
        pinArtOval(p, core13, dark ? pinArtWhite(0.0, 0.8) : pinArtWhite(1.0, 0.6));
        break;
    case PinStyle::Deactivated:
        pinArtOval(p, disc, pinArtWhite(0.5));
        pinArtOval(p, core13, dark ? pinArtWhite(1.0 / 3.0) : pinArtWhite(2.0 / 3.0));
        if (state.deactivatedMain) {
            pinArtOval(p, dot, Qt::white);
        }
        break;
    case PinStyle::MainGroup: {
        QColor base = dark ? pinArtWhite(0.0) : pinArtWhite(1.0);
        if (!state.groupInactive) {
            base = pinArtBlend(base, colors.focus, colors.satellite ? 0.5 : 0.25);
        }
        base = pinArtAlpha(base, colors.satellite ? 0.5 : 1.0);
        pinArtOval(p, disc, base);
        QPen dash(colors.satellite ? QColor(Qt::white) : pinArtWhite(0.5), 1.0);
        dash.setDashPattern({2.0, 2.0});
        dash.setDashOffset(0.0);
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disc);
        break;
    }
    }
}

// The rating symbols: a star for a keeper, a cross for a rejected item, drawn in white and tinted afterwards.
QPainterPath pinRatingSymbol(PinRating rating, const QRectF& r) {
    QPainterPath path;
    if (rating == PinRating::Keeper) {
        const QPointF c = r.center();
        const double outer = r.width() / 2;
        const double inner = outer * 0.45;
        for (int i = 0; i < 10; ++i) {
            const double angle = -M_PI / 2 + i * M_PI / 5;
            const double radius = i % 2 == 0 ? outer : inner;
            const QPointF point(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
            i == 0 ? path.moveTo(point) : path.lineTo(point);
        }
        path.closeSubpath();
    } else {
        QPainterPathStroker stroker;
        stroker.setWidth(2.2);
        stroker.setCapStyle(Qt::RoundCap);
        QPainterPath cross;
        const QRectF in = r.adjusted(2, 2, -2, -2);
        cross.moveTo(in.topLeft());
        cross.lineTo(in.bottomRight());
        cross.moveTo(in.topRight());
        cross.lineTo(in.bottomLeft());
        path = stroker.createStroke(cross);
    }
    return path;
}

constexpr QSizeF kPinRatingSymbolSize{11.0, 11.0};

// The rating symbol in its place: the outline behind it, then the symbol alone in the tint.
void drawTintedRating(QPainter& p, PinRating rating, const QRectF& symbol, const QColor& tint, bool dark, QSizeF canvas,
                      double scale) {
    pinArtOval(p, symbol.adjusted(-2, -2, 2, 2), dark ? pinArtWhite(0.0, 0.55) : pinArtWhite(1.0, 0.8));
    QImage layer = pinArtCanvas(canvas, scale);
    {
        QPainter l(&layer);
        l.setRenderHint(QPainter::Antialiasing);
        l.fillPath(pinRatingSymbol(rating, symbol), Qt::white);
        l.setCompositionMode(QPainter::CompositionMode_SourceIn);
        l.fillRect(QRectF(QPointF(0, 0), canvas), tint);
    }
    p.drawImage(QPointF(0, 0), layer);
}

}   // namespace

PinState pinStateFor(bool isMainGroup, bool looksDeactivated, bool isMainSelection, bool isMultiSelected,
                     bool moveHandle, bool groupInactive, int64_t colorIndex) {
    PinState state;
    state.colorIndex = colorIndex;
    if (isMainGroup) {
        state.style = PinStyle::MainGroup;
        state.groupInactive = groupInactive;
    } else if (looksDeactivated) {
        state.style = PinStyle::Deactivated;
        state.deactivatedMain = isMainSelection;
    } else if (isMainSelection) {
        state.style = PinStyle::Main;
        state.moveHandle = moveHandle;
    } else if (isMultiSelected) {
        state.style = PinStyle::Multi;
    }
    return state;
}

QString pinImageKey(const PinState& state) {
    const auto completed = [&state](const char* name) {
        return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(state.colorIndex);
    };
    switch (state.style) {
    case PinStyle::MainGroup:
        return state.groupInactive ? QStringLiteral("pinImageStateMainGroupInactive")
                                   : QStringLiteral("pinImageStateMainGroupActive");
    case PinStyle::Deactivated:
        return state.deactivatedMain ? QStringLiteral("pinImageStateInactive_main")
                                     : QStringLiteral("pinImageStateInactive");
    case PinStyle::Main:
        return completed(state.moveHandle ? "pinImageStateActiveA_drag" : "pinImageStateActiveA");
    case PinStyle::Multi:
        return completed("pinImageStateActiveB");
    case PinStyle::Plain:
        break;
    }
    return completed("pinImageStateActiveC");
}

QColor monoPinColor() { return QColor::fromRgbF(0.83f, 0.193f, 0.232f, 1.0f); }

QColor monoPinCompColor() {
    const QColor c = monoPinColor().toRgb();
    return QColor::fromRgbF(1.0f - c.redF(), 1.0f - c.greenF(), 1.0f - c.blueF(), 1.0f);
}

PinColors pinColorsFor(const QColor& folderColor, bool monoFolderColors, bool dark) {
    PinColors colors;
    colors.dark = dark;
    if (monoFolderColors) {
        colors.fill = monoPinColor();
        colors.ring = monoPinCompColor();
        return colors;
    }
    colors.fill = folderColor;
    const QColor c = folderColor.toRgb();
    colors.ring = QColor::fromRgbF(1.0f - c.redF(), 1.0f - c.greenF(), 1.0f - c.blueF(), 0.7f);
    return colors;
}

QImage drawPinImage(const PinState& state, const PinColors& colors, double scale) {
    QImage image = pinArtCanvas(kPinImageSize, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawPinNeedle(p, state.style == PinStyle::MainGroup ? pinArtWhite(0.45) : pinArtWhite(0.2));
    drawPinHead(p, state, colors, kPinImageSize.height());
    return image;
}

PinBadgeColors pinBadgeColorsFor(bool deactivatedByFolder, bool monoFolderColors, bool rejected,
                                 const QColor& folderColor, bool dark) {
    const QColor grey = pinArtWhite(0.5);
    if (deactivatedByFolder) {
        return {grey, grey};
    }
    if (monoFolderColors) {
        const QColor base = dark ? pinArtWhite(0.75) : pinArtWhite(1.0 / 3.0);
        if (!rejected) {
            return {base, base};
        }
        return {base, dark ? pinArtBlend(base, grey, 0.95) : pinArtBlend(base, pinArtWhite(2.0 / 3.0), 0.8)};
    }
    if (!rejected) {
        return {folderColor, folderColor};
    }
    return {folderColor, pinArtBlend(folderColor, dark ? pinArtWhite(2.0 / 3.0) : grey, 0.8)};
}

std::optional<QImage> drawPinBadge(PinRating rating, int64_t marker, const PinBadgeColors& colors, bool dark,
                                   double scale) {
    if (rating == PinRating::None && marker == 0) {
        return std::nullopt;
    }
    const double h = kBadgeSize.height();
    QImage badge = pinArtCanvas(kBadgeSize, scale);
    QPainter p(&badge);
    p.setRenderHint(QPainter::Antialiasing);
    if (rating != PinRating::None) {
        drawTintedRating(p, rating, pinArtRect(15, 2, kPinRatingSymbolSize.width(), kPinRatingSymbolSize.height(), h),
                         colors.tint, dark, kBadgeSize, scale);
    }
    const int64_t squares = std::min<int64_t>(marker, 5);
    p.setPen(Qt::NoPen);
    for (int64_t i = 0; i < squares; ++i) {
        p.fillRect(pinArtRect(0, 4.0 * static_cast<double>(i), 4, 4, h),
                   dark ? pinArtWhite(0.0, 0.4) : pinArtWhite(1.0, 0.4));
    }
    for (int64_t i = 0; i < squares; ++i) {
        p.fillRect(pinArtRect(1, 1 + 4.0 * static_cast<double>(i), 2, 2, h), colors.base);
    }
    return badge;
}

QString pinHeadImageKey(bool active, int64_t selectionType, int64_t colorIndex) {
    const bool main = selectionType == 1 || selectionType == 10;
    if (!active) {
        return main ? QStringLiteral("pinHeadImageStateInactive_main") : QStringLiteral("pinHeadImageStateInactive");
    }
    const char* name = selectionType == 1    ? "pinHeadImageStateActiveA"
                       : selectionType == 10 ? "pinHeadImageStateActiveA_drag"
                       : selectionType == 2  ? "pinHeadImageStateActiveB"
                                             : "pinHeadImageStateActiveC";
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(colorIndex);
}

QImage drawPinHeadImage(bool active, int64_t selectionType, const PinColors& colors, bool shadow, double scale) {
    const bool main = selectionType == 1 || selectionType == 10;
    PinState state;
    if (!active) {
        state.style = PinStyle::Deactivated;
        state.deactivatedMain = main;
    } else if (main) {
        state.style = PinStyle::Main;
        state.moveHandle = selectionType == 10;
    } else if (selectionType == 2) {
        state.style = PinStyle::Multi;
    }
    const QSizeF size = shadow ? kPinHeadShadowSize : kPinHeadSize;
    const double raise = shadow ? 10.0 : 0.0;
    QImage image = pinArtCanvas(size, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The map pin's head shapes lowered by 22 points onto the canvas (raised again by the shadow's room).
    const double h = size.height() + 22.0 - raise;
    if (shadow) {
        // The outermost shape's shadow: 4 points right, 6 down, softened over 4 points.
        const bool ringed = state.style == PinStyle::Main || state.style == PinStyle::Multi;
        const QRectF outer = ringed ? pinArtRect(0, 22, 17, 17, h) : pinArtRect(1, 23, 15, 15, h);
        const QRectF cast = outer.translated(4.0, 6.0);
        for (int i = 4; i >= 0; --i) {
            pinArtOval(p, cast.adjusted(-i, -i, i, i), pinArtWhite(0.0, 0.65 / 5.0));
        }
    }
    drawPinHead(p, state, colors, h);
    return image;
}

QImage drawPinFootImage(double scale) {
    QImage image = pinArtCanvas(kPinFootSize, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF top(kPinFootTip.x(), 0.0);
    p.setPen(QPen(pinArtWhite(0.15), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top, kPinFootTip);
    p.setPen(QPen(pinArtWhite(1.0, 0.35), 0.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top + QPointF(-0.5, 0), kPinFootTip + QPointF(-0.4, -2.0));
    return image;
}

QColor searchMarkerTint(bool dark) { return dark ? QColor(255, 159, 10) : QColor(255, 149, 0); }

QImage drawSearchMarkerImage(bool dark, double scale) {
    QImage image = pinArtCanvas(kSearchMarkerSize, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A balloon: a circle narrowing to the tip at the bottom centre, with a thin dark rim.
    const double w = kSearchMarkerSize.width();
    const double r = w / 2.0 - 1.0;
    const QPointF centre(w / 2.0, r + 1.0);
    const QPointF tip(w / 2.0, kSearchMarkerSize.height() - 0.5);
    QPainterPath balloon;
    balloon.moveTo(tip);
    balloon.cubicTo(QPointF(centre.x() - r * 0.35, tip.y() - 6.0), QPointF(centre.x() - r, centre.y() + r * 0.9),
                    QPointF(centre.x() - r, centre.y()));
    balloon.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 180.0, -180.0);
    balloon.cubicTo(QPointF(centre.x() + r, centre.y() + r * 0.9), QPointF(centre.x() + r * 0.35, tip.y() - 6.0), tip);
    balloon.closeSubpath();
    p.setPen(QPen(QColor(0, 0, 0, 60), 0.8));
    p.setBrush(searchMarkerTint(dark));
    p.drawPath(balloon);
    // The loupe glyph in white: a ring and its handle down to the right.
    const double g = r * 0.42;
    const QPointF lens = centre + QPointF(-g * 0.25, -g * 0.25);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(lens, g, g);
    const double d = g / std::sqrt(2.0);
    p.drawLine(lens + QPointF(d, d), lens + QPointF(d + g * 0.8, d + g * 0.8));
    return image;
}

QSizeF menuPinHeadSize(int64_t imageType) {
    if (imageType == 0) {
        return kPinHeadSize;
    }
    const double left = imageType == 1 ? 15.0 : imageType == 2 ? 10.0 : 25.0;
    return {18.0 + left, imageType == 1 ? 18.0 : 20.0};
}

QImage drawMenuPinHead(const QImage& head, int64_t imageType, PinRating rating, int64_t marker,
                       const PinBadgeColors& colors, bool dark, double scale) {
    if (imageType == 0) {
        return head;
    }
    const QSizeF size = menuPinHeadSize(imageType);
    const double left = size.width() - 18.0;
    const double h = size.height();
    QImage image = pinArtCanvas(size, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF headSize = head.deviceIndependentSize();
    p.drawImage(pinArtRect(left, imageType == 1 ? 0.0 : 2.0, headSize.width(), headSize.height(), h), head);
    if (rating != PinRating::None) {
        const bool keeper = rating == PinRating::Keeper;
        const bool rejected = rating == PinRating::Rejected;
        const double x = imageType == 1 ? (rejected ? 0.0 : 1.0) : (rejected ? 10.0 : 11.0);
        const double y = imageType == 1 ? (keeper ? 4.0 : 5.0) : (keeper ? 6.0 : 7.0);
        drawTintedRating(p, rating, pinArtRect(x, y, kPinRatingSymbolSize.width(), kPinRatingSymbolSize.height(), h),
                         colors.tint, dark, size, scale);
    }
    if (marker != 0) {
        const int64_t squares = std::clamp<int64_t>(marker, 1, 5);
        const double y0 = marker == 1 ? 8.0 : marker == 2 ? 6.0 : marker == 3 ? 4.0 : marker == 4 ? 1.0 : 0.0;
        p.setPen(Qt::NoPen);
        for (int64_t i = 0; i < squares; ++i) {
            p.fillRect(pinArtRect(0, y0 + 4.0 * static_cast<double>(i), 4, 4, h),
                       dark ? pinArtWhite(0.0, 0.4) : pinArtWhite(1.0, 0.4));
        }
        for (int64_t i = 0; i < squares; ++i) {
            p.fillRect(pinArtRect(1, y0 + 1 + 4.0 * static_cast<double>(i), 2, 2, h), colors.base);
        }
    }
    return image;
}

double pinZPriority(bool isMainSelection, bool isMultiSelected, bool looksDeactivated) {
    if (isMainSelection) {
        return 1000.0;
    }
    if (isMultiSelected) {
        return 750.0;
    }
    return looksDeactivated ? 0.0 : 500.0;
}

QRectF pinHitRect(const QRectF& frame) {
    return {frame.topLeft(), QSizeF(frame.width() - 15.0, frame.height() - 19.0)};
}

std::optional<QImage> PinImageCache::find(const QString& key) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        return std::nullopt;
    }
    m_uses.splice(m_uses.begin(), m_uses, it->use);
    return it->image;
}

void PinImageCache::insert(const QString& key, const QImage& image) {
    if (m_entries.contains(key)) {
        return;
    }
    m_uses.push_front(key);
    m_entries.insert(key, Entry{image, m_uses.begin()});
    while (m_entries.size() > static_cast<qsizetype>(m_limit) && !m_uses.empty()) {
        m_entries.remove(m_uses.back());
        m_uses.pop_back();
    }
}

void PinImageCache::remove(const QString& key) {
    const auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        m_uses.erase(it->use);
        m_entries.erase(it);
    }
}

void PinImageCache::clear() {
    m_entries.clear();
    m_uses.clear();
}

}   // namespace mappins

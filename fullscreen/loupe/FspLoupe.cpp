#include "fullscreen/loupe/FspLoupe.h"

#include <algorithm>
#include <cmath>

namespace {

// Ceilings of values computed in floating point: 10 × 0.3 is a hair above 3 and must stay 3.
constexpr double kLoupeCeilSlack = 1e-9;

double loupeCeil(double value) { return std::ceil(value - kLoupeCeilSlack); }

// Half a point either way keeps content and mouse together when the frame lands on whole points.
double loupeSinglePrecisionCeil(double value) { return std::ceil(static_cast<double>(static_cast<float>(value))); }

}   // namespace

// --- Rules ----------------------------------------------------------------------------------------------------------

double FspLoupe::magnification(double step) { return step >= 0.0 ? step + 1.0 : 1.0 / (1.0 - step); }

std::optional<double> FspLoupe::lowestStep(QSizeF content, QSizeF shown, bool upscaleable) {
    if (content.width() <= 0.0 || content.height() <= 0.0 || shown.width() <= 0.0 || shown.height() <= 0.0) {
        return std::nullopt;
    }
    const double r = std::max(shown.width() / content.width(), shown.height() / content.height());
    if (std::abs(r - 1.0) < kLoupeCeilSlack) {
        return 1.0;
    }
    if (upscaleable) {
        return loupeCeil(r) - 1.0;
    }
    return 1.0 - 1.0 / (loupeCeil(10.0 * r) / 10.0);
}

QString FspLoupe::badgeText(double step) {
    if (step == 0.0) {
        return {};
    }
    const double percent = 100.0 * magnification(step);
    const double rounded = std::round(percent);
    const int shown = static_cast<int>(rounded);
    return std::abs(percent - rounded) < 1e-6 ? QStringLiteral("%1 %").arg(shown)
                                              : QStringLiteral("\u2248 %1 %").arg(shown);
}

bool FspLoupe::isJustAltLoupeable(QSizeF target, QSizeF unscaled) {
    if (target.width() <= 0.0 || target.height() <= 0.0 || unscaled.width() <= 0.0 || unscaled.height() <= 0.0) {
        return false;
    }
    const double r = std::max(target.width() / unscaled.width(), target.height() / unscaled.height());
    return loupeCeil(r) < kMaxStep + 1.0;
}

QSizeF FspLoupe::frameSize(double storedSide, QSizeF window) {
    const double larger = std::max(window.width(), window.height());
    const double side = std::min(std::max(storedSide, kMinSide), larger);
    return {std::min(side, window.width()), std::min(side, window.height())};
}

FspLoupe::Placement FspLoupe::centredFrame(QPointF mouse, QSizeF size, QSizeF window, bool rounded) {
    const auto clamp = [](double origin, double extent, double room, double& diversion) {
        diversion = 0.0;
        if (origin < 0.0) {
            diversion = origin;
            return 0.0;
        }
        if (origin > room - extent) {
            diversion = origin - (room - extent);
            return room - extent;
        }
        return origin;
    };
    Placement placement;
    double dx = 0.0;
    double dy = 0.0;
    const double x = clamp(mouse.x() - size.width() / 2.0, size.width(), window.width(), dx);
    const double y = clamp(mouse.y() - size.height() / 2.0, size.height(), window.height(), dy);
    placement.diversion = {dx, dy};
    if (rounded) {
        placement.frame = QRectF(std::round(x), std::round(y), std::round(size.width()), std::round(size.height()));
    } else {
        const double left = std::floor(x);
        const double top = std::floor(y);
        placement.frame = QRectF(left, top, std::ceil(x + size.width()) - left, std::ceil(y + size.height()) - top);
    }
    return placement;
}

QPointF FspLoupe::scrollPoint(const ScrollGeometry& g, QPointF mouse, QPointF diversion, bool pinned) {
    const double W = g.window.width();
    const double H = g.window.height();
    const double Tw = g.shown.width();
    const double Th = g.shown.height();
    const double Iw = g.imageView.width();
    const double Ih = g.imageView.height();
    const double Sw = g.scroll.width();
    const double Sh = g.scroll.height();
    if (Tw <= 0.0 || Th <= 0.0) {
        return {};
    }
    const double Gx = W - Tw;
    const double Gy = H - Th;
    const double gx = Gx / 2.0;
    const double gy = Gy / 2.0;
    // The photo's spot under the mouse in the middle of the viewport.
    const double Px = (mouse.x() - gx) / Tw * Iw - Sw / 2.0;
    const double Py = (mouse.y() - gy) / Th * Ih - Sh / 2.0;
    if (pinned) {
        const double k = Iw / Tw;
        const double ex = (k * W - Iw) / 2.0;
        const double ey = (k * H - Ih) / 2.0;
        const double Qx = std::min((Iw - Sw) + ex - kInset, std::max(kInset - ex, Px));
        const double Qy = std::min((Ih - Sh) + ey - kInset, std::max(kInset - ey, Py));
        return {loupeSinglePrecisionCeil(Qx - (diversion.x() + kInset)),
                loupeSinglePrecisionCeil(Qy - (diversion.y() + kInset))};
    }
    double Rx = Px - (diversion.x() + kInset);
    double Ry = Py - (diversion.y() + kInset);
    // Near the photo's edges the content stops where the magnified edge meets the edge on screen.
    const bool landscape = W > H;
    const double L = landscape ? W : H;
    const double sL = landscape ? Sw : Sh;
    const double eL = landscape ? Iw : Ih;
    const double M = landscape ? H : W;
    const double eM = landscape ? Ih : Iw;
    const auto limit = [&](double g, bool minor) {
        if (sL <= L - g - kInset) {
            return g;
        }
        double v = g - (sL - (L - g - kInset));
        if (L > eL + kInset) {
            v = std::max(v, (L - eL + 10.0) / 2.0);
        }
        if (minor) {
            v = std::max(v, (M - eM + 10.0) / 2.0);
        }
        return v;
    };
    const double lx = limit(gx, !landscape);
    const double ly = limit(gy, landscape);
    const double ax = Gx > 10.0 ? kInset : 0.0;
    const double ay = Gy > 10.0 ? kInset : 0.0;
    const auto edge = [](double R, double O, double Ow, double room, double l, double a, double I, double S) {
        if (O - R + a > l) {
            return O + a - l;
        }
        const double A = I - 10.0 - S;
        const double far = std::trunc(O + Ow - room + l);
        if (a + std::trunc(R - A) > far) {
            return A + far - a;
        }
        return R;
    };
    Rx = edge(Rx, g.frame.x(), g.frame.width(), W, lx, ax, Iw, Sw);
    Ry = edge(Ry, g.frame.y(), g.frame.height(), H, ly, ay, Ih, Sh);
    return {loupeSinglePrecisionCeil(Rx), loupeSinglePrecisionCeil(Ry)};
}

double FspLoupe::amountForMagnify(double magnification) {
    return std::floor(static_cast<double>(static_cast<float>(magnification) * 200.0f));
}

double FspLoupe::amountForScroll(double deltaX, double deltaY, bool precise) {
    float delta = static_cast<float>(deltaY != 0.0 ? deltaY : deltaX);
    if (!precise) {
        delta *= 30.0f;
    }
    return std::floor(static_cast<double>(delta / 5.0f));
}

// --- State ----------------------------------------------------------------------------------------------------------

FspLoupe::FspLoupe(Host host) : m_host(std::move(host)) {}

QRectF FspLoupe::validWindow() const { return QRectF(QPointF(0, 0), m_host.windowSize()); }

QSizeF FspLoupe::imageViewSize() const {
    const double m = magnification(m_step);
    return {m_content.width() * m + 2.0 * kInset, m_content.height() * m + 2.0 * kInset};
}

QRectF FspLoupe::scrollFrame() const {
    return {kInset, kInset, std::max(0.0, m_frame.width() - 2.0 * kInset),
            std::max(0.0, m_frame.height() - 2.0 * kInset)};
}

QRectF FspLoupe::imageRect() const { return {QPointF(-m_scroll.x(), -m_scroll.y()), imageViewSize()}; }

void FspLoupe::scrollFor(QPointF mouse, QPointF diversion) {
    ScrollGeometry g;
    g.frame = m_frame;
    g.scroll = scrollFrame().size();
    g.imageView = imageViewSize();
    g.shown = m_host.shownSize();
    g.window = m_host.windowSize();
    m_scroll = scrollPoint(g, mouse, m_pin ? QPointF() : diversion, m_pin.has_value());
}

bool FspLoupe::open(const QImage& image, QSizeF content, bool upscaleable, bool cursorHidden) {
    const QSizeF window = m_host.windowSize();
    const std::optional<double> lowest = lowestStep(content, m_host.shownSize(), upscaleable);
    if (image.isNull() || !lowest || window.isEmpty()) {
        return false;
    }
    m_image = image;
    m_content = content;
    m_minStep = *lowest;
    m_step = std::max(m_step, m_minStep);
    const QPointF mouse = m_host.mouseLocation();
    const QSizeF size = frameSize(m_host.storedSide(), window);
    const Placement placement = centredFrame(mouse, size, window, false);
    if (!m_pin) {
        m_frame = placement.frame;
    }
    m_animateFrame = false;
    scrollFor(mouse, placement.diversion);
    m_shouldHideCursor = m_shouldHideCursor || cursorHidden;
    m_hideCursor = m_shouldHideCursor && !m_pin;
    m_isOpen = true;
    m_host.changed();
    return true;
}

void FspLoupe::exchangeImage(const QImage& image) {
    if (!m_isOpen || image.isNull()) {
        return;
    }
    m_image = image;
    m_host.changed();
}

void FspLoupe::close() {
    const bool wasOpen = m_isOpen;
    m_isOpen = false;
    m_pin.reset();
    m_hideCursor = false;
    m_step = 0.0;
    m_otherButtonDown = false;
    m_image = {};
    if (wasOpen) {
        m_host.changed();
    }
}

void FspLoupe::moved(QPointF mouse, bool command) {
    if (!m_isOpen) {
        return;
    }
    m_animateFrame = false;
    if (!command) {
        if (m_shouldHideCursor && !m_hideCursor && m_pin) {
            m_hideCursor = true;
        }
        m_pin.reset();
        const Placement placement = centredFrame(mouse, m_frame.size(), m_host.windowSize(), true);
        m_frame = placement.frame;
        scrollFor(mouse, placement.diversion);
    } else {
        if (!m_pin) {
            m_pin = mouse;
            m_hideCursor = false;
        }
        scrollFor(mouse, {});
    }
    m_host.changed();
}

void FspLoupe::deltaed(const Delta& delta) {
    if (!m_isOpen) {
        return;
    }
    if (delta.momentum == Momentum::Changed && m_ignoreSession) {
        return;
    }
    if (delta.momentum != Momentum::Changed) {
        m_sessionType = -1;
        m_maxTemp = -1;
        m_minTemp = -1;
        m_ignoreSession = false;
    }
    const double amount = delta.isMagnify ? amountForMagnify(delta.magnification)
                                          : amountForScroll(delta.deltaX, delta.deltaY, delta.precise);
    if ((!delta.option && !m_otherButtonDown && m_sessionType != 2) || m_sessionType == 1) {
        if (delta.momentum == Momentum::Began) {
            m_sessionType = 1;
        }
        changeSize(amount, &delta, delta.command);
        return;
    }
    if (delta.momentum == Momentum::Began) {
        if (m_host.now() < m_blockedTill) {
            m_ignoreSession = true;
            return;
        }
        m_sessionType = 2;
    }
    if (delta.momentum == Momentum::Began || delta.momentum == Momentum::Changed) {
        // A momentum scroll never carries the magnification across 100 %.
        if (m_maxTemp == -1 && m_minTemp == -1) {
            m_maxTemp = m_step < 0.0 ? 0 : -1;
            m_minTemp = m_step > 0.0 ? 0 : -1;
        }
    }
    changeMagnification(amount / 50.0, &delta);
}

void FspLoupe::changeSize(double amount, const Delta* event, bool command) {
    if (!m_isOpen) {
        return;
    }
    const QSizeF window = m_host.windowSize();
    const double W = window.width();
    const double H = window.height();
    const QRectF old = m_frame;
    const QPointF mouse = m_host.mouseLocation();
    if ((command || m_pin) && !m_pin) {
        m_pin = mouse;
        m_hideCursor = false;
    }
    QPointF centre = m_pin ? *m_pin : mouse;
    centre = QPointF(std::floor(static_cast<float>(centre.x())), std::floor(static_cast<float>(centre.y())));
    const double s0 = std::max(old.width(), old.height());
    double x = centre.x() - s0 / 2.0 - amount;
    double y = centre.y() - s0 / 2.0 - amount;
    double n = 2.0 * amount + (W > H ? old.width() : old.height());
    if (n < kMinSide) {
        n = kMinSide;
        x = centre.x() - kMinSide / 2.0;
        y = centre.y() - kMinSide / 2.0;
    }
    const auto clamp = [](double& origin, double room, double extent) {
        double diversion = 0.0;
        if (origin < 0.0) {
            diversion = origin;
            origin = 0.0;
        } else if (origin > room - extent) {
            diversion = origin - (room - extent);
            origin = room - extent;
        }
        return diversion;
    };
    double dx = clamp(x, W, n);
    double dy = clamp(y, H, n);
    double width = n;
    double height = n;
    if (n > H) {
        height = H;
        y = 0.0;
        dy = centre.y() - H / 2.0;
    }
    if (n > W) {
        width = W;
        x = 0.0;
        dx = centre.x() - W / 2.0;
    }
    const double left = std::floor(x);
    const double top = std::floor(y);
    const QRectF next(left, top, std::ceil(x + width) - left, std::ceil(y + height) - top);
    if (next == old) {
        return;
    }
    m_frame = next;
    m_animateFrame = event == nullptr;
    scrollFor(mouse, m_pin ? QPointF() : QPointF(dx, dy));
    m_host.storeSide(W <= H ? height : width);
    m_host.changed();
}

void FspLoupe::changeMagnification(double amount, const Delta* event) {
    if (!m_isOpen || m_host.now() < m_blockedTill) {
        return;
    }
    const double old = m_step;
    double step = m_step;
    if (!event) {
        // The keys go from whole step to whole step.
        step = amount > 0.0 ? std::floor(step) : std::ceil(step);
    }
    step += amount;
    if (amount > 0.0) {
        step = std::min(step, m_maxTemp == 0 ? 0.0 : kMaxStep);
    } else {
        step = std::max(step, (m_minTemp == 0 && m_minStep < 0.0) ? 0.0 : m_minStep);
    }
    if (step == old) {
        return;
    }
    // A direct scroll or pinch that reaches or crosses 100 % stops there for a moment.
    if (event && event->momentum == Momentum::None && ((old > 0.0 && step <= 0.0) || (old < 0.0 && step >= 0.0))) {
        step = 0.0;
        m_blockedTill = m_host.now() + kDetentSeconds;
    }
    m_step = step;
    m_animateFrame = false;
    const QPointF mouse = m_host.mouseLocation();
    if (m_pin) {
        scrollFor(mouse, {});
        m_host.changed();
    } else {
        moved(mouse, false);
    }
}

std::optional<QImage> FspLoupe::cachedImage(const QString& key) {
    const auto found =
        std::find_if(m_cache.begin(), m_cache.end(), [&key](const auto& entry) { return entry.first == key; });
    if (found == m_cache.end()) {
        return std::nullopt;
    }
    auto entry = *found;
    m_cache.erase(found);
    m_cache.push_back(entry);
    return entry.second;
}

void FspLoupe::cacheImage(const QString& key, const QImage& image) {
    std::erase_if(m_cache, [&key](const auto& entry) { return entry.first == key; });
    m_cache.emplace_back(key, image);
    while (m_cache.size() > kCacheLimit) {
        m_cache.pop_front();
    }
}

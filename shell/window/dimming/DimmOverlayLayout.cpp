#include "shell/window/dimming/DimmOverlayLayout.h"

#include <cmath>

namespace DimmOverlayLayout {

std::optional<Frames> layout(const QRectF& p, const QSizeF& label, double progressHeight, const QSizeF& cancel) {
    if (p.height() < kMinPositioningHeight) {
        return std::nullopt;
    }
    // The halves are taken in single precision, as the stored layouts were measured.
    const auto half = [](double whole, double part) {
        return static_cast<double>(std::floor(static_cast<float>(whole) / 2.0F - static_cast<float>(part) / 2.0F));
    };
    Frames f;
    f.label = QRectF(p.x() + half(p.width(), label.width()), p.y() + half(p.height(), label.height()), label.width(),
                     label.height());
    f.progress = QRectF(p.x(), f.label.y() - progressHeight - kLabelGap, p.width(), progressHeight);
    f.cancel = QRectF(p.x() + half(p.width(), cancel.width()), f.progress.y() - cancel.height(), cancel.width(),
                      cancel.height());
    return f;
}

}   // namespace DimmOverlayLayout

#pragma once

#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <optional>

// Where the dimming overlay puts its progress content inside the positioning frame P (the area behind the
// content): the label A centred in P, the progress bar B across P 20 points below A, the cancel button C centred
// below B. Coordinates with y upwards, as the overlay lays them out.
namespace DimmOverlayLayout {

// A positioning frame lower than this leaves the content where it is.
inline constexpr double kMinPositioningHeight = 30;
// The gap between the label and the progress bar.
inline constexpr double kLabelGap = 20;

struct Frames {
    QRectF label;   // A
    QRectF progress;   // B
    QRectF cancel;   // C
};

// None when P is too low for the content.
[[nodiscard]] std::optional<Frames> layout(const QRectF& positioning, const QSizeF& label, double progressHeight,
                                           const QSizeF& cancel);

}   // namespace DimmOverlayLayout

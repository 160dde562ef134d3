#pragma once

#include <QtCore/QRectF>

#include <cstdint>

// The status bar's arithmetic: the slider's shift beside the previews-bar button, the knob placed on a value,
// the centred status text, and the bits of its optional buttons. Pure.
namespace StatusBarLayout {

// The slider sits 20 points left of its base with the previews-bar button (mode not 0) and 15 points right of
// it without. Given the slider's x and the shift applied so far, the new x and the new shift; calling it
// twice with the same mode leaves the slider where the first call put it.
struct SliderShift {
    double x = 0;
    double correction = 0;
};
[[nodiscard]] SliderShift setResizerPosition(double sliderX, double currentCorrection, int64_t mode);

// The knob centred on the value: the track is the bounds narrowed on each side by half the knob's width (rounded
// up); minimum = maximum puts the knob at the track's left end.
[[nodiscard]] QRectF correctKnobRect(const QRectF& knob, const QRectF& bounds, double value, double minimum,
                                     double maximum);

// The status text under the timelines: its x and width in a bar of the given width. The reserve makes room
// for the progress text (70) or the progress indicator (30).
struct TextPlacement {
    double x = 0;
    double width = 0;
};
[[nodiscard]] TextPlacement bottomStatusTextPlacement(double barWidth, double textWidth, bool progressTextVisible,
                                                      bool progressIndicatorVisible);

// The optional buttons' bits (user default "StatusBarButtonsStates"): tags 1 to 7 flip bit tag − 1; other tags
// keep the value.
[[nodiscard]] int64_t toggledButtonStates(int64_t states, int64_t tag);

}   // namespace StatusBarLayout

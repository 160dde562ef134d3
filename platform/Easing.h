#pragma once

// The system's standard timing curves for animations.

class QEasingCurve;

namespace platform {

// Ease-in: slow at the start, a cubic Bézier curve through (0.42, 0) and (1, 1).
[[nodiscard]] const QEasingCurve& easeInCurve();

}   // namespace platform

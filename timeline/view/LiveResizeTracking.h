#pragma once

#include <QtCore/QRectF>

#include <optional>

// Keeps the user's place while the strip's geometry changes under the pointer: a live window resize keeps the part
// of the selected item that was visible (the same side), thumb sizing keeps the visible centre at the same
// proportional place and the selected item's visible fraction. Rectangles are strip x with any y; widened frames
// (x - 10, width + 20). Pure: the view scrolls to what it answers.
class LiveResizeTracking {
public:
    struct Inputs {
        bool hasSelection = false;
        QRectF selectedWidened;   // the selected item's widened frame in the current geometry
        QRectF visible;   // the visible stretch before any correction
        double frameWidth = 0.0;   // the strip's width
        double xtraScrollAreaWidth = 0.0;
        bool isThumbSizing = false;
    };

    // At the start of a resize or of thumb sizing.
    void setLiveResizeTrackingValues(const Inputs& in);
    void clearLiveResizeTrackingValues();
    // After each relayout: the scroll x that keeps the place; none to leave the strip where it is.
    [[nodiscard]] std::optional<double> trackTrackRect(const Inputs& in);

    // The smallest scroll that shows the rectangle fully, from the visible stretch.
    static double revealX(const QRectF& rect, const QRectF& visible);
    // Scroll x that puts a frame at an offset from the visible left edge; offset 0 centres it (halves away from 0).
    static double focusX(const QRectF& frame, double visibleWidth, double offset);

    [[nodiscard]] bool isTracking() const { return !m_trackRect.isNull() || m_isThumbSizing; }
    [[nodiscard]] double factorAtStart() const { return m_factorAtStart; }
    [[nodiscard]] double visibleCenterFactor() const { return m_visibleCenterFactor; }

private:
    QRectF m_trackRect;   // stored without the extra scroll area
    QRectF m_selectedBefore;   // ditto
    float m_visibleCenterFactor = 0.0f;
    float m_factorAtStart = 1.0f;
    bool m_isThumbSizing = false;
};

#pragma once

#include "media/thumbs/ThumbViewLayer.h"

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <array>
#include <cstdint>

// The picture layer of a media item in a timeline or a grid: what the view's drawing takes at its next display.
// Main thread only.
class MyThumbLayer : public ThumbViewLayer {
public:
    // The picture drawn at the next display.
    [[nodiscard]] const QImage& upcomingContents() const { return m_upcomingContents; }
    void setUpcomingContents(QImage image) { m_upcomingContents = std::move(image); }
    // Values of 2 or more stand for a picture drawn fully opaque under a translucent overlay.
    [[nodiscard]] double upcomingOpacity() const { return m_upcomingOpacity; }
    void setUpcomingOpacity(double opacity) { m_upcomingOpacity = opacity; }
    [[nodiscard]] bool doesNeedFlip() const { return m_doesNeedFlip; }
    void setDoesNeedFlip(bool flip) { m_doesNeedFlip = flip; }
    [[nodiscard]] bool isDarkMode() const { return m_isDarkMode; }
    void setIsDarkMode(bool dark) { m_isDarkMode = dark; }
    // Filled behind a picture with alpha or one drawn with partial opacity.
    [[nodiscard]] const std::array<QColor, 2>& upcomingBackgroundColors() const { return m_upcomingBackgroundColors; }
    void setUpcomingBackgroundColors(const std::array<QColor, 2>& colors) { m_upcomingBackgroundColors = colors; }
    // The ThumbSelectionType the layer was drawn with.
    [[nodiscard]] int64_t currentSelectionType() const { return m_currentSelectionType; }
    void setCurrentSelectionType(int64_t type) { m_currentSelectionType = type; }

protected:
    // The picture's opacity is taken as asked (its codes of 2 and more are the upcoming opacity's).
    [[nodiscard]] double shownOpacity(double requested) const override { return requested; }

private:
    QImage m_upcomingContents;
    double m_upcomingOpacity = 1.0;
    bool m_doesNeedFlip = false;
    bool m_isDarkMode = false;
    std::array<QColor, 2> m_upcomingBackgroundColors;
    int64_t m_currentSelectionType = 0;
};

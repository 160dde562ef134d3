#pragma once

#include <functional>
#include <utility>

// A layer that a timeline or a grid shows for a media item: the picture, its badges and its date labels. The views
// (timelines, grids) draw them; what the thumbnail service and the per-view records need of a layer lives here.
// Main thread only.
class ThumbViewLayer {
public:
    ThumbViewLayer() = default;
    virtual ~ThumbViewLayer() = default;
    ThumbViewLayer(const ThumbViewLayer&) = delete;
    ThumbViewLayer& operator=(const ThumbViewLayer&) = delete;

    [[nodiscard]] double opacity() const { return m_opacity; }
    // The layer takes the opacity its kind shows for the one asked for.
    void setOpacity(double opacity) { m_opacity = shownOpacity(opacity); }
    // Device pixels per point of the screen the layer is shown on.
    [[nodiscard]] double contentsScale() const { return m_contentsScale; }
    void setContentsScale(double scale) { m_contentsScale = scale; }

    // The layer wants to be drawn again; the view clears the mark when it drew the layer.
    void setNeedsDisplay() { m_needsDisplay = true; }
    [[nodiscard]] bool needsDisplay() const { return m_needsDisplay; }
    void clearNeedsDisplay() { m_needsDisplay = false; }

    // The view that shows the layer says how it takes the layer out again; removeFromSuperlayer() does that once.
    void setSuperlayerRemoval(std::function<void()> removal) { m_removal = std::move(removal); }
    [[nodiscard]] bool isInSuperlayer() const { return static_cast<bool>(m_removal); }
    void removeFromSuperlayer() {
        if (auto removal = std::exchange(m_removal, nullptr)) {
            removal();
        }
    }

protected:
    // The opacity a layer of this kind shows when `requested` is asked for.
    [[nodiscard]] virtual double shownOpacity(double requested) const = 0;

private:
    double m_opacity = 1.0;
    double m_contentsScale = 1.0;
    bool m_needsDisplay = false;
    std::function<void()> m_removal;
};

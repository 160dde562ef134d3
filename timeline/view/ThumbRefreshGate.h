#pragma once

// Decides when the strip's layout pass renders thumbnails. Pictures are rendered only while the strip is at rest:
// while the thumbnail size is being dragged the layers are dropped and one refresh follows once the size has stood
// still for a tick; while the scroll bar's knob is dragged nothing is rendered unless the knob moved less than one
// thumb in a tick after a faster stretch. Tick-driven: the view's timers call the ticks every kTickMs (tests call them
// directly), so the rules need no clock of their own. Main thread only.
class ThumbRefreshGate {
public:
    // Both the sizing check and the knob's redraw come every 0.25 s.
    static constexpr int kTickMs = 250;

    // --- Thumb sizing.
    // The size control was taken: true when the sizing tick should start (not while sizing or a tick runs already).
    bool startThumbSizing(float thumbSize);
    // A size change the size control did not start (a menu step): sizing without ticks.
    void setIsThumbSizing(bool on) { m_isThumbSizing = on; }
    enum class SizingTick { StopTimer, Recorded, ForceRefresh, Nothing };
    // Every tick: a size that stood still since the last tick (and was not refreshed at yet) forces one refresh.
    SizingTick validateThumbSizing(float thumbSize);
    // The size control was let go: sizing ends; the caller stops the tick and lays out.
    void disableThumbSizing();
    // The end of a size tracking without the control: sizing ends, the tick (if any) stops at its next call.
    void clearThumbSizing();
    [[nodiscard]] bool isThumbSizing() const { return m_isThumbSizing; }
    [[nodiscard]] bool isSizingTimerRunning() const { return m_sizingTimer; }

    // --- The scroll bar's knob (live scrolling).
    void willStartLiveScroll() { m_isLiveScrolling = true; }
    // The live scroll ended: the caller lays out.
    void didEndLiveScroll() { m_isLiveScrolling = false; }
    [[nodiscard]] bool isLiveScrolling() const { return m_isLiveScrolling; }
    enum class Knob { Nothing, EndLiveScroll, Layout };
    // Every tick while the knob is held, and once more a tick after it was let go (`afterRelease`).
    Knob redrawDuringKnobbing(double originX, bool afterRelease, float thumbSize);

    // --- The layout pass.
    enum class Pass {
        Refresh,   // render what the visible range needs
        DropAllLayers,   // sizing: the layers no longer fit; nothing is rendered
        Keep,   // sizing or moving: the layers stay as they are, nothing is rendered
    };
    [[nodiscard]] Pass layout(double frameHeight, float thumbSize, bool quickScroll);
    // The layout rendered: a forced or knob refresh is used up.
    void refreshed();

private:
    bool m_isThumbSizing = false;
    bool m_sizingTimer = false;
    float m_oldThumbSize = 0.0f;
    float m_lastForceAt = -1.0f;
    bool m_isForcedRefresh = false;
    double m_heightAtForcedRefresh = 0.0;
    double m_thumbAtForcedRefresh = 0.0;

    bool m_isLiveScrolling = false;
    bool m_needsKnobbingRefresh = false;
    bool m_isKnobbingRefresh = false;
    double m_lastKnobbingAt = 0.0;
};

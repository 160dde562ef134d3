#pragma once

#include <cstdint>
#include <vector>

class MySinglePic;

// What the timelines' model asks of the strip that draws one timeline. The strip widget implements it; tests
// record the calls. Every call comes on the main thread.
class TimelineView {
public:
    virtual ~TimelineView() = default;

    // Redraws the place of one item (its thumb grown by the gap between thumbs).
    virtual void refreshPic(MySinglePic* pic) = 0;
    // Redraws the whole strip.
    virtual void redrawAll() = 0;
    // Brings the main selection (or the target) into view; true when the strip scrolled for it.
    virtual bool scrollIfNecessary() = 0;
    // The width in points of the part of the thumb at this position of the shown list that lies inside the
    // visible stretch of the strip (0 when off screen), and the thumb's full width.
    [[nodiscard]] virtual double visibleWidthOfThumb(int64_t index) const = 0;
    [[nodiscard]] virtual double thumbSize() const = 0;
    // The timeline's shown list was replaced.
    virtual void sourceChanged() {}
    // The grid that presents this timeline's list updates these items (none: every item).
    virtual void notifyJustRelatedGrid(const std::vector<MySinglePic*>& pics) {}
};

#pragma once

#include <cstdint>
#include <optional>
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
    virtual void sourceChanged() = 0;
    // The system's time zone changed: dates are broken into the new zone and the view redraws.
    virtual void updateDateFormatters() = 0;
    // A new calendar day began: the date labels are built anew ("today" has moved) and drawn.
    virtual void addDateTimeLayers() = 0;
    // The item that is to keep its place on screen across a rebuild of the source, and its x in the visible
    // stretch; none without one.
    struct Anchor {
        MySinglePic* pic = nullptr;
        double x = 0.0;
    };
    [[nodiscard]] virtual std::optional<Anchor> itemToKeepInPlace(bool isPreviewOrigin) const = 0;
    // Scrolls so that the item stands at x in the visible stretch.
    virtual void focusPic(MySinglePic* pic, double x, bool animated) = 0;
    // Scrolls the main item (or the target) into view when it is not, and redraws.
    virtual void redrawAfterFocussingPossiblePicSelection() = 0;
    // The grid that presents this timeline's list updates these items (none: every item).
    virtual void notifyJustRelatedGrid(const std::vector<MySinglePic*>& pics) = 0;
    // While set, the view does not scroll by itself when the selection changes (whoever set it scrolls afterwards).
    virtual void setIsScrollingCaredFor(bool caredFor) = 0;
    // A grid presenting this timeline's list shows where the timeline's keyboard move puts the items: the target's
    // index, the drop type and the direction (2 right, 1 left); all -1 when there is none.
    virtual void setTimelineDragTargetIndex(int64_t index, int64_t type, int64_t direction) = 0;
};

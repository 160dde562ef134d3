#pragma once

#include "timeline/view/StripInput.h"

#include <cstdint>
#include <memory>

class MyTimeline;
class MySinglePic;

// What a press and a release of the mouse button on a strip do to its timeline's selection. It keeps the state of
// one press series (the click count that makes the double action, the pending deselection after a click on a date
// label, the item of another folder that becomes the target on release) and acts on the timeline's model; the
// widget turns events into presses and releases and carries out what the results ask of it.
class StripClicks {
public:
    struct Press {
        int64_t index = -1;   // the item under the pointer in the shown list, -1 for none
        InputModifiers modifiers;
        int clickCount = 1;
        int dateLabel = 0;   // 2 the leftmost date label, 1 another date label, 0 none (or a time label)
        bool labelsShown = true;
    };
    struct PressResult {
        bool armDeselectTimer = false;   // deselect everything after the double-click interval
        bool cancelDeselectTimer = false;
        bool canBeginDrag = false;   // the press may start a drag (not while the application is blocked)
        bool startsRectSelection = false;   // a drag from here draws a rectangle
        bool isRemoveDrag = false;   // a Command drag from here removes items
        bool deselectedMainByCommand = false;
    };
    struct Release {
        int64_t index = -1;
        InputModifiers modifiers;
        int clickCount = 1;
        int dateLabel = 0;
    };
    enum class ReleaseAction {
        None,
        SelectFolderAndItem,   // the item's folder is selected, then the item
        AddFolderToFolderSelection,   // the sidebar adds the item's folder to its selection
        ChangeDates,   // the date view opens for the selection
        ScrollLabelItemToFront,   // the item whose date label was double-clicked goes to the front
        ChapterPrevious,
        ChapterNext,
    };
    struct ReleaseResult {
        ReleaseAction action = ReleaseAction::None;
        MySinglePic* pic = nullptr;
    };

    explicit StripClicks(MyTimeline& timeline) : m_timeline(timeline) {}

    PressResult press(const Press& press);
    ReleaseResult release(const Release& release);
    // The pending deselection after a click on a date label is due.
    void deselectTimerFired();
    // The next press is the one that brings the window forward: the double action needs two more clicks.
    void setPressFromOutside() { m_isMouseDownFromTheOutside = true; }
    // While set, a press on no item keeps the selection (the press that gives the view the focus).
    void setShouldPreventDeselectOnNextClick(bool prevent) { m_shouldPreventDeselectOnNextClick = prevent; }

    [[nodiscard]] int clicksForDoubleAction() const { return m_clicksForDoubleAction; }
    [[nodiscard]] int64_t clickedInactivePicIndex() const { return m_clickedInactivePicIndex; }
    [[nodiscard]] int64_t shiftDragStart() const { return m_shiftDragStart; }
    [[nodiscard]] int64_t mainOnMouseDown() const { return m_mainOnMouseDown; }
    [[nodiscard]] bool wasDeselectOnNextClickPrevented() const { return m_wasDeselectOnNextClickPrevented; }

private:
    [[nodiscard]] bool inSelectedFolder(const MySinglePic* pic) const;
    [[nodiscard]] MySinglePic* itemAt(int64_t index) const;
    void pressOnSelection(const Press& press, PressResult& result);

    MyTimeline& m_timeline;
    int m_clicksForDoubleAction = 2;
    bool m_isMouseDownFromTheOutside = false;
    bool m_wasOncePerMouseDown = false;
    bool m_shouldPreventDeselectOnNextClick = false;
    bool m_wasDeselectOnNextClickPrevented = false;
    int64_t m_clickedInactivePicIndex = -1;
    // The item itself: a list rebuilt between press and release may hold another item at that index.
    std::weak_ptr<MySinglePic> m_clickedInactivePic;
    int64_t m_shiftDragStart = -1;
    int64_t m_mainOnMouseDown = -1;
};

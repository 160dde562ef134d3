#pragma once

#include "timeline/view/StripInput.h"

#include <cstdint>

class MyTimeline;
class MySinglePic;

// The keys of a strip: arrows move the main selection or the selection target and grow or shrink the
// multi-selection, Option with Left or Right jumps to the edges of runs, Home, End and the page keys scroll, Return
// asks to change dates or to select the focused item's folder. It acts on the timeline's model and answers what the
// widget is to do beyond that (scroll, pass the key on, a request to the application).
class StripKeyNavigation {
public:
    enum class Key { Left, Right, Up, Down, Home, End, PageUp, PageDown, Return, Other };
    enum class Request { None, ChangeDates, SelectFolderOfItem, AddFolderToFolderSelection };
    struct Result {
        bool passOn = false;   // the key goes on to the widget's parent handling
        int animatedScroll = 0;   // 1 to the start, 2 to the end, 3 one page back, 4 one page forward
        bool ignoringExtraScrollArea = false;
        int chapter = 0;   // -1 one date chapter back, 1 forward
        int fastRedraw = -1;   // -1 unchanged, 0 off, 1 on (an auto-repeated step)
        Request request = Request::None;
        MySinglePic* pic = nullptr;   // the item whose folder a request names
    };

    explicit StripKeyNavigation(MyTimeline& timeline) : m_timeline(timeline) {}

    Result keyDown(Key key, InputModifiers modifiers, bool isRepeat);
    // With nothing focused: the first (Right) or last (Left) shown item of the selected folder, else of the strip;
    // an item remembered from before a filter leads when a shown neighbour of it exists.
    void selectFirstOrLastBy(bool right);
    // From the position, the nearest one in the direction whose item belongs to the selected folder; the position
    // itself when there is none.
    [[nodiscard]] int64_t nextSelectableIdxInDirection(bool right, int64_t from) const;

private:
    void plainStep(bool right, bool isRepeat, Result& result);
    void extensionStep(bool right, InputModifiers modifiers, bool isRepeat, Result& result);
    void runBoundaryJump(bool right, InputModifiers modifiers, bool isRepeat, Result& result);
    bool multiSelectionBoundaryJump(bool right, bool isRepeat, Result& result);
    void changeToMainOrTarget(MySinglePic* pic);
    [[nodiscard]] bool inSelectedFolder(const MySinglePic* pic) const;
    [[nodiscard]] MySinglePic* itemAt(int64_t index) const;
    [[nodiscard]] int64_t count() const;

    MyTimeline& m_timeline;
};

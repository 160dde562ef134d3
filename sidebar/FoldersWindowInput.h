#pragma once

#include <set>

namespace sidebar {

// One input event as the folders window sees it while it is open: the application's events all pass here first,
// and each is let through or swallowed. The pointer facts are measured against the window by the caller.
struct FoldersWindowEvent {
    enum class Kind { KeyDown, ScrollWheel, LeftDown, RightDown, LeftUp, Moved, Dragged };
    enum class Key { None, Tab, Choose, Up, Down, Escape, A, Other };   // Choose: Return, Enter or Space
    Kind kind = Kind::Moved;
    Key key = Key::None;
    bool command = false;   // Ctrl stands for the design's Command
    bool option = false;   // Alt
    bool shift = false;
    bool control = false;   // the Meta key
    int clickCount = 1;
    double secondsSinceOpening = 0.0;

    bool inWindow = false;   // the pointer is inside the folders window
    bool inList = false;   // ... inside its list
    int rowUnder = -1;   // the list row under the pointer
    bool inTopStrip = false;   // the top scroll strip exists and the pointer is on it
    bool inBottomStrip = false;
    bool inTopExtended = false;   // ... or beyond the window towards the screen's top edge
    bool inBottomExtended = false;
    bool aboveCloseControl = false;   // over the toolbar control that closes the window
    bool inScrollView = true;   // for the wheel: within the list's scroll view
};

// What the input handling does to the window, the list and the folder selection. Rows are list rows: the open
// folders in their list order.
class FoldersWindowPort {
public:
    virtual ~FoldersWindowPort() = default;
    [[nodiscard]] virtual int rowCount() const = 0;
    [[nodiscard]] virtual int highlightedRow() const = 0;   // -1 for none
    virtual void highlightRow(int row) = 0;   // -1 takes the highlight off
    [[nodiscard]] virtual bool isCloseButtonFocused() const = 0;
    virtual void focusCloseButton(bool onCloseButton) = 0;
    virtual void moveHighlight(int by) = 0;   // the arrow keys
    virtual void scrollByWheel() = 0;   // the wheel event goes to the list
    [[nodiscard]] virtual bool isScrollTimerRunning() const = 0;
    [[nodiscard]] virtual bool isTopDelayRunning() const = 0;
    virtual void scrollToTop() = 0;
    virtual void scrollToBottom() = 0;
    virtual void startTopDelay() = 0;
    virtual void presentTooltip() = 0;
    virtual void dismiss() = 0;   // closes without a choice
    virtual void chooseRow(int row) = 0;   // closes and selects the row's folder (-1: none)
    // The folder selection as list rows; replacing it goes through the outline's rules and answers whether the
    // selection changed.
    [[nodiscard]] virtual std::set<int> selectedRows() const = 0;
    virtual bool selectRowsIfAllowed(const std::set<int>& rows) = 0;
    virtual void selectAll() = 0;
    virtual void deselectAll() = 0;
    virtual void focusFirstMediumOfHighlightedFolder() = 0;   // Alt: the folder's first item comes into view
    virtual void usedOption(int option) = 0;   // 1 multi-selection, 2 focus scrolling
};

// The folders window behaves like a menu: the row under the pointer is highlighted, a quick click on the pull-down
// leaves it open until a row is clicked, pressing, dragging and releasing chooses the row under the release, Return,
// Enter or Space choose the highlighted row, Escape or a click elsewhere closes. With Ctrl held clicks, keys and
// drags across rows add folders to the selection or take them out.
class FoldersWindowInput {
public:
    explicit FoldersWindowInput(FoldersWindowPort& port) : m_port(port) {}

    // A new opening: the gesture state starts over.
    void reset();
    // True when the event is swallowed.
    bool handle(const FoldersWindowEvent& event);

    // Ctrl-drags across rows toggle the rows between the start and the pointer against the selection at the start.
    void applyCmdDrag(const FoldersWindowEvent& pointer);
    void multiSelectRow(int row, bool option);

    [[nodiscard]] bool isCmdDragging() const { return m_cmdDragStartRow >= 0; }
    [[nodiscard]] bool didChangeMulti() const { return m_didChangeMulti; }
    void setDidChangeMulti() { m_didChangeMulti = true; }
    [[nodiscard]] bool didEnter() const { return m_didEnter; }
    void setDidEnter(bool entered) { m_didEnter = entered; }
    [[nodiscard]] bool wasScrolledByKey() const { return m_wasScrolledByKey; }
    void setWasScrolledByKey(bool byKey) { m_wasScrolledByKey = byKey; }

private:
    bool handleKey(const FoldersWindowEvent& event);
    bool handleLeftUp(const FoldersWindowEvent& event);
    bool handleMove(const FoldersWindowEvent& event);
    [[nodiscard]] bool isMultiAndHighlightedRowSelected() const;

    FoldersWindowPort& m_port;
    bool m_wasDown = false;
    bool m_hadFirstMouseUp = false;
    bool m_didEnter = false;
    bool m_didChangeMulti = false;
    bool m_wasScrolledByKey = false;
    int m_cmdDragStartRow = -1;
    int m_cmdDragLastFrom = -1;
    int m_cmdDragLastTo = -1;
    std::set<int> m_cmdDragStartSelection;
};

// The rows `from` to `to` (either order) toggled in a copy of the selection.
[[nodiscard]] std::set<int> toggledRows(const std::set<int>& selection, int from, int to);

}   // namespace sidebar

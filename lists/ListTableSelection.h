#pragma once

#include <cstdint>
#include <optional>
#include <set>

// The table's own selection machines for the arrow keys and the mouse: they compute the new selection, choose the
// main row and hand the result to the application through the port. Fed by events, decided without a display.
//
// Modifiers are named by role: Command (Ctrl here), Control (Meta), Option (Alt), Shift.
struct ListModifiers {
    bool shift = false;
    bool control = false;
    bool option = false;
    bool command = false;
    [[nodiscard]] bool none() const { return !shift && !control && !option && !command; }
};

// The table as the machines see it. Rows count from 0; -1 is no row.
class ListSelectionPort {
public:
    virtual ~ListSelectionPort() = default;
    [[nodiscard]] virtual int rowCount() const = 0;
    // Not deactivated, and a row of the table.
    [[nodiscard]] virtual bool isRowSelectable(int row) const = 0;
    [[nodiscard]] virtual bool hasDeactivatedRow() const = 0;
    // The row of the application's main item; -1 without one.
    [[nodiscard]] virtual int mainRow() const = 0;
    [[nodiscard]] virtual std::set<int> selectedRowSet() const = 0;
    virtual void setSelectedRows(const std::set<int>& rows) = 0;
    [[nodiscard]] virtual bool allowsMultipleSelection() const = 0;
    // The row becomes the main row of the next push (-1: none).
    virtual void prepareNewMain(int row) = 0;
    // Hands the table's selection to the application.
    virtual void synchronize() = 0;
    virtual void scrollRowToVisible(int row) = 0;
    // Nothing is selected: the arrow picks the item after (or before) the remembered one, else the first (last).
    virtual void selectFirstOrLastBy(bool down) = 0;
    // The next selectable row from the row in the direction (the row itself at the end).
    [[nodiscard]] virtual int nextSelectable(bool down, int from) const = 0;
};

// The arrow keys (Left as Up, Right as Down).
class ListKeySelection {
public:
    enum class Key { Up, Down, Other };
    explicit ListKeySelection(ListSelectionPort& port) : m_port(port) {}
    // True when the key was the list's; false hands it to the table's own key handling.
    bool keyDown(Key key, ListModifiers mods, bool isRepeat);

private:
    // Selects the row alone (none for -1 or a row that cannot be selected) and makes it the main row.
    void selectRow(int row);
    [[nodiscard]] int lastMultiSelectedFromMain(bool down) const;
    ListSelectionPort& m_port;
};

// Clicks and drags. The caller reports a press, each move while the button is held, and the release, with the row
// under the pointer (-1 for none) and the click count; a click on one row of a multi-selection collapses the
// selection only when no second click follows (`pendingSingleRow`, to be selected after the double-click interval).
class ListMouseSelection {
public:
    explicit ListMouseSelection(ListSelectionPort& port) : m_port(port) {}
    // `column0` is true in the index column. `activating` when the press also gives the table the focus.
    void mouseDown(int row, bool indexColumn, int clickCount, ListModifiers mods, bool activating = false);
    // The row under the pointer, with -2 above the table and -3 below it.
    void mouseDragged(int row, ListModifiers mods);
    // True when the release is a double click on the press's row.
    bool mouseUp(int row, int clickCount);
    // A pending collapse of a multi-selection to the pressed row: its row, or -1.
    [[nodiscard]] int pendingSingleRow() const { return m_pendingRow; }
    void firePendingSingleRow();
    [[nodiscard]] bool isDragging() const { return m_dragStarted; }
    static constexpr int kAbove = -2;
    static constexpr int kBelow = -3;

private:
    void selectRow(int row);
    void selectRowsUpTo(int row);
    void toggleRow(int row);
    void startDragModeShift();
    void startDragModeCmd();
    void selectRowsDuringSimpleDrag();
    void selectRowsDuringShiftDrag();
    void selectRowsDuringCmdDrag();
    void applyMainAfterDrag(const std::set<int>& selection, int current, int anchor);
    [[nodiscard]] bool isRowNotSelectedButCould(int row) const;

    ListSelectionPort& m_port;
    int m_rowAtMouseDown = -1;
    int m_mainAtMouseDown = -1;
    int m_rowAtDragCurrent = -1;
    int m_rowAtDragMin = -1;
    int m_rowAtDragMax = -1;
    int m_rowAtDragLast = -1;
    int m_dragMode = 9999;
    bool m_isUnusedMouseDown = false;
    bool m_isDragRemoveEnabled = false;
    bool m_didMouseDownHere = false;
    bool m_dragStarted = false;
    std::set<int> m_selectionOnCmdDragStart;
    int m_pendingRow = -1;
};

// The under-pointer live preview of the list: while the preview keys are held, the item of the row under the pointer
// is announced without being selected (its place in the shown source; -1 over no row or an inactive one), and letting
// go ends it. A context menu pauses it; after the menu it runs again when it ran before. The widget feeds the keys'
// answer and the place under the pointer, and posts what the answers ask for.
class ListLivePreview {
public:
    static constexpr int64_t kNone = -2;
    // The check of the keys while the preview runs (a key let go outside the window sends no event).
    static constexpr int kCheckIntervalMs = 500;

    struct Answer {
        std::optional<int64_t> post;   // announce this place
        bool ended = false;   // announce the end; stop the check and the pointer tracking
        bool started = false;   // start the check and the pointer tracking
    };

    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool wasEnabled() const { return m_wasEnabled; }
    [[nodiscard]] int64_t index() const { return m_index; }

    // The keys changed, the pointer moved or the list scrolled under it: `wanted` is the keys' answer, `allowed` false
    // while the application is blocked or a full-screen view is in front, `hovered` the place under the pointer.
    Answer update(bool wanted, bool allowed, int64_t hovered);
    // Ends the preview; nothing the second time.
    Answer disable();
    // A menu opens: the check stops; `wasEnabled` tells whether the preview ran.
    Answer pause();
    // The menu closed: the preview runs again when it ran before, and looks at the keys at once.
    Answer resume(bool wanted, int64_t hovered);

private:
    bool m_enabled = false;
    bool m_wasEnabled = false;
    int64_t m_index = kNone;
};

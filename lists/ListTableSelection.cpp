#include "lists/ListTableSelection.h"

#include <algorithm>

// --- Keys --------------------------------------------------------------------------------------------------------

namespace {

// The row alone becomes the selection and the main row; none for -1 or a row that cannot be selected.
void selectListRowAlone(ListSelectionPort& port, int row) {
    std::set<int> rows;
    int main = -1;
    if (row >= 0 && port.isRowSelectable(row)) {
        rows.insert(row);
        main = row;
    }
    port.setSelectedRows(rows);
    port.prepareNewMain(main);
    port.synchronize();
}

}   // namespace

void ListKeySelection::selectRow(int row) { selectListRowAlone(m_port, row); }

int ListKeySelection::lastMultiSelectedFromMain(bool down) const {
    const int m = m_port.mainRow();
    const std::set<int> selected = m_port.selectedRowSet();
    const int n = m_port.nextSelectable(down, m);
    if (n != m && selected.contains(n)) {
        if (!selected.contains(m)) {
            return m;
        }
        int end = m;
        for (int r = m + (down ? 1 : -1); selected.contains(r); r += down ? 1 : -1) {
            end = r;
        }
        return end;
    }
    if (down) {
        const auto after = selected.upper_bound(m);
        return after == selected.end() ? -1 : *after;
    }
    const auto before = selected.lower_bound(m);
    return before == selected.begin() ? -1 : *std::prev(before);
}

bool ListKeySelection::keyDown(Key key, ListModifiers mods, bool isRepeat) {
    if (key == Key::Other) {
        return false;
    }
    const bool down = key == Key::Down;
    if (!isRepeat && mods.option && mods.command) {
        return true;
    }
    const std::set<int> selected = m_port.selectedRowSet();
    const int main = m_port.mainRow();
    // Nothing selected, or rows selected without a main row among them: the arrow picks a row to start from.
    if ((selected.empty() || main < 0) && !mods.control && !mods.option) {
        if (!isRepeat || main < 0) {
            m_port.selectFirstOrLastBy(down);
        }
        return true;
    }
    if (main < 0) {
        return true;
    }
    const auto moveMainTo = [this](int row) {
        m_port.prepareNewMain(row);
        m_port.synchronize();
        m_port.scrollRowToVisible(row);
    };
    if (m_port.allowsMultipleSelection() && !mods.none()) {
        const bool controlCommand = mods.control && mods.command && !mods.shift && !mods.option;
        if (controlCommand) {
            const int n = m_port.nextSelectable(down, main);
            if (n == main || n < 0) {
                return true;
            }
            std::set<int> rows = selected;
            rows.erase(main);
            rows.insert(n);
            m_port.setSelectedRows(rows);
            moveMainTo(n);
            return true;
        }
        if (mods.option) {
            if (mods.shift || mods.control || mods.command || selected.size() < 2) {
                return true;
            }
            const int t = lastMultiSelectedFromMain(down);
            if (t >= 0) {
                moveMainTo(t);
            }
            return true;
        }
        if (mods.control && !mods.shift && !mods.command) {
            return true;
        }
        // Shift, Command or both: the selection grows at its edge, or shrinks when the key goes back into it.
        const int n = m_port.nextSelectable(down, main);
        if (n == main || n < 0) {
            return true;
        }
        const int behind = m_port.nextSelectable(!down, main);
        std::set<int> rows = selected;
        if (rows.contains(n) && (behind == main || !rows.contains(behind))) {
            rows.erase(main);
        }
        rows.insert(n);
        m_port.setSelectedRows(rows);
        moveMainTo(n);
        return true;
    }
    const int n = m_port.nextSelectable(down, main);
    if (n < 0) {
        return true;
    }
    if (selected.size() < 2 || !selected.contains(n)) {
        selectRow(n);
        m_port.scrollRowToVisible(n);
        return true;
    }
    moveMainTo(n);   // inside a multi-selection only the main row moves
    return true;
}

// --- Mouse -------------------------------------------------------------------------------------------------------

void ListMouseSelection::selectRow(int row) { selectListRowAlone(m_port, row); }

bool ListMouseSelection::isRowNotSelectedButCould(int row) const {
    if (m_port.selectedRowSet().contains(row)) {
        return false;
    }
    return !m_port.hasDeactivatedRow() || m_port.isRowSelectable(row);
}

void ListMouseSelection::mouseDown(int row, bool indexColumn, int clickCount, ListModifiers mods, bool activating) {
    m_pendingRow = -1;
    m_rowAtDragCurrent = m_rowAtDragMin = m_rowAtDragMax = -1;
    m_didMouseDownHere = true;
    m_dragStarted = false;
    m_dragMode = 9999;
    m_rowAtMouseDown = m_rowAtDragLast = row;
    m_mainAtMouseDown = m_port.mainRow();
    if (clickCount >= 2) {
        return;   // the double click acts at the release
    }
    m_isUnusedMouseDown = !activating;
    std::set<int> selected = m_port.selectedRowSet();
    if ((mods.shift || mods.command) && !selected.empty()) {
        m_isDragRemoveEnabled = false;
        mods.shift ? startDragModeShift() : startDragModeCmd();
    }
    if (row >= 0 && selected.size() >= 2 && selected.contains(row)) {
        if (indexColumn) {
            m_dragMode = 3;
            m_port.prepareNewMain(row);
            m_port.synchronize();
            return;
        }
        if (mods.option) {
            if (m_dragMode == 9999) {
                m_dragMode = 3;
            }
            m_port.prepareNewMain(row);
            m_port.synchronize();
        }
    }
    if (mods.shift && m_port.allowsMultipleSelection() && !selected.empty()) {
        m_isUnusedMouseDown = false;
        if (row < 0) {
            return;
        }
        selectRowsUpTo(row);
        m_rowAtDragLast = m_mainAtMouseDown;
        const size_t before = selected.size();
        mouseDragged(row, mods);
        if (m_port.selectedRowSet().size() > before) {
            m_isDragRemoveEnabled = true;
        }
        return;
    }
    // Also a table that selects one row at a time lets Command-click take its selected row away.
    const bool selectedAlone = selected.size() == 1 && *selected.begin() == row;
    if (mods.command && (m_port.allowsMultipleSelection() || selectedAlone) && !selected.empty()) {
        m_isUnusedMouseDown = false;
        if (row >= 0) {
            toggleRow(row);
        }
        return;
    }
    if (selected.size() >= 2 && selected.contains(row)) {
        return;   // the release decides: a double click acts on the whole selection
    }
    m_dragMode = 0;
    if (m_isUnusedMouseDown) {
        selectRow(row);
    }
    m_isUnusedMouseDown = false;
}

void ListMouseSelection::selectRowsUpTo(int row) {
    int m = m_port.mainRow();
    const std::set<int> selected = m_port.selectedRowSet();
    if (m < 0) {
        // No main row: the range starts at the selected row nearest to the click.
        const auto after = selected.lower_bound(row);
        const int below = after == selected.end() ? -1 : *after;
        const int above = after == selected.begin() ? -1 : *std::prev(after);
        m = below < 0 ? above : above < 0 ? below : (row - above <= below - row ? above : below);
        if (m < 0) {
            selectRow(row);
            return;
        }
        m_mainAtMouseDown = m;
    }
    if (m == row) {
        return;
    }
    std::set<int> rows = selected;
    for (int r = std::min(m, row); r <= std::max(m, row); ++r) {
        if (m_port.isRowSelectable(r)) {
            rows.insert(r);
        }
    }
    m_port.setSelectedRows(rows);
}

void ListMouseSelection::toggleRow(int row) {
    std::set<int> rows = m_port.selectedRowSet();
    if (rows.contains(row)) {
        if (rows.size() == 1) {
            m_port.setSelectedRows({});
            m_port.prepareNewMain(-1);
            m_port.synchronize();
            return;
        }
        const bool wasMain = row == m_port.mainRow();
        rows.erase(row);
        m_port.setSelectedRows(rows);
        if (wasMain) {
            const auto after = rows.lower_bound(row);
            m_port.prepareNewMain(after == rows.begin() ? *after : *std::prev(after));
        }
        m_port.synchronize();
        return;
    }
    if (!m_port.isRowSelectable(row)) {
        m_port.synchronize();
        return;
    }
    rows.insert(row);
    m_port.setSelectedRows(rows);
    m_port.prepareNewMain(row);
    m_port.synchronize();
}

void ListMouseSelection::startDragModeCmd() {
    m_dragMode = 2;
    m_selectionOnCmdDragStart = m_port.selectedRowSet();
}

void ListMouseSelection::startDragModeShift() {
    m_dragMode = 1;
    const int d = m_rowAtMouseDown;
    const int m = m_mainAtMouseDown;
    if (d < 0) {
        return;
    }
    if (d != m) {
        if (d < m) {
            m_rowAtDragMin = d;
        } else if (m >= 0) {
            m_rowAtDragMax = d;
        }
        return;
    }
    const std::set<int> selected = m_port.selectedRowSet();
    const int below = m_port.nextSelectable(true, d);
    const int above = m_port.nextSelectable(false, d);
    const bool belowSelected = below != d && selected.contains(below);
    const bool aboveSelected = above != d && selected.contains(above);
    if (belowSelected == aboveSelected) {
        return;
    }
    // A Shift drag from the edge row of a selected run works from the run's far end.
    int e = belowSelected ? below : above;
    for (int next = m_port.nextSelectable(belowSelected, e); next != e && selected.contains(next);
         next = m_port.nextSelectable(belowSelected, e)) {
        e = next;
    }
    (belowSelected ? m_rowAtDragMin : m_rowAtDragMax) = d;
    m_rowAtDragCurrent = d;
    m_rowAtMouseDown = m_mainAtMouseDown = e;
}

void ListMouseSelection::mouseDragged(int row, ListModifiers mods) {
    if (!m_didMouseDownHere) {
        return;
    }
    int r = row;
    if (m_dragMode == 9999) {
        if (r == m_rowAtMouseDown) {
            return;
        }
        const bool hasSelection = !m_port.selectedRowSet().empty();
        if (mods.shift && hasSelection) {
            m_mainAtMouseDown = m_rowAtMouseDown;
            startDragModeShift();
        } else if (mods.command && hasSelection) {
            m_mainAtMouseDown = m_rowAtMouseDown;
            startDragModeCmd();
            m_selectionOnCmdDragStart.erase(m_rowAtMouseDown);
        } else {
            m_dragMode = mods.option ? 3 : 0;
        }
    }
    if (r == m_rowAtDragLast) {
        return;
    }
    if (r < 0) {
        if (r == kAbove && m_port.rowCount() > 0) {
            r = 0;
        } else if (r == kBelow && m_port.rowCount() > 0) {
            r = m_port.rowCount() - 1;
        } else {
            return;
        }
        if (r == m_rowAtDragLast) {
            return;
        }
    }
    m_dragStarted = true;
    if (m_rowAtMouseDown == -1) {
        m_rowAtMouseDown = r;
    }
    m_rowAtDragCurrent = r;
    if (r > m_rowAtMouseDown && (m_rowAtDragMax == -1 || r > m_rowAtDragMax)) {
        m_rowAtDragMax = r;
    }
    if (r < m_rowAtMouseDown && (m_rowAtDragMin == -1 || r < m_rowAtDragMin)) {
        m_rowAtDragMin = r;
    }
    if (m_dragMode == 3) {
        if (m_port.selectedRowSet().contains(r)) {
            m_port.prepareNewMain(r);
            m_port.synchronize();
        }
    } else if (!m_port.allowsMultipleSelection()) {
        selectRow(r);
    } else if (m_dragMode == 2) {
        selectRowsDuringCmdDrag();
    } else if (m_dragMode == 1) {
        selectRowsDuringShiftDrag();
    } else {
        selectRowsDuringSimpleDrag();
    }
    m_rowAtDragLast = r;
}

void ListMouseSelection::applyMainAfterDrag(const std::set<int>& selection, int current, int anchor) {
    int main = current;
    if (!selection.contains(current)) {
        const int step = anchor < current ? -1 : 1;
        for (int r = current;; r += step) {
            if (selection.contains(r)) {
                main = r;
                break;
            }
            if (r == anchor) {
                break;
            }
        }
    }
    m_port.prepareNewMain(main);
    m_port.synchronize();
}

void ListMouseSelection::selectRowsDuringSimpleDrag() {
    const int a = m_rowAtMouseDown;
    const int c = m_rowAtDragCurrent;
    if (c == a) {
        if (m_rowAtDragMin == -1 && m_rowAtDragMax == -1) {
            return;
        }
        selectRow(a);
        return;
    }
    std::set<int> rows;
    for (int r = std::min(a, c); r <= std::max(a, c); ++r) {
        if (m_port.isRowSelectable(r)) {
            rows.insert(r);
        }
    }
    m_port.setSelectedRows(rows);
    applyMainAfterDrag(rows, c, a);
}

void ListMouseSelection::selectRowsDuringShiftDrag() {
    std::set<int> s = m_port.selectedRowSet();
    const int m = m_mainAtMouseDown;
    const int c = m_rowAtDragCurrent;
    if (m == c && m_rowAtDragMin == -1 && m_rowAtDragMax == -1) {
        return;
    }
    const int last = m_port.rowCount() - 1;
    if (!m_isDragRemoveEnabled) {
        if (c > m_rowAtDragLast && !s.contains(c + 1)) {
            m_isDragRemoveEnabled = true;
            for (int g = c - 1; g >= 0; --g) {
                if (isRowNotSelectedButCould(g)) {
                    m_mainAtMouseDown = g + 1;
                    m_rowAtDragMin = -1;
                    break;
                }
            }
        } else if (!s.contains(c - 1)) {
            m_isDragRemoveEnabled = true;
            for (int g = c + 1; g <= last; ++g) {
                if (isRowNotSelectedButCould(g)) {
                    m_mainAtMouseDown = g - 1;
                    m_rowAtDragMax = -1;
                    break;
                }
            }
        }
    }
    if (m_isDragRemoveEnabled) {
        // Rows the drag passed beyond the pointer leave the selection again.
        if (m_rowAtDragMax != -1) {
            for (int r = c + 1; r <= m_rowAtDragMax; ++r) {
                s.erase(r);
            }
        }
        if (m_rowAtDragMin != -1) {
            for (int r = m_rowAtDragMin; r <= c - 1; ++r) {
                s.erase(r);
            }
        }
    }
    if (m >= 0) {
        for (int r = std::min(m, c); r <= std::max(m, c); ++r) {
            if (m_port.isRowSelectable(r)) {
                s.insert(r);
            }
        }
    }
    if (m_mainAtMouseDown >= 0 && m_port.isRowSelectable(m_mainAtMouseDown)) {
        s.insert(m_mainAtMouseDown);
    }
    m_port.setSelectedRows(s);
    applyMainAfterDrag(s, c, m);
}

void ListMouseSelection::selectRowsDuringCmdDrag() {
    std::set<int> s = m_selectionOnCmdDragStart;
    const int a = m_rowAtMouseDown;
    const int c = m_rowAtDragCurrent;
    if (c == a && m_rowAtDragMin == -1 && m_rowAtDragMax == -1) {
        return;
    }
    for (int r = std::min(a, c); r <= std::max(a, c); ++r) {
        if (s.contains(r)) {
            s.erase(r);
        } else if (m_port.isRowSelectable(r)) {
            s.insert(r);
        }
    }
    int main = -1;
    if (s.contains(c)) {
        main = c;
    } else if (s.contains(m_port.mainRow())) {
        main = m_port.mainRow();
    } else if (!s.empty()) {
        const auto after = s.lower_bound(c);
        main = after == s.begin() ? *after : *std::prev(after);
    }
    m_port.setSelectedRows(s);
    m_port.prepareNewMain(main);
    m_port.synchronize();
}

bool ListMouseSelection::mouseUp(int row, int clickCount) {
    bool doubleClick = false;
    if (clickCount == 2) {
        doubleClick = true;
        m_isUnusedMouseDown = false;
    }
    if (m_isUnusedMouseDown && row == m_rowAtMouseDown && !m_dragStarted) {
        m_pendingRow = m_rowAtMouseDown;
    }
    m_isUnusedMouseDown = false;
    m_didMouseDownHere = false;
    m_dragStarted = false;
    m_selectionOnCmdDragStart.clear();
    return doubleClick;
}

void ListMouseSelection::firePendingSingleRow() {
    const int row = m_pendingRow;
    m_pendingRow = -1;
    if (row < 0) {
        return;
    }
    selectRow(row);
}

// --- Live preview ------------------------------------------------------------------------------------------------

ListLivePreview::Answer ListLivePreview::update(bool wanted, bool allowed, int64_t hovered) {
    if (!wanted || !allowed) {
        return disable();
    }
    Answer answer;
    if (!m_enabled) {
        m_enabled = true;
        m_index = kNone;
        answer.started = true;
    }
    if (hovered != m_index) {
        m_index = hovered;
        answer.post = hovered;
    }
    return answer;
}

ListLivePreview::Answer ListLivePreview::disable() {
    if (!m_enabled) {
        return {};
    }
    m_enabled = false;
    m_index = kNone;
    Answer answer;
    answer.ended = true;
    return answer;
}

ListLivePreview::Answer ListLivePreview::pause() {
    m_wasEnabled = m_enabled;
    m_enabled = false;
    return {};
}

ListLivePreview::Answer ListLivePreview::resume(bool wanted, int64_t hovered) {
    if (!m_wasEnabled) {
        return {};
    }
    m_wasEnabled = false;
    // Running again from no place: the first look announces where the pointer is, or ends it.
    m_enabled = true;
    m_index = kNone;
    Answer answer = update(wanted, true, hovered);
    answer.started = m_enabled;
    return answer;
}

#include "sidebar/FoldersWindowInput.h"

#include <algorithm>

namespace sidebar {

namespace {

// Within this time after the opening press, a release belongs to the click that opened the window.
constexpr double kOpeningGestureSeconds = 0.5;

}   // namespace

std::set<int> toggledRows(const std::set<int>& selection, int from, int to) {
    std::set<int> rows = selection;
    for (int row = std::min(from, to); row <= std::max(from, to); ++row) {
        if (!rows.erase(row)) {
            rows.insert(row);
        }
    }
    return rows;
}

void FoldersWindowInput::reset() {
    m_wasDown = false;
    m_hadFirstMouseUp = false;
    m_didEnter = false;
    m_didChangeMulti = false;
    m_wasScrolledByKey = false;
    m_cmdDragStartRow = m_cmdDragLastFrom = m_cmdDragLastTo = -1;
    m_cmdDragStartSelection.clear();
}

bool FoldersWindowInput::isMultiAndHighlightedRowSelected() const {
    const std::set<int> selected = m_port.selectedRows();
    return selected.size() >= 2 && selected.count(m_port.highlightedRow()) != 0;
}

bool FoldersWindowInput::handle(const FoldersWindowEvent& event) {
    using Kind = FoldersWindowEvent::Kind;
    if (!m_wasDown && event.secondsSinceOpening > kOpeningGestureSeconds) {
        m_wasDown = true;
    }
    switch (event.kind) {
    case Kind::KeyDown:
        return handleKey(event);
    case Kind::ScrollWheel:
        if (!event.inScrollView || event.inTopStrip || event.inBottomStrip || event.inTopExtended ||
            event.inBottomExtended) {
            return true;
        }
        m_wasScrolledByKey = false;
        m_port.scrollByWheel();
        return true;
    case Kind::LeftDown:
        if (event.inWindow) {
            m_wasDown = true;
            if (!event.inList || event.rowUnder < 0) {
                return false;
            }
            if (!event.command || m_port.rowCount() < 2) {
                return true;   // the choice is made on release
            }
            m_cmdDragStartRow = event.rowUnder;
            m_cmdDragStartSelection = m_port.selectedRows();
            applyCmdDrag(event);
            return true;
        }
        if (event.aboveCloseControl) {
            return false;   // the toolbar control closes the window itself
        }
        m_port.dismiss();
        return true;
    case Kind::RightDown:
        return true;
    case Kind::LeftUp:
        return handleLeftUp(event);
    case Kind::Moved:
    case Kind::Dragged:
        return handleMove(event);
    }
    return true;
}

bool FoldersWindowInput::handleKey(const FoldersWindowEvent& event) {
    using Key = FoldersWindowEvent::Key;
    switch (event.key) {
    case Key::Tab:
        m_port.focusCloseButton(true);
        return true;
    case Key::Choose: {
        const int row = m_port.highlightedRow();
        if (row < 0 || m_port.isCloseButtonFocused()) {
            m_port.dismiss();
            return true;
        }
        if (event.command) {
            multiSelectRow(row, event.option);
        } else if (!(m_didChangeMulti && isMultiAndHighlightedRowSelected())) {
            m_port.chooseRow(row);
        }
        return true;
    }
    case Key::Up:
    case Key::Down:
        m_port.focusCloseButton(false);
        m_didEnter = false;
        m_wasScrolledByKey = true;
        m_port.moveHighlight(event.key == Key::Up ? -1 : 1);
        m_port.presentTooltip();
        return true;
    case Key::Escape:
        m_port.focusCloseButton(false);
        m_port.dismiss();
        return true;
    case Key::A:
    case Key::Other:
    case Key::None:
        m_port.focusCloseButton(false);
        if (event.shift || event.control) {
            return true;
        }
        if (event.key == Key::A && event.command && event.option) {
            m_port.deselectAll();
            return true;
        }
        if (event.key == Key::A && event.command) {
            const int highlighted = m_port.highlightedRow();
            m_port.selectAll();
            m_port.highlightRow(highlighted);
            return true;
        }
        return true;   // nothing else means anything here
    }
    return true;
}

bool FoldersWindowInput::handleLeftUp(const FoldersWindowEvent& event) {
    if (m_cmdDragStartRow >= 0) {
        applyCmdDrag(event);
        m_cmdDragStartRow = m_cmdDragLastFrom = m_cmdDragLastTo = -1;
        return true;
    }
    if (!m_wasDown) {
        m_hadFirstMouseUp = true;   // the release of the click that opened the window: it stays open
        return false;
    }
    if (event.inTopStrip || event.inBottomStrip) {
        if ((event.clickCount == 0 || event.secondsSinceOpening > kOpeningGestureSeconds) && !m_hadFirstMouseUp) {
            m_port.dismiss();
        }
        m_port.presentTooltip();
        return true;
    }
    if (event.inList && event.rowUnder >= 0) {
        if (event.command) {
            multiSelectRow(event.rowUnder, event.option);
            m_port.presentTooltip();
            m_hadFirstMouseUp = true;
            return true;
        }
        if (!(m_didChangeMulti && isMultiAndHighlightedRowSelected())) {
            m_port.chooseRow(event.rowUnder);
        }
        return true;
    }
    if (event.clickCount != 0 && event.secondsSinceOpening <= kOpeningGestureSeconds) {
        m_hadFirstMouseUp = true;
        return true;
    }
    if (!m_hadFirstMouseUp) {
        m_port.dismiss();
    }
    m_hadFirstMouseUp = true;
    return true;
}

bool FoldersWindowInput::handleMove(const FoldersWindowEvent& event) {
    const bool swallow = event.kind == FoldersWindowEvent::Kind::Dragged;
    if (event.inTopExtended) {
        if (m_port.isScrollTimerRunning()) {
            return swallow;
        }
        if (m_didEnter) {
            m_port.scrollToTop();
            return swallow;
        }
        if (!m_port.isTopDelayRunning() && event.inTopStrip) {
            m_port.startTopDelay();   // right after opening the list waits a second before it scrolls up
        }
        return swallow;
    }
    if (event.inBottomExtended) {
        if (!m_port.isScrollTimerRunning()) {
            m_port.scrollToBottom();
        }
        return swallow;
    }
    if (event.inList) {
        m_didEnter = true;
        if (event.rowUnder < 0 || event.rowUnder == m_port.highlightedRow()) {
            return swallow;
        }
        m_port.highlightRow(event.rowUnder);
    } else {
        if (!m_didEnter || m_port.highlightedRow() < 0) {
            return swallow;
        }
        m_port.highlightRow(-1);
    }
    if (swallow && m_cmdDragStartRow >= 0) {
        applyCmdDrag(event);
    }
    m_port.presentTooltip();
    return swallow;
}

void FoldersWindowInput::applyCmdDrag(const FoldersWindowEvent& pointer) {
    if (m_cmdDragStartRow < 0) {
        return;
    }
    int current = m_port.highlightedRow();
    if (current < 0) {
        if (pointer.inTopExtended) {
            current = 0;
        } else if (pointer.inBottomExtended) {
            current = m_port.rowCount() - 1;
        } else if (pointer.inList && pointer.rowUnder >= 0) {
            current = pointer.rowUnder;   // the press itself, before any highlight
        } else {
            return;
        }
    }
    const int lo = std::min(m_cmdDragStartRow, current);
    const int hi = std::max(m_cmdDragStartRow, current);
    if (lo == m_cmdDragLastFrom && hi == m_cmdDragLastTo) {
        return;
    }
    m_cmdDragLastFrom = lo;
    m_cmdDragLastTo = hi;
    const std::set<int> wanted = toggledRows(m_cmdDragStartSelection, lo, hi);
    if (wanted.empty()) {
        m_port.deselectAll();
    } else if (!m_port.selectRowsIfAllowed(wanted)) {
        m_port.highlightRow(current);
        return;
    }
    m_port.highlightRow(current);
    if (pointer.option) {
        m_port.focusFirstMediumOfHighlightedFolder();
        m_port.usedOption(2);
    }
    m_didChangeMulti = true;
    m_port.usedOption(1);
}

void FoldersWindowInput::multiSelectRow(int row, bool option) {
    if (m_port.rowCount() == 1) {
        m_port.chooseRow(m_port.selectedRows().empty() ? row : -1);
        return;
    }
    std::set<int> rows = m_port.selectedRows();
    if (rows.erase(row)) {
        if (rows.empty()) {
            m_port.deselectAll();
            m_port.highlightRow(row);
            return;
        }
    } else {
        rows.insert(row);
    }
    if (!m_port.selectRowsIfAllowed(rows)) {
        m_port.highlightRow(row);
        return;
    }
    m_port.highlightRow(row);
    if (option) {
        m_port.focusFirstMediumOfHighlightedFolder();
        m_port.usedOption(2);
    }
    m_didChangeMulti = true;
    m_port.usedOption(1);
}

}   // namespace sidebar

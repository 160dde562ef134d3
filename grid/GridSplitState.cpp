#include "grid/GridSplitState.h"

void GridSplitState::setSplitType(SplitType type) { m_splitType = type; }

void GridSplitState::setHasSecondTimeline(bool on) { m_secondTimeline = on; }

void GridSplitState::addGuestView(Grid mainBefore) {
    if (!hasGuestView()) {
        m_mainBefore = mainBefore;
    }
    m_listGuest = true;
}

void GridSplitState::removeGuestView() {
    m_listGuest = false;
    if (!hasGuestView()) {
        m_mainBefore = Grid::None;
    }
}

void GridSplitState::addGuestView2(Grid mainBefore) {
    if (!hasGuestView()) {
        m_mainBefore = mainBefore;
    }
    m_mapGuest = true;
}

void GridSplitState::removeGuestView2() {
    m_mapGuest = false;
    if (!hasGuestView()) {
        m_mainBefore = Grid::None;
    }
}

GridSplitState::Panes GridSplitState::panes() const {
    Panes p;
    p.orientation = m_rotated ? Qt::Vertical : Qt::Horizontal;
    switch (m_splitType) {
    case SplitType::GridAndList:
        p.mainGrid = p.list = true;
        return p;
    case SplitType::GridAndMap:
        p.mainGrid = p.map = true;
        return p;
    case SplitType::ListAndMap:
        p.list = p.map = true;
        return p;
    default:
        break;
    }
    if (m_mapGuest) {
        p.map = true;
    } else if (m_listGuest) {
        p.list = true;
    } else {
        p.mainGrid = true;
        p.secondGrid = m_secondTimeline;
    }
    return p;
}

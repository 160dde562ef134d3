#pragma once

#include "media/SplitType.h"

#include <QtCore/Qt>

#include <cstdint>

// How the grid area is shared: the split type, whether the
// halves lie one above the other ("isSplitRotated"), the guests it hosts in place of a grid (the selection list,
// the map), which grid was the main one before a guest came, and the second grid kept aside while a guest takes its
// place. From these it answers which panes show. Pure.
class GridSplitState {
public:
    // Which grid was the main one before a guest came.
    enum class Grid { None, Main, Second };

    struct Panes {
        bool mainGrid = false;
        bool secondGrid = false;
        bool list = false;
        bool map = false;
        Qt::Orientation orientation = Qt::Horizontal;   // Horizontal: side by side
        bool operator==(const Panes&) const = default;
    };

    [[nodiscard]] SplitType splitType() const { return m_splitType; }
    void setSplitType(SplitType type);
    [[nodiscard]] bool isSplitTypeVqs() const { return splitType::showsGrid(m_splitType); }
    [[nodiscard]] bool isSplitButNotVqs() const { return m_splitType == SplitType::ListAndMap; }
    [[nodiscard]] bool doesSplitHorizontal() const { return m_rotated; }
    void setDoesSplitHorizontal(bool rotated) { m_rotated = rotated; }

    // A second timeline is shown: with split type 0 the grid splits into two grids.
    [[nodiscard]] bool hasSecondTimeline() const { return m_secondTimeline; }
    void setHasSecondTimeline(bool on);
    // The second grid is kept aside (its controller backed up) while a guest shows in its place.
    [[nodiscard]] bool isSecondGridBackedUp() const { return m_secondTimeline && hasGuestView(); }

    // The selection list (addGuestView) and the map (addGuestView2) as guests of the grid area.
    void addGuestView(Grid mainBefore);
    void removeGuestView();
    void addGuestView2(Grid mainBefore);
    void removeGuestView2();
    [[nodiscard]] bool hasListGuest() const { return m_listGuest; }
    [[nodiscard]] bool hasMapGuest() const { return m_mapGuest; }
    [[nodiscard]] bool hasGuestView() const { return m_listGuest || m_mapGuest; }
    [[nodiscard]] Grid mainGridBeforeGuest() const { return m_mainBefore; }

    // What shows: a split shows its two panes; otherwise a guest (the map before the list) alone, or the grid and,
    // with a second timeline, the second grid beside it.
    [[nodiscard]] Panes panes() const;

private:
    SplitType m_splitType = SplitType::None;
    bool m_rotated = false;
    bool m_secondTimeline = false;
    bool m_listGuest = false;
    bool m_mapGuest = false;
    Grid m_mainBefore = Grid::None;
};

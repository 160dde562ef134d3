#pragma once

#include <QtCore/Qt>

#include <cstdint>

// How the grid area is shared: the split type (0 none, 1 grid and list, 3 grid and map, 5 list and map), whether the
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

    [[nodiscard]] int64_t splitType() const { return m_splitType; }
    // Types other than 0, 1, 3 and 5 are taken as 0.
    void setSplitType(int64_t type);
    [[nodiscard]] bool isSplitTypeVqs() const { return m_splitType == 1 || m_splitType == 3; }
    [[nodiscard]] bool isSplitButNotVqs() const { return m_splitType == 5; }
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
    int64_t m_splitType = 0;
    bool m_rotated = false;
    bool m_secondTimeline = false;
    bool m_listGuest = false;
    bool m_mapGuest = false;
    Grid m_mainBefore = Grid::None;
};

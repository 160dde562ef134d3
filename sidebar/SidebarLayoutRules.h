#pragma once

#include <QtCore/QString>

#include <vector>

namespace sidebar {

// The sidebar's measures and the bars that come and go in it, decided without widgets.

// Distance of the folder list from the sidebar's top without a search bar.
inline constexpr double kSidebarToolbarHeight = 39.0;
// A sidebar this wide or narrower uses small controls and narrow margins.
inline constexpr double kNarrowSidebarWidth = 350.0;

// The folder list's height: its rows' extent + 4, at most half the window's height (rounded) − 70, a further 71
// lower while the search bar is open.
[[nodiscard]] double folderListHeight(double windowHeight, double rowsExtent, bool searchOpen);
// 0 regular margins, 1 narrow ones.
[[nodiscard]] int marginTypeForWidth(double sidebarWidth);
// What the days field of a status bar is measured as: the widest number of its digit count (at most six digits;
// the placeholder when empty).
[[nodiscard]] QString daysFieldSample(const QString& text, const QString& placeholder);
// The days field's width for the sample's measured width: + 8, at least 20.
[[nodiscard]] double daysFieldWidth(double sampleWidth);

// The faint lines at a list's edges: above it while its content is scrolled away from the top, below it while more
// content lies below what shows. Positions are in the scroll bar's units; an empty list shows neither line.
struct ScrollEdgeLines {
    bool top = false;
    bool bottom = false;
    bool operator==(const ScrollEdgeLines&) const = default;
};
[[nodiscard]] ScrollEdgeLines scrollEdgeLines(double scrolled, double contentExtent, double visibleExtent, int rows,
                                              bool ignoreTop, bool ignoreBottom);

// The bars under the folder list: the folders status bar and the import progress bar share the place.
class SidebarBars {
public:
    [[nodiscard]] bool isFoldersStatusBarOpen() const { return m_status; }
    [[nodiscard]] bool isImportProgressOpen() const { return m_import; }
    [[nodiscard]] bool isSearchOpen() const { return m_search; }

    // Not while importing nor while the user hid it.
    void openFoldersStatusBar(bool hiddenByUser);
    void closeFoldersStatusBar() { m_status = false; }
    // 100: the bar without editing controls is closed; any other kind opens it.
    void setFoldersStatusBarUIType(int type, bool hiddenByUser);
    void openImportProgress();
    void closeImportProgress() { m_import = false; }
    void setSearchOpen(bool open) { m_search = open; }

private:
    bool m_status = false;
    bool m_import = false;
    bool m_search = false;
};

// The tabs of the sidebar's lower area: quick selections (tag 2), map filters (tag 0) and, while the tracks list is
// visible, GPX tracks (tag 1), in that order. The tab bar is shown only with the map.
class SidebarTabs {
public:
    enum Tag { kMapFilters = 0, kGpxTracks = 1, kQuickSelections = 2 };

    SidebarTabs();
    [[nodiscard]] const std::vector<int>& tags() const { return m_tags; }
    [[nodiscard]] int selectedIndex() const { return m_selected; }
    [[nodiscard]] int selectedTag() const;
    void select(int index);
    [[nodiscard]] bool isTabBarOpen() const { return m_tabBarOpen; }
    void setTabBarOpen(bool open) { m_tabBarOpen = open; }

    // The tag whose page the lower area shows now: quick selections while the tab bar is closed. The first switch
    // of a project lands on the GPX tab (three tabs) or the map filters, once.
    int switchCurrentTab();
    // The next tab, wrapping.
    int nextTab();
    // The tracks list became visible or hidden; `mapVisible` decides where a hidden GPX tab's selection goes,
    // `stateChanging` remembers to come back to the GPX tab when the list returns.
    void setGpxVisible(bool visible, bool mapVisible, bool stateChanging);
    // All folders were closed: the next project starts over.
    void forgetVisits() { m_visitedMap = m_visitedGpx = false; }
    void restoreEnded() { m_restoreCloseTrack = false; }

private:
    std::vector<int> m_tags;
    int m_selected = 0;
    bool m_tabBarOpen = false;
    bool m_visitedMap = false;
    bool m_visitedGpx = false;
    bool m_restoreCloseTrack = false;
};

// The key of the map-filter outline's top row: 2 shows all; a compound folder its folders; with two or more open
// folders the selected folder (with the others shown around it unless the setting is 0); else all.
[[nodiscard]] QString mapFilterMainTitleKey(int locationFoldersFilter, bool compoundSelected, int openFolders);

// The width that fits the sidebar to its content, from the measures of its lists' rows.
namespace fit_width {

// A row of an outline: where its text starts in its cell and how wide the text is, its level, and the same for a
// second text when it has one.
struct OutlineRow {
    double textX = 0.0;
    double textWidth = 0.0;
    int level = 0;
    bool alertChild = false;   // a level-1 row of a warning group ("alert/..."), set one indentation further in
    double subTextX = 0.0;
    double subTextWidth = -1.0;   // below 0: no second text
};
enum class OutlineKind { Folders, QuickSelections, Other };

// The narrowest width that shows every text of the outline: the widest text's end (the folder outline's texts end
// 10 points earlier), with the vertical scroller when it takes room (`scrollerWidth` 0 otherwise), plus the last
// column's width.
[[nodiscard]] double minOutlineWidth(const std::vector<OutlineRow>& rows, double indentation, OutlineKind kind,
                                     double scrollerWidth, double lastColumnWidth);
// The tracks list: each first-column text's end + 15, with the scroller, plus the last column's width.
[[nodiscard]] double minTracksTableWidth(const std::vector<OutlineRow>& rows, double scrollerWidth,
                                         double lastColumnWidth);

// A double click on the sidebar's edge: to the width that fits the content (+ 40, within the sidebar's minimum and
// maximum), and from there back to the width of before the last double click.
struct DividerDoubleClick {
    double target = 0.0;
    double oldWidthBeforeDoubleClick = 0.0;   // kept for the next double click
};
[[nodiscard]] DividerDoubleClick dividerDoubleClick(double contentWidth, double minimumWidth, double maximumWidth,
                                                    double currentWidth, double oldWidthBeforeDoubleClick);

}   // namespace fit_width

}   // namespace sidebar

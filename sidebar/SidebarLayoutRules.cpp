#include "sidebar/SidebarLayoutRules.h"

#include <algorithm>
#include <cmath>

namespace sidebar {

double folderListHeight(double windowHeight, double rowsExtent, bool searchOpen) {
    const double wanted = rowsExtent + 43.0 - kSidebarToolbarHeight;
    const double cap = std::round(windowHeight / 2.0) - 70.0 - (searchOpen ? 71.0 : 0.0);
    return std::max(0.0, std::min(wanted, cap));
}

int marginTypeForWidth(double sidebarWidth) { return sidebarWidth > kNarrowSidebarWidth ? 0 : 1; }

QString daysFieldSample(const QString& text, const QString& placeholder) {
    QString value = text.isEmpty() && !placeholder.isEmpty() ? placeholder : text;
    if (value.size() >= 7) {
        value = value.left(6);
    }
    const long long number = std::llabs(value.toLongLong());
    const int digits = number == 0 ? 1 : static_cast<int>(QString::number(number).size());
    return QString(digits, QLatin1Char('9'));
}

double daysFieldWidth(double sampleWidth) { return std::max(20.0, sampleWidth + 8.0); }

ScrollEdgeLines scrollEdgeLines(double scrolled, double contentExtent, double visibleExtent, int rows, bool ignoreTop,
                                bool ignoreBottom) {
    ScrollEdgeLines lines;
    lines.top = !ignoreTop && rows > 0 && scrolled > 0.0;
    lines.bottom = !ignoreBottom && rows > 0 && contentExtent > scrolled + visibleExtent;
    return lines;
}

void SidebarBars::openFoldersStatusBar(bool hiddenByUser) {
    if (m_import || hiddenByUser) {
        return;
    }
    m_status = true;
}

void SidebarBars::setFoldersStatusBarUIType(int type, bool hiddenByUser) {
    if (type == 100) {
        closeFoldersStatusBar();
    } else {
        openFoldersStatusBar(hiddenByUser);
    }
}

void SidebarBars::openImportProgress() {
    m_status = false;
    m_import = true;
}

SidebarTabs::SidebarTabs() : m_tags{kQuickSelections, kMapFilters} {}

int SidebarTabs::selectedTag() const {
    return m_selected >= 0 && static_cast<size_t>(m_selected) < m_tags.size() ? m_tags[static_cast<size_t>(m_selected)]
                                                                              : kQuickSelections;
}

void SidebarTabs::select(int index) {
    if (index >= 0 && static_cast<size_t>(index) < m_tags.size()) {
        m_selected = index;
    }
}

int SidebarTabs::switchCurrentTab() {
    if (!m_visitedGpx && m_tags.size() >= 3) {
        m_selected = 2;
        m_visitedGpx = m_visitedMap = true;
    } else if (!m_visitedMap) {
        m_selected = 1;
        m_visitedMap = true;
    }
    return m_tabBarOpen ? selectedTag() : static_cast<int>(kQuickSelections);
}

int SidebarTabs::nextTab() {
    const int next = m_selected + 1 >= static_cast<int>(m_tags.size()) ? 0 : m_selected + 1;
    m_selected = next;
    return switchCurrentTab();
}

void SidebarTabs::setGpxVisible(bool visible, bool mapVisible, bool stateChanging) {
    const bool has = m_tags.size() >= 3;
    if (visible) {
        if (!has) {
            m_tags.push_back(kGpxTracks);
        }
        if (m_restoreCloseTrack) {
            m_selected = 2;
        }
        return;
    }
    if (!has) {
        return;
    }
    const bool wasSelected = m_selected == 2;
    m_tags.pop_back();
    if (wasSelected) {
        m_restoreCloseTrack = m_restoreCloseTrack || stateChanging;
        m_selected = mapVisible ? 1 : 0;
    }
}

QString mapFilterMainTitleKey(int locationFoldersFilter, bool compoundSelected, int openFolders) {
    if (locationFoldersFilter == 2) {
        return QStringLiteral("sidebar_mapFilter_1_all");
    }
    if (compoundSelected) {
        return QStringLiteral("sidebar_mapFilter_1_folders");
    }
    if (openFolders >= 2) {
        return locationFoldersFilter != 0 ? QStringLiteral("sidebar_mapFilter_1_folderWithPrev")
                                          : QStringLiteral("sidebar_mapFilter_1_folder");
    }
    return QStringLiteral("sidebar_mapFilter_1_all");
}

namespace fit_width {

double minOutlineWidth(const std::vector<OutlineRow>& rows, double indentation, OutlineKind kind, double scrollerWidth,
                       double lastColumnWidth) {
    double widest = 0.0;
    for (const OutlineRow& row : rows) {
        double w = row.textX + row.textWidth + indentation * row.level;
        if (kind == OutlineKind::QuickSelections && row.level == 1 && row.alertChild) {
            w += indentation;
        } else if (kind == OutlineKind::Folders) {
            w -= 10.0;
        }
        widest = std::max(widest, w);
        if (row.subTextWidth >= 0.0) {
            widest = std::max(widest, row.subTextX + row.subTextWidth + indentation * row.level);
        }
    }
    return widest + scrollerWidth + lastColumnWidth;
}

double minTracksTableWidth(const std::vector<OutlineRow>& rows, double scrollerWidth, double lastColumnWidth) {
    double widest = 0.0;
    for (const OutlineRow& row : rows) {
        widest = std::max(widest, row.textX + row.textWidth + 15.0);
    }
    return widest + scrollerWidth + lastColumnWidth;
}

DividerDoubleClick dividerDoubleClick(double contentWidth, double minimumWidth, double maximumWidth,
                                      double currentWidth, double oldWidthBeforeDoubleClick) {
    double fitting = std::round(contentWidth + 40.0);   // halves away from zero
    fitting = std::max(std::min(fitting, maximumWidth), minimumWidth);
    if (fitting != currentWidth) {
        return {fitting, currentWidth};
    }
    if (oldWidthBeforeDoubleClick != 0.0) {
        return {oldWidthBeforeDoubleClick, currentWidth};
    }
    return {fitting, oldWidthBeforeDoubleClick};
}

}   // namespace fit_width

}   // namespace sidebar

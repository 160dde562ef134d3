#pragma once

#include "media/SplitType.h"
#include "shell/window/navigation/MainNavigation.h"

#include <QtCore/QObject>

#include <set>

class MainNavigationViews;

// The main navigation of the main window: the selected segments of the navigation control and the mode
// changes between timelines, grid, list and map, with and without splits. The views are reached through
// MainNavigationViews; the control and the menus follow the segmentsChanged() signal.
class MainNavigator : public QObject {
    Q_OBJECT
public:
    explicit MainNavigator(MainNavigationViews& views, QObject* parent = nullptr);

    // Where a navigation request comes from: the navigation control (with the Alt key held or not), a menu
    // item, or the launch and other code (a plain number).
    enum class Source : uint8_t { Control, MenuItem, Number };

    // Ends any split and shows the mode (the option-click rules apply to the control with the Alt key).
    void toggleMainNavi(int64_t tag, Source source = Source::Number, bool altHeld = false);
    // Shows the mode; a split tag (5 to 7) also sets the split.
    void toggleMainNaviWithoutEndingSplit(int64_t tag);
    // Shows a split (tags 5 to 7); nothing when the grid shows that split already, except in the full-screen modes.
    void toggleSplits(int64_t tag);

    [[nodiscard]] const std::set<int>& selectedSegments() const { return m_selectedSegments; }
    // The tag of the first selected segment (the navigation record saved at quit); 0 with none.
    [[nodiscard]] int64_t selectedSegmentTag() const;
    [[nodiscard]] SplitType lastSplitType() const { return m_lastSplitType; }
    [[nodiscard]] int64_t lastTlCount() const { return m_lastTlCount; }
    // Selects the segments of a split type (other types change nothing).
    void highlightSecondarySplitSelection(SplitType splitType);
    // Launch with nothing to restore: segment 0.
    void selectSegment(int index);
    // Views were changed outside the navigation (the full-screen preview's closing): the control shows the mode,
    // or the split's two panes, without changing a view, and the next change starts from the split shown now.
    void adoptShownMode(int64_t tag);

Q_SIGNALS:
    void segmentsChanged();

private:
    void changeMode(int64_t tag, SplitType splitType);

    MainNavigationViews& m_views;
    std::set<int> m_selectedSegments{0};
    SplitType m_lastSplitType = SplitType::None;
    int64_t m_lastTlCount = 1;
};
